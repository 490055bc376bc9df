// qv::IsFeatureEnabled(std::string_view) and qv::Feature against the
// interface, over the lifecycle of the global manager. Built-in facts (the
// tests' fixture document): Collaboration/LiveCursors is Release,
// ReviewMode/MarkupTools is blocked by a disabled ReviewMode,
// DisablePixelGrid is Release and configurable in release.
#include "qv/feature.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace qv {
namespace {

using testing::Document;
using testing::ScopedManager;

// The first entry changes a built-in feature's stage from Release to Internal, which still counts
// as enabled; tests use it to tell a change of stage from a change of the enabled flag.
const std::string kRuntime = Document(R"(
  <Feature name="DisablePixelGrid" enabled="internal"/>
  <Feature name="Runtime" enabled="1" configurableInRelease="1"/>)");

// Besides plain names, the list has a nested one, one blocked by its parent, an unknown one, the
// empty one and one with a leading slash, so that handle and interface must agree on odd input
// too.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"Collaboration/LiveCursors",
                                                 "ReviewMode/MarkupTools",
                                                 "DisablePixelGrid",
                                                 "Runtime",
                                                 "NoSuchFeature",
                                                 "",
                                                 "/Collaboration/LiveCursors"};
  return names;
}

// Made before any manager exists, as a host's static handle would be.
const Feature kEarly("DisablePixelGrid");

// The built-in document has this feature as Release, so the negative answers come from the missing
// manager. The handle caches them as well, so later tests rely on the generation changing when a
// manager is created.
TEST(FeatureHandle, AnswersWithoutAManager) {
  ASSERT_FALSE(IsFeatureManagerInitialized());
  EXPECT_FALSE(kEarly.IsEnabled());
  EXPECT_EQ(kEarly.GetStage(), QVFeatureEnableStage::Disabled);
  EXPECT_FALSE(IsFeatureEnabled(std::string_view("DisablePixelGrid")));
  EXPECT_EQ(kEarly.name(), "DisablePixelGrid");
}

TEST(FeatureHandle, AgreesWithTheInterfaceInEachTrackingState) {
  ScopedManager scoped(kRuntime);
  ASSERT_EQ(scoped.status(), kStatusSuccess);
  const auto check = [&](const char* state) {
    for (const std::string& name : Names()) {
      // A new handle per name has no cached answer: its first query goes through Answer(), and
      // later ones, including the whole second round, can read the cached value.
      const Feature handle(name);
      for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(handle.IsEnabled(), scoped.manager().IsFeatureEnabled(name))
            << state << ": " << name;
        EXPECT_EQ(handle.GetStage(), scoped.manager().GetFeatureStage(name))
            << state << ": " << name;
        EXPECT_EQ(IsFeatureEnabled(std::string_view(name)),
                  scoped.manager().IsFeatureEnabled(name))
            << state << ": " << name;
        const FeatureDetail detail = handle.GetDetail();
        const FeatureDetail byName = GetFeatureDetail(name);
        EXPECT_EQ(detail.enabled, handle.IsEnabled()) << state << ": " << name;
        EXPECT_EQ(detail.stage, handle.GetStage()) << state << ": " << name;
        EXPECT_EQ(detail.reason, byName.reason) << state << ": " << name;
        EXPECT_EQ(detail.decidedBy, byName.decidedBy) << state << ": " << name;
      }
    }
  };
  check("tracking");
  // This push succeeds although it contradicts the answer already recorded for Runtime. A
  // contradicting LocalRead push returns kStatusFailure, as RecordsOnFirstUse expects.
  ASSERT_EQ(SetOverrideFeatures({{"Runtime", false}, {"Pushed", true}}, Synced),
            kStatusSuccess);
  check("tracking ended");
  EXPECT_TRUE(Feature("Pushed").IsEnabled());
  // An override carries only a bool, so true is reported as Release.
  EXPECT_EQ(Feature("Pushed").GetStage(), QVFeatureEnableStage::Release);
}

