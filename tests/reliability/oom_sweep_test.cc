// The out-of-memory sweep: each operation runs again and again with its 1st,
// 2nd, 3rd, ... allocation failing, until a run reaches no failing
// allocation. At every step the operation fails the way its interface says
// (kStatusFailure, or std::bad_alloc where a query lets it through), leaves
// no allocation behind, publishes no half-built manager, releases its locks
// and leaves a library that initialises and answers again.
//
// This executable links the tests' small built-in document
// (tests/support/builtin_fixture.xml) in place of the shipped one, so a whole
// initialisation is a few hundred allocations; the same sweep over the
// shipped document is the target qvfm_oom_sweep_builtin (see
// docs/reliability.md).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "manager/feature_manager_impl.h"
#include "manager/feature_resolution.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"
#include "sanitizer_leak_check.h"
#include "support/allocation_hook.h"
#include "support/test_support.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

// Live blocks count from before main(), so that every block the sweep sees
// freed was counted when it was allocated.
struct CountLiveFromTheStart {
  CountLiveFromTheStart() { CountLiveAllocations(); }
} g_countLiveFromTheStart;

const char kRuntimeDocument[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Features>\n"
    "  <Feature name=\"Group\" enabled=\"1\">\n"
    "    <Features>\n"
    "      <Feature name=\"Leaf\" enabled=\"1\" configurableInRelease=\"1\">\n"
    "        <Properties>\n"
    "          <Property name=\"Size\" value=\"12\"/>\n"
    "          <Property name=\"ModeWithALongerName\" value=\"fast\"/>\n"
    "        </Properties>\n"
    "      </Feature>\n"
    "      <Feature name=\"LeafWithANameBeyondTheSmallBuffer\" "
    "enabled=\"0\"/>\n"
    "    </Features>\n"
    "  </Feature>\n"
    "  <Feature name=\"Off\" enabled=\"0\" platform=\"mac, web\"/>\n"
    "  <Feature name=\"AsyncPlacedFiles\" enabled=\"0\"/>\n"
    "</Features>\n";

const std::vector<FeatureProperty> kLeafProperties = {
    {"Size", "12"}, {"ModeWithALongerName", "fast"}};

// A name longer than any small-string buffer, with ancestors.
const std::string kLongName =
    "Unknown/Feature/Path/Deep/Enough/To/Allocate/For/Its/Ancestors";

// What one run with a failing allocation did.
struct Attempt {
  bool injected = false;  // the failing allocation was reached
  bool threwBadAlloc = false;
  int status = kStatusSuccess;
};

template <class Operation>
Attempt RunFailingAt(std::size_t n, Operation&& operation) {
  Attempt attempt;
  FailAllocationAt(n);
  try {
    if constexpr (std::is_same_v<decltype(operation()), int>) {
      attempt.status = operation();
    } else {
      operation();
    }
  } catch (const std::bad_alloc&) {
    attempt.threwBadAlloc = true;
  }
  attempt.injected = DisarmAllocationFailure();
  return attempt;
}

// Calls attemptAt(n) for n = 1, 2, ... until a run reaches no failing
// allocation, checking after each that every allocation was returned.
// Returns how many runs failed an allocation.
template <class AttemptAt>
std::size_t Sweep(const std::string& what, AttemptAt&& attemptAt) {
  for (std::size_t n = 1;; ++n) {
    const long live = LiveAllocations();
    const bool injected = attemptAt(n);
    EXPECT_EQ(LiveAllocations(), live)
        << what << ": blocks left behind with allocation " << n << " failing";
    if (!injected) {
      std::cout << "[  sweep   ] " << what << ": " << n - 1
                << " failing allocations\n";
      ::testing::Test::RecordProperty(what, static_cast<int>(n - 1));
      return n - 1;
    }
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << what << ": sweep stopped at allocation " << n;
      return n;
    }
  }
}

