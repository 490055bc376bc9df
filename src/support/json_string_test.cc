#include "support/json_string.h"

#include <string>

#include <gtest/gtest.h>

namespace qv::detail {
namespace {

TEST(JsonString, EscapesWhatJsonRequiresAndKeepsEveryByte) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"", R"("")"},
      {"A/B", R"("A/B")"},
      {"\"\\\b\f\n\r\t\x01\x1f", R"("\"\\\b\f\n\r\t\u0001\u001f")"},
      {"caf\xc3\xa9 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xf0\x9f\x98\x80\""},
      // A stray byte, a broken sequence, an encoded surrogate, an overlong
      // form: each byte on its own.
      {"a\xff\xc3\x28\xed\xa0\x80\xc0\xaf",
       R"("a\udcff\udcc3(\udced\udca0\udc80\udcc0\udcaf")"},
      {std::string("N\0l", 3), R"("N\u0000l")"},
  };
  for (const auto& test : cases) {
    std::string out = "x";
    AppendJsonString(out, test.text);
    EXPECT_EQ(out, "x" + test.json) << test.json;
  }
}

}  // namespace
}  // namespace qv::detail
