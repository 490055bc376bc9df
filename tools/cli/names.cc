/*
 * Maps the library's enumeration values to the words the tool prints, and quotes values for its
 * messages. Each mapping has a fallback, so a value without a word of its own still yields
 * printable text.
 */
#include "cli/names.h"

#include "support/enumeration_words.h"

namespace qvfm_tool {

std::string StageName(qv::QVFeatureEnableStage::LifeCycleStage stage) {
  const std::string_view word = qv::detail::StageWord(stage);
  if (!word.empty()) return std::string(word);
  // A stage without a word shows its number: a value of 7 would print as "stage 7".
  return "stage " + std::to_string(static_cast<int>(stage));
}

std::string StageName(const qv::QVFeatureEnableStage& stage) {
  return StageName(stage.getStage());
}

std::string SourceName(qv::detail::FeatureSource source) {
  switch (source) {
    case qv::detail::FeatureSource::kOverride:
      return "override";
    case qv::detail::FeatureSource::kRuntime:
      return "runtime";
    case qv::detail::FeatureSource::kBuiltin:
      return "built-in";
    case qv::detail::FeatureSource::kNone:
      // Leaves the switch for the return below, which also answers for values outside the
      // enumerators. Without a default label, compilers can warn when a new enumerator is not
      // handled here.
      break;
  }
  return "none";
}

std::string MapName(qv::detail::DocumentMap map) {
  return map == qv::detail::DocumentMap::kRuntime ? "runtime document"
                                                  : "built-in document";
}

// Built by appending: "literal" + std::string trips a false -Wrestrict in
// GCC 12 at -O3.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace qvfm_tool