FeatureManagerImpl& Impl() {
  return *static_cast<FeatureManagerImpl*>(GetFeatureManager());
}

int InitFromText(const std::string& text) {
  std::istringstream document(text);
  return InitFeatureManager(document, "win", "");
}

// Another thread can take both of the manager's locks: a push of each kind
// always locks. A lock left held is fatal, so the process stops.
void ExpectLocksReleased() {
  std::packaged_task<void()> probe([] {
    SetOverrideFeatures({}, LocalRead);
    SetOverrideAttributes({}, LocalRead);
  });
  std::future<void> done = probe.get_future();
  std::thread thread(std::move(probe));
  if (done.wait_for(10s) != std::future_status::ready) {
    std::fprintf(stderr, "a lock stayed held after a failed operation\n");
    std::abort();
  }
  thread.join();
}

// The library initialises and answers from both documents.
void ExpectWorking() {
  DeinitFeatureManager();
  ASSERT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
  IFeatureManager& manager = *GetFeatureManager();
  EXPECT_TRUE(manager.IsFeatureEnabled("Group/Leaf"));
  EXPECT_TRUE(manager.IsFeatureEnabled("AutoSaveInterval"));
  EXPECT_FALSE(manager.IsFeatureEnabled("ReviewMode/MarkupTools"));
  EXPECT_FALSE(manager.IsFeatureEnabled("AsyncPlacedFiles"));
  std::vector<FeatureProperty> properties;
  manager.GetFeatureProperties("Group/Leaf", properties);
  EXPECT_EQ(properties, kLeafProperties);
  DeinitFeatureManager();
}

// An initialisation either fails with kStatusFailure and publishes nothing,
// or, when it reached no failing allocation, succeeds.
void ExpectInitOutcome(const Attempt& attempt) {
  EXPECT_FALSE(attempt.threwBadAlloc) << "an exception left InitFeatureManager";
  if (attempt.injected) {
    EXPECT_EQ(attempt.status, kStatusFailure);
    EXPECT_FALSE(IsFeatureManagerInitialized());
    EXPECT_EQ(GetFeatureManager(), nullptr);
  } else {
    EXPECT_EQ(attempt.status, kStatusSuccess);
    EXPECT_TRUE(IsFeatureManagerInitialized());
  }
  DeinitFeatureManager();
  ExpectWorking();
}

class OomSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    // First use of the library's and the standard library's one-time
    // objects (the shared empty tree, locales), which live until exit.
    ExpectWorking();
    ASSERT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
    GetOverridenFeatures();
    GetFeatureManager()->GetFeatureAttributeDouble("x", 0);
    SetOverrideFeatures({{"x", true}}, LocalRead);
    SetOverrideAttributes({{"x", "1"}}, Synced);
    DeinitFeatureManager();
  }

  void TearDown() override {
    DeinitFeatureManager();
    ExpectNoLeaks();
  }
};

// Guards the sweep's own checks: a hook that counted nothing or never
// failed would pass every sweep below. Direct calls of the allocation
// functions, which the compiler may not leave out as it may a new-expression.
TEST(AllocationHook, CountsLiveBlocksAndFailsTheArmedAllocation) {
  const long live = LiveAllocations();
  void* block = ::operator new(16);
  EXPECT_EQ(LiveAllocations(), live + 1);
  ::operator delete(block);
  EXPECT_EQ(LiveAllocations(), live);
  FailAllocationAt(2);
  void* first = ::operator new(16, std::nothrow);
  void* second = ::operator new(16, std::nothrow);
  EXPECT_TRUE(DisarmAllocationFailure());
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  ::operator delete(first);
}

TEST_F(OomSweep, InitFromStreamWithRuntimeDocument) {
  const std::size_t failures =
      Sweep("init, stream overload", [](std::size_t n) {
        std::istringstream document(kRuntimeDocument);
        const Attempt attempt = RunFailingAt(
            n, [&] { return InitFeatureManager(document, "win", ""); });
        ExpectInitOutcome(attempt);
        return attempt.injected;
      });
  EXPECT_GT(failures, 0u);
}

