// The memory blocks the XML parser's node pool takes while it parses one
// document, recorded as it takes them, so that the walk can hand back the
// blocks it has passed instead of keeping every node until the end.
//
// The parser keeps its nodes in a pool that frees its blocks only all at
// once, when the parsed document goes: for a large document the nodes
// weigh about four times the text, and the FeatureDocument the walk builds
// would come on top of them. The walk visits the features in document
// order, which is the order the parser allocated their nodes in, and once it
// has reached a feature it reads nothing allocated before it but the
// feature's ancestors. So every block that lies wholly before the reached
// feature's and holds none of its ancestors is dead: ReleaseBefore() frees
// it, and the walk's own allocations reuse the memory.
//
// The pool chains its blocks through a header at the start of each, which it
// reads when it frees the rest; a released block is first unlinked from that
// chain. The chain is checked against the recorded blocks after the parse,
// and nothing is released if it is not the one expected.
#ifndef QVFM_DOCUMENTS_NODE_BLOCKS_H_
#define QVFM_DOCUMENTS_NODE_BLOCKS_H_

#include <cstddef>
#include <vector>

#include <boost/property_tree/detail/rapidxml.hpp>

namespace qv::detail {

class NodeBlocks {
 public:
  using Pool = boost::property_tree::detail::rapidxml::memory_pool<char>;
  using Node = boost::property_tree::detail::rapidxml::xml_node<char>;

  // Becomes the allocator of `pool`, which must not have allocated yet,
  // for the calling thread's parse; the pool frees what is left itself, and
  // may outlive this object. One per thread at a time.
  explicit NodeBlocks(Pool& pool);
  ~NodeBlocks();
  NodeBlocks(const NodeBlocks&) = delete;
  NodeBlocks& operator=(const NodeBlocks&) = delete;

  // After a successful parse: checks the pool's chain of blocks, and allows
  // releasing when it is the recorded one.
  void Parsed();

  // Frees the blocks wholly before the one holding `node` that hold none of
  // its ancestors. The walk calls it at each feature it reaches, in
  // document order; it then reads only `node`, its ancestors and what the
  // parser allocated after `node`.
  void ReleaseBefore(const Node& node);

  // The blocks the pool took, and how many of them were released.
  std::size_t taken() const { return blocks_.size(); }
  std::size_t released() const { return released_; }

 private:
  struct Block {
    char* begin = nullptr;
    std::size_t size = 0;
    bool released = false;
    bool Holds(const void* at) const;
  };

  static void* Allocate(std::size_t size);
  static void Free(void* block);
  // The recorded block holding `at`, or -1 (the pool's own static memory).
  long Locate(const void* at) const;
  void Release(std::size_t index);

  std::vector<Block> blocks_;           // in the order the pool took them
  std::vector<std::size_t> byAddress_;  // indices of blocks_, by begin
  std::vector<std::size_t> pending_;    // passed, not released yet
  std::vector<long> pinned_;            // scratch: blocks of ancestors
  std::size_t passed_ = 0;              // blocks_ before this are pending
  long reached_ = -1;                   // the block of the last node reached
  std::size_t released_ = 0;
  bool releasing_ = false;
  NodeBlocks* previous_ = nullptr;
};

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_NODE_BLOCKS_H_
