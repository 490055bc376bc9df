// `qvfm refs` over a generated source tree: the lexer and scanner on one
// core (the target is at least 100 MB/s of source), and the whole tree read
// from disk and scanned by the parallel walk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "refs/source_tree.h"
#include "refs/tree_scan.h"

namespace {

// One file of ordinary C++: comments, includes, declarations, string and
// character literals, numbers, raw strings, and a few library queries.
std::string GeneratedFile(unsigned seed, std::size_t bytes) {
  // The standard fixes the output of mt19937, and a plain modulo avoids the library-specific
  // distributions, so a seed gives the same text everywhere. Each piece closes its own comments
  // and literals and ends in a newline, so pieces can follow one another in any order. Braces need
  // not balance, as the text is scanned and never compiled.
  std::mt19937 random(seed);
  static const char* const kPieces[] = {
      "// Copyright notice and a comment that explains the next function.\n",
      "#include <vector>\n#include \"app/widget.h\"\n",
      "/* A block comment\n   over two lines with \"quotes\" inside. */\n",
      "namespace app {\nclass Widget final : public Base {\n public:\n",
      "  int Compute(int value) const { return value * 1'000 + 0x2F; }\n",
      "  std::string Label() const { return \"label: \\\"x\\\"\"; }\n",
      "  char Separator() const { return '\\''; }\n",
      "  static constexpr const char* kPattern = R\"re(\\d+\"(x))re\";\n",
      ("  bool Enabled(qv::IFeatureManager& m) { return "
       "m.IsFeatureEnabled(\"Editor/FastSave\"); }\n"),
      "  std::vector<double> values_{1.5e+3, 2.0, .25};\n",
      "};\n}  // namespace app\n",
      ("#define APP_CHECK(x) do { if (!(x)) Fail(#x, __FILE__, __LINE__); } "
       "while (0)\n"),
      "  for (std::size_t i = 0; i < items.size(); ++i) total += items[i];\n",
  };
  constexpr std::size_t kCount = sizeof(kPieces) / sizeof(kPieces[0]);
  // Whole pieces are added until the size is reached, so the text may exceed `bytes` by less than
  // one piece.
  std::string text;
  while (text.size() < bytes) text += kPieces[random() % kCount];
  return text;
}

// 256 files of at least 64 KiB each give at least 16 MiB of source per pass.
constexpr std::size_t kFiles = 256;
constexpr std::size_t kFileBytes = std::size_t{64} * 1024;

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    // The index is the seed, so files differ from each other but stay the same from run to run.
    for (unsigned i = 0; i < kFiles; ++i) {
      all.push_back(GeneratedFile(i, kFileBytes));
    }
    return all;
  }();
  return texts;
}

void BM_ScanSourceOneCore(benchmark::State& state) {
  const qvfm_tool::refs::ScanSettings settings;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : Texts()) {
      auto scanned = qvfm_tool::refs::ScanText("file.cc", text, settings);
      benchmark::DoNotOptimize(scanned);
      // Summed over all iterations, because SetBytesProcessed() expects the total for the whole
      // run.
      bytes += text.size();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ScanSourceOneCore)->Unit(benchmark::kMillisecond);

void BM_ScanTreeFromDisk(benchmark::State& state) {
  namespace fs = std::filesystem;
  // The random suffix keeps concurrent runs from writing into the same tree.
  const fs::path root =
      fs::temp_directory_path() /
      ("qvfm-refs-bench-" + std::to_string(std::random_device{}()));
  // Spreads the files evenly, 16 to a directory: file 17 becomes module1/file17.cc. The temporary
  // stream closes at the end of its statement, so each file is flushed before the scan, and binary
  // mode keeps newlines untranslated.
  for (std::size_t i = 0; i < kFiles; ++i) {
    const fs::path directory = root / ("module" + std::to_string(i % 16));
    fs::create_directories(directory);
    std::ofstream(directory / ("file" + std::to_string(i) + ".cc"),
                  std::ios::binary)
        << Texts()[i];
  }
  const qvfm_tool::refs::ScanSettings settings;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Finding the files is timed along with scanning them; writing and removing the tree stay
    // outside the loop.
    const auto files = qvfm_tool::refs::CollectSources({root.string()}, {});
    const auto scanned = qvfm_tool::refs::ScanFiles(files, settings);
    // Counts the bytes the scan reports, so a file that was not collected adds nothing to the
    // throughput.
    for (const auto& file : scanned) bytes += file.bytes;
    benchmark::DoNotOptimize(scanned.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  fs::remove_all(root);
}
// Wall-clock time, because the main thread's CPU time would leave out work done on other threads
// and inflate the rate.
BENCHMARK(BM_ScanTreeFromDisk)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
