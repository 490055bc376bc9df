// Replays the tool's fuzzers' seed corpora and checked-in regression inputs
// (fuzz/corpus/<fuzzer>/, fuzz/regressions/<fuzzer>/) through the harnesses
// the fuzzers run, in every build; a broken harness check aborts with the
// input's name on standard error.
#include <gtest/gtest.h>

#include <string>

#include "replay.h"
#include "tool_harnesses.h"

namespace qvfm_tool {
namespace {

using qv::fuzz::FuzzerCase;

std::size_t ReplayFolder(qv::fuzz::Harness harness, const std::string& folder) {
  return qv::fuzz::ReplayFolder(harness, QVFM_FUZZ_DIR, folder);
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
                                 qv::fuzz::RunFindingFormatsInput},
                      FuzzerCase{"usage_file", qv::fuzz::RunUsageFileInput}),
    [](const ::testing::TestParamInfo<FuzzerCase>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace qvfm_tool
