// The words the tool prints for the library's enumerations.
#ifndef QVFM_TOOLS_CLI_NAMES_H_
#define QVFM_TOOLS_CLI_NAMES_H_

#include <string>
#include <string_view>

#include "manager/resolution_observer.h"
#include "qv/feature_manager.h"

namespace qvfm_tool {

// "Disabled", "Internal", "PublicBeta", "Release".
std::string StageName(qv::QVFeatureEnableStage::LifeCycleStage stage);
std::string StageName(const qv::QVFeatureEnableStage& stage);

// "override", "runtime", "built-in", "none".
std::string SourceName(qv::detail::FeatureSource source);

// "runtime document", "built-in document".
std::string MapName(qv::detail::DocumentMap map);

// "enabled" or "disabled".
inline std::string AnswerName(bool enabled) {
  return enabled ? "enabled" : "disabled";
}

// `text` in double quotes, as the tool's messages name values.
std::string Quoted(std::string_view text);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_NAMES_H_
