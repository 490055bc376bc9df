// The test kit as a host uses it: linked against libqvfm.so, through the
// public headers only.
#include "qv/testing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "qv/feature.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

namespace {

using qv::testing::ScopedFeatures;
using qv::testing::ScopeOptions;

// A built-in feature of the shipped document, enabled there.
constexpr const char* kBuiltinOn = "AllowSplashScreen";

constexpr const char* kDocument = R"(<Features>
  <Feature name="Doc" enabled="1" configurableInRelease="1">
    <Features>
      <Feature name="Child" enabled="0" configurableInRelease="1"/>
    </Features>
  </Feature>
</Features>)";

ScopeOptions WithDocument(std::string document, bool strict = false) {
  ScopeOptions options;
  options.runtimeDocument = std::move(document);
  options.strict = strict;
  return options;
}

// Collects the kit's failure reports for the test's length.
class Failures {
 public:
  Failures() {
    previous_ = qv::testing::SetFailureHandler(
        [this](std::string_view message) { messages.emplace_back(message); });
  }
  ~Failures() { qv::testing::SetFailureHandler(std::move(previous_)); }
  std::vector<std::string> messages;

 private:
  std::function<void(std::string_view)> previous_;
};

class ScopedFeaturesTest : public ::testing::Test {
 protected:
  void TearDown() override { qv::DeinitFeatureManager(); }
};

// Every entry point answers from the scope's manager: pins first, then the
// documents.
TEST_F(ScopedFeaturesTest, EveryEntryPointSeesThePins) {
  const ScopedFeatures scope({{"Pinned/On", true}, {kBuiltinOn, false}},
                             {{"Retries", "7"}}, WithDocument(kDocument));
  qv::IFeatureManager* manager = qv::GetFeatureManager();
  ASSERT_NE(manager, nullptr);
  const qv::Feature handle("Pinned/On");
  using qv::FeatureReason;
  struct Case {
    const char* name;
    bool expected;
    FeatureReason reason;  // a pin reports the override's
  };
  for (const Case& c :
       {Case{"Pinned/On", true, FeatureReason::kOverride},
        Case{kBuiltinOn, false, FeatureReason::kOverride},
        Case{"Doc", true, FeatureReason::kRuntimeDocument},
        Case{"Doc/Child", false, FeatureReason::kStageDisabled},
        Case{"Nobody/Defined", false, FeatureReason::kUnknownName}}) {
    SCOPED_TRACE(c.name);
    // Asked first, so that the detail is the name's first answer.
    const qv::FeatureDetail detail = qv::GetFeatureDetail(c.name);
    EXPECT_EQ(detail.enabled, c.expected);
    EXPECT_EQ(detail.reason, c.reason);
    EXPECT_EQ(manager->IsFeatureEnabled(c.name), c.expected);
    EXPECT_EQ(qv::IsFeatureEnabled(std::string_view(c.name)), c.expected);
    EXPECT_EQ(qvfm_is_enabled(c.name, std::string_view(c.name).size()),
              c.expected ? 1 : 0);
    EXPECT_EQ(qv::Feature(c.name).IsEnabled(), c.expected);
  }
  EXPECT_TRUE(handle.IsEnabled());
  EXPECT_EQ(manager->GetFeatureStage("Pinned/On"),
            qv::QVFeatureEnableStage::Release);
  EXPECT_EQ(manager->GetFeatureAttributeInt("Retries", 1), 7);
  EXPECT_EQ(qvfm_get_attribute_int("Retries", 7, 1), 7);
}

// Pins are final from the first query and no push changes them; pushes
// still apply to other names, and no push fails because of the pins.
TEST_F(ScopedFeaturesTest, PushesLeaveThePinsAlone) {
  const ScopedFeatures scope({{"Pinned", true}}, {{"Theme", "dark"}});
  EXPECT_EQ(qv::SetOverrideFeatures({{"Pinned", false}, {"Pushed", true}},
                                    qv::LocalRead),
            qv::kStatusSuccess);
  EXPECT_EQ(qv::SetOverrideFeatures({{"Pinned", false}}, qv::Synced),
            qv::kStatusSuccess);
  qv::SetOverrideAttributes({{"Theme", "light"}, {"Size", "3"}}, qv::Synced);
  qv::IFeatureManager* manager = qv::GetFeatureManager();
  EXPECT_TRUE(manager->IsFeatureEnabled("Pinned"));
  EXPECT_FALSE(manager->IsFeatureEnabled("Pushed"));  // dropped by Synced
  manager->SetFeatureEnabled("Pinned", false);
  EXPECT_TRUE(manager->IsFeatureEnabled("Pinned"));
  EXPECT_EQ(manager->GetFeatureAttribute("Theme", ""), "dark");
  EXPECT_EQ(manager->GetFeatureAttributeInt("Size", 0), 3);
}