TEST_F(OomSweep, InitFromPathWithRuntimeDocument) {
  const std::string path = UniqueTempPath("oom_sweep", ".xml");
  std::ofstream(path) << kRuntimeDocument;
  const std::size_t failures = Sweep("init, path overload", [&](std::size_t n) {
    const Attempt attempt =
        RunFailingAt(n, [&] { return InitFeatureManager(path, "win", ""); });
    ExpectInitOutcome(attempt);
    return attempt.injected;
  });
  EXPECT_GT(failures, 0u);
  std::remove(path.c_str());
}

TEST_F(OomSweep, InitWithBuiltinDocumentOnly) {
  const std::size_t failures =
      Sweep("init, built-in document only", [](std::size_t n) {
        std::istringstream empty;
        const Attempt attempt =
            RunFailingAt(n, [&] { return InitFeatureManager(empty, "", ""); });
        ExpectInitOutcome(attempt);
        return attempt.injected;
      });
  EXPECT_GT(failures, 0u);
}

// ---------------------------------------------------------------------------
// Pushes, in every state, into a fresh manager (the map is taken over whole)
// and into one with recorded names and earlier overrides (the map is merged).

struct PushCase {
  const char* label;
  bool features;
  QVFMZephraSyncState state;
  bool afterQueries;
};

std::ostream& operator<<(std::ostream& out, const PushCase& push) {
  return out << push.label;
}

class OomPushSweep : public OomSweep,
                     public ::testing::WithParamInterface<PushCase> {};

void PrepareFeaturePush(bool afterQueries) {
  if (!afterQueries) return;
  ASSERT_EQ(
      SetOverrideFeatures({{"Old", true}, {"Group/Leaf", false}}, LocalRead),
      kStatusSuccess);
  ASSERT_FALSE(GetFeatureManager()->IsFeatureEnabled("Group/Leaf"));
  ASSERT_TRUE(GetFeatureManager()->IsFeatureEnabled("AutoSaveInterval"));
}

void PrepareAttributePush(bool afterQueries) {
  if (!afterQueries) return;
  ASSERT_EQ(SetOverrideAttributes({{"Limit", "7"}, {"Old", "x"}}, LocalRead),
            kStatusSuccess);
  ASSERT_EQ(GetFeatureManager()->GetFeatureAttribute("Limit", ""), "7");
}

// Everything a host can observe of a manager after a push: the tracking
// states, the local-read flag and the answers for the names the pushes use.
struct Observed {
  bool trackingFeatures = false;
  bool trackingAttributes = false;
  bool localReadComplete = false;
  std::vector<int> answers;
  std::vector<std::string> texts;

  bool operator==(const Observed& other) const {
    return trackingFeatures == other.trackingFeatures &&
           trackingAttributes == other.trackingAttributes &&
           localReadComplete == other.localReadComplete &&
           answers == other.answers && texts == other.texts;
  }
};

Observed Observe() {
  Observed seen;
  seen.trackingFeatures = Impl().IsTrackingFeatureQueries();
  seen.trackingAttributes = Impl().IsTrackingAttributeQueries();
  seen.localReadComplete = IsZephraLocalReadComplete();
  IFeatureManager& manager = *GetFeatureManager();
  for (const char* name :
       {"Group/Leaf", "NewFeatureWithANameBeyondTheSmallBuffer", "Old",
        "ReviewMode/MarkupTools", "AutoSaveInterval"}) {
    seen.answers.push_back(manager.IsFeatureEnabled(name));
    seen.answers.push_back(manager.GetFeatureStage(name));
  }
  for (const char* name :
       {"Limit", "NewAttributeWithANameBeyondTheSmallBuffer", "Old"}) {
    seen.texts.push_back(manager.GetFeatureAttribute(name, "-"));
    seen.answers.push_back(manager.GetFeatureAttributeInt(name, -1));
  }
  return seen;
}

