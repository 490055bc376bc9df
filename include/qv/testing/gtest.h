// Copyright (c) the qvfm authors.
//
// GoogleTest support for the qvfm test kit (qv/testing.h). Link the
// qvfm::testing_gtest target, which brings qvfm::testing and GTest::gtest.
//
// Example:
//
//   #include <qv/testing/gtest.h>
//
//   // Runs twice, as Checkout.Banner/on and Checkout.Banner/off, with
//   // "Checkout/Banner" pinned to GetParam().
//   QVFM_TEST_BOTH_WAYS(Checkout, Banner, "Checkout/Banner") {
//     EXPECT_EQ(RenderCheckout().HasBanner(), GetParam());
//     EXPECT_QVFM_QUERIED(scope(), "Checkout/Banner");
//   }
//
// Inside the body a strict scope (ScopeOptions::strict) lives: a query of a
// feature name that is neither pinned nor defined by a document fails the
// test with ADD_FAILURE(), naming the name. The built-in document is the
// only document; pin other features in a nested ScopedFeatures.
//
// Thread rule: as for ScopedFeatures; the scope is made before the body and
// destroyed after it, on the test's thread.

#ifndef QV_TESTING_GTEST_H_
#define QV_TESTING_GTEST_H_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "qv/testing.h"

namespace qv::testing::internal {

// The fixture of one run of a QVFM_TEST_BOTH_WAYS test.
class BothWaysTest : public ::testing::Test {
 public:
  BothWaysTest(std::string feature, bool pinned)
      : feature_(std::move(feature)), pinned_(pinned) {}

  // The value the feature is pinned to in this run: true in …/on.
  bool GetParam() const { return pinned_; }
  // The strict scope of the run.
  ScopedFeatures& scope() { return *scope_; }
  const std::string& pinned_feature() const { return feature_; }

 protected:
  void SetUp() override {
    previous_ = SetFailureHandler(
        [](std::string_view message) { ADD_FAILURE() << message; });
    ScopeOptions options;
    options.strict = true;
    scope_ = std::make_unique<ScopedFeatures>(
        std::map<std::string, bool>{{feature_, pinned_}},
        std::map<std::string, std::string>{}, std::move(options));
  }
  void TearDown() override {
    scope_.reset();
    SetFailureHandler(std::move(previous_));
  }

 private:
  std::string feature_;
  bool pinned_;
  std::unique_ptr<ScopedFeatures> scope_;
  std::function<void(std::string_view)> previous_;
};

// Registers the runs …/on and …/off of `Fixture` under `suite`.`name`.
template <class Fixture>
bool RegisterBothWays(const char* suite, const char* name, const char* feature,
                      const char* file, int line) {
  for (const bool pinned : {true, false}) {
    const std::string run = std::string(name) + (pinned ? "/on" : "/off");
    const std::string shownFeature = std::string(feature);
    ::testing::RegisterTest(suite, run.c_str(), nullptr, pinned ? "on" : "off",
                            file, line,
                            [shownFeature, pinned]() -> BothWaysTest* {
                              return new Fixture(shownFeature, pinned);
                            });
  }
  return true;
}

// EXPECT_QVFM_QUERIED's check: `name` is among the scope's queried features.
inline ::testing::AssertionResult AssertQueried(const char* scopeText,
                                                const char* /*nameText*/,
                                                const ScopedFeatures& scope,
                                                std::string_view name) {
  std::string seen;
  for (const auto& [queried, answer] : scope.QueriedFeatures()) {
    if (queried == name) return ::testing::AssertionSuccess();
    seen += seen.empty() ? "" : ", ";
    seen += queried + (answer ? " (on)" : " (off)");
  }
  return ::testing::AssertionFailure()
         << "the feature \"" << name << "\" was not queried in " << scopeText
         << "; queried: " << (seen.empty() ? "nothing" : seen);
}

}  // namespace qv::testing::internal

#define QVFM_BOTH_WAYS_CLASS_(Suite, Name) Suite##_##Name##_QvfmBothWays

// Defines the test Suite.Name, run once with `feature` pinned on
// (Suite.Name/on) and once off (Suite.Name/off); GetParam() is the pinned
// value and scope() the run's strict ScopedFeatures. Follow it with the body.
#define QVFM_TEST_BOTH_WAYS(Suite, Name, feature)                      \
  class QVFM_BOTH_WAYS_CLASS_(Suite, Name)                             \
      : public ::qv::testing::internal::BothWaysTest {                 \
   public:                                                             \
    using ::qv::testing::internal::BothWaysTest::BothWaysTest;         \
    void TestBody() override;                                          \
                                                                       \
   private:                                                            \
    static const bool kRegistered;                                     \
  };                                                                   \
  const bool QVFM_BOTH_WAYS_CLASS_(Suite, Name)::kRegistered =         \
      ::qv::testing::internal::RegisterBothWays<QVFM_BOTH_WAYS_CLASS_( \
          Suite, Name)>(#Suite, #Name, feature, __FILE__, __LINE__);   \
  void QVFM_BOTH_WAYS_CLASS_(Suite, Name)::TestBody()

// Checks that the ScopedFeatures `scope` saw a query of the feature `name`;
// the failure lists what it saw.
#define EXPECT_QVFM_QUERIED(scope, name) \
  EXPECT_PRED_FORMAT2(::qv::testing::internal::AssertQueried, scope, name)

#endif  // QV_TESTING_GTEST_H_