// The scope puts back the very manager there was, with its recorded answers
// and overrides, or none.
TEST_F(ScopedFeaturesTest, RestoresWhatWasThere) {
  {
    const ScopedFeatures scope({{kBuiltinOn, false}});
    EXPECT_TRUE(qv::IsFeatureManagerInitialized());
  }
  EXPECT_FALSE(qv::IsFeatureManagerInitialized());

  std::istringstream document(kDocument);
  ASSERT_EQ(qv::InitFeatureManager(document, "linux", ""), qv::kStatusSuccess);
  qv::IFeatureManager* host = qv::GetFeatureManager();
  qv::SetOverrideFeatures({{"Remote", true}}, qv::LocalRead);
  EXPECT_TRUE(host->IsFeatureEnabled(kBuiltinOn));
  const qv::Feature handle(kBuiltinOn);
  EXPECT_TRUE(handle.IsEnabled());
  {
    const ScopedFeatures scope({{kBuiltinOn, false}, {"Remote", false}});
    EXPECT_NE(qv::GetFeatureManager(), host);
    EXPECT_FALSE(handle.IsEnabled());
    EXPECT_FALSE(qv::IsFeatureEnabled("Remote"));
  }
  EXPECT_EQ(qv::GetFeatureManager(), host);
  EXPECT_TRUE(handle.IsEnabled());
  EXPECT_TRUE(qv::IsFeatureEnabled("Remote"));
  EXPECT_TRUE(host->IsFeatureEnabled("Doc"));
}

