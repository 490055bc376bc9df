// Replays the language server fuzzer's seeds and regression inputs
// (fuzz/corpus/lsp, fuzz/regressions/lsp) through its harness in every
// build: each well-framed request answered exactly once. A failed check
// aborts with the input's name on standard error.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "harnesses.h"

namespace qvfm_tool::lsp {
namespace {

std::size_t Replay(const std::string& folder) {
  std::size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(QVFM_FUZZ_DIR) / folder)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
    std::cerr << "replaying " << entry.path().string() << "\n";
    qv::fuzz::RunLspInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                          input.size());
    ++replayed;
  }
  return replayed;
}

TEST(LspFuzzReplay, SeedsAndRegressions) {
  EXPECT_GT(Replay("corpus/lsp"), 0u);
  EXPECT_GT(Replay("regressions/lsp"), 0u);
}

}  // namespace
}  // namespace qvfm_tool::lsp
