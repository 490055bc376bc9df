// qv::IsFeatureEnabled(std::string_view) and the qv::Feature handle.
#include "qv/feature.h"

#include <cstring>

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

// The handle's copy of a name, allocated here so that the library both makes
// and frees it, whatever the host's allocator.
const char* CopyName(const char* name, std::size_t length) {
  if (length == 0) return nullptr;
  char* copy = new char[length];
  std::memcpy(copy, name, length);
  return copy;
}

}  // namespace

bool IsFeatureEnabled(const char* name, QVFMLength length) {
  FeatureManagerImpl* manager = detail::g_featureManager;
  if (manager == nullptr || name == nullptr) return false;
  return manager
      ->AnswerFeature(std::string_view(name, static_cast<std::size_t>(length)))
      .enabled;
}

void GetFeatureDetail(const char* name, QVFMLength length,
                      FeatureDetailData* out) {
  if (out == nullptr) return;
  FeatureManagerImpl* manager = detail::g_featureManager;
  if (manager == nullptr) {
    *out = detail::DetailWithout(FeatureReason::kNoManager);
    return;
  }
  manager->DetailFeature(
      name == nullptr
          ? std::string_view()
          : std::string_view(name, static_cast<std::size_t>(length)),
      *out);
}

Feature::Feature(const char* name, QVFMLength length)
    : name_(CopyName(name,
                     name == nullptr ? 0 : static_cast<std::size_t>(length))),
      length_(name == nullptr ? 0 : static_cast<std::size_t>(length)) {}

Feature::Feature(const Feature& other)
    : name_(CopyName(other.name_, other.length_)), length_(other.length_) {}

Feature::~Feature() { delete[] name_; }

// The slow path of both queries: the first call in a generation asks the
// manager (and records the name); the answer then stays final until the
// generation changes.
std::uint64_t Feature::Answer() const {
  const std::uint64_t generation = detail::AnswerGeneration();
  detail::FeatureAnswer answer;
  if (FeatureManagerImpl* manager = detail::g_featureManager) {
    answer = manager->AnswerFeature(name());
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
