// The words of the feature document format, in one place: element and
// attribute names, the texts the build filter and the stage parser accept,
// and the platform words. The reader, the stage parser, lint and explain
// all take them from here, so a word changes in one place.
#ifndef QVFM_DOCUMENTS_VOCABULARY_H_
#define QVFM_DOCUMENTS_VOCABULARY_H_

#include <string_view>

namespace qv::vocabulary {

// Elements. The root element and every nested list are "Features".
inline constexpr std::string_view kFeaturesElement = "Features";
inline constexpr std::string_view kFeatureElement = "Feature";
inline constexpr std::string_view kPropertiesElement = "Properties";
inline constexpr std::string_view kPropertyElement = "Property";
inline constexpr std::string_view kElements[] = {
    kFeaturesElement, kFeatureElement, kPropertiesElement, kPropertyElement};

// Attributes of a "Feature".
inline constexpr std::string_view kNameAttribute = "name";
inline constexpr std::string_view kEnabledAttribute = "enabled";
inline constexpr std::string_view kConfigAttribute = "config";
inline constexpr std::string_view kPlatformAttribute = "platform";
inline constexpr std::string_view kConfigurableAttribute =
    "configurableInRelease";
inline constexpr std::string_view kFeatureAttributes[] = {
    kNameAttribute, kEnabledAttribute, kConfigAttribute, kPlatformAttribute,
    kConfigurableAttribute};
// Attributes of a "Property" (its name is kNameAttribute).
inline constexpr std::string_view kValueAttribute = "value";

// The one "config" value that passes the build filter.
inline constexpr std::string_view kReleaseConfig = "release";

// Stage texts of "enabled"; any other text is Disabled.
inline constexpr std::string_view kReleaseStageTexts[] = {"1", "release"};
inline constexpr std::string_view kInternalStageText = "internal";
inline constexpr std::string_view kPublicBetaStageText = "publicbeta";

// Platform words, in the order in which they are searched for in the host's
// platform name; kAllPlatforms matches every platform.
inline constexpr std::string_view kPlatformWords[] = {"win", "mac", "web",
                                                      "ios", "linux"};
inline constexpr std::string_view kAllPlatforms = "all";
// The characters that separate the words of a platform list.
inline constexpr const char* kPlatformListSeparators = ", ";
// The platform name of the system the code is built for: what the tool and
// the test kit read documents for unless told otherwise.
#if defined(_WIN32)
inline constexpr const char* kHostPlatform = "win";
#elif defined(__APPLE__)
inline constexpr const char* kHostPlatform = "mac";
#else
inline constexpr const char* kHostPlatform = "linux";
#endif

}  // namespace qv::vocabulary

#endif  // QVFM_DOCUMENTS_VOCABULARY_H_
