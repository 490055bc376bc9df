/*
 * Feeds small feature documents through the reader and checks what the walk leaves in the
 * resulting FeatureDocument: stages, configurable marks and properties. RuntimeStages() reduces a
 * document to a map from path to stage, and StageOf() narrows that to the single path "F", so the
 * filter tests can be tables of one-line features. The tests about root elements, marks and
 * properties call Read() directly, because they need the document itself or a text that has not
 * been through Document().
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "documents/feature_document_reader.h"
#include "support/test_support.h"

namespace qv {
namespace {

using Stage = QVFeatureEnableStage;
using testing::Document;

// The default platform is "win", so in the tests below platform="mac" stands for a feature that
// the platform filter rejects.
FeatureDocument Read(const std::string& text,
                     const std::string& platform = "win") {
  return detail::ReadFeatureDocument(text, platform);
}

// The stages a document gives on a platform, or nothing for a path it does
// not record.
std::map<std::string, Stage::LifeCycleStage> RuntimeStages(
    const std::string& features, const std::string& platform = "win") {
  std::map<std::string, Stage::LifeCycleStage> stages;
  // The loop's range binds to a data member of the temporary document, which keeps the whole
  // document alive until the loop ends. A function returning a reference to the stages would not
  // give that guarantee.
  for (const auto& [path, stage] : Read(Document(features), platform).stages) {
    stages[path] = stage.getStage();
  }
  return stages;
}

// A missing "F" is recorded as a failure before Disabled is returned, so a case that expects
// Disabled cannot pass merely because the feature was never recorded.
Stage::LifeCycleStage StageOf(const std::string& feature,
                              const std::string& platform = "win") {
  const auto stages = RuntimeStages(feature, platform);
  const auto it = stages.find("F");
  EXPECT_NE(it, stages.end()) << feature;
  return it == stages.end() ? Stage::Disabled : it->second;
}

TEST(FeatureDocumentWalkTest, StageAndBuildFilter) {
  // A config attribute that is present but empty rejects the feature, while an absent one does
  // not. The comparison is exact: a capital letter or a leading space is enough to reject. The
  // last case shows that character references are decoded before the value is judged, as &#49; is
  // the digit 1.
  const std::pair<const char*, Stage::LifeCycleStage> cases[] = {
      {R"(<Feature name="F" enabled="1"/>)", Stage::Release},
      {R"(<Feature name="F"/>)", Stage::Disabled},
      {R"(<Feature name="F" enabled="internal"/>)", Stage::Internal},
      {R"(<Feature name="F" enabled="1" config="release"/>)", Stage::Release},
      {R"(<Feature name="F" enabled="1" config=""/>)", Stage::Disabled},
      {R"(<Feature name="F" enabled="1" config="Release"/>)", Stage::Disabled},
      {R"(<Feature name="F" enabled="1" config="debug"/>)", Stage::Disabled},
      {R"(<Feature name="F" enabled="1" config=" release"/>)", Stage::Disabled},
      // A repeated attribute: the last occurrence counts.
      {R"(<Feature name="F" enabled="0" enabled="1"/>)", Stage::Release},
      {R"(<Feature name="F" enabled="&#49;"/>)", Stage::Release},
  };
  for (const auto& [feature, expected] : cases) {
    EXPECT_EQ(StageOf(feature), expected) << feature;
  }
}

TEST(FeatureDocumentWalkTest, PlatformLists) {
  struct Case {
    const char* list;
    const char* platform;
    bool accepted;
  };
  // An entry accepts when it occurs somewhere inside the platform name: "win" is found in
  // "darwin", but "windows" is not found in "win". Blanks around entries are dropped, or "mac,
  // win" would fail on "win". Empty entries accept nothing, and lowercase "all" accepts even an
  // empty platform name.
  const Case cases[] = {
      {"win,mac", "win", true}, {"mac, win", "win", true},
      {"all", "win", true},     {"mac", "win", false},
      {"", "win", false},       {", ,", "win", false},
      {"Win", "win", false},    {"windows", "win", false},
      {"all", "", true},        {"win", "", false},
      {"ALL", "", false},       {"win", "winmac", true},
      {"mac", "winmac", true},  {"win", "win64", true},
      {"win", "darwin", true},  // the platform name is searched, not compared
      {"linux", "linux", true}, {"ios", "macos", false},
  };
  for (const Case& c : cases) {
    // The list is pasted into the attribute unescaped, so a case must not contain quotes or markup
    // characters.
    const std::string feature =
        std::string(R"(<Feature name="F" enabled="1" platform=")") + c.list +
        "\"/>";
    // Every case has enabled="1", so the stage can only differ from Release through the platform
    // filter.
    EXPECT_EQ(StageOf(feature, c.platform) == Stage::Release, c.accepted)
        << "list '" << c.list << "' on platform '" << c.platform << "'";
  }
}

TEST(FeatureDocumentWalkTest, NestedPathsAndInheritedAcceptance) {
  // Walked for "win", "Mac" is rejected by its own list. "Child" and "Grandchild" carry no list
  // and are enabled, so their Disabled stage can only come from the rejected ancestor.
  const auto stages = RuntimeStages(R"(
    <Feature name="Off" enabled="0">
      <Features><Feature name="On" enabled="1"/></Features>
    </Feature>
    <Feature name="Mac" enabled="1" platform="mac">
      <Features>
        <Feature name="Child" enabled="1">
          <Features><Feature name="Grandchild" enabled="1"/></Features>
        </Feature>
      </Features>
    </Feature>)");
  const std::map<std::string, Stage::LifeCycleStage> expected = {
      {"Off", Stage::Disabled},
      {"Off/On", Stage::Release},  // the parent's stage is not inherited
      {"Mac", Stage::Disabled},
      {"Mac/Child", Stage::Disabled},  // its acceptance is
      {"Mac/Child/Grandchild", Stage::Disabled},
  };
  EXPECT_EQ(stages, expected);
}

TEST(FeatureDocumentWalkTest, FirstDefinitionOfAPathWins) {
  // In the second document the rejected "mac" element still records F as Disabled, and the
  // accepted "win" element after it cannot replace that.
  EXPECT_EQ(
      StageOf(
          R"(<Feature name="F" enabled="0"/><Feature name="F" enabled="1"/>)"),
      Stage::Disabled);
  // Platform variants cannot be written as repeated elements.
  EXPECT_EQ(StageOf(R"(<Feature name="F" enabled="1" platform="mac"/>
                       <Feature name="F" enabled="1" platform="win"/>)"),
            Stage::Disabled);
  // A slash in a name writes a nested-looking path; walk order decides.
  const auto after = RuntimeStages(R"(
      <Feature name="A" enabled="1"><Features><Feature name="B" enabled="1"/></Features></Feature>
      <Feature name="A/B" enabled="0"/>)");
  // The children of "A" are walked before its next sibling, so the nested B claims the path "A/B"
  // first.
  EXPECT_EQ(after.at("A/B"), Stage::Release);
  const auto before = RuntimeStages(R"(
      <Feature name="A/B" enabled="0"/>
      <Feature name="A" enabled="1"><Features><Feature name="B" enabled="1"/></Features></Feature>)");
  EXPECT_EQ(before.at("A/B"), Stage::Disabled);
}

TEST(FeatureDocumentWalkTest, IgnoredElements) {
  // A feature without a name, or with an empty one, is dropped together with everything below it.
  // Under "P", only features inside the first Features element count: "Direct" lacks that wrapper
  // and "Second" sits in a later one. Element names are case-sensitive.
  const auto stages = RuntimeStages(R"(
    <Feature enabled="1" configurableInRelease="1">
      <Features><Feature name="Lost" enabled="1"/></Features>
    </Feature>
    <Feature name="" enabled="1"/>
    <Feature><Features><Feature name="Bare" enabled="1"/></Features></Feature>
    <Feature name="P" enabled="1">
      <Feature name="Direct" enabled="1"/>
      <Features><Feature name="First" enabled="1"/></Features>
      <Features><Feature name="Second" enabled="1"/></Features>
    </Feature>
    <feature name="Lower" enabled="1"/>
    <Other name="X" enabled="1"/>)");
  // Whole maps are compared, so an ignored element that did get recorded under some unexpected
  // path would fail the test too.
  const std::map<std::string, Stage::LifeCycleStage> expected = {
      {"P", Stage::Release}, {"P/First", Stage::Release}};
  EXPECT_EQ(stages, expected);
}

TEST(FeatureDocumentWalkTest, DocumentsWithoutAFeatureRootDeclareNothing) {
  // These texts go to Read() as they are, since the root element itself is under test.
  for (const char* text : {"<Root><Feature name=\"A\" enabled=\"1\"/></Root>",
                           "<Features/>", "<Features>text only</Features>"}) {
    EXPECT_TRUE(Read(text).stages.empty()) << text;
  }
  // Several top-level elements are accepted; the first "Features" counts.
  const FeatureDocument several = Read(
      "<Other/><Features><Feature name=\"A\" enabled=\"1\"/></Features>"
      "<Features><Feature name=\"B\" enabled=\"1\"/></Features>");
  EXPECT_EQ(several.stages.size(), 1u);
  EXPECT_EQ(several.stages.count("A"), 1u);
}

TEST(FeatureDocumentWalkTest, ConfigurableMarks) {
  // Any non-empty value marks the path, even "0". The mark depends neither on the platform filter
  // nor on which definition won: the second "Twice" loses its stage but still adds its mark.
  const FeatureDocument document = Read(Document(R"(
    <Feature name="Zero" enabled="1" configurableInRelease="0"/>
    <Feature name="Empty" enabled="1" configurableInRelease=""/>
    <Feature name="Rejected" enabled="1" platform="mac" configurableInRelease="1"/>
    <Feature name="Twice" enabled="1"/>
    <Feature name="Twice" enabled="0" configurableInRelease="yes"/>)"));
  const auto& marks = document.configurableInRelease;
  EXPECT_EQ(marks.count("Zero"), 1u);
  EXPECT_EQ(marks.count("Empty"), 0u);
  EXPECT_EQ(marks.count("Rejected"), 1u);
  EXPECT_EQ(marks.count("Twice"), 1u);
}

TEST(FeatureDocumentWalkTest, PropertiesInWalkOrder) {
  // The first F is both disabled and rejected on "win", yet its properties are collected. Only its
  // first Properties element is read, and entries without a name are skipped.
  const FeatureDocument document = Read(Document(R"(
    <Feature name="F" enabled="0" platform="mac">
      <Properties>
        <Property name="a" value="1"/>
        <Property value="nameless"/>
        <Property/>
        <Property name="b"/>
        <Other name="c" value="3"/>
      </Properties>
      <Properties><Property name="ignored" value="x"/></Properties>
      <Property name="outside" value="x"/>
    </Feature>
    <Feature name="F" enabled="1">
      <Properties><Property name="a" value="2"/></Properties>
    </Feature>)"));
  // A property without a value gets an empty string. The second F appends its "a" instead of
  // overwriting the first, so a name can occur twice and the order of the entries matters.
  const std::vector<FeatureProperty> expected = {
      {"a", "1"}, {"b", ""}, {"a", "2"}};
  EXPECT_EQ(document.properties.at("F"), expected);
}

}  // namespace
}  // namespace qv
