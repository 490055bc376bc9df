// Feature resolution against the tests' built-in document
// (tests/support/builtin_fixture.xml) and a small runtime document. Built-in
// facts relied on: AutoSaveV2 and DisablePixelGrid
// are Release (DisablePixelGrid, AsyncPlacedFiles and AllowFilePreview are
// configurable in release); ReviewMode is Disabled with ReviewMode/MarkupTools
// at Release; Collaboration and Collaboration/LiveCursors are Release;
// AutoSaveInterval (Release) and ZoomAnimationEasing (Disabled) carry one
// property each.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/feature_resolution.h"
#include "support/test_support.h"

namespace qv {
namespace {

using Stage = QVFeatureEnableStage;

// Between them the entries pair marked and unmarked names with enabled and disabled ancestors.
// AsyncPlacedFiles and AllowFilePreview carry no configurableInRelease here because the built-in
// document's mark is enough: a mark in either document lets the runtime entry decide. RtOn has no
// mark of its own, yet it doesn't hold back RtOn/Leaf, since the ancestor rule looks at stages and
// not at marks.
constexpr char kRuntimeFeatures[] = R"(
  <Feature name="AsyncPlacedFiles" enabled="0"/>
  <Feature name="AllowFilePreview" enabled="internal"/>
  <Feature name="AutoSaveV2" enabled="0"/>
  <Feature name="RtOff" enabled="0">
    <Features><Feature name="Leaf" enabled="1" configurableInRelease="1"/></Features>
  </Feature>
  <Feature name="RtOn" enabled="1">
    <Features><Feature name="Leaf" enabled="publicbeta" configurableInRelease="1"/></Features>
  </Feature>
  <Feature name="ReviewMode/Extra" enabled="1" configurableInRelease="1"/>
  <Feature name="NoParent/Child" enabled="1" configurableInRelease="1"/>
  <Feature name="Unmarked" enabled="1"/>
  <Feature name="Props" enabled="1" configurableInRelease="1">
    <Properties><Property name="k" value="v"/></Properties>
  </Feature>
)";

class FeatureResolutionTest : public ::testing::Test {
 protected:
  testing::ScopedManager scoped_{testing::Document(kRuntimeFeatures)};
  // Refers into scoped_, so it must stay declared after it: members are initialized in declaration
  // order.
  IFeatureManager& manager_ = scoped_.manager();
};

TEST_F(FeatureResolutionTest, AnswersAndStages) {
  struct Case {
    const char* name;
    bool enabled;
    // What GetFeatureStage() reports, which need not be the stage of the entry that decided. For
    // AutoSaveV2 the built-in Release entry makes the answer true, while the stage comes from the
    // runtime entry with enabled="0", giving {true, Disabled}.
    Stage::LifeCycleStage stage;
  };
  // Unmarked shows the opposite case to AutoSaveV2: its runtime entry is enabled, but without a
  // mark it is skipped, and the built-in map has no such name, so no source decides. An answer
  // that is not enabled reports Disabled before the runtime stage is considered.
  const Case cases[] = {
      // Only the built-in document knows it: enabled, but no runtime stage.
      {"Collaboration/LiveCursors", true, Stage::Disabled},
      // Configurable: the runtime entry decides, also when it says no.
      {"AsyncPlacedFiles", false, Stage::Disabled},
      {"AllowFilePreview", true, Stage::Internal},
      {"RtOn/Leaf", true, Stage::PublicBeta},
      {"RtOff/Leaf", false, Stage::Disabled},  // runtime ancestor blocks
      // Not configurable: the runtime entry is ignored, but its stage shows.
      {"AutoSaveV2", true, Stage::Disabled},
      {"Unmarked", false, Stage::Disabled},
      // Configurable without a runtime entry: the built-in map decides.
      {"DisablePixelGrid", true, Stage::Disabled},
      // Ancestors count only within their own map, and only when held.
      {"ReviewMode/MarkupTools", false, Stage::Disabled},
      {"ReviewMode/Extra", true, Stage::Release},
      {"NoParent/Child", true, Stage::Release},
      // Names are searched exactly as written.
      {"collaboration/livecursors", false, Stage::Disabled},
      {"/Collaboration/LiveCursors", false, Stage::Disabled},
      {"Collaboration/LiveCursors/", false, Stage::Disabled},
      {"Collaboration//LiveCursors", false, Stage::Disabled},
      {"///", false, Stage::Disabled},
      {"", false, Stage::Disabled},
      {"Unknown", false, Stage::Disabled},
      {"Unknown/Deeper/Name", false, Stage::Disabled},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager_.IsFeatureEnabled(c.name), c.enabled) << c.name;
    EXPECT_EQ(manager_.GetFeatureStage(c.name), c.stage) << c.name;
  }
  // The explicit length of 14 keeps the NUL after the 13 letters as part of the name. A search
  // that stopped at the NUL would find Collaboration, which is enabled, and answer true.
  EXPECT_FALSE(manager_.IsFeatureEnabled(std::string("Collaboration\0", 14)));
}

