// The built-in document as shipped: decoded bytes, format and statistics. An
// edit of data/builtin_features.xml that breaks one of these fails here; the
// one test file that names what the shipped document holds. It reads the
// compiled-in bytes directly, so the tests' substitute (builtin_fixture.cc)
// does not come in.
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "documents/builtin_document.h"
#include "documents/feature_document_reader.h"
#include "documents/inflate.h"
#include "manager/feature_manager_impl.h"
#include "manager/number_text.h"
#include "support/test_support.h"

namespace qv {
namespace {

std::string BuiltinXml() {
  return testing::ReadFile(testing::SourcePath("data/builtin_features.xml"));
}

std::string DecodedBuiltinDocument() {
  const std::vector<char> decoded = detail::InflateRawDeflate(
      detail::kBuiltinFeatureDocument, detail::kBuiltinFeatureDocumentSize);
  return {decoded.begin(), decoded.end()};
}

TEST(BuiltinDocumentTest, DecodesToTheSourceDocument) {
  EXPECT_EQ(DecodedBuiltinDocument(), BuiltinXml());
}

// Scopes nest: the inner substitute wins while it lives, and the outer one
// (here the tests' fixture) is back after it.
TEST(BuiltinDocumentTest, SubstitutesNest) {
  const std::string outer = detail::BuiltinDocumentText();
  {
    const detail::ScopedBuiltinDocument inner("<Features/>");
    EXPECT_EQ(detail::BuiltinDocumentText(), "<Features/>");
  }
  EXPECT_EQ(detail::BuiltinDocumentText(), outer);
  EXPECT_NE(outer, "<Features/>");
}

TEST(BuiltinDocumentTest, TextFormat) {
  const std::string xml = BuiltinXml();
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", 0), 0u);
  EXPECT_EQ(std::regex_search(xml, std::regex("[^\r]\n")), false)
      << "LF without CR";
  EXPECT_EQ(std::regex_search(xml, std::regex("\n\t* ")), false)
      << "space indentation";
  EXPECT_EQ(xml.find("config=\""), std::string::npos);
}

TEST(BuiltinDocumentTest, Statistics) {
  // A platform name holding every word accepts every platform list.
  const FeatureDocument document = detail::ReadFeatureDocument(
      DecodedBuiltinDocument(), "win mac ios web linux");
  const FeatureStageMap& features = document.stages;
  EXPECT_EQ(features.size(), 784u);

  int topLevel = 0;
  int enabled = 0;
  std::map<std::string, int> nestedByParent;
  for (const auto& [path, stage] : features) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) {
      ++topLevel;
    } else {
      EXPECT_EQ(path.find('/', slash + 1), std::string::npos) << path;
      ++nestedByParent[path.substr(0, slash)];
    }
    if (stage) ++enabled;
  }
  EXPECT_EQ(topLevel, 765);
  EXPECT_EQ(nestedByParent.size(), 5u);
  int nested = 0;
  for (const auto& entry : nestedByParent) nested += entry.second;
  EXPECT_EQ(nested, 19);
  EXPECT_EQ(enabled, 485);
  EXPECT_EQ(static_cast<int>(features.size()) - enabled, 299);
  EXPECT_EQ(document.configurableInRelease.size(), 18u);

  const FeaturePropertyMap& properties = document.properties;
  ASSERT_EQ(properties.size(), 2u);
  std::set<bool> ownersEnabled;
  for (const auto& [path, list] : properties) {
    ASSERT_EQ(list.size(), 1u) << path;
    EXPECT_TRUE(detail::ParseDoublePrefix(list[0].second).has_value()) << path;
    ownersEnabled.insert(static_cast<bool>(features.at(path)));
  }
  EXPECT_EQ(ownersEnabled, (std::set<bool>{false, true}));
}

// Each feature exempt from the late-override report is a top-level feature
// of the shipped document.
TEST(BuiltinDocumentTest, HoldsTheExemptFeatures) {
  const FeatureDocument document =
      detail::ReadFeatureDocument(DecodedBuiltinDocument(), "win");
  std::istringstream none;
  const FeatureManagerImpl manager(none, "win", "");
  for (const std::string& name : manager.OverrideExceptions()) {
    EXPECT_EQ(document.stages.count(name), 1u) << name;
  }
}

TEST(BuiltinDocumentTest, PlatformLists) {
  const std::string xml = BuiltinXml();
  std::map<std::string, int> lists;
  const std::regex platform("platform=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), platform);
       it != std::sregex_iterator(); ++it) {
    ++lists[(*it)[1]];
  }
  const std::map<std::string, int> expected = {{"win,mac", 7},
                                               {"web", 2},
                                               {"win,mac,ios,web", 2},
                                               {"win,mac,ios,linux", 2},
                                               {"win,mac,ios", 1}};
  EXPECT_EQ(lists, expected);
}

}  // namespace
}  // namespace qv
