// A host that replaces the global operator new and delete, as hosts with a
// heap of their own do, and uses qvfm through the C header alone. A DLL
// never shares a replaced allocator: qvfm.dll allocates with its own C++
// runtime. The C interface passes no C++ object across the boundary, so
// neither side frees what the other allocated. The host marks every block
// it hands out, and its operator delete counts the blocks that lack the
// mark: the library's, had any crossed.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "qv/feature_manager_c.h"

namespace {

constexpr std::uint64_t kHostMark = 0x686f73742d686561;  // "host-hea"
std::atomic<long> foreign_blocks{0};
std::atomic<long> host_blocks{0};

struct alignas(alignof(std::max_align_t)) BlockHeader {
  std::uint64_t mark;
};

}  // namespace

void* operator new(std::size_t size) {
  auto* header =
      static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (header == nullptr) throw std::bad_alloc();
  header->mark = kHostMark;
  ++host_blocks;
  return header + 1;
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->mark != kHostMark) {
    ++foreign_blocks;  // not the host's: leaked rather than freed wrongly
    return;
  }
  header->mark = 0;
  --host_blocks;
  std::free(header);
}

void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

int main() {
  const long blocks_before = host_blocks;
  {
    const std::string document =
        "<Features><Feature name=\"Host/Base\" enabled=\"1\" "
        "configurableInRelease=\"1\"/></Features>";
    if (qvfm_init_buffer(document.data(), document.size(), "win") !=
        QVFM_STATUS_SUCCESS) {
      std::fprintf(stderr, "cannot initialise\n");
      return 1;
    }
    // A push of 200 entries whose names live in the host's heap.
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i)
      names.push_back("Host/Flag" + std::to_string(i));
    std::vector<qvfm_feature_override> overrides;
    for (std::size_t i = 0; i < names.size(); ++i) {
      overrides.push_back(
          {names[i].data(), names[i].size(), static_cast<int>(i % 2)});
    }
    if (qvfm_set_override_features(overrides.data(), overrides.size(),
                                   QVFM_SYNC_SYNCED) != QVFM_STATUS_SUCCESS) {
      std::fprintf(stderr, "the push failed\n");
      return 1;
    }
    int enabled = 0;
    for (const std::string& name : names) {
      enabled += qvfm_is_enabled(name.data(), name.size());
    }
    char value[16];
    qvfm_get_attribute("Theme", 5, "light", value, sizeof value);
    qvfm_deinit();
    if (enabled != 100 || std::strcmp(value, "light") != 0) {
      std::fprintf(stderr, "unexpected answers: %d enabled, theme %s\n",
                   enabled, value);
      return 1;
    }
  }
  if (foreign_blocks != 0 || host_blocks != blocks_before) {
    std::fprintf(
        stderr,
        "%ld blocks freed by the wrong allocator, %ld of the host's left\n",
        foreign_blocks.load(), host_blocks - blocks_before);
    return 1;
  }
  std::printf("replaced operator new and delete: no block crossed the DLL\n");
  return 0;
}
