// The frozen attribute table against the locked lookups it replaces once
// attribute tracking has ended.
#include "manager/attribute_table.h"

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "manager/feature_manager_impl.h"

namespace qv {
namespace {

// Checks that attribute lookups answered from the frozen table agree with those that take the
// lock, and when that table comes into being. The managers start from an empty runtime document,
// so the texts looked up come from the pushes. One test gives two managers the same texts, one by
// LocalRead, which leaves tracking on, the other by Synced, which ends it, and compares their
// text, int and double lookups. The other takes a single manager through both kinds of push and a
// late one.
std::unique_ptr<FeatureManagerImpl> MakeManager() {
  std::istringstream empty;
  return std::make_unique<FeatureManagerImpl>(empty, "win", "");
}

const std::map<std::string, std::string>& Texts() {
  // Edge cases for the conversions: "max" and "over" lie on either side of the largest 32-bit int,
  // and "big" is beyond the range of a double.
  static const std::map<std::string, std::string> texts = {
      {"int", "42"},
      {"spaced", " \t7"},
      {"trailing", "42abc"},
      {"hex", "0x1A"},
      {"exp", "1e3"},
      {"big", "1e999"},
      {"max", "2147483647"},
      {"over", "2147483648"},
      {"real", "0.75"},
      {"comma", "2,5 units"},
      {"word", "abc"},
      {"blank", ""},
      {"utf8",
       "\xC2\xA0"
       "5"},
      {"inf", "inf"},
      {"minus", "-"},
      {"", "empty name"},
      {"nan", "nan"},
      {"neg", "-3.5e-2"}};
  return texts;
}

TEST(AttributeTable, AgreesWithTheLockedLookups) {
  auto locked = MakeManager();
  auto frozen = MakeManager();
  auto first = Texts();
  auto second = Texts();
  ASSERT_EQ(locked->SetOverrideAttributes(std::move(first), LocalRead),
            kStatusSuccess);
  ASSERT_EQ(frozen->SetOverrideAttributes(std::move(second), Synced),
            kStatusSuccess);
  // Without these the comparison could pass with both managers on the same path.
  ASSERT_TRUE(locked->IsTrackingAttributeQueries());
  ASSERT_FALSE(locked->HasAttributeTable());
  ASSERT_FALSE(frozen->IsTrackingAttributeQueries());
  ASSERT_TRUE(frozen->HasAttributeTable());
  std::map<std::string, std::string> names = Texts();
  // Never pushed, so both paths must also agree on a missing name.
  names["absent"] = "";
  for (const auto& [name, text] : names) {
    EXPECT_EQ(frozen->GetFeatureAttribute(name, "default"),
              locked->GetFeatureAttribute(name, "default"))
        << name;
    EXPECT_EQ(frozen->GetFeatureAttributeInt(name, -99),
              locked->GetFeatureAttributeInt(name, -99))
        << name;
    const double expected = locked->GetFeatureAttributeDouble(name, -99.5);
    const double got = frozen->GetFeatureAttributeDouble(name, -99.5);
    // NaN is unequal to itself, so EXPECT_EQ would fail even where both agree.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << name;
    } else {
      EXPECT_EQ(got, expected) << name;
    }
  }
  // A text was pushed under the empty name, yet its lookup gives the default.
  EXPECT_EQ(frozen->GetFeatureAttribute("", "default"), "default");
  EXPECT_EQ(frozen->GetFeatureAttributeInt("int", 0), 42);
  EXPECT_EQ(frozen->GetFeatureAttributeDouble("real", 0), 0.75);
}

TEST(AttributeTable, BuiltOnlyByThePushThatEndsTracking) {
  auto manager = MakeManager();
  EXPECT_EQ(manager->GetFeatureAttribute("Limit", "none"), "none");  // recorded
  ASSERT_EQ(manager->SetOverrideAttributes({{"Limit", "7"}}, LocalRead),
            kStatusSuccess);
  EXPECT_FALSE(manager->HasAttributeTable());
  ASSERT_EQ(
      manager->SetOverrideAttributes({{"Limit", "8"}, {"New", "9"}}, Synced),
      kStatusSuccess);
  EXPECT_TRUE(manager->HasAttributeTable());
  // Asked for before the first push, so neither 7 nor 8 may replace the answer already given.
  EXPECT_EQ(manager->GetFeatureAttribute("Limit", "none"), "none");
  EXPECT_EQ(manager->GetFeatureAttributeInt("New", 0), 9);
  ASSERT_EQ(manager->SetOverrideAttributes({{"New", "10"}}, Synced),
            kStatusSuccess);
  // The late push reports success but leaves the 9 in place.
  EXPECT_EQ(manager->GetFeatureAttributeInt("New", 0), 9);
}

}  // namespace
}  // namespace qv