// An inner scope starts from the outer one's documents, platform and pins;
// its own pins decide; the outer answers come back when it ends.
TEST_F(ScopedFeaturesTest, NestedScopesAddToTheOuterOne) {
  ScopeOptions outerOptions = WithDocument(kDocument);
  outerOptions.platform = "win";
  const ScopedFeatures outer({{"A", true}, {"B", true}}, {{"Theme", "dark"}},
                             outerOptions);
  const qv::Feature a("A");
  EXPECT_TRUE(a.IsEnabled());
  {
    const ScopedFeatures inner(
        {{"A", false}}, {},
        WithDocument(R"(<Features><Feature name="Inner" enabled="1"
                            configurableInRelease="1"/>
                          <Feature name="Doc" enabled="0"
                            configurableInRelease="1"/></Features>)"));
    qv::IFeatureManager* manager = qv::GetFeatureManager();
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_TRUE(manager->IsFeatureEnabled("B"));
    EXPECT_TRUE(manager->IsFeatureEnabled("Inner"));
    EXPECT_FALSE(manager->IsFeatureEnabled("Doc"));  // the inner definition
    EXPECT_EQ(manager->GetFeatureAttribute("Theme", ""), "dark");
    EXPECT_EQ(qvfm_get_attribute_int("Theme", 5, 9), 9);
  }
  EXPECT_TRUE(a.IsEnabled());
  EXPECT_TRUE(qv::IsFeatureEnabled("Doc"));
  EXPECT_FALSE(qv::IsFeatureEnabled("Inner"));
  // The outer platform: the built-in "LaunchSequenceExperiment" is only for
  // win and mac.
  EXPECT_TRUE(qv::IsFeatureEnabled("LaunchSequenceExperiment"));
}

// The spy: names in first-query order with their answers, through every
// entry point, also those an inner scope answered.
TEST_F(ScopedFeaturesTest, QueriedFeaturesInFirstQueryOrder) {
  const ScopedFeatures outer({{"P", true}}, {}, WithDocument(kDocument));
  const qv::Feature handle("Doc/Child");
  EXPECT_FALSE(handle.IsEnabled());
  EXPECT_TRUE(qv::IsFeatureEnabled("P"));
  EXPECT_FALSE(handle.IsEnabled());
  EXPECT_EQ(qvfm_is_enabled("Unknown", 7), 0);
  qv::GetFeatureManager()->IsFeatureEnabled("P");
  std::vector<std::pair<std::string, bool>> innerSeen;
  {
    const ScopedFeatures inner({{"Q", true}});
    qv::IsFeatureEnabled("Q");
    qv::IsFeatureEnabled("P");
    innerSeen = inner.QueriedFeatures();
  }
  const std::vector<std::pair<std::string, bool>> outerExpected = {
      {"Doc/Child", false}, {"P", true}, {"Unknown", false}, {"Q", true}};
  EXPECT_EQ(outer.QueriedFeatures(), outerExpected);
  const std::vector<std::pair<std::string, bool>> innerExpected = {{"Q", true},
                                                                   {"P", true}};
  EXPECT_EQ(innerSeen, innerExpected);
}

// Strict mode reports each name that is neither pinned nor defined, once,
// naming it; pinned, document and built-in names pass, and so does every
// name in a scope that is not strict.
TEST_F(ScopedFeaturesTest, StrictModeReportsUnknownNames) {
  Failures failures;
  {
    const ScopedFeatures loose({}, {}, WithDocument(kDocument));
    qv::IsFeatureEnabled("Misspelt/Name");
  }
  EXPECT_TRUE(failures.messages.empty());
  {
    const ScopedFeatures scope({{"Pinned", false}}, {},
                               WithDocument(kDocument, /*strict=*/true));
    for (const char* name : {"Pinned", "Doc/Child", kBuiltinOn, "Doc/Chlid",
                             "Doc/Chlid", "Pinned/Child"}) {
      qv::IsFeatureEnabled(std::string_view(name));
    }
    qv::GetFeatureManager()->GetFeatureStage("Doc/Chlid");
    qvfm_get_stage("Via/C", 5);
    {
      // Strict inside strict; the outer pin is known here too.
      const ScopedFeatures inner({});
      qv::IsFeatureEnabled("Pinned");
      qv::IsFeatureEnabled("Inner/Typo");
    }
  }
  ASSERT_EQ(failures.messages.size(), 4U)
      << ::testing::PrintToString(failures.messages);
  EXPECT_NE(failures.messages[0].find("\"Doc/Chlid\""), std::string::npos);
  EXPECT_EQ(failures.messages[0].rfind("QVFM: ", 0), 0U);
  EXPECT_NE(failures.messages[1].find("\"Pinned/Child\""), std::string::npos);
  EXPECT_NE(failures.messages[2].find("\"Via/C\""), std::string::npos);
  EXPECT_NE(failures.messages[3].find("\"Inner/Typo\""), std::string::npos);
}

// Strict mode also after a push ended tracking, when queries of new names
// no longer record them.
TEST_F(ScopedFeaturesTest, StrictModeAfterTrackingEnded) {
  Failures failures;
  {
    const ScopedFeatures scope({}, {}, WithDocument(kDocument, true));
    qv::SetOverrideFeatures({{"Pushed", true}}, qv::Synced);
    EXPECT_TRUE(qv::IsFeatureEnabled("Pushed"));
    qv::IsFeatureEnabled("Typo");
    qv::IsFeatureEnabled("Typo");
    EXPECT_EQ(scope.QueriedFeatures().size(), 2U);
  }
  ASSERT_EQ(failures.messages.size(), 1U);
  EXPECT_NE(failures.messages[0].find("\"Typo\""), std::string::npos);
}

TEST_F(ScopedFeaturesTest, ABadDocumentInstallsNothing) {
  std::istringstream document(kDocument);
  ASSERT_EQ(qv::InitFeatureManager(document, "linux", ""), qv::kStatusSuccess);
  qv::IFeatureManager* host = qv::GetFeatureManager();
  EXPECT_THROW(ScopedFeatures({}, {}, WithDocument("<Features>")),
               std::invalid_argument);
  EXPECT_EQ(qv::GetFeatureManager(), host);
}

// Misuse is reported, and the scopes still leave nothing dangling.
TEST_F(ScopedFeaturesTest, MisuseIsReported) {
  Failures failures;
  {
    auto outer = std::make_unique<ScopedFeatures>(
        std::map<std::string, bool>{{"A", true}});
    const ScopedFeatures inner({{"B", true}});
    outer.reset();  // before the inner scope: out of order
    ASSERT_EQ(failures.messages.size(), 1U);
    EXPECT_NE(failures.messages[0].find("reverse order"), std::string::npos);
    EXPECT_TRUE(qv::IsFeatureEnabled("A"));  // the inner scope's own pins
  }
  EXPECT_FALSE(qv::IsFeatureManagerInitialized());
  {
    const ScopedFeatures scope({});
    qv::DeinitFeatureManager();
    std::istringstream document(kDocument);
    qv::InitFeatureManager(document, "linux", "");
  }
  ASSERT_EQ(failures.messages.size(), 2U);
  EXPECT_NE(failures.messages[1].find("DeinitFeatureManager"),
            std::string::npos);
  EXPECT_FALSE(qv::IsFeatureManagerInitialized());
}

// Without a handler, a failure is written to stderr and the program aborts
// when the scope ends. Not under Wine, where starting the child process is
// what fails now and then on a loaded machine.
#if !defined(_WIN32)
TEST(ScopedFeaturesDeathTest, DefaultHandlerAbortsWhenTheScopeEnds) {
  EXPECT_DEATH(
      {
        const ScopedFeatures scope({}, {}, WithDocument(kDocument, true));
        qv::IsFeatureEnabled("Doc/Typo");
      },
      "\"Doc/Typo\"");
}
#endif

}  // namespace