void PreparePush(const PushCase& push) {
  EXPECT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
  if (push.features) {
    PrepareFeaturePush(push.afterQueries);
  } else {
    PrepareAttributePush(push.afterQueries);
  }
}

struct PushMaps {
  std::map<std::string, bool> features = {
      {"Group/Leaf", true},
      {"NewFeatureWithANameBeyondTheSmallBuffer", true},
      {"Old", false},
      {"ReviewMode/MarkupTools", true}};
  std::map<std::string, std::string> attributes = {
      {"Limit", "9"},
      {"NewAttributeWithANameBeyondTheSmallBuffer", "a longer value text"},
      {"Old", "y"}};
};

int Push(const PushCase& push, PushMaps& maps) {
  return push.features
             ? SetOverrideFeatures(std::move(maps.features), push.state)
             : SetOverrideAttributes(std::move(maps.attributes), push.state);
}

TEST_P(OomPushSweep, FailsCleanly) {
  const PushCase push = GetParam();
  // A LocalRead feature push after queries of non-exempt names fails anyway.
  const int expected =
      push.features && push.afterQueries && push.state == LocalRead
          ? kStatusFailure
          : kStatusSuccess;
  // What the push leaves when memory does not run out.
  PreparePush(push);
  PushMaps reference;
  ASSERT_EQ(Push(push, reference), expected);
  const Observed complete = Observe();
  DeinitFeatureManager();
  Sweep(push.label, [&](std::size_t n) {
    PreparePush(push);
    PushMaps maps;
    const Attempt attempt = RunFailingAt(n, [&] { return Push(push, maps); });
    EXPECT_FALSE(attempt.threwBadAlloc) << "an exception left the push";
    if (attempt.injected && attempt.status == expected &&
        expected == kStatusSuccess) {
      // Memory ran out only once the push had done all its work (while the
      // answer tables were built): the push succeeded, and everything it
      // did is in force.
      EXPECT_TRUE(Observe() == complete)
          << "a push that succeeded with allocation " << n << " failing";
    } else {
      EXPECT_EQ(attempt.status, attempt.injected ? kStatusFailure : expected);
      if (attempt.injected && push.features && push.state != LocalRead) {
        // A failed push that would have ended tracking leaves it on.
        EXPECT_TRUE(Impl().IsTrackingFeatureQueries());
      }
      if (attempt.injected && push.features && push.state == LocalRead &&
          !push.afterQueries) {
        EXPECT_FALSE(IsZephraLocalReadComplete());
      }
    }
    // Answers already handed out stay.
    if (push.afterQueries && push.features) {
      EXPECT_FALSE(GetFeatureManager()->IsFeatureEnabled("Group/Leaf"));
    }
    if (push.afterQueries && !push.features) {
      EXPECT_EQ(GetFeatureManager()->GetFeatureAttribute("Limit", ""), "7");
    }
    ExpectLocksReleased();
    DeinitFeatureManager();
    ExpectWorking();
    return attempt.injected;
  });
}

INSTANTIATE_TEST_SUITE_P(
    AllStates, OomPushSweep,
    ::testing::Values(
        PushCase{"features_localread_fresh", true, LocalRead, false},
        PushCase{"features_synced_fresh", true, Synced, false},
        PushCase{"features_stopped_fresh", true, SyncStopped, false},
        PushCase{"features_other_fresh", true,
                 static_cast<QVFMZephraSyncState>(3), false},
        PushCase{"features_localread_after_queries", true, LocalRead, true},
        PushCase{"features_synced_after_queries", true, Synced, true},
        PushCase{"features_stopped_after_queries", true, SyncStopped, true},
        PushCase{"features_other_after_queries", true,
                 static_cast<QVFMZephraSyncState>(3), true},
        PushCase{"attributes_localread_fresh", false, LocalRead, false},
        PushCase{"attributes_synced_fresh", false, Synced, false},
        PushCase{"attributes_stopped_fresh", false, SyncStopped, false},
        PushCase{"attributes_localread_after_queries", false, LocalRead, true},
        PushCase{"attributes_synced_after_queries", false, Synced, true},
        PushCase{"attributes_stopped_after_queries", false, SyncStopped, true}),
    [](const ::testing::TestParamInfo<PushCase>& param) {
      return std::string(param.param.label);
    });

