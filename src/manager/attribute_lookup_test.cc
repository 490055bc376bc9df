/*
 * Checks the numeric prefix parsers on their own, then the attribute lookups that rest on them.
 * The parser tests compare a text with an optional result, which is empty when the text starts
 * with no number or with one out of range. The lookup tests push override texts through
 * SetOverrideAttributes() and read them back as text, int and double, where an empty result turns
 * into the caller's default. A lookup made while tracking is on records its name, so each test
 * pushes before it queries the names it pushed.
 */
#include <cerrno>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "manager/number_text.h"
#include "support/test_support.h"

namespace qv {
namespace {

TEST(NumberTextTest, IntegersReadLikeStoi) {
  // Parsing is decimal and stops at the first character that does not fit, so "0x1A" gives 0 and
  // "1e3" gives 1. One past either int limit gives no value, not a clamped one. The string with an
  // embedded NUL needs its explicit length 2, or it would be built as empty.
  const std::pair<std::string, std::optional<int>> cases[] = {
      {" 42", 42},
      {"42abc", 42},
      {"+7", 7},
      {"-13", -13},
      {"\t\n 5", 5},
      {"0x1A", 0},
      {"1e3", 1},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {std::string("\0"
                   "5",
                   2),
       std::nullopt},
      {std::string(1000000, '1'), std::nullopt},
      {std::string(1000000, ' ') + "8", 8},
  };
  for (const auto& [text, expected] : cases) {
    // The million-character cases are cut to 40 characters to keep a failure message readable.
    EXPECT_EQ(detail::ParseIntPrefix(text), expected)
        << '"' << text.substr(0, 40) << '"';
  }
}

TEST(NumberTextTest, DoublesReadLikeStod) {
  // A hexadecimal text is read with its binary exponent: "0x1p4" is 1 * 2^4 = 16. An exponent
  // without digits is left unread, so "1e" gives 1.
  const std::pair<std::string, std::optional<double>> cases[] = {
      {"1e3", 1000.0},
      {"2.5 units", 2.5},
      {" -0.5", -0.5},
      {"+.25", 0.25},
      {"0x1p4", 16.0},
      {"inf", HUGE_VAL},
      {"-Infinity", -HUGE_VAL},
      {"1e999", std::nullopt},
      {"-1e999", std::nullopt},
      {"1e-400", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"1e", 1.0},
      {std::string(1000000, '0') + "1", 1.0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(detail::ParseDoublePrefix(text), expected)
        << '"' << text.substr(0, 40) << '"';
  }
  // NaN compares unequal to itself, so it cannot stand in the table above.
  const std::optional<double> nan = detail::ParseDoublePrefix("nan");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
  // The smallest normal number is in range; subnormals report a range error.
  EXPECT_EQ(detail::ParseDoublePrefix("2.2250738585072014e-308"),
            std::numeric_limits<double>::min());
}

TEST(NumberTextTest, LeavesErrnoAlone) {
  // Any nonzero value other than ERANGE works here: it shows both an overwritten and a cleared
  // errno.
  errno = EINTR;
  EXPECT_FALSE(detail::ParseIntPrefix("99999999999999999999").has_value());
  EXPECT_EQ(errno, EINTR);
}

class AttributeLookupTest : public ::testing::Test {
 protected:
  testing::ScopedManager scoped_{""};
  IFeatureManager& manager_ = scoped_.manager();
};

TEST_F(AttributeLookupTest, DefaultsBeforeAnyPush) {
  EXPECT_EQ(manager_.GetFeatureAttribute("A", "dflt"), "dflt");
  EXPECT_EQ(manager_.GetFeatureAttributeInt("A", 3), 3);
  EXPECT_EQ(manager_.GetFeatureAttributeDouble("A", 1.5), 1.5);
}

TEST_F(AttributeLookupTest, PushedTextsAndTheirConversions) {
  ASSERT_EQ(SetOverrideAttributes({{"Text", "  padded "},
                                   {"Empty", ""},
                                   {"Int", "42abc"},
                                   {"Huge", "1e999"},
                                   {"", "hidden"}},
                                  Synced),
            kStatusSuccess);
  EXPECT_EQ(manager_.GetFeatureAttribute("Text", "d"), "  padded ");
  EXPECT_EQ(manager_.GetFeatureAttribute("Empty", "d"), "");
  EXPECT_EQ(manager_.GetFeatureAttributeInt("Int", -1), 42);
  EXPECT_EQ(manager_.GetFeatureAttributeDouble("Int", -1.0), 42.0);
  EXPECT_EQ(manager_.GetFeatureAttributeInt("Text", -1), -1);
  EXPECT_EQ(manager_.GetFeatureAttributeDouble("Huge", -1.0), -1.0);
  // The int conversion stops at the "e" and gives 1, although the same text overflows as a double.
  EXPECT_EQ(manager_.GetFeatureAttributeInt("Huge", -1), 1);
  EXPECT_EQ(manager_.GetFeatureAttribute("", "d"), "d");  // never looked up
  EXPECT_EQ(manager_.GetFeatureAttributeInt("text", -1), -1);  // case matters
}

TEST_F(AttributeLookupTest, EmptyNameIsNeverRecorded) {
  EXPECT_EQ(manager_.GetFeatureAttribute("", "d"), "d");
  // Nothing recorded: a LocalRead push still replaces everything.
  ASSERT_EQ(SetOverrideAttributes({{"A", "1"}}, LocalRead), kStatusSuccess);
  EXPECT_EQ(manager_.GetFeatureAttributeInt("A", 0), 1);
}

}  // namespace
}  // namespace qv
