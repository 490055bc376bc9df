// The feature tree as text (indented, coloured like `list`), JSON, Graphviz
// dot and Mermaid.
#ifndef QVFM_TOOLS_TREE_TREE_OUTPUT_H_
#define QVFM_TOOLS_TREE_TREE_OUTPUT_H_

#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/style.h"
#include "tree/feature_tree.h"

namespace qvfm_tool {

// "Name  enabled  Release" lines under box-drawing branches; a disabled
// feature ends with "(blocked by: ...)".
void PrintTreeText(std::ostream& out, const std::vector<TreeNode>& roots,
                   const Style& style);

// [{"name", "path", "feature": bool, "enabled", "stage", "source",
//   "configurableInRelease", "blockedBy": {"reason", "path", "text"} | null,
//   "children": [...]}]
nlohmann::json TreeJson(const std::vector<TreeNode>& roots);

// A directed graph from each feature to its nested features, filled green
// when enabled and red when disabled, with the blocker on a second line.
void PrintTreeDot(std::ostream& out, const std::vector<TreeNode>& roots);

// The same graph as a Mermaid flowchart. Throws ToolError (exit 2) when it
// exceeds Mermaid's default limits (500 edges, 50,000 characters), which no
// renderer shows without raising them.
void PrintTreeMermaid(std::ostream& out, const std::vector<TreeNode>& roots);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_TREE_TREE_OUTPUT_H_