// ---------------------------------------------------------------------------
// Queries let std::bad_alloc through; when one returns, its answer is right
// and, while tracking is on, the name is recorded (a later LocalRead push
// of it fails and leaves the answer alone).

// Too long for the string's inline buffer: copying it allocates.
const std::string kLongAttributeValue(64, 'm');

// Runs `query` on a fresh manager with allocation n failing; `check` sees
// the manager afterwards when the query returned. The attributes come in a
// push of `attributeState` (Synced: the lookups read the frozen table).
template <class Query, class Check>
bool QueryAttempt(std::size_t n, bool endTracking, Query&& query, Check&& check,
                  QVFMZephraSyncState attributeState = LocalRead) {
  EXPECT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
  SetOverrideAttributes(
      {{"Limit", "7"}, {"Ratio", "2.5"}, {"Motto", kLongAttributeValue}},
      attributeState);
  if (endTracking) SetOverrideFeatures({{"Pushed", true}}, Synced);
  IFeatureManager& manager = *GetFeatureManager();
  const Attempt attempt = RunFailingAt(n, [&] { query(manager); });
  if (!attempt.threwBadAlloc) check(manager);
  ExpectLocksReleased();
  DeinitFeatureManager();
  ExpectWorking();
  return attempt.injected;
}

void ExpectRecorded(const std::string& name, bool answer) {
  EXPECT_EQ(SetOverrideFeatures({{name, !answer}}, LocalRead), kStatusFailure);
  EXPECT_EQ(GetFeatureManager()->IsFeatureEnabled(name), answer);
}

TEST_F(OomSweep, IsFeatureEnabledWhileTracking) {
  for (const std::string& name : {std::string("Group/Leaf"), kLongName}) {
    const bool expected = name == "Group/Leaf";
    bool answer = !expected;
    Sweep("IsFeatureEnabled " + name, [&](std::size_t n) {
      return QueryAttempt(
          n, false,
          [&](IFeatureManager& m) { answer = m.IsFeatureEnabled(name); },
          [&](IFeatureManager&) {
            EXPECT_EQ(answer, expected);
            ExpectRecorded(name, expected);
          });
    });
  }
}

TEST_F(OomSweep, IsFeatureEnabledAfterTrackingAllocatesNothing) {
  bool answer = false;
  const std::size_t failures =
      Sweep("IsFeatureEnabled untracked", [&](std::size_t n) {
        return QueryAttempt(
            n, true,
            [&](IFeatureManager& m) {
              answer = m.IsFeatureEnabled(kLongName) ||
                       !m.IsFeatureEnabled("Group/Leaf");
            },
            [&](IFeatureManager&) { EXPECT_FALSE(answer); });
      });
  EXPECT_EQ(failures, 0u);
}

TEST_F(OomSweep, GetFeatureStage) {
  QVFeatureEnableStage::LifeCycleStage stage = QVFeatureEnableStage::Disabled;
  Sweep("GetFeatureStage", [&](std::size_t n) {
    return QueryAttempt(
        n, false,
        [&](IFeatureManager& m) { stage = m.GetFeatureStage("Group/Leaf"); },
        [&](IFeatureManager&) {
          EXPECT_EQ(stage, QVFeatureEnableStage::Release);
          ExpectRecorded("Group/Leaf", true);
        });
  });
}

