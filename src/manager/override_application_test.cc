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
      {"first push, nothing queried: taken over whole",
       {},
       {},
       Synced,
       {{"A", true}},
       {{"A", true}},
       kStatusSuccess,
       false,
       true},
      {"queried name is skipped and reported",
       {},
       {"A"},
       LocalRead,
       {{"A", true}, {"B", true}},
       {{"B", true}},
       kStatusFailure,
       true,
       false},
      {"exempt names are skipped but not reported",
       {},
       {"DisableAsserts"},
       LocalRead,
       {{"DisableAsserts", false}, {"B", true}},
       {{"B", true}},
       kStatusSuccess,
       true,
       false},
      {"late push of nothing still fails",
       {},
       {"A"},
       LocalRead,
       {},
       {},
       kStatusFailure,
       true,
       false},
      {"Synced drops stale unqueried overrides",
       {{"X", true}, {"Y", true}},
       {"Y", "Z"},
       Synced,
       {{"Z", false}, {"W", true}},
       {{"Y", true}, {"W", true}},
       kStatusSuccess,
       false,
       false},
      {"SyncStopped merges",
       {{"X", true}},
       {},
       SyncStopped,
       {{"W", true}},
       {{"X", true}, {"W", true}},
       kStatusSuccess,
       false,
       false},
      {"unknown state behaves as SyncStopped",
       {{"X", true}},
       {},
       kOutOfRangeState,
       {{"W", true}},
       {{"X", true}, {"W", true}},
       kStatusSuccess,
       false,
       false},
      {"LocalRead merges into earlier overrides",
       {{"X", true}},
       {},
       LocalRead,
       {{"W", false}, {"X", false}},
       {{"X", false}, {"W", false}},
       kStatusSuccess,
       true,
       false},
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
    EXPECT_EQ(pushed, c.callerEmptied
                          ? FeatureMap{}
                          : c.pushed);  // NOLINT(bugprone-use-after-move)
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
      {"nothing looked up: LocalRead replaces all",
       {{"X", "1"}},
       {},
       LocalRead,
       {{"A", "1"}},
       {{"A", "1"}},
       true,
       true},
      {"nothing looked up: Synced replaces all",
       {{"X", "1"}},
       {},
       Synced,
       {{"A", "1"}},
       {{"A", "1"}},
       false,
       true},
      {"looked up: LocalRead applies nothing",
       {{"X", "1"}},
       {"Q"},
       LocalRead,
       {{"A", "1"}},
       {{"X", "1"}},
       true,
       false},
      {"looked up: Synced merges and drops stale",
       {{"X", "1"}, {"Q", "old"}},
       {"Q"},
       Synced,
       {{"Q", "new"}, {"W", "2"}},
       {{"Q", "old"}, {"W", "2"}},
       false,
       false},
      {"looked up: SyncStopped applies nothing",
       {{"X", "1"}},
       {"Q"},
       SyncStopped,
       {{"W", "2"}},
       {{"X", "1"}},
       false,
       false},
      {"looked up: unknown state applies nothing",
       {{"X", "1"}},
       {"Q"},
       kOutOfRangeState,
       {{"W", "2"}},
       {{"X", "1"}},
       false,
       false},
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
    EXPECT_EQ(pushed, c.callerEmptied
                          ? AttributeMap{}
                          : c.pushed);  // NOLINT(bugprone-use-after-move)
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
