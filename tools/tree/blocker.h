// What keeps a disabled feature disabled, in the terms a release engineer
// acts on: an override, the feature's own stage, a disabled ancestor, a
// build or platform filter, or a runtime entry that may not decide because
// the feature is not configurable in release.
#ifndef QVFM_TOOLS_TREE_BLOCKER_H_
#define QVFM_TOOLS_TREE_BLOCKER_H_

#include <map>
#include <optional>
#include <string>

#include "cli/manager_setup.h"
#include "cli/resolution_recorder.h"
#include "tree/filter_rejections.h"

namespace qvfm_tool {

struct Blocker {
  // "override", "stage", "ancestor", "config", "platform",
  // "not-configurable" or "undefined".
  std::string reason;
  std::string path;  // the feature it comes from (the feature itself or above)
  std::string text;  // in words, for the text output
};

class BlockerFinder {
 public:
  // Reads the filters of both documents of `loaded` once.
  explicit BlockerFinder(const LoadedManager& loaded);

  // Why `name` is disabled, from the steps its resolution took; nothing
  // when `recorder` says it is enabled.
  std::optional<Blocker> Find(const std::string& name,
                              const ResolutionRecorder& recorder) const;

 private:
  std::optional<Blocker> FromDocument(const std::string& name,
                                      qv::detail::DocumentMap map,
                                      const ResolutionRecorder& recorder) const;

  const LoadedManager& loaded_;
  std::map<std::string, FilterRejection> runtimeRejections_;
  std::map<std::string, FilterRejection> builtinRejections_;
};

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_TREE_BLOCKER_H_
