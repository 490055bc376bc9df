#include "prune/edit_set.h"

#include <gtest/gtest.h>

namespace qvfm_prune {
namespace {

TEST(EditSet, EnclosingEditRendersInnerOnesAndAbsorbsThem) {
  EditSet edits("if (check()) { a(); }");
  ASSERT_TRUE(edits.Replace(4, 11, "true"));
  EXPECT_EQ(edits.Render(0, 12), "if (true)");
  EXPECT_FALSE(edits.Untouched(0, 12));
  EXPECT_TRUE(edits.Untouched(12, 21));
  // The whole statement replaced by its body: the inner edit goes.
  ASSERT_TRUE(edits.Replace(0, 21, edits.Render(15, 19)));
  EXPECT_EQ(edits.Result(), "a();");
}

TEST(EditSet, StraddlingEditIsRefusedAndChangesNothing) {
  EditSet edits("0123456789");
  ASSERT_TRUE(edits.Replace(2, 5, "x"));
  EXPECT_FALSE(edits.Replace(4, 8, "y"));
  EXPECT_FALSE(edits.Replace(0, 3, "y"));
  EXPECT_EQ(edits.Result(), "01x56789");
  // The same range again replaces the earlier edit.
  ASSERT_TRUE(edits.Replace(2, 5, "z"));
  EXPECT_EQ(edits.Result(), "01z56789");
  EXPECT_FALSE(edits.Replace(9, 11, ""));  // past the end
}

TEST(EditSet, EditsApplyInOffsetOrder) {
  EditSet edits("abcdef");
  ASSERT_TRUE(edits.Replace(4, 6, "EF"));
  ASSERT_TRUE(edits.Replace(0, 1, ""));
  ASSERT_TRUE(edits.Replace(2, 2, "+"));
  EXPECT_EQ(edits.Result(), "b+cdEF");
  // The edit that straddles the end is left out: the original bytes stay.
  EXPECT_EQ(edits.Render(1, 5), "b+cde");
}

}  // namespace
}  // namespace qvfm_prune
