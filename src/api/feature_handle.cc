// qv::IsFeatureEnabled(std::string_view) and the qv::Feature handle.
#include "qv/feature.h"

#include "api/global_manager.h"
#include "manager/answer_generation.h"

namespace qv {

namespace {

// A handle's cached answer: the generation it was given in, the stage and
// whether the feature is enabled. Generations start at 1, so the initial 0
// never matches.
constexpr int kGenerationShift = 3;

std::uint64_t Pack(std::uint64_t generation,
                   const detail::FeatureAnswer& answer) {
  return (generation << kGenerationShift) |
         (static_cast<std::uint64_t>(answer.stage) << 1) |
         (answer.enabled ? 1U : 0U);
}

}  // namespace

bool IsFeatureEnabled(std::string_view name) {
  FeatureManagerImpl* manager = detail::g_featureManager;
  return manager != nullptr && manager->AnswerFeature(name).enabled;
}

Feature::Feature(std::string_view name) : name_(name) {}

Feature::Feature(const Feature& other) : name_(other.name_) {}

Feature::~Feature() = default;

// The slow path of both queries: the first call in a generation asks the
// manager (and records the name); the answer then stays final until the
// generation changes.
std::uint64_t Feature::Answer() const {
  const std::uint64_t generation = detail::AnswerGeneration();
  detail::FeatureAnswer answer;
  if (FeatureManagerImpl* manager = detail::g_featureManager) {
    answer = manager->AnswerFeature(name_);
  }
  const std::uint64_t packed = Pack(generation, answer);
  answer_.store(packed, std::memory_order_relaxed);
  return packed;
}

// The fast paths read the handle's copy without any call: Answer() is an
// exported symbol, reached through the dynamic linker's indirection.
bool Feature::IsEnabled() const {
  const std::uint64_t cached = answer_.load(std::memory_order_relaxed);
  if ((cached >> kGenerationShift) == detail::AnswerGeneration()) {
    return (cached & 1U) != 0;
  }
  return (Answer() & 1U) != 0;
}

QVFeatureEnableStage::LifeCycleStage Feature::GetStage() const {
  std::uint64_t cached = answer_.load(std::memory_order_relaxed);
  if ((cached >> kGenerationShift) != detail::AnswerGeneration()) {
    cached = Answer();
  }
  return static_cast<QVFeatureEnableStage::LifeCycleStage>((cached >> 1) & 3U);
}

}  // namespace qv
