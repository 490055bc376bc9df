#include "documents/node_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

namespace qv::detail {

namespace {

// The ledger of the parse running on this thread: the pool's allocation
// function takes no context.
thread_local NodeBlocks* t_current = nullptr;

// Where the pool keeps a block's header: at the block's start, aligned as
// the pool aligns it. The header holds the start of the block taken before.
char* HeaderOf(char* block) {
  constexpr std::uintptr_t kAlignment = BOOST_PROPERTY_TREE_RAPIDXML_ALIGNMENT;
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  return block + ((kAlignment - (at & (kAlignment - 1))) & (kAlignment - 1));
}

char* PreviousOf(char* block) {
  char* previous = nullptr;
  std::memcpy(&previous, HeaderOf(block), sizeof previous);
  return previous;
}

void SetPreviousOf(char* block, char* previous) {
  std::memcpy(HeaderOf(block), &previous, sizeof previous);
}

}  // namespace

bool NodeBlocks::Block::Holds(const void* at) const {
  const auto address = reinterpret_cast<std::uintptr_t>(at);
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  return address >= start && address - start < size;
}

NodeBlocks::NodeBlocks(Pool& pool) : previous_(t_current) {
  pool.set_allocator(&NodeBlocks::Allocate, &NodeBlocks::Free);
  t_current = this;
}

NodeBlocks::~NodeBlocks() { t_current = previous_; }

void* NodeBlocks::Allocate(std::size_t size) {
  NodeBlocks* ledger = t_current;
  if (ledger == nullptr) return ::operator new(size);
  // Recorded before it is taken, so that a failure leaves nothing
  // unrecorded; a block that cannot be taken throws std::bad_alloc.
  ledger->blocks_.emplace_back();
  try {
    ledger->blocks_.back().begin = static_cast<char*>(::operator new(size));
  } catch (...) {
    ledger->blocks_.pop_back();
    throw;
  }
  ledger->blocks_.back().size = size;
  return ledger->blocks_.back().begin;
}

void NodeBlocks::Free(void* block) { ::operator delete(block); }

void NodeBlocks::Parsed() {
  releasing_ = false;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    char* previous = PreviousOf(blocks_[i].begin);
    const bool linked =
        i == 0 ? std::none_of(blocks_.begin(), blocks_.end(),
                              [&](const Block& b) { return b.Holds(previous); })
               : previous == blocks_[i - 1].begin;
    if (!linked) return;
  }
  byAddress_.resize(blocks_.size());
  for (std::size_t i = 0; i < blocks_.size(); ++i) byAddress_[i] = i;
  std::sort(byAddress_.begin(), byAddress_.end(),
            [&](std::size_t a, std::size_t b) {
              return std::less<>()(blocks_[a].begin, blocks_[b].begin);
            });
  releasing_ = true;
}

long NodeBlocks::Locate(const void* at) const {
  const auto after = std::upper_bound(
      byAddress_.begin(), byAddress_.end(), at,
      [&](const void* address, std::size_t block) {
        return std::less<>()(address,
                             static_cast<const void*>(blocks_[block].begin));
      });
  if (after == byAddress_.begin()) return -1;
  const std::size_t block = *(after - 1);
  return blocks_[block].Holds(at) ? static_cast<long>(block) : -1;
}

void NodeBlocks::ReleaseBefore(const Node& node) {
  if (!releasing_) return;
  if (reached_ >= 0 && blocks_[static_cast<std::size_t>(reached_)].Holds(&node))
    return;
  const long at = Locate(&node);
  if (at <= reached_) return;  // the pool's static memory
  reached_ = at;
  for (; passed_ < static_cast<std::size_t>(at); ++passed_) {
    pending_.push_back(passed_);
  }
  pinned_.clear();
  for (const Node* up = node.parent(); up != nullptr; up = up->parent()) {
    pinned_.push_back(Locate(up));
  }
  std::size_t kept = 0;
  for (const std::size_t block : pending_) {
    if (std::find(pinned_.begin(), pinned_.end(), static_cast<long>(block)) !=
        pinned_.end()) {
      pending_[kept++] = block;
    } else {
      Release(block);
    }
  }
  pending_.resize(kept);
}

// Unlinks the block from the pool's chain, then frees it. The next block
// still held (there is one: the reached node's) links to it; it links to
// this block's predecessor from now on.
void NodeBlocks::Release(std::size_t index) {
  std::size_t next = index + 1;
  while (blocks_[next].released) ++next;
  SetPreviousOf(blocks_[next].begin, PreviousOf(blocks_[index].begin));
  ::operator delete(blocks_[index].begin);
  blocks_[index].released = true;
  ++released_;
}

}  // namespace qv::detail
