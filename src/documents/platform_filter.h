// The platform filter of a feature: whether a "platform" list admits the
// host's platform name.
#ifndef QVFM_DOCUMENTS_PLATFORM_FILTER_H_
#define QVFM_DOCUMENTS_PLATFORM_FILTER_H_

#include <string_view>

namespace qv::detail {

// Whether `list` (words separated by commas and spaces) admits `platform`:
// some word is "all", or is the first platform word that both the word and
// the platform name contain, compared without case. The platform name is
// searched, not compared: "win64" contains "win".
bool IsPlatformListAccepted(std::string_view list, std::string_view platform);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_PLATFORM_FILTER_H_