TEST_F(OomSweep, GetFeatureProperties) {
  for (const bool endTracking : {false, true}) {
    Sweep(
        endTracking ? "GetFeatureProperties untracked" : "GetFeatureProperties",
        [&](std::size_t n) {
          std::vector<FeatureProperty> properties = {{"stale", "entry"}};
          return QueryAttempt(
              n, endTracking,
              [&](IFeatureManager& m) {
                m.GetFeatureProperties("Group/Leaf", properties);
              },
              [&](IFeatureManager&) {
                EXPECT_EQ(properties, kLeafProperties);
              });
        });
  }
}

TEST_F(OomSweep, GetAllFeatureNames) {
  for (const bool endTracking : {false, true}) {
    Sweep(endTracking ? "GetAllFeatureNames untracked" : "GetAllFeatureNames",
          [&](std::size_t n) {
            std::set<std::string> names = {"KeptByTheCallerWithALongName"};
            std::set<std::string> expected = names;
            return QueryAttempt(
                n, endTracking,
                [&](IFeatureManager& m) {
                  // The reference comes from the same manager, without a
                  // failing allocation.
                  DisarmAllocationFailure();
                  m.GetAllFeatureNames(expected);
                  FailAllocationAt(n);
                  m.GetAllFeatureNames(names);
                },
                [&](IFeatureManager&) { EXPECT_EQ(names, expected); });
          });
  }
}

TEST_F(OomSweep, SetFeatureEnabled) {
  for (const bool enabled : {true, false}) {
    Sweep(enabled ? "SetFeatureEnabled true" : "SetFeatureEnabled false",
          [&](std::size_t n) {
            return QueryAttempt(
                n, false,
                [&](IFeatureManager& m) {
                  m.SetFeatureEnabled(kLongName, enabled);
                },
                [&](IFeatureManager& m) {
                  std::set<std::string> names;
                  m.GetAllFeatureNames(names);
                  EXPECT_EQ(names.count(kLongName), 1u);
                  EXPECT_EQ(names.count("Unknown/Feature"), enabled ? 1u : 0u);
                });
          });
  }
}

// Whatever allocation fails inside SetFeatureEnabled(), the queries answer
// what the maps say afterwards: the answer table is patched completely or
// left out.
TEST_F(OomSweep, SetFeatureEnabledKeepsAnswersExact) {
  const std::string names[] = {
      "Group", "Group/Leaf",      kLongName,         "Unknown",
      "Off",   "Unknown/Feature", "AutoSaveInterval"};
  for (const bool endTracking : {false, true}) {
    for (const bool enabled : {true, false}) {
      Sweep(std::string("SetFeatureEnabled answers") +
                (endTracking ? ", tracking ended" : "") +
                (enabled ? ", enabling" : ", disabling"),
            [&](std::size_t n) {
              EXPECT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
              if (endTracking) SetOverrideFeatures({{"Pushed", true}}, Synced);
              FeatureManagerImpl& impl = Impl();
              const Attempt attempt = RunFailingAt(n, [&] {
                impl.SetFeatureEnabled("Group", !enabled);
                impl.SetFeatureEnabled(kLongName, enabled);
              });
              for (const std::string& name : names) {
                detail::NoResolutionObserver observer;
                EXPECT_EQ(impl.IsFeatureEnabled(name),
                          detail::ResolveFeature(impl, name, observer))
                    << name << " with allocation " << n << " failing";
              }
              DeinitFeatureManager();
              return attempt.injected;
            });
    }
  }
}

