// The query hot path allocates nothing: checked by counting every call of the
// global operator new (the tests' allocation hook) around the queries.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/allocation_hook.h"
#include "support/test_support.h"

namespace qv {
namespace {

using testing::AllocationsOf;

const std::vector<std::string>& NameShapes() {
  static const std::vector<std::string> names = {
      "AutoSaveV2",                 // top level
      "Collaboration/LiveCursors",  // nested
      "ReviewMode/MarkupTools",     // disabled ancestor
      "A/B/C/D/E/F/G/H",            // deep, unknown
      "Unknown",
      "/Collaboration//LiveCursors/",  // odd slashes
      "//" + std::string(200, 'x') + "//y",
      "RtOn/Leaf",  // decided by the runtime document
      "",
  };
  return names;
}

constexpr char kRuntime[] = R"(<Features>
  <Feature name="RtOn" enabled="1">
    <Features><Feature name="Leaf" enabled="1" configurableInRelease="1"/></Features>
  </Feature></Features>)";

TEST(QueryAllocationTest, QueriesAfterTrackingEndedAllocateNothing) {
  const testing::ScopedManager scoped(kRuntime);
  IFeatureManager& manager = scoped.manager();
  ASSERT_EQ(SetOverrideFeatures({{"Pushed", true}}, Synced), kStatusSuccess);
  for (const std::string& name : NameShapes()) {
    EXPECT_EQ(AllocationsOf([&] {
                manager.IsFeatureEnabled(name);
                manager.GetFeatureStage(name);
              }),
              0)
        << name;
  }
}

TEST(QueryAllocationTest, RecordedNamesAllocateNothingWhileTracking) {
  const testing::ScopedManager scoped(kRuntime);
  IFeatureManager& manager = scoped.manager();
  for (const std::string& name : NameShapes()) manager.IsFeatureEnabled(name);
  for (const std::string& name : NameShapes()) {
    EXPECT_EQ(AllocationsOf([&] {
                manager.IsFeatureEnabled(name);
                manager.GetFeatureStage(name);
              }),
              0)
        << name;
  }
}

TEST(QueryAllocationTest, NumericAttributeLookupsAllocateNothing) {
  const testing::ScopedManager scoped("");
  IFeatureManager& manager = scoped.manager();
  ASSERT_EQ(SetOverrideAttributes({{"Int", "42"}, {"Real", "2.5"}}, LocalRead),
            kStatusSuccess);
  manager.GetFeatureAttributeInt("Int", 0);  // recorded once
  manager.GetFeatureAttributeDouble("Real", 0);
  manager.GetFeatureAttributeInt("Missing", 0);
  EXPECT_EQ(AllocationsOf([&] {
              EXPECT_EQ(manager.GetFeatureAttributeInt("Int", 0), 42);
              EXPECT_EQ(manager.GetFeatureAttributeDouble("Real", 0), 2.5);
              EXPECT_EQ(manager.GetFeatureAttributeInt("Missing", 7), 7);
            }),
            0);
}

TEST(QueryAllocationTest, CounterSeesAllocations) {
  // Guards the check itself: a replaced operator new that is never called
  // would pass every test above.
  EXPECT_GT(AllocationsOf([] { std::vector<int> v(10); }), 0);
}

}  // namespace
}  // namespace qv
