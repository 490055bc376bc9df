// The parallel walk gives what one thread gives, file by file, in order.
#include "refs/tree_scan.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

namespace qvfm_tool::refs {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 300;  // enough for several threads

// kFiles sources in seven folders (none at the top), two references each.
fs::path MakeTree() {
  fs::path root = fs::temp_directory_path() /
                  ("qvfm-tree-scan-" + std::to_string(std::random_device{}()));
  for (int i = 0; i < kFiles; ++i) {
    const fs::path directory = root / ("d" + std::to_string(i % 7));
    fs::create_directories(directory);
    std::ofstream(directory / ("f" + std::to_string(i) + ".cc"))
        << "// file " << i << "\nbool f() { return IsFeatureEnabled(\"F/" << i
        << "\") && IsFeatureEnabled(k" << i << "); }\n";
  }
  return root;
}

TEST(TreeScanTest, ManyFilesScanAsOneThreadWould) {
  const fs::path root = MakeTree();
  const std::vector<SourceFile> files = CollectSources({root.string()}, {});
  ASSERT_EQ(files.size(), static_cast<std::size_t>(kFiles));
  const ScanSettings settings;
  const std::vector<ScannedFile> scanned = ScanFiles(files, settings);
  ASSERT_EQ(scanned.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i].path);
    const std::string text((std::istreambuf_iterator<char>(in)),
                           std::istreambuf_iterator<char>());
    const ScannedFile alone = ScanText(files[i].label, text, settings);
    EXPECT_EQ(scanned[i].label, files[i].label);
    EXPECT_TRUE(scanned[i].error.empty()) << scanned[i].error;
    ASSERT_EQ(scanned[i].scan.references.size(), 2u) << files[i].label;
    EXPECT_EQ(scanned[i].scan.references[0].value,
              alone.scan.references[0].value);
    EXPECT_EQ(scanned[i].positions[1].column, alone.positions[1].column);
  }
  fs::remove_all(root);
}

// The language server's scan stops between two folders of the walk and
// between two files of the scan, and hears of each file scanned.
TEST(TreeScanTest, WalkAndScanStopWhenAsked) {
  const fs::path root = MakeTree();
  int asked = 0;
  EXPECT_TRUE(CollectSources({root.string()}, {}, IsSourceName,
                             [&] { return ++asked > 1; })
                  .empty())
      << "the top folder read, then stopped before its folders";
  const std::vector<SourceFile> files = CollectSources({root.string()}, {});
  constexpr std::size_t kStopAfter = 10;
  std::atomic<std::size_t> calls{0};
  std::atomic<std::size_t> most{0};
  const std::vector<ScannedFile> scanned =
      ScanFiles(files, ScanSettings{}, [&](std::size_t done) {
        ++calls;
        std::size_t seen = most;
        while (done > seen && !most.compare_exchange_weak(seen, done)) {
        }
        return done < kStopAfter;
      });
  const auto read = static_cast<std::size_t>(std::count_if(
      scanned.begin(), scanned.end(),
      [](const ScannedFile& f) { return !f.scan.references.empty(); }));
  // The threads busy when the scan stopped finish their files.
  EXPECT_GE(read, kStopAfter);
  EXPECT_LT(read, kStopAfter + 8);
  EXPECT_EQ(calls, read);
  EXPECT_EQ(most, read);
  fs::remove_all(root);
}

TEST(TreeScanTest, AnUnreadableFileIsAnErrorNamingIt) {
  // Named on the command line, a missing file is an error; found by the
  // walk and deleted since, it is no longer part of the tree.
  const std::vector<ScannedFile> scanned =
      ScanFiles({{"gone.cc", "/nonexistent/qvfm/gone.cc", false},
                 {"walked.cc", "/nonexistent/qvfm/walked.cc", true}},
                ScanSettings{});
  ASSERT_EQ(scanned.size(), 2u);
  EXPECT_EQ(scanned[0].error.rfind("gone.cc: error: cannot read", 0), 0u)
      << scanned[0].error;
  EXPECT_FALSE(scanned[0].vanished);
  EXPECT_TRUE(scanned[1].vanished);
}

}  // namespace
}  // namespace qvfm_tool::refs
