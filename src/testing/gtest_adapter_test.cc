// The GoogleTest adapter: both runs, their names, the strict scope's
// failures as test failures, and the spy's expectation.
#include "qv/testing/gtest.h"

#include <gtest/gtest-spi.h>

#include <string>
#include <string_view>

#include "qv/feature.h"
#include "qv/feature_manager.h"

namespace {

// A built-in feature of the shipped document, enabled there.
constexpr const char* kPinned = "AllowSplashScreen";

// Each run sees its pinned value and the strict scope.
QVFM_TEST_BOTH_WAYS(GtestAdapter, PinsTheFeature, kPinned) {
  EXPECT_EQ(pinned_feature(), kPinned);
  EXPECT_EQ(qv::IsFeatureEnabled(kPinned), GetParam());
  EXPECT_EQ(qv::GetFeatureManager()->IsFeatureEnabled(kPinned), GetParam());
  EXPECT_QVFM_QUERIED(scope(), kPinned);
  // A misspelt name fails the run, naming the name.
  EXPECT_NONFATAL_FAILURE(qv::IsFeatureEnabled("AllowSplashScren"),
                          "\"AllowSplashScren\"");
  const ::testing::AssertionResult missing =
      qv::testing::internal::AssertQueried("scope()", "name", scope(),
                                           "NeverAsked");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("\"NeverAsked\""),
            std::string::npos);
}

// A suite holds both-ways tests only (as one holds TEST_P tests only), so
// these checks live in a suite of their own.
TEST(GtestAdapterRuns, RunsAreNamedOnAndOff) {
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  std::string names;
  for (int i = 0; i < unit.total_test_suite_count(); ++i) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
    if (std::string_view(suite.name()) != "GtestAdapter") continue;
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const ::testing::TestInfo& info = *suite.GetTestInfo(j);
      if (info.value_param() != nullptr) {
        names += std::string(info.name()) + "=" + info.value_param() + " ";
      }
    }
  }
  EXPECT_EQ(names, "PinsTheFeature/on=on PinsTheFeature/off=off ");
}

// Outside the runs the library is back as it was: no manager.
TEST(GtestAdapterRuns, NothingLeftAfterTheRuns) {
  EXPECT_FALSE(qv::IsFeatureManagerInitialized());
}

}  // namespace
