// Replays the fuzzers' seed corpora and every checked-in regression input
// (fuzz/regressions/<fuzzer>/) through the same harnesses the fuzzers run,
// so that each input that once broke the library keeps being checked in
// ordinary, sanitizer and release builds. A harness check that fails aborts
// this test with the input's name on standard error.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "documents/builtin_document.h"
#include "harnesses.h"
#include "replay.h"
#include "support/test_support.h"

namespace qv::testing {
namespace {

using fuzz::FuzzerCase;
using fuzz::Harness;
using fuzz::Replay;

// Replays every file under fuzz/<folder>; returns how many there were.
std::size_t ReplayFolder(Harness harness, const std::string& folder) {
  return fuzz::ReplayFolder(harness, QVFM_FUZZ_DIR, folder);
}

class FuzzReplay : public ::testing::TestWithParam<FuzzerCase> {};

TEST_P(FuzzReplay, SeedCorpus) {
  const FuzzerCase fuzzer = GetParam();
  EXPECT_GT(ReplayFolder(fuzzer.harness, std::string("corpus/") + fuzzer.name),
            0u);
}

TEST_P(FuzzReplay, Regressions) {
  const FuzzerCase fuzzer = GetParam();
  const std::string folder = std::string("regressions/") + fuzzer.name;
  ASSERT_TRUE(std::filesystem::is_directory(
      std::filesystem::path(QVFM_FUZZ_DIR) / folder));
  RecordProperty("replayed",
                 static_cast<int>(ReplayFolder(fuzzer.harness, folder)));
}

INSTANTIATE_TEST_SUITE_P(
    Fuzzers, FuzzReplay,
    ::testing::Values(FuzzerCase{"documents", fuzz::RunDocumentInput},
                      FuzzerCase{"decoder", fuzz::RunDecoderInput},
                      FuzzerCase{"operations", fuzz::RunOperationsInput}),
    [](const ::testing::TestParamInfo<FuzzerCase>& param) {
      return std::string(param.param.name);
    });

// The seeds fuzz/ci.sh adds from the build: the built-in document, as text
// and as the compressed stream the library carries.
TEST(FuzzReplayBuiltin, BuiltinDocumentThroughBothHarnesses) {
  Replay(fuzz::RunDocumentInput, SourcePath("data/builtin_features.xml"));
  fuzz::RunDecoderInput(detail::kBuiltinFeatureDocument,
                        detail::kBuiltinFeatureDocumentSize);
}

}  // namespace
}  // namespace qv::testing
