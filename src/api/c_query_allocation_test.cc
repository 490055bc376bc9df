// The C interface's query path allocates nothing either: checked by counting
// every call of the global operator new (the tests' allocation hook) around
// the queries. Names longer than a std::string's inline buffer are among
// them: no lookup copies a name it does not keep.
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qv/feature_manager_c.h"
#include "support/allocation_hook.h"
#include "support/test_support.h"

namespace qv {
namespace {

using testing::AllocationsOf;

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {
      "AutoSaveV2",
      "Collaboration/LiveCursors",
      "RtOn/Leaf",
      "A/B/C/D/E/F/G/H",
      "//" + std::string(200, 'x') + "//y",
      std::string("Nul\0Inside", 10),
      "",
  };
  return names;
}

constexpr char kRuntime[] = R"(<Features>
  <Feature name="RtOn" enabled="1">
    <Features><Feature name="Leaf" enabled="1" configurableInRelease="1"/></Features>
  </Feature></Features>)";

long QueryAll() {
  return AllocationsOf([] {
    for (const std::string& name : Names()) {
      qvfm_is_enabled(name.data(), name.size());
      qvfm_get_stage(name.data(), name.size());
    }
  });
}

TEST(CQueryAllocationTest, QueriesAfterTrackingEndedAllocateNothing) {
  const testing::ScopedManager scoped(kRuntime);
  const qvfm_feature_override pushed = {"Pushed", 6, 1};
  ASSERT_EQ(qvfm_set_override_features(&pushed, 1, QVFM_SYNC_SYNCED),
            QVFM_STATUS_SUCCESS);
  Names();  // made on first use
  EXPECT_EQ(QueryAll(), 0);
}

TEST(CQueryAllocationTest, RecordedNamesAllocateNothingWhileTracking) {
  const testing::ScopedManager scoped(kRuntime);
  EXPECT_GT(QueryAll(), 0);  // recording the names
  EXPECT_EQ(QueryAll(), 0);
}

TEST(CQueryAllocationTest, NumericAttributeLookupsAllocateNothing) {
  const testing::ScopedManager scoped("");
  const qvfm_attribute_override pushed = {"Int", 3, "42", 2};
  ASSERT_EQ(qvfm_set_override_attributes(&pushed, 1, QVFM_SYNC_LOCAL_READ),
            QVFM_STATUS_SUCCESS);
  const std::string longName(100, 'n');
  qvfm_get_attribute_int("Int", 3, 0);
  qvfm_get_attribute_double(longName.data(), longName.size(), 0);
  EXPECT_EQ(AllocationsOf([&] {
              EXPECT_EQ(qvfm_get_attribute_int("Int", 3, 0), 42);
              EXPECT_EQ(qvfm_get_attribute_double(longName.data(),
                                                  longName.size(), 1.5),
                        1.5);
            }),
            0);
}

// The first lookup of a long name on a new thread, once both kinds of
// tracking have ended: nothing is allocated for the name, so nothing grows
// with it and nothing stays behind.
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

TEST(CQueryAllocationTest, CounterSeesAllocations) {
  EXPECT_GT(AllocationsOf([] { std::vector<int> v(10); }), 0);
}

}  // namespace
}  // namespace qv
