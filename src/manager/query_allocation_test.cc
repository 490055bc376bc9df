// The query hot path allocates nothing, through the C++ interface and the C
// interface alike: checked by counting every call of the global operator new
// (the tests' allocation hook) around the queries. Names longer than a
// std::string's inline buffer are among them.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qv/feature.h"
#include "qv/feature_manager_c.h"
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
      std::string("Nul\0Inside", 10),
      "",
  };
  return names;
}

constexpr char kRuntime[] = R"(<Features>
  <Feature name="RtOn" enabled="1">
    <Features><Feature name="Leaf" enabled="1" configurableInRelease="1"/></Features>
  </Feature></Features>)";

// One interface's queries and lookups of the global manager.
struct Interface {
  const char* label;
  // IsFeatureEnabled(), GetFeatureStage() and GetFeatureDetail() of `name`.
  void (*query)(const std::string& name);
  int (*attributeInt)(const std::string& name, int fallback);
  double (*attributeDouble)(const std::string& name, double fallback);
};

const Interface kInterfaces[] = {
    {"Cxx",
     [](const std::string& name) {
       GetFeatureManager()->IsFeatureEnabled(name);
       GetFeatureManager()->GetFeatureStage(name);
       GetFeatureDetail(name);
     },
     [](const std::string& name, int fallback) {
       return GetFeatureManager()->GetFeatureAttributeInt(name, fallback);
     },
     [](const std::string& name, double fallback) {
       return GetFeatureManager()->GetFeatureAttributeDouble(name, fallback);
     }},
    {"C",
     [](const std::string& name) {
       qvfm_is_enabled(name.data(), name.size());
       qvfm_get_stage(name.data(), name.size());
       qvfm_detail detail;
       qvfm_get_detail(name.data(), name.size(), &detail);
     },
     [](const std::string& name, int fallback) {
       return qvfm_get_attribute_int(name.data(), name.size(), fallback);
     },
     [](const std::string& name, double fallback) {
       return qvfm_get_attribute_double(name.data(), name.size(), fallback);
     }},
};

class QueryAllocationTest : public ::testing::TestWithParam<Interface> {};

TEST_P(QueryAllocationTest, QueriesAfterTrackingEndedAllocateNothing) {
  const testing::ScopedManager scoped(kRuntime);
  ASSERT_EQ(SetOverrideFeatures({{"Pushed", true}}, Synced), kStatusSuccess);
  for (const std::string& name : NameShapes()) {
    EXPECT_EQ(AllocationsOf([&] { GetParam().query(name); }), 0) << name;
  }
}

TEST_P(QueryAllocationTest, RecordedNamesAllocateNothingWhileTracking) {
  const testing::ScopedManager scoped(kRuntime);
  for (const std::string& name : NameShapes()) GetParam().query(name);
  for (const std::string& name : NameShapes()) {
    EXPECT_EQ(AllocationsOf([&] { GetParam().query(name); }), 0) << name;
  }
}

TEST_P(QueryAllocationTest, NumericAttributeLookupsAllocateNothing) {
  const testing::ScopedManager scoped("");
  ASSERT_EQ(SetOverrideAttributes({{"Int", "42"}, {"Real", "2.5"}}, LocalRead),
            kStatusSuccess);
  const Interface& api = GetParam();
  const std::string longName(100, 'n');
  api.attributeInt("Int", 0);  // recorded once
  api.attributeDouble("Real", 0);
  api.attributeInt("Missing", 0);
  api.attributeDouble(longName, 0);
  EXPECT_EQ(AllocationsOf([&] {
              EXPECT_EQ(api.attributeInt("Int", 0), 42);
              EXPECT_EQ(api.attributeDouble("Real", 0), 2.5);
              EXPECT_EQ(api.attributeInt("Missing", 7), 7);
              EXPECT_EQ(api.attributeDouble(longName, 1.5), 1.5);
            }),
            0);
}

INSTANTIATE_TEST_SUITE_P(BothInterfaces, QueryAllocationTest,
                         ::testing::ValuesIn(kInterfaces),
                         [](const ::testing::TestParamInfo<Interface>& param) {
                           return std::string(param.param.label);
                         });

TEST(AllocationCounter, SeesAllocations) {
  // Guards the check itself: a replaced operator new that is never called
  // would pass every test above.
  EXPECT_GT(AllocationsOf([] { std::vector<int> v(10); }), 0);
}

// The first lookup of a long name on a new thread through the C interface,
// once both kinds of tracking have ended: nothing is allocated for the name,
// so nothing grows with it and nothing stays behind.
TEST(CQueryAllocationTest, LongNamesCostNothingOnAnyLookup) {
  const testing::ScopedManager scoped(kRuntime);
  const qvfm_feature_override feature = {"Pushed", 6, 1};
  const qvfm_attribute_override attribute = {"Int", 3, "42", 2};
  ASSERT_EQ(qvfm_set_override_features(&feature, 1, QVFM_SYNC_SYNCED),
            QVFM_STATUS_SUCCESS);
  ASSERT_EQ(qvfm_set_override_attributes(&attribute, 1, QVFM_SYNC_SYNCED),
            QVFM_STATUS_SUCCESS);
  const std::string name(1 << 20, 'n');
  long allocations = -1;
  std::thread fresh([&] {
    allocations = AllocationsOf([&] {
      char out[8];
      qvfm_get_attribute_int(name.data(), name.size(), 0);
      qvfm_get_attribute_double(name.data(), name.size(), 0);
      qvfm_get_attribute(name.data(), name.size(), "", out, sizeof out);
      qvfm_get_properties(
          name.data(), name.size(),
          [](void*, const char*, size_t, const char*, size_t) {}, nullptr);
    });
  });
  fresh.join();
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace qv
