// The usage file: its exact text for a small ledger, and how writing it
// fails.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "qv/feature.h"
#include "qv/feature_manager_c.h"
#include "qv/feature_usage.h"
#include "support/test_support.h"

namespace qv {
namespace {

using testing::Document;
using testing::ReadFile;
using testing::ScopedManager;
using testing::UniqueTempPath;

// Names of every kind, one not UTF-8 and one needing escapes, in the order
// of unsigned bytes.
TEST(UsageFile, WritesTheLedger) {
  ScopedManager scoped(Document(R"(
    <Feature name="Rt" enabled="1" configurableInRelease="1"/>
    <Feature name="Rt/Beta" enabled="publicbeta" configurableInRelease="1"/>)"));
  SetOverrideFeatures({{"Pushed", true}}, Synced);
  for (const char* name : {"Rt/Beta", "Pushed", "Z\"q\n", "\xc3\xa9t\xe9",
                           "ReviewMode/MarkupTools", "Pushed"}) {
    IsFeatureEnabled(std::string_view(name));
  }
  const std::string path = UniqueTempPath("usage", ".json");
  ASSERT_EQ(WriteFeatureUsage(path), kStatusSuccess);
  const std::string text = ReadFile(path);
  std::remove(path.c_str());
  // The tests' built-in document defines the names never asked for.
  EXPECT_EQ(text, R"({
  "format": 1,
  "platform": "win",
  "queried": [
    {"name": "Pushed", "enabled": true, "stage": "Release", "reason": "override", "decidedBy": "Pushed"},
    {"name": "ReviewMode/MarkupTools", "enabled": false, "stage": "Disabled", "reason": "ancestorDisabled", "decidedBy": "ReviewMode"},
    {"name": "Rt/Beta", "enabled": true, "stage": "PublicBeta", "reason": "runtimeDocument", "decidedBy": "Rt/Beta"}
  ],
  "unknown": [
    "Z\"q\n",
    "ét\udce9"
  ],
  "unknownDropped": 0,
  "neverQueried": [
    "AllowFilePreview",
    "AsyncPlacedFiles",
    "AutoSaveInterval",
    "AutoSaveV2",
    "Collaboration",
    "Collaboration/LiveCursors",
    "DisableAsserts",
    "DisablePixelGrid",
    "LaunchSequenceExperiment",
    "PIPInDebug",
    "ReviewMode",
    "ReviewMode/ApprovalStatus",
    "Rt",
    "ZoomAnimationEasing"
  ]
}
)");
}

// A folder that cannot hold the file: failure, and nothing written. Root
// may write anywhere, so the folder is a regular file, or missing.
TEST(UsageFile, FailsWithoutTouchingTheTarget) {
  const std::string file = UniqueTempPath("usage_parent", ".txt");
  std::ofstream(file) << "keep";
  {
    ScopedManager scoped(Document(""));
    for (const std::string& path :
         {file + "/usage.json", file + ".missing/usage.json", std::string()}) {
      SCOPED_TRACE(path);
      EXPECT_EQ(WriteFeatureUsage(path), kStatusFailure);
      EXPECT_EQ(qvfm_write_usage(path.c_str()), QVFM_STATUS_FAILURE);
    }
    EXPECT_EQ(qvfm_write_usage(nullptr), QVFM_STATUS_FAILURE);
    // A folder in the target's place: the rename fails, after the write,
    // and the temporary file goes with it.
    const std::filesystem::path folder = UniqueTempPath("usage_folder", "");
    std::filesystem::create_directory(folder);
    EXPECT_EQ(WriteFeatureUsage(folder.string()), kStatusFailure);
    for (const auto& item :
         std::filesystem::directory_iterator(folder.parent_path())) {
      const std::string name = item.path().filename().string();
      EXPECT_NE(name.rfind(folder.filename().string() + ".", 0), 0U) << name;
    }
    std::filesystem::remove(folder);
  }
  const std::string target = UniqueTempPath("usage_target", ".json");
  std::ofstream(target) << "old";
  EXPECT_EQ(WriteFeatureUsage(target), kStatusFailure);  // no manager
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(ReadFile(file), "keep");
  std::remove(target.c_str());
  std::remove(file.c_str());
}

// Writing replaces a file already there, through both interfaces.
TEST(UsageFile, ReplacesTheTarget) {
  const std::string target = UniqueTempPath("usage_replace", ".json");
  std::ofstream(target) << "old";
  ScopedManager scoped(Document(""));
  ASSERT_EQ(qvfm_write_usage(target.c_str()), QVFM_STATUS_SUCCESS);
  EXPECT_EQ(ReadFile(target).substr(0, 16), "{\n  \"format\": 1,");
  std::remove(target.c_str());
}

}  // namespace
}  // namespace qv
