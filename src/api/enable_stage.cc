// QVFeatureEnableStage and the out-of-line members of IFeatureManager.
#include <algorithm>
#include <iterator>
#include <string>

#include "documents/vocabulary.h"
#include "qv/feature_manager.h"

namespace qv {

namespace {

// Compares whole strings, case included, so "Release" or "release " matches nothing and falls
// through to Disabled. Unknown or empty text is thus an ordinary answer, not an error.
QVFeatureEnableStage::LifeCycleStage StageFromText(const std::string& text) {
  namespace words = vocabulary;
  // Release is the one stage with several spellings: "1" and "release" both end here.
  if (std::find(std::begin(words::kReleaseStageTexts),
                std::end(words::kReleaseStageTexts),
                text) != std::end(words::kReleaseStageTexts)) {
    return QVFeatureEnableStage::Release;
  }
  if (text == words::kInternalStageText) return QVFeatureEnableStage::Internal;
  if (text == words::kPublicBetaStageText) {
    return QVFeatureEnableStage::PublicBeta;
  }
  return QVFeatureEnableStage::Disabled;
}

}  // namespace

QVFeatureEnableStage::QVFeatureEnableStage() : m_stage(Disabled) {}

QVFeatureEnableStage::QVFeatureEnableStage(const std::string& text)
    : m_stage(StageFromText(text)) {}

QVFeatureEnableStage::QVFeatureEnableStage(bool enabled)
    : m_stage(enabled ? Release : Disabled) {}

QVFeatureEnableStage& QVFeatureEnableStage::operator=(
    const QVFeatureEnableStage& other) = default;

// Moving copies the stage, so the source keeps its value.
QVFeatureEnableStage& QVFeatureEnableStage::operator=(
    QVFeatureEnableStage&& other) noexcept = default;

// Names the three enabled stages rather than testing for non-zero: an int 7 cast to the
// enumeration would pass such a test.
QVFeatureEnableStage::operator bool() const {
  // Values outside the enumeration count as disabled.
  return m_stage == Internal || m_stage == PublicBeta || m_stage == Release;
}

// Returns the raw value; unlike the bool conversion, it does not map values outside the
// enumeration to Disabled.
QVFeatureEnableStage::LifeCycleStage QVFeatureEnableStage::getStage() const {
  return m_stage;
}

IFeatureManager::IFeatureManager() = default;
IFeatureManager::IFeatureManager(const IFeatureManager& /*other*/) = default;
IFeatureManager& IFeatureManager::operator=(const IFeatureManager& /*other*/) =
    default;
IFeatureManager::~IFeatureManager() = default;

}  // namespace qv