TEST(FeatureHandle, RecordsOnFirstUse) {
  ScopedManager scoped(kRuntime);
  const Feature asked("Runtime");
  // Constructing a handle only copies the name; recording waits for the first query, so this name
  // is still open to an override.
  const Feature notAsked("Collaboration/LiveCursors");
  EXPECT_TRUE(asked.IsEnabled());
  EXPECT_TRUE(IsFeatureEnabled(std::string_view("DisablePixelGrid")));
  // Both recorded names keep their answers; the handle never asked takes
  // the override.
  EXPECT_EQ(SetOverrideFeatures({{"Runtime", false},
                                 {"DisablePixelGrid", false},
                                 {"Collaboration/LiveCursors", false}},
                                LocalRead),
            kStatusFailure);
  EXPECT_TRUE(asked.IsEnabled());
  EXPECT_TRUE(scoped.manager().IsFeatureEnabled("DisablePixelGrid"));
  // kStatusFailure does not mean that the push was dropped: names not yet asked for still take
  // their overrides.
  EXPECT_FALSE(notAsked.IsEnabled());
}

TEST(FeatureHandle, DropsItsAnswerOnSetFeatureEnabled) {
  ScopedManager scoped(kRuntime);
  const Feature handle("Runtime");
  EXPECT_TRUE(handle.IsEnabled());
  EXPECT_EQ(handle.GetStage(), QVFeatureEnableStage::Release);
  // The handle has cached its answer by now, so the change shows only because the answer
  // generation moves on.
  scoped.manager().SetFeatureEnabled("Runtime", false);
  EXPECT_FALSE(handle.IsEnabled());
  EXPECT_EQ(handle.GetStage(), QVFeatureEnableStage::Disabled);
  // A change of a stage alone reaches GetStage().
  const Feature grid("DisablePixelGrid");
  // The feature is enabled before and after, so only the stage bits change. Below the generation,
  // the cached value goes from 3 (Internal, 1 << 1, plus the enabled bit) to 7 (Release, 3 << 1,
  // plus the same bit).
  EXPECT_EQ(grid.GetStage(), QVFeatureEnableStage::Internal);
  scoped.manager().SetFeatureEnabled("DisablePixelGrid", true);
  EXPECT_EQ(grid.GetStage(), QVFeatureEnableStage::Release);
  EXPECT_TRUE(IsFeatureEnabled(std::string_view("DisablePixelGrid")));
}

TEST(FeatureHandle, FollowsTheManagerAcrossReinitialisation) {
  {
    ScopedManager scoped(kRuntime);
    EXPECT_TRUE(kEarly.IsEnabled());
    EXPECT_EQ(kEarly.GetStage(), QVFeatureEnableStage::Internal);
  }
  EXPECT_FALSE(kEarly.IsEnabled());  // deinitialised
  {
    ScopedManager scoped(
        Document(R"(<Feature name="DisablePixelGrid" enabled="0"/>)"));
    EXPECT_FALSE(kEarly.IsEnabled());
    EXPECT_EQ(kEarly.GetStage(), QVFeatureEnableStage::Disabled);
  }
  {
    ScopedManager scoped(kRuntime);
    // Pushed before kEarly is asked under this manager, so no recorded answer stands against it.
    // The document alone would give Internal, which is enabled.
    ASSERT_EQ(SetOverrideFeatures({{"DisablePixelGrid", false}}, Synced),
              kStatusSuccess);
    EXPECT_FALSE(kEarly.IsEnabled());  // the new manager's override
    // The copy takes the name but not the cached answer, so it has to ask the manager itself.
    const Feature copy(kEarly);
    EXPECT_EQ(copy.name(), kEarly.name());
    EXPECT_FALSE(copy.IsEnabled());
  }
}

}  // namespace
}  // namespace qv