// The stage lookup says where its answer came from, for explanations.
TEST_F(FeatureResolutionTest, StageLookupReportsItsSource) {
  using detail::StageSource;
  struct StageReport : detail::NoResolutionObserver {
    void OnStage(StageSource reported) { source = reported; }
    // Stays empty until OnStage() runs. An empty optional equals no enumerator, so a lookup that
    // reports nothing fails the comparison below.
    std::optional<StageSource> source;
  };
  ASSERT_EQ(SetOverrideFeatures({{"OnlyPushed", true}}, Synced),
            kStatusSuccess);
  // OnlyPushed is in neither document, so its stage can come only from the override. LiveCursors
  // has neither a runtime entry nor an override, which leaves kNotReported although the name is
  // enabled.
  const std::pair<const char*, StageSource> cases[] = {
      {"Unknown", StageSource::kDisabledAnswer},
      {"RtOn/Leaf", StageSource::kRuntimeEntry},
      {"AutoSaveV2", StageSource::kRuntimeEntry},  // the built-in one decided
      {"OnlyPushed", StageSource::kOverride},
      {"Collaboration/LiveCursors", StageSource::kNotReported},
  };
  for (const auto& [name, expected] : cases) {
    StageReport report;
    // Runs the resolution with an observer and compares it with the manager's own answer, so that
    // an explanation can't drift from what queries return.
    const auto stage =
        detail::ResolveFeatureStage(scoped_.impl(), name, report);
    EXPECT_EQ(stage, manager_.GetFeatureStage(name)) << name;
    EXPECT_EQ(report.source, expected) << name;
  }
}

TEST_F(FeatureResolutionTest, OverridesDecideFirst) {
  // Overrides are matched by the name as written, hence the entry with a leading slash. They also
  // come before the ancestor rule: ReviewMode/MarkupTools turns on although the built-in
  // ReviewMode is Disabled.
  ASSERT_EQ(SetOverrideFeatures({{"RtOff/Leaf", true},
                                 {"AutoSaveV2", false},
                                 {"OnlyPushed", true},
                                 {"/Collaboration/LiveCursors", true},
                                 {"ReviewMode/MarkupTools", true},
                                 {"", true}},
                                Synced),
            kStatusSuccess);
  EXPECT_TRUE(manager_.IsFeatureEnabled("RtOff/Leaf"));
  EXPECT_EQ(manager_.GetFeatureStage("RtOff/Leaf"), Stage::Release);  // runtime
  EXPECT_FALSE(manager_.IsFeatureEnabled("AutoSaveV2"));
  EXPECT_TRUE(manager_.IsFeatureEnabled("OnlyPushed"));
  EXPECT_EQ(manager_.GetFeatureStage("OnlyPushed"), Stage::Release);
  EXPECT_TRUE(manager_.IsFeatureEnabled("/Collaboration/LiveCursors"));
  EXPECT_TRUE(manager_.IsFeatureEnabled("ReviewMode/MarkupTools"));
  EXPECT_FALSE(manager_.IsFeatureEnabled(""));
}

TEST_F(FeatureResolutionTest, Properties) {
  // The stale entry proves that the call replaces the vector's contents instead of appending to
  // them.
  std::vector<FeatureProperty> out = {{"stale", "entry"}};
  manager_.GetFeatureProperties("AutoSaveInterval", out);
  EXPECT_EQ(out, (std::vector<FeatureProperty>{{"Seconds", "300"}}));
  manager_.GetFeatureProperties("Props", out);
  EXPECT_EQ(out, (std::vector<FeatureProperty>{{"k", "v"}}));
  // ZoomAnimationEasing does have a property, but properties are reported only for enabled names.
  for (const char* name :
       {"ZoomAnimationEasing", "AutoSaveV2", "Unknown", ""}) {
    // Refilled on each pass; otherwise the empty result of one name would let the next pass
    // without being cleared.
    out = {{"stale", "entry"}};
    manager_.GetFeatureProperties(name, out);
    EXPECT_TRUE(out.empty()) << name;
  }
}