// Running out of memory never costs the queries their one probe for
// longer than until the next change: a table that SetFeatureEnabled() had
// to withdraw is built again before it returns, and a freeze that failed in
// the push that ended tracking is made by the next push or
// SetFeatureEnabled(). Then the queries
// allocate nothing.
void ExpectOneProbe(FeatureManagerImpl& impl, std::size_t n) {
  ASSERT_NE(impl.AnswerTable(), nullptr) << n;
  EXPECT_TRUE(impl.AnswerTable()->IsFinal()) << n;
  EXPECT_EQ(AllocationsOf([&] {
              impl.IsFeatureEnabled(kLongName);
              impl.IsFeatureEnabled("Unknown");
              impl.IsFeatureEnabled("Group/Leaf");
            }),
            0)
      << n;
}

TEST_F(OomSweep, TableReturnsAfterSetFeatureEnabledRanOut) {
  Sweep("SetFeatureEnabled, then the table", [&](std::size_t n) {
    EXPECT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
    SetOverrideFeatures({{"Pushed", true}}, Synced);
    FeatureManagerImpl& impl = Impl();
    const Attempt attempt =
        RunFailingAt(n, [&] { impl.SetFeatureEnabled(kLongName, true); });
    ExpectOneProbe(impl, n);
    DeinitFeatureManager();
    return attempt.injected;
  });
}

TEST_F(OomSweep, FreezeReturnsAtTheNextChange) {
  for (const bool byPush : {true, false}) {
    std::size_t unfrozen = 0;
    Sweep(std::string("freeze, then ") +
              (byPush ? "a push" : "SetFeatureEnabled"),
          [&](std::size_t n) {
            EXPECT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
            FeatureManagerImpl& impl = Impl();
            FeatureOverrideMap pushed = {{"Pushed", true}};
            const Attempt attempt = RunFailingAt(n, [&] {
              return SetOverrideFeatures(std::move(pushed), Synced);
            });
            if (!impl.AnswerTable()->IsFinal()) ++unfrozen;
            if (byPush) {
              SetOverrideFeatures({}, SyncStopped);
            } else {
              impl.SetFeatureEnabled("Group", true);
            }
            ExpectOneProbe(impl, n);
            DeinitFeatureManager();
            return attempt.injected;
          });
    EXPECT_GT(unfrozen, 0u);  // the sweep reached the failed freeze
  }
}

TEST_F(OomSweep, AttributeLookups) {
  std::string text;
  Sweep("GetFeatureAttribute", [&](std::size_t n) {
    return QueryAttempt(
        n, false,
        [&](IFeatureManager& m) {
          text = m.GetFeatureAttribute("Limit", "a default beyond the buffer");
        },
        [&](IFeatureManager&) {
          // A copy that fails falls back to the default.
          EXPECT_TRUE(text == "7" || text == "a default beyond the buffer");
        });
  });
  // The copy of a long value is what fails; the default is answered then.
  // Only what the answer was is kept, so no block outlives an attempt.
  // While attribute tracking is on (the locked map path) and after it ended
  // (the frozen table).
  for (const QVFMZephraSyncState state : {LocalRead, Synced}) {
    bool answeredValue = false;
    bool answeredDefault = false;
    bool everAnsweredDefault = false;
    Sweep(std::string("GetFeatureAttribute, long value, ") +
              (state == Synced ? "tracking ended" : "tracking"),
          [&](std::size_t n) {
            answeredValue = answeredDefault = false;
            return QueryAttempt(
                n, false,
                [&](IFeatureManager& m) {
                  const std::string answer =
                      m.GetFeatureAttribute("Motto", "d");
                  answeredValue = answer == kLongAttributeValue;
                  answeredDefault = answer == "d";
                },
                [&](IFeatureManager&) {
                  EXPECT_TRUE(answeredValue || answeredDefault);
                  everAnsweredDefault = everAnsweredDefault || answeredDefault;
                },
                state);
          });
    EXPECT_TRUE(everAnsweredDefault) << state;
  }
  int number = 0;
  Sweep("GetFeatureAttributeInt", [&](std::size_t n) {
    return QueryAttempt(
        n, false,
        [&](IFeatureManager& m) {
          number = m.GetFeatureAttributeInt("Limit", 0);
        },
        [&](IFeatureManager&) { EXPECT_EQ(number, 7); });
  });
  double ratio = 0;
  Sweep("GetFeatureAttributeDouble", [&](std::size_t n) {
    return QueryAttempt(
        n, false,
        [&](IFeatureManager& m) {
          ratio = m.GetFeatureAttributeDouble("Ratio", 0);
        },
        [&](IFeatureManager&) { EXPECT_EQ(ratio, 2.5); });
  });
}

