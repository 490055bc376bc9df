// The host's unit test, written with the qvfm test kit: the ruler with its
// feature on and off, and with an attribute pinned.
#include <qv/testing/gtest.h>

#include "ruler.h"

// Runs as Ruler.FollowsItsFeature/on and /off. The scope is strict: a
// misspelt feature name in RulerStyle() would fail both runs.
QVFM_TEST_BOTH_WAYS(Ruler, FollowsItsFeature, "NewRulerOverlay") {
  EXPECT_EQ(RulerStyle(), GetParam() ? "overlay" : "classic");
  EXPECT_QVFM_QUERIED(scope(), "NewRulerOverlay");
}

TEST(RulerUnits, ComeFromThePinnedAttribute) {
  const qv::testing::ScopedFeatures features({{"NewRulerOverlay", true}},
                                             {{"RulerUnits", "cm"}});
  EXPECT_EQ(RulerStyle(), "overlay");
  EXPECT_EQ(RulerUnits(), "cm");
}
