#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/late_override.h"
#include "support/test_support.h"

namespace qv {
namespace {

using FeatureMap = std::map<std::string, bool>;
using AttributeMap = std::map<std::string, std::string>;

constexpr auto kOutOfRangeState = static_cast<QVFMZephraSyncState>(3);

struct FeaturePushCase {
  const char* label;
  FeatureMap earlier;  // pushed in LocalRead before any query
  std::vector<std::string> queried;
  QVFMZephraSyncState state;
  FeatureMap pushed;
  FeatureMap overrides;  // expected afterwards
  int status;
  bool tracking;
  bool callerEmptied;
};

TEST(FeatureOverridePushTest, StateMachine) {
  const FeaturePushCase cases[] = {
      {.label = "first push, nothing queried: taken over whole",
       .earlier = {},
       .queried = {},
       .state = Synced,
       .pushed = {{"A", true}},
       .overrides = {{"A", true}},
       .status = kStatusSuccess,
       .tracking = false,
       .callerEmptied = true},
      {.label = "queried name is skipped and reported",
       .earlier = {},
       .queried = {"A"},
       .state = LocalRead,
       .pushed = {{"A", true}, {"B", true}},
       .overrides = {{"B", true}},
       .status = kStatusFailure,
       .tracking = true,
       .callerEmptied = false},
      {.label = "exempt names are skipped but not reported",
       .earlier = {},
       .queried = {"DisableAsserts"},
       .state = LocalRead,
       .pushed = {{"DisableAsserts", false}, {"B", true}},
       .overrides = {{"B", true}},
       .status = kStatusSuccess,
       .tracking = true,
       .callerEmptied = false},
      {.label = "late push of nothing still fails",
       .earlier = {},
       .queried = {"A"},
       .state = LocalRead,
       .pushed = {},
       .overrides = {},
       .status = kStatusFailure,
       .tracking = true,
       .callerEmptied = false},
      {.label = "Synced drops stale unqueried overrides",
       .earlier = {{"X", true}, {"Y", true}},
       .queried = {"Y", "Z"},
       .state = Synced,
       .pushed = {{"Z", false}, {"W", true}},
       .overrides = {{"Y", true}, {"W", true}},
       .status = kStatusSuccess,
       .tracking = false,
       .callerEmptied = false},
      {.label = "SyncStopped merges",
       .earlier = {{"X", true}},
       .queried = {},
       .state = SyncStopped,
       .pushed = {{"W", true}},
       .overrides = {{"X", true}, {"W", true}},
       .status = kStatusSuccess,
       .tracking = false,
       .callerEmptied = false},
      {.label = "unknown state behaves as SyncStopped",
       .earlier = {{"X", true}},
       .queried = {},
       .state = kOutOfRangeState,
       .pushed = {{"W", true}},
       .overrides = {{"X", true}, {"W", true}},
       .status = kStatusSuccess,
       .tracking = false,
       .callerEmptied = false},
      {.label = "LocalRead merges into earlier overrides",
       .earlier = {{"X", true}},
       .queried = {},
       .state = LocalRead,
       .pushed = {{"W", false}, {"X", false}},
       .overrides = {{"X", false}, {"W", false}},
       .status = kStatusSuccess,
       .tracking = true,
       .callerEmptied = false},
  };
  for (const FeaturePushCase& c : cases) {
    SCOPED_TRACE(c.label);
    const testing::ScopedManager scoped("");
    if (!c.earlier.empty()) {
      ASSERT_EQ(SetOverrideFeatures(FeatureMap(c.earlier), LocalRead),
                kStatusSuccess);
    }
    for (const std::string& name : c.queried)
      scoped.manager().IsFeatureEnabled(name);
    FeatureMap pushed = c.pushed;
    EXPECT_EQ(SetOverrideFeatures(std::move(pushed), c.state), c.status);
    EXPECT_EQ(GetOverridenFeatures(), c.overrides);
    EXPECT_EQ(scoped.impl().IsTrackingFeatureQueries(), c.tracking);
    // NOLINTNEXTLINE(bugprone-use-after-move): what the call left behind
    EXPECT_EQ(pushed, c.callerEmptied ? FeatureMap{} : c.pushed);
    EXPECT_EQ(IsZephraLocalReadComplete(),
              c.state == LocalRead || !c.earlier.empty());
  }
}

TEST(FeatureOverridePushTest, QueriedAnswersStayStable) {
  const testing::ScopedManager scoped("");
  IFeatureManager& manager = scoped.manager();
  EXPECT_TRUE(manager.IsFeatureEnabled("AutoSaveV2"));
  EXPECT_EQ(manager.GetFeatureStage("Collaboration"),
            QVFeatureEnableStage::Disabled);
  std::vector<FeatureProperty> properties;
  manager.GetFeatureProperties("AutoSaveInterval", properties);
  EXPECT_EQ(SetOverrideFeatures({{"AutoSaveV2", false},
                                 {"Collaboration", false},
                                 {"AutoSaveInterval", false},
                                 {"Fresh", true}},
                                LocalRead),
            kStatusFailure);
  EXPECT_TRUE(manager.IsFeatureEnabled("AutoSaveV2"));
  EXPECT_TRUE(manager.IsFeatureEnabled("Collaboration"));
  EXPECT_TRUE(manager.IsFeatureEnabled("AutoSaveInterval"));
  EXPECT_TRUE(manager.IsFeatureEnabled("Fresh"));
  EXPECT_TRUE(IsZephraLocalReadComplete());
}

TEST(FeatureOverridePushTest, FinalStateChangesNothing) {
  const testing::ScopedManager scoped("");
  ASSERT_EQ(SetOverrideFeatures({{"A", true}}, Synced), kStatusSuccess);
  for (const QVFMZephraSyncState state : {LocalRead, Synced, SyncStopped}) {
    FeatureMap pushed = {{"A", false}, {"B", true}};
    EXPECT_EQ(SetOverrideFeatures(std::move(pushed), state), kStatusSuccess);
    EXPECT_EQ(pushed.size(), 2u);  // NOLINT(bugprone-use-after-move)
  }
  EXPECT_EQ(GetOverridenFeatures(), (FeatureMap{{"A", true}}));
  EXPECT_FALSE(IsZephraLocalReadComplete());
  EXPECT_TRUE(scoped.impl().IsTrackingAttributeQueries());  // kinds end apart
}

TEST(FeatureOverridePushTest, LateOverrideText) {
  const std::unordered_set<std::string> exempt = {"DisableAsserts"};
  EXPECT_EQ(detail::LateOverrideText({"A"}, exempt),
            "Override will not work for feature flag: A, add them to exception "
            "list if override not required");
  const std::string two =
      detail::LateOverrideText({"A", "B", "DisableAsserts"}, exempt);
  const std::string prefix = "Override will not work for feature flag: ";
  const std::string suffix =
      ", add them to exception list if override not required";
  EXPECT_TRUE(two == prefix + "A, B" + suffix ||
              two == prefix + "B, A" + suffix)
      << two;
  EXPECT_EQ(detail::LateOverrideText({"DisableAsserts"}, exempt), "");
}

TEST(OverrideExportsTest, WithoutAManager) {
  DeinitFeatureManager();
  FeatureMap features = {{"A", true}};
  EXPECT_EQ(SetOverrideFeatures(std::move(features), Synced), kStatusSuccess);
  EXPECT_EQ(features.size(), 1u);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(SetOverrideAttributes({{"A", "1"}}, Synced), kStatusSuccess);
  EXPECT_FALSE(IsZephraLocalReadComplete());
  const FeatureMap& none = GetOverridenFeatures();
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(&none, &GetOverridenFeatures());
}

struct AttributePushCase {
  const char* label;
  AttributeMap earlier;  // pushed in LocalRead before any lookup
  std::vector<std::string> queried;
  QVFMZephraSyncState state;
  AttributeMap pushed;
  AttributeMap overrides;
  bool tracking;
  bool callerEmptied;
};

TEST(AttributeOverridePushTest, StateMachine) {
  const AttributePushCase cases[] = {
      {.label = "nothing looked up: LocalRead replaces all",
       .earlier = {{"X", "1"}},
       .queried = {},
       .state = LocalRead,
       .pushed = {{"A", "1"}},
       .overrides = {{"A", "1"}},
       .tracking = true,
       .callerEmptied = true},
      {.label = "nothing looked up: Synced replaces all",
       .earlier = {{"X", "1"}},
       .queried = {},
       .state = Synced,
       .pushed = {{"A", "1"}},
       .overrides = {{"A", "1"}},
       .tracking = false,
       .callerEmptied = true},
      {.label = "looked up: LocalRead applies nothing",
       .earlier = {{"X", "1"}},
       .queried = {"Q"},
       .state = LocalRead,
       .pushed = {{"A", "1"}},
       .overrides = {{"X", "1"}},
       .tracking = true,
       .callerEmptied = false},
      {.label = "looked up: Synced merges and drops stale",
       .earlier = {{"X", "1"}, {"Q", "old"}},
       .queried = {"Q"},
       .state = Synced,
       .pushed = {{"Q", "new"}, {"W", "2"}},
       .overrides = {{"Q", "old"}, {"W", "2"}},
       .tracking = false,
       .callerEmptied = false},
      {.label = "looked up: SyncStopped applies nothing",
       .earlier = {{"X", "1"}},
       .queried = {"Q"},
       .state = SyncStopped,
       .pushed = {{"W", "2"}},
       .overrides = {{"X", "1"}},
       .tracking = false,
       .callerEmptied = false},
      {.label = "looked up: unknown state applies nothing",
       .earlier = {{"X", "1"}},
       .queried = {"Q"},
       .state = kOutOfRangeState,
       .pushed = {{"W", "2"}},
       .overrides = {{"X", "1"}},
       .tracking = false,
       .callerEmptied = false},
  };
  for (const AttributePushCase& c : cases) {
    SCOPED_TRACE(c.label);
    const testing::ScopedManager scoped("");
    IFeatureManager& manager = scoped.manager();
    ASSERT_EQ(SetOverrideAttributes(AttributeMap(c.earlier), LocalRead),
              kStatusSuccess);
    for (const std::string& name : c.queried)
      manager.GetFeatureAttribute(name, "");
    AttributeMap pushed = c.pushed;
    EXPECT_EQ(SetOverrideAttributes(std::move(pushed), c.state),
              kStatusSuccess);
    // NOLINTNEXTLINE(bugprone-use-after-move): what the call left behind
    EXPECT_EQ(pushed, c.callerEmptied ? AttributeMap{} : c.pushed);
    EXPECT_EQ(scoped.impl().IsTrackingAttributeQueries(), c.tracking);
    // Read the overrides back only now: a lookup records its name.
    for (const auto& [name, value] : c.overrides) {
      EXPECT_EQ(manager.GetFeatureAttribute(name, "<none>"), value) << name;
    }
    for (const char* name : {"A", "W", "X"}) {
      if (c.overrides.count(name) == 0) {
        EXPECT_EQ(manager.GetFeatureAttribute(name, "<none>"), "<none>")
            << name;
      }
    }
    EXPECT_TRUE(scoped.impl().IsTrackingFeatureQueries());  // kinds end apart
    EXPECT_FALSE(IsZephraLocalReadComplete());
  }
}

TEST(AttributeOverridePushTest, FinalStateChangesNothing) {
  const testing::ScopedManager scoped("");
  ASSERT_EQ(SetOverrideAttributes({{"A", "1"}}, SyncStopped), kStatusSuccess);
  EXPECT_EQ(SetOverrideAttributes({{"A", "2"}}, LocalRead), kStatusSuccess);
  EXPECT_EQ(SetOverrideAttributes({{"B", "2"}}, Synced), kStatusSuccess);
  EXPECT_EQ(scoped.manager().GetFeatureAttribute("A", ""), "1");
  EXPECT_EQ(scoped.manager().GetFeatureAttribute("B", "none"), "none");
}

}  // namespace
}  // namespace qv