// The C entry points stop memory exhaustion at the boundary: with any one
// allocation failing, each returns an answer (its failure answer or the
// right one) and lets no exception out. Long names, so that the C layer's
// copies of them allocate.
TEST_F(OomSweep, CEntryPointsAnswerWithoutThrowing) {
  const std::string& name = kLongName;
  const qvfm_feature_override features[] = {{name.data(), name.size(), 1}};
  const qvfm_attribute_override attributes[] = {
      {name.data(), name.size(), name.data(), name.size()}};
  const auto isStatus = [](int status) {
    return status == QVFM_STATUS_SUCCESS || status == QVFM_STATUS_FAILURE;
  };
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"qvfm_is_enabled",
       [&] { return qvfm_is_enabled(name.data(), name.size()) == 0; }},
      {"qvfm_get_stage",
       [&] {
         return qvfm_get_stage(name.data(), name.size()) == QVFM_STAGE_DISABLED;
       }},
      {"qvfm_get_attribute_int",
       [&] {
         return qvfm_get_attribute_int(name.data(), name.size(), -3) == -3;
       }},
      {"qvfm_get_attribute_double",
       [&] {
         return qvfm_get_attribute_double(name.data(), name.size(), 0.5) == 0.5;
       }},
      {"qvfm_get_attribute",
       [&] {
         char out[8];
         return qvfm_get_attribute(name.data(), name.size(), "d", out,
                                   sizeof out) == 1;
       }},
      {"qvfm_get_properties",
       [&] {
         return isStatus(qvfm_get_properties(
             name.data(), name.size(),
             [](void*, const char*, size_t, const char*, size_t) {}, nullptr));
       }},
      {"qvfm_get_all_feature_names",
       [&] {
         return isStatus(qvfm_get_all_feature_names(
             [](void*, const char*, size_t) {}, nullptr));
       }},
      {"qvfm_get_overridden_features",
       [&] {
         return isStatus(qvfm_get_overridden_features(
             [](void*, const char*, size_t, int) {}, nullptr));
       }},
      {"qvfm_set_feature_enabled",
       [&] {
         return isStatus(qvfm_set_feature_enabled(name.data(), name.size(), 1));
       }},
      {"qvfm_set_override_features",
       [&] {
         return isStatus(
             qvfm_set_override_features(features, 1, QVFM_SYNC_SYNCED));
       }},
      {"qvfm_set_override_attributes",
       [&] {
         return isStatus(
             qvfm_set_override_attributes(attributes, 1, QVFM_SYNC_SYNCED));
       }},
  };
  // The C layer keeps one buffer per thread for long names, made on first
  // use and kept: made here, before the sweeps count live blocks.
  ASSERT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
  for (const auto& entry : calls) entry.second();
  DeinitFeatureManager();
  for (const auto& entry : calls) {
    const char* const what = entry.first;
    const std::function<bool()>& call = entry.second;
    Sweep(what, [&](std::size_t n) {
      bool answered = false;
      bool acceptable = false;
      const bool injected = QueryAttempt(
          n, false,
          [&](IFeatureManager&) {
            acceptable = call();
            answered = true;
          },
          [](IFeatureManager&) {});
      EXPECT_TRUE(answered)
          << what << " threw with allocation " << n << " failing";
      EXPECT_TRUE(acceptable) << what << " with allocation " << n << " failing";
      return injected;
    });
  }
}

}  // namespace
}  // namespace qv::testing