TEST_F(FeatureResolutionTest, AllFeatureNamesIsAUnion) {
  ASSERT_EQ(SetOverrideFeatures({{"OnlyPushed", true}, {"RtOn", true}}, Synced),
            kStatusSuccess);
  std::set<std::string> names = {"AlreadyThere"};
  manager_.GetAllFeatureNames(names);
  EXPECT_EQ(names.count("AlreadyThere"), 1u);
  EXPECT_EQ(names.count("OnlyPushed"), 1u);
  EXPECT_EQ(names.count("RtOff/Leaf"), 1u);
  EXPECT_EQ(names.count("ReviewMode/MarkupTools"), 1u);
  // The runtime document holds 11 names, 3 of them also built-in (AsyncPlacedFiles,
  // AllowFilePreview, AutoSaveV2), which leaves 8. NoParent is not counted, as only its child has
  // an entry, and the override of RtOn adds nothing new.
  EXPECT_EQ(names.size(),
            14u + 8u + 1u + 1u);  // built-in, runtime-only, pushed, kept
}

TEST(SetFeatureEnabledTest, EnablingWritesTheAncestors) {
  const testing::ScopedManager scoped(testing::Document(R"(
    <Feature name="S" enabled="0">
      <Features>
        <Feature name="C" enabled="1" configurableInRelease="1"/>
        <Feature name="Mine" enabled="1" configurableInRelease="1"/>
      </Features>
    </Feature>)"));
  IFeatureManager& manager = scoped.manager();
  // S/C is marked and enabled itself; only the disabled S in the same map blocks it.
  EXPECT_FALSE(manager.IsFeatureEnabled("S/C"));
  manager.SetFeatureEnabled("S/X", true);  // lifts the block S puts on S/C
  EXPECT_TRUE(manager.IsFeatureEnabled("S/C"));
  // Disabling writes no ancestors, so S stays enabled and its other child S/C keeps its answer.
  manager.SetFeatureEnabled("S/Mine", false);
  EXPECT_FALSE(manager.IsFeatureEnabled("S/Mine"));
  EXPECT_TRUE(manager.IsFeatureEnabled("S/C"));
  manager.SetFeatureEnabled("S", false);  // disabling touches only S
  EXPECT_FALSE(manager.IsFeatureEnabled("S/C"));

  manager.SetFeatureEnabled("/A//B/C", true);
  const FeatureStageMap& runtime = scoped.impl().RuntimeFeatures();
  // The ancestors are stored under cleaned paths, without the leading or doubled slashes, while
  // the name itself is kept exactly as passed.
  for (const char* path : {"A", "A/B", "/A//B/C"}) {
    // ASSERT rather than EXPECT, because at() throws for a key the map lacks.
    ASSERT_EQ(runtime.count(path), 1u) << path;
    EXPECT_EQ(runtime.at(path).getStage(), Stage::Release) << path;
  }
  manager.SetFeatureEnabled("", true);
  EXPECT_EQ(runtime.count(""), 1u);
}

TEST(SetFeatureEnabledTest, UnmarkedNamesKeepTheirAnswer) {
  const testing::ScopedManager scoped("");
  IFeatureManager& manager = scoped.manager();
  // The write lands in the runtime map, but neither document marks the name, so the built-in entry
  // still decides. Only the reported stage follows the write: Disabled here, Release after the
  // call with true.
  manager.SetFeatureEnabled("Collaboration/LiveCursors", false);
  EXPECT_TRUE(manager.IsFeatureEnabled("Collaboration/LiveCursors"));
  EXPECT_EQ(manager.GetFeatureStage("Collaboration/LiveCursors"),
            Stage::Disabled);
  manager.SetFeatureEnabled("Collaboration/LiveCursors", true);
  EXPECT_EQ(manager.GetFeatureStage("Collaboration/LiveCursors"),
            Stage::Release);
  manager.SetFeatureEnabled("NewName", true);
  // The runtime map now holds the name, but it is unmarked and not built-in, so no document
  // decides it.
  EXPECT_FALSE(manager.IsFeatureEnabled("NewName"));
}

TEST(FeatureResolutionScaleTest, HugeNamesAnswer) {
  const testing::ScopedManager scoped("");
  IFeatureManager& manager = scoped.manager();
  std::string components;
  // Gives a name of 1,400,000 characters (14 times 100,000) that ends in a slash. No map holds it,
  // and ancestors are asked for only once a map holds the name.
  for (int i = 0; i < 100000; ++i) components += "Collaboration/";
  EXPECT_FALSE(manager.IsFeatureEnabled(components));
  EXPECT_FALSE(manager.IsFeatureEnabled(std::string(1000000, 'x')));
  // AutoSaveV2 alone is enabled; the leading slashes are not stripped, so this is a different,
  // unknown name.
  EXPECT_FALSE(
      manager.IsFeatureEnabled(std::string(100000, '/') + "AutoSaveV2"));
}

}  // namespace
}  // namespace qv
