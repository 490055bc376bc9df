// The features the manager knows, as the hierarchy their paths form: one
// node per path component, each with the library's answer and, when it is
// disabled, what blocks it.
#ifndef QVFM_TOOLS_TREE_FEATURE_TREE_H_
#define QVFM_TOOLS_TREE_FEATURE_TREE_H_

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/feature_row.h"
#include "cli/manager_setup.h"
#include "tree/blocker.h"

namespace qvfm_tool {

struct TreeNode {
  std::string name;  // the last component of the path
  std::string path;
  // Absent for a component that is no feature itself ("Group" above a
  // feature named "Group/Leaf" when no "Group" is defined).
  std::optional<FeatureRow> row;
  std::optional<Blocker> blocker;  // when the feature is disabled
  std::vector<TreeNode> children;  // sorted by name
};

struct TreeOptions {
  std::string prefix;  // only paths that begin with it, and their ancestors
  int depth = 0;       // levels to show; 0: all
};

// The top-level nodes. Queries every shown feature as `list` does.
std::vector<TreeNode> BuildFeatureTree(LoadedManager& loaded,
                                       const TreeOptions& options);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_TREE_FEATURE_TREE_H_
