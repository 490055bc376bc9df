// Replays the refs fuzzers' seeds and regression inputs (fuzz/corpus/ and
// fuzz/regressions/, folders cpp_lexer and refs_scan) through their
// harnesses in every build, so that the lexer's and the scanner's
// properties are checked without libFuzzer. A failed check aborts with the
// input's name on standard error.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "harnesses.h"

namespace qvfm_tool::refs {
namespace {

using Harness = void (*)(const std::uint8_t*, std::size_t);

std::size_t ReplayFolder(Harness harness, const std::string& folder) {
  const std::filesystem::path root =
      std::filesystem::path(QVFM_FUZZ_DIR) / folder;
  std::size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
    std::cerr << "replaying " << entry.path().string() << "\n";
    harness(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    ++replayed;
  }
  return replayed;
}

TEST(RefsFuzzReplay, LexerSeedsAndRegressions) {
  EXPECT_GT(ReplayFolder(qv::fuzz::RunCppLexerInput, "corpus/cpp_lexer"), 0u);
  EXPECT_GT(ReplayFolder(qv::fuzz::RunCppLexerInput, "regressions/cpp_lexer"),
            0u);
}

TEST(RefsFuzzReplay, ScannerSeedsAndRegressions) {
  EXPECT_GT(ReplayFolder(qv::fuzz::RunReferenceScanInput, "corpus/refs_scan"),
            0u);
  EXPECT_GT(
      ReplayFolder(qv::fuzz::RunReferenceScanInput, "regressions/refs_scan"),
      0u);
}

// qvfm generate's literals and headers, read back by --generated.
TEST(RefsFuzzReplay, GenerateSeeds) {
  EXPECT_GT(ReplayFolder(qv::fuzz::RunGenerateInput, "corpus/generate"), 0u);
}

}  // namespace
}  // namespace qvfm_tool::refs
