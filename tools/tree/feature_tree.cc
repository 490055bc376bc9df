#include "tree/feature_tree.h"

#include <algorithm>
#include <map>

#include "cli/resolution_recorder.h"

namespace qvfm_tool {

namespace {

// Nodes by component while the tree grows; turned into sorted vectors once.
struct GrowingNode {
  std::string path;
  bool isFeature = false;
  std::map<std::string, GrowingNode> children;
};

// The tree is drawn recursively; a name of more components than this (only
// a name that holds "/" itself can have them, nesting is bounded by the
// reader) keeps the rest in its last node, so no name can exhaust the stack.
constexpr std::size_t kMaxLevels = 256;

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = components.size() + 1 == kMaxLevels
                                  ? std::string::npos
                                  : path.find('/', start);
    components.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return components;
}

std::vector<TreeNode> Finish(std::map<std::string, GrowingNode>& nodes,
                             LoadedManager& loaded,
                             const BlockerFinder& blockers) {
  std::vector<TreeNode> finished;
  finished.reserve(nodes.size());
  for (auto& [name, growing] : nodes) {
    TreeNode node;
    node.name = name;
    node.path = growing.path;
    if (growing.isFeature) {
      node.row = BuildFeatureRow(*loaded.manager, growing.path);
      ResolutionRecorder recorder;
      qv::detail::ResolveFeature(*loaded.manager, growing.path, recorder);
      node.blocker = blockers.Find(growing.path, recorder);
    }
    node.children = Finish(growing.children, loaded, blockers);
    finished.push_back(std::move(node));
  }
  return finished;
}

}  // namespace

std::vector<TreeNode> BuildFeatureTree(LoadedManager& loaded,
                                       const TreeOptions& options) {
  std::set<std::string> names;
  loaded.manager->GetAllFeatureNames(names);
  std::map<std::string, GrowingNode> roots;
  for (const std::string& name : names) {
    if (name.compare(0, options.prefix.size(), options.prefix) != 0) continue;
    const std::vector<std::string> components = Components(name);
    // A name below the depth still shows its ancestors down to the depth.
    std::size_t levels = components.size();
    if (options.depth > 0) {
      levels = std::min(levels, static_cast<std::size_t>(options.depth));
    }
    std::map<std::string, GrowingNode>* level = &roots;
    std::string path;
    for (std::size_t i = 0; i < levels; ++i) {
      path += (i == 0 ? "" : "/") + components[i];
      GrowingNode& node = (*level)[components[i]];
      node.path = path;
      if (names.count(path) != 0) node.isFeature = true;
      level = &node.children;
    }
  }
  const BlockerFinder blockers(loaded);
  return Finish(roots, loaded, blockers);
}

}  // namespace qvfm_tool
