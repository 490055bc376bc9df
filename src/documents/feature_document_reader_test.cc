/*
 * Checks how feature documents are read from bytes, a stream or a file, and how a manager combines
 * a runtime document with a built-in one. A FeatureManagerImpl built directly in a test lets a
 * DocumentError out of its constructor, so the tests that need the message, line or file name take
 * that way. The way through InitFeatureManager gives a status instead and sets up a manager shared
 * by the process, so tests that call it also call DeinitFeatureManager before and after.
 */
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "documents/builtin_document.h"
#include "documents/document_error.h"
#include "documents/feature_document_reader.h"
#include "support/test_support.h"

namespace qv {
namespace {

using testing::Document;
using testing::ScopedManager;

// Yields two paths, "A" and "A/B", with a mark and the property p only on "A", so each of the
// three maps has something to compare.
constexpr char kDocument[] = R"(<?xml version="1.0"?>
<Features>
  <Feature name="A" enabled="1" configurableInRelease="1">
    <Properties><Property name="p" value="v"/></Properties>
    <Features><Feature name="B" enabled="internal"/></Features>
  </Feature>
</Features>)";

// A file that exists for one test.
class TempFile {
 public:
  // The path comes from the running test's name, so a second TempFile in the same test would
  // overwrite the first.
  explicit TempFile(const std::string& content)
      : path_(::testing::TempDir() + "qvfm_reader_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() +
              ".xml") {
    // The temporary stream closes at the end of this statement, so the content is on disk before a
    // reader opens the file.
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  // A copy's destructor would delete the file while the original still needs it.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Construction's error for a document, or "" when it succeeds.
std::string ReadError(const std::string& text) {
  std::istringstream stream(text);
  try {
    FeatureManagerImpl manager(stream, "win", "");
  } catch (const detail::DocumentError& error) {
    return error.message() + " at line " + std::to_string(error.line());
  }
  return "";
}

// Nests `levels` elements on a single line. The walk records no features from them, as none is a
// "Feature".
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<Features>";
  for (int i = 0; i < levels; ++i) text += "</Features>";
  return text;
}

TEST(FeatureDocumentReaderTest, FileAndStreamGiveTheSameMaps) {
  const TempFile file(kDocument);
  DeinitFeatureManager();
  ASSERT_EQ(InitFeatureManager(file.path(), "win", ""), kStatusSuccess);
  auto* fromFile = static_cast<FeatureManagerImpl*>(GetFeatureManager());
  // Copies, since the manager is gone by the time they are compared.
  const FeatureStageMap fileStages = fromFile->RuntimeFeatures();
  const FeaturePathSet fileMarks = fromFile->ConfigurableInRelease();
  const FeaturePropertyMap fileProperties = fromFile->FeatureProperties();
  DeinitFeatureManager();

  const ScopedManager fromStream(kDocument);
  ASSERT_EQ(fromStream.status(), kStatusSuccess);
  ASSERT_EQ(fileStages.size(), 2u);
  EXPECT_EQ(fromStream.impl().RuntimeFeatures().size(), fileStages.size());
  // With the sizes equal, finding each file path in the stream's map means both hold the same
  // paths; at() throws for one that is absent.
  for (const auto& [path, stage] : fileStages) {
    EXPECT_EQ(fromStream.impl().RuntimeFeatures().at(path).getStage(),
              stage.getStage());
  }
  EXPECT_EQ(fromStream.impl().ConfigurableInRelease(), fileMarks);
  EXPECT_EQ(fromStream.impl().FeatureProperties(), fileProperties);
}

TEST(FeatureDocumentReaderTest, StreamIsReadFromItsPosition) {
  std::istringstream stream("<Broken><<<" +
                            Document(R"(<Feature name="A" enabled="1"/>)"));
  // Skips the 8 characters of "<Broken>" and the 3 of "<<<", which would not parse as part of the
  // document.
  stream.seekg(11);
  DeinitFeatureManager();
  ASSERT_EQ(InitFeatureManager(stream, "win", ""), kStatusSuccess);
  EXPECT_EQ(static_cast<FeatureManagerImpl*>(GetFeatureManager())
                ->RuntimeFeatures()
                .count("A"),
            1u);
  DeinitFeatureManager();
}

TEST(FeatureDocumentReaderTest, MalformedDocumentsNameTheLine) {
  EXPECT_EQ(ReadError("<Features>\n<Feature name=\"A\"\n"),
            "expected > at line 3");
  EXPECT_NE(ReadError("<Features><Feature name=A/></Features>"), "");
  // The reader accepts mismatched closing tags.
  EXPECT_EQ(
      ReadError(
          "<Features><Feature name=\"A\" enabled=\"1\"></Other></Features>"),
      "");
}

TEST(FeatureDocumentReaderTest, NestingIsBoundedBeforeParsing) {
  EXPECT_EQ(ReadError(Nested(kMaxDocumentDepth)), "");
  EXPECT_EQ(ReadError(Nested(kMaxDocumentDepth + 1)),
            "elements nested more than 64 levels deep at line 1");
  // The depth check runs before the parser, which recurses for nested elements and could exhaust
  // the stack on a million levels.
  const ScopedManager deep(Nested(1000000));
  EXPECT_EQ(deep.status(), kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

TEST(FeatureDocumentReaderTest, FileErrorsAreDocumentErrors) {
  for (const std::string& path :
       {std::string("/nonexistent/x.xml"), testing::SourcePath("data")}) {
    try {
      FeatureManagerImpl manager(path, "win", "");
      // Without this, a constructor that did not throw would let the test pass unnoticed.
      ADD_FAILURE() << path << " was read";
    } catch (const detail::DocumentError& error) {
      EXPECT_EQ(error.file(), path);
    }
  }
}

// The manager keeps each document's stages and merges the rest: marks are
// the union, a path's properties the runtime document's, then the built-in
// document's.
TEST(FeatureDocumentReaderTest, ManagerMergesTheTwoDocuments) {
  FeatureDocument runtime = detail::ReadFeatureDocument(Document(R"(
    <Feature name="Both" enabled="0" configurableInRelease="1">
      <Properties><Property name="Seconds" value="60"/></Properties>
    </Feature>)"),
                                                        "win");
  FeatureDocument builtin = detail::ReadFeatureDocument(Document(R"(
    <Feature name="Both" enabled="1">
      <Properties><Property name="Seconds" value="300"/></Properties>
    </Feature>
    <Feature name="Builtin" enabled="1" configurableInRelease="1"/>)"),
                                                        "win");
  const FeatureManagerImpl manager(runtime, builtin, "win");
  EXPECT_EQ(manager.RuntimeFeatures().size(), 1u);
  EXPECT_FALSE(manager.RuntimeFeatures().at("Both"));
  EXPECT_EQ(manager.BuiltinFeatures().size(), 2u);
  EXPECT_TRUE(manager.BuiltinFeatures().at("Both"));
  // "Both" is marked only in the runtime document and "Builtin" only in the built-in one, so
  // neither alone gives this set.
  EXPECT_EQ(manager.ConfigurableInRelease(),
            (FeaturePathSet{"Both", "Builtin"}));
  // Vector equality depends on order, and the repeated name is kept: the runtime 60 comes first,
  // then the built-in 300.
  const std::vector<FeatureProperty> expected = {{"Seconds", "60"},
                                                 {"Seconds", "300"}};
  EXPECT_EQ(manager.FeatureProperties().at("Both"), expected);
  EXPECT_EQ(manager.Platform(), "win");
}

// The front doors read the built-in document too: here the tests' own.
TEST(FeatureDocumentReaderTest, FrontDoorsReadTheBuiltinDocument) {
  const detail::ScopedBuiltinDocument builtin(
      Document(R"(<Feature name="OnlyBuiltin" enabled="1"/>)"));
  // An empty stream reads as a document without features, not as an error.
  std::istringstream none;
  const FeatureManagerImpl manager(none, "win", "");
  EXPECT_TRUE(manager.RuntimeFeatures().empty());
  EXPECT_EQ(manager.BuiltinFeatures().size(), 1u);
  EXPECT_EQ(manager.BuiltinFeatures().count("OnlyBuiltin"), 1u);
}

}  // namespace
}  // namespace qv
