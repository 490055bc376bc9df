/*
 * Maps enumeration values to fixed words, one switch for each enumeration. The returned views
 * point at string literals, so they stay valid for the whole run and nothing is allocated.
 */
#include "support/enumeration_words.h"

namespace qv::detail {

std::string_view StageWord(QVFeatureEnableStage::LifeCycleStage stage) {
  switch (stage) {
    case QVFeatureEnableStage::Disabled:
      return "Disabled";
    case QVFeatureEnableStage::Internal:
      return "Internal";
    case QVFeatureEnableStage::PublicBeta:
      return "PublicBeta";
    case QVFeatureEnableStage::Release:
      return "Release";
  }
  // Reached when the value matches no case, such as an integer cast to the enumeration. Without a
  // default label, compilers that check switches can warn about an enumerator left out.
  return {};
}

std::string_view ReasonWord(FeatureReason reason) {
  switch (reason) {
    case FeatureReason::kOverride:
      return "override";
    case FeatureReason::kRuntimeDocument:
      return "runtimeDocument";
    case FeatureReason::kBuiltinDocument:
      return "builtinDocument";
    case FeatureReason::kAncestorDisabled:
      return "ancestorDisabled";
    case FeatureReason::kStageDisabled:
      return "stageDisabled";
    case FeatureReason::kNotConfigurable:
      return "notConfigurable";
    case FeatureReason::kUnknownName:
      return "unknownName";
    case FeatureReason::kEmptyName:
      return "emptyName";
    case FeatureReason::kNoManager:
      return "noManager";
  }
  return {};
}

}  // namespace qv::detail
