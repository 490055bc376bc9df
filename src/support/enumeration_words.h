// The words the library and the tool write for the public enumerations.
#ifndef QVFM_SUPPORT_ENUMERATION_WORDS_H_
#define QVFM_SUPPORT_ENUMERATION_WORDS_H_

#include <string_view>

#include "qv/enable_stage.h"
#include "qv/feature.h"

namespace qv::detail {

// The enumerator: "Disabled", "Internal", "PublicBeta", "Release"; empty
// for a value that is none of them.
std::string_view StageWord(QVFeatureEnableStage::LifeCycleStage stage);

// The enumerator without its k, in lower camel case: "override",
// "runtimeDocument", ... "noManager"; empty for a value that is none.
std::string_view ReasonWord(FeatureReason reason);

}  // namespace qv::detail

#endif  // QVFM_SUPPORT_ENUMERATION_WORDS_H_
