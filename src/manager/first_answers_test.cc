// The first-answer observer and the usage ledger: which query tells the
// observer, and what the ledger holds afterwards.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "qv/feature.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"
#include "qv/feature_usage.h"
#include "support/test_support.h"

namespace qv {
namespace {

using testing::Document;
using testing::ScopedManager;

const std::string kRuntime = Document(R"(
  <Feature name="Runtime" enabled="1" configurableInRelease="1"/>
  <Feature name="RuntimeOff" enabled="0" configurableInRelease="1"/>)");

// Keeps every first answer it is told of.
class Recorder : public FeatureObserver {
 public:
  Recorder() { SetFeatureObserver(this); }
  ~Recorder() override { SetFeatureObserver(nullptr); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void OnFirstAnswer(std::string_view name,
                     const FeatureDetail& detail) noexcept override {
    told.emplace_back(std::string(name), detail);
    if (then) then(name);
  }

  std::vector<std::pair<std::string, FeatureDetail>> told;
  std::function<void(std::string_view)> then;
};

enum class Tracking { kOn, kEnded };

void Prepare(Tracking tracking) {
  if (tracking == Tracking::kEnded) {
    SetOverrideFeatures({{"OnlyOverridden", true}}, Synced);
  } else {
    SetOverrideFeatures({{"OnlyOverridden", true}}, LocalRead);
  }
}

using Query = std::function<bool(const std::string&)>;

// Every entry point that answers a feature.
const std::vector<std::pair<const char*, Query>>& EntryPoints() {
  static const std::vector<std::pair<const char*, Query>> points = {
      {"interface",
       [](const std::string& name) {
         return GetFeatureManager()->IsFeatureEnabled(name);
       }},
      {"stage",
       [](const std::string& name) {
         return GetFeatureManager()->GetFeatureStage(name) !=
                QVFeatureEnableStage::Disabled;
       }},
      {"properties",
       [](const std::string& name) {
         std::vector<FeatureProperty> out;
         GetFeatureManager()->GetFeatureProperties(name, out);
         return IsFeatureEnabled(std::string_view(name));
       }},
      {"view",
       [](const std::string& name) {
         return IsFeatureEnabled(std::string_view(name));
       }},
      {"handle",
       [](const std::string& name) { return Feature(name).IsEnabled(); }},
      {"c",
       [](const std::string& name) {
         return qvfm_is_enabled(name.data(), name.size()) != 0;
       }},
      {"detail",
       [](const std::string& name) { return GetFeatureDetail(name).enabled; }},
      {"c detail",
       [](const std::string& name) {
         qvfm_detail detail{};
         qvfm_get_detail(name.data(), name.size(), &detail);
         return detail.enabled != 0;
       }},
  };
  return points;
}

// Each entry point, in each tracking state, for a name of each kind: the
// observer is told once, on the first query, with the answer it gave.
TEST(FirstAnswer, ToldOncePerNameThroughEveryEntryPoint) {
  for (const Tracking tracking : {Tracking::kOn, Tracking::kEnded}) {
    for (const auto& [label, query] : EntryPoints()) {
      for (const std::string name :
           {"Runtime", "RuntimeOff", "AutoSaveV2", "Collaboration/LiveCursors",
            "OnlyOverridden", "NoSuchFeature"}) {
        SCOPED_TRACE(std::string(label) + " " + name +
                     (tracking == Tracking::kOn ? " tracking" : " ended"));
        ScopedManager scoped(kRuntime);
        Prepare(tracking);
        Recorder recorder;
        query(name);
        ASSERT_EQ(recorder.told.size(), 1U);
        query(name);
        query(name);
        ASSERT_EQ(recorder.told.size(), 1U);
        EXPECT_EQ(recorder.told[0].first, name);
        EXPECT_EQ(recorder.told[0].second.enabled,
                  scoped.manager().IsFeatureEnabled(name));
        EXPECT_EQ(recorder.told[0].second.stage,
                  scoped.manager().GetFeatureStage(name));
        const FeatureDetail detail = GetFeatureDetail(name);
        EXPECT_EQ(recorder.told[0].second.reason, detail.reason);
        EXPECT_EQ(recorder.told[0].second.decidedBy, detail.decidedBy);
      }
    }
  }
}

// A name first answered while tracking is on is not told again once a push
// has ended tracking and the table has been frozen, nor is one answered
// through the handle and then by view.
TEST(FirstAnswer, NotToldAgainAcrossTheFreeze) {
  ScopedManager scoped(kRuntime);
  Recorder recorder;
  const std::vector<std::string> names = {"Runtime", "AutoSaveV2",
                                          "OnlyOverridden", "NoSuchFeature"};
  SetOverrideFeatures({{"OnlyOverridden", true}}, LocalRead);
  for (const std::string& name : names)
    IsFeatureEnabled(std::string_view(name));
  SetOverrideFeatures({{"Other", true}}, Synced);
  ASSERT_TRUE(scoped.impl().AnswerTable()->IsFinal());
  for (const std::string& name : names) {
    IsFeatureEnabled(std::string_view(name));
    EXPECT_TRUE(Feature(name).IsEnabled() || name == "NoSuchFeature");
  }
  EXPECT_EQ(recorder.told.size(), names.size());
}

// An observer that queries features: its own queries tell it of their
// names in turn, each once, and the answers do not change.
TEST(FirstAnswer, ObserverMayQueryFeatures) {
  for (const Tracking tracking : {Tracking::kOn, Tracking::kEnded}) {
    ScopedManager scoped(kRuntime);
    Prepare(tracking);
    Recorder recorder;
    recorder.then = [](std::string_view name) {
      if (name == "Runtime") IsFeatureEnabled(std::string_view("AutoSaveV2"));
      if (name == "AutoSaveV2") IsFeatureEnabled(std::string_view("Runtime"));
    };
    EXPECT_TRUE(IsFeatureEnabled(std::string_view("Runtime")));
    ASSERT_EQ(recorder.told.size(), 2U);
    EXPECT_EQ(recorder.told[0].first, "Runtime");
    EXPECT_EQ(recorder.told[1].first, "AutoSaveV2");
  }
}

// Without a manager nothing is told; tear-down removes the observer; the
// empty name is told once.
TEST(FirstAnswer, NoManagerTearDownAndTheEmptyName) {
  Recorder recorder;
  DeinitFeatureManager();
  IsFeatureEnabled(std::string_view("Runtime"));
  EXPECT_TRUE(recorder.told.empty());
  {
    ScopedManager scoped(kRuntime);
    SetFeatureObserver(&recorder);
    IsFeatureEnabled(std::string_view());
    qvfm_is_enabled(nullptr, 0);
    ASSERT_EQ(recorder.told.size(), 1U);
    EXPECT_EQ(recorder.told[0].second.reason, FeatureReason::kEmptyName);
  }
  ScopedManager again(kRuntime);
  IsFeatureEnabled(std::string_view("Runtime"));
  EXPECT_EQ(recorder.told.size(), 1U);  // removed by the tear-down
}

// The C observer gets the same first answers, with its context.
TEST(FirstAnswer, CObserverWithContext) {
  ScopedManager scoped(kRuntime);
  std::vector<std::string> told;
  ASSERT_EQ(qvfm_set_observer(
                [](void* context, const char* name, size_t size,
                   const qvfm_detail* detail) {
                  static_cast<std::vector<std::string>*>(context)->push_back(
                      std::string(name, size) + (detail->enabled ? "+" : "-"));
                },
                &told),
            QVFM_STATUS_SUCCESS);
  qvfm_is_enabled("Runtime", 7);
  IsFeatureEnabled(std::string_view("RuntimeOff"));
  qvfm_is_enabled("Runtime", 7);
  qvfm_set_observer(nullptr, nullptr);
  IsFeatureEnabled(std::string_view("AutoSaveV2"));
  EXPECT_EQ(told, (std::vector<std::string>{"Runtime+", "RuntimeOff-"}));
}

std::vector<std::string> QueriedNames(const FeatureUsage& usage) {
  std::vector<std::string> names;
  for (const FeatureUsage::Queried& queried : usage.queried) {
    names.push_back(queried.name);
  }
  return names;
}

// The ledger lists exactly the names asked for, by kind, in every tracking
// state; the defined names not asked for are the rest of the documents'.
TEST(UsageLedger, ListsTheNamesAskedFor) {
  struct Case {
    const char* label;
    Tracking tracking;
    std::vector<std::string> asked;
    std::vector<std::string> queried;
    std::vector<std::string> unknown;
  };
  const std::vector<Case> cases = {
      {"nothing asked", Tracking::kOn, {}, {}, {}},
      {"tracking on",
       Tracking::kOn,
       {"Runtime", "NoSuchFeature", "OnlyOverridden", "AutoSaveV2", "Runtime"},
       {"AutoSaveV2", "OnlyOverridden", "Runtime"},
       {"NoSuchFeature"}},
      {"tracking ended",
       Tracking::kEnded,
       {"ReviewMode/MarkupTools", "Zz", "OnlyOverridden", "A\xff", "Zz"},
       {"OnlyOverridden", "ReviewMode/MarkupTools"},
       {"A\xff", "Zz"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.label);
    ScopedManager scoped(kRuntime);
    Prepare(test.tracking);
    for (const std::string& name : test.asked) {
      IsFeatureEnabled(std::string_view(name));
    }
    const FeatureUsage usage = GetFeatureUsage();
    EXPECT_EQ(QueriedNames(usage), test.queried);
    EXPECT_EQ(usage.unknown, test.unknown);
    EXPECT_EQ(usage.unknownDropped, 0U);
    std::set<std::string> defined;
    scoped.manager().GetAllFeatureNames(defined);
    defined.erase("OnlyOverridden");  // an override's, no document's
    for (const std::string& name : test.queried) defined.erase(name);
    EXPECT_EQ(usage.neverQueried,
              std::vector<std::string>(defined.begin(), defined.end()));
    for (const FeatureUsage::Queried& queried : usage.queried) {
      EXPECT_EQ(queried.enabled,
                scoped.manager().IsFeatureEnabled(queried.name))
          << queried.name;
      EXPECT_EQ(queried.stage, scoped.manager().GetFeatureStage(queried.name))
          << queried.name;
    }
  }
}

// A name asked for as unknown that SetFeatureEnabled() defines afterwards
// is listed as asked for (the runtime document defines it now), and is not
// told again.
TEST(UsageLedger, UnknownNameDefinedLater) {
  for (const Tracking tracking : {Tracking::kOn, Tracking::kEnded}) {
    ScopedManager scoped(kRuntime);
    Prepare(tracking);
    Recorder recorder;
    IsFeatureEnabled(std::string_view("Later"));
    ASSERT_EQ(GetFeatureUsage().unknown, std::vector<std::string>{"Later"});
    scoped.manager().SetFeatureEnabled("Later", true);
    IsFeatureEnabled(std::string_view("Later"));
    EXPECT_EQ(recorder.told.size(), 1U);
    const FeatureUsage usage = GetFeatureUsage();
    EXPECT_EQ(QueriedNames(usage), std::vector<std::string>{"Later"});
    EXPECT_TRUE(usage.unknown.empty());
  }
}

// The first 1,024 distinct unknown names are kept, the rest counted; each
// is told once, and asking again tells and counts nothing more.
TEST(UsageLedger, UnknownNamesAreBounded) {
  for (const Tracking tracking : {Tracking::kOn, Tracking::kEnded}) {
    ScopedManager scoped(kRuntime);
    Prepare(tracking);
    Recorder recorder;
    constexpr int kNames = 1024 + 37;
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < kNames; ++i) {
        IsFeatureEnabled(std::string_view("Unknown" + std::to_string(i)));
      }
    }
    EXPECT_EQ(recorder.told.size(), static_cast<std::size_t>(kNames));
    const FeatureUsage usage = GetFeatureUsage();
    EXPECT_EQ(usage.unknown.size(), 1024U);
    EXPECT_EQ(usage.unknownDropped, 37U);
    EXPECT_EQ(usage.unknown.front(), "Unknown0");  // sorted, the first kept
  }
}

}  // namespace
}  // namespace qv
