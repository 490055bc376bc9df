// The UTF-8 rule every reader and writer of names uses: names from documents
// and source files may hold any bytes.
#ifndef QVFM_SUPPORT_UTF8_SEQUENCE_H_
#define QVFM_SUPPORT_UTF8_SEQUENCE_H_

#include <cstddef>
#include <string_view>

namespace qv::detail {

// The length of the well-formed UTF-8 sequence of a character from U+0080
// up that starts at text[i] (no overlong form, no surrogate, nothing above
// U+10FFFF), or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace qv::detail

#endif  // QVFM_SUPPORT_UTF8_SEQUENCE_H_
