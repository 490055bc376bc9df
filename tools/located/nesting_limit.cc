#include "located/nesting_limit.h"

namespace qvfm_tool::located {

namespace {

// pugixml's traversal keeps its place with parent links, not recursion.
class DepthWalker : public pugi::xml_tree_walker {
 public:
  explicit DepthWalker(int limit) : limit_(limit) {}

  bool for_each(pugi::xml_node& node) override {
    // Only elements have children, so every ancestor is an element.
    if (node.type() != pugi::node_element || depth() + 1 <= limit_) {
      return true;
    }
    found_ = node;
    return false;
  }

  pugi::xml_node found() const { return found_; }

 private:
  int limit_;
  pugi::xml_node found_;
};

}  // namespace

pugi::xml_node FindTooDeepElement(const pugi::xml_node& document, int limit) {
  DepthWalker walker(limit);
  pugi::xml_node root = document;
  root.traverse(walker);
  return walker.found();
}

}  // namespace qvfm_tool::located
