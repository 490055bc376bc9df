// Replays the tool's fuzzers' seed corpora and checked-in regression inputs
// (fuzz/corpus/<fuzzer>/, fuzz/regressions/<fuzzer>/) through the harnesses
// the fuzzers run, in every build; a broken harness check aborts with the
// input's name on standard error.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tool_harnesses.h"

namespace qvfm_tool {
namespace {

using Harness = void (*)(const std::uint8_t*, std::size_t);

// Replays every file under fuzz/<folder>; returns how many there were.
std::size_t ReplayFolder(Harness harness, const std::string& folder) {
  std::size_t replayed = 0;
  const std::filesystem::path root =
      std::filesystem::path(QVFM_FUZZ_DIR) / folder;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::cerr << "replaying " << entry.path().string() << "\n";
    harness(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    ++replayed;
  }
  return replayed;
}

struct FuzzerCase {
  const char* name;
  Harness harness;
};

void PrintTo(const FuzzerCase& fuzzer, std::ostream* out) {
  *out << fuzzer.name;
}

class ToolFuzzReplay : public ::testing::TestWithParam<FuzzerCase> {};

TEST_P(ToolFuzzReplay, SeedCorpusAndRegressions) {
  const FuzzerCase fuzzer = GetParam();
  EXPECT_GT(ReplayFolder(fuzzer.harness, std::string("corpus/") + fuzzer.name),
            0u);
  EXPECT_GT(
      ReplayFolder(fuzzer.harness, std::string("regressions/") + fuzzer.name),
      0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fuzzers, ToolFuzzReplay,
    ::testing::Values(FuzzerCase{"lint", qv::fuzz::RunLintInput},
                      FuzzerCase{"finding_formats",
                                 qv::fuzz::RunFindingFormatsInput}),
    [](const ::testing::TestParamInfo<FuzzerCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace qvfm_tool
