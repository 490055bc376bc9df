#include "documents/document_depth.h"

#include <string>

#include <gtest/gtest.h>

namespace qv::detail {
namespace {

TEST(DocumentDepthTest, CountsOnlyOpenElements) {
  struct Case {
    const char* text;
    int limit;
    bool violation;
  };
  const Case cases[] = {
      {"<a><b><c/></b></a>", 2, false},
      {"<a><b><c></c></b></a>", 2, true},
      {"<a></a><b></b><c></c>", 1, false},
      {"<a><b></x><c></c></a>", 2, false},  // closing tags need not match
      {"<a><!-- <b><c><d> --></a>", 1, false},
      {"<a><![CDATA[<b><c><d>]]></a>", 1, false},
      {"<?xml version=\"1.0\"?><a/>", 0, false},
      {"<!DOCTYPE a [<!ENTITY e \"<b><c>\">]><a></a>", 1, false},
      {"<a x=\"<b>\" y='>'><c/></a>", 1, false},
      {"<a><b>", 1, true},  // unterminated documents still count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindDepthViolation(c.text, c.limit).found, c.violation) << c.text;
  }
}

TEST(DocumentDepthTest, ReportsTheOffendingTag) {
  const DepthViolation violation = FindDepthViolation("<a>\n <b>\n  <c>", 2);
  ASSERT_TRUE(violation.found);
  EXPECT_EQ(violation.offset, 11u);
}

TEST(DocumentDepthTest, MillionLevelsAreScannedFlat) {
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += "<a>";
  EXPECT_TRUE(FindDepthViolation(text, 256).found);
}

}  // namespace
}  // namespace qv::detail
