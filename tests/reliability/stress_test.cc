// Sixteen threads query features, read attributes and push overrides, first
// in the LocalRead state and then Synced, for a bounded time per round. The
// stability promise makes every answer for one name within a round the same,
// whichever thread asked and whenever: while tracking is on a recorded
// name's override never changes, and once tracking ends nothing changes. No
// answer may be torn: every attribute text is one that was pushed, whole.
// Run under ThreadSanitizer by the tsan preset (label concurrency).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kThreads = 16;
constexpr int kRounds = 4;
// Each round runs this long with LocalRead pushes, then as long again after
// the Synced pushes that end tracking.
constexpr auto kPhaseLength = 150ms;

constexpr int kDocumentFeatures = 24;
constexpr int kUnknownFeatures = 8;
constexpr int kAttributes = 12;
constexpr int kValues = 8;

std::string FeatureName(int i) {
  // Two levels, so that ancestor walks run too.
  return i < kDocumentFeatures
             ? "Group" + std::to_string(i % 4) + "/Feature" + std::to_string(i)
             : "Unknown" + std::to_string(i);
}

std::vector<std::string> FeatureNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kDocumentFeatures + kUnknownFeatures; ++i) {
    names.push_back(FeatureName(i));
  }
  // Exempt and ordinary names of the built-in document.
  names.insert(names.end(), {"DisableAsserts", "PIPInDebug", "AutoSaveInterval",
                             "ReviewMode/MarkupTools"});
  return names;
}

std::string StressDocument() {
  std::string features;
  for (int group = 0; group < 4; ++group) {
    features += "<Feature name=\"Group" + std::to_string(group) +
                "\" enabled=\"" + (group == 3 ? "0" : "1") + "\"><Features>";
    for (int i = group; i < kDocumentFeatures; i += 4) {
      features += "<Feature name=\"Feature" + std::to_string(i) +
                  "\" enabled=\"" + (i % 3 == 0 ? "0" : "internal") + "\"" +
                  (i % 2 == 0 ? " configurableInRelease=\"1\"" : "") +
                  "><Properties><Property name=\"Index\" value=\"" +
                  std::to_string(i) + "\"/></Properties></Feature>";
    }
    features += "</Features></Feature>";
  }
  return Document(features);
}

// Attribute values: a number (so the numeric lookups read it) and a payload
// long enough to live on the heap, which a torn copy would not reproduce.
std::string AttributeValue(int k) {
  return std::to_string(k) + ":" +
         std::string(24 + k, static_cast<char>('a' + k));
}

const std::string kDefaultText = "the default, longer than a small string";

// The value index of an attribute text; kValues for the default; -1 for a
// text that was never pushed (a torn read).
int ValueIndex(const std::string& text) {
  if (text == kDefaultText) return kValues;
  for (int k = 0; k < kValues; ++k) {
    if (text == AttributeValue(k)) return k;
  }
  return -1;
}

// Every answer for one name must equal the first one given. Relaxed atomics:
// the checking adds no ordering between the threads that ThreadSanitizer
// could mistake for the library's own synchronisation.
class AnswerTable {
 public:
  explicit AnswerTable(std::size_t size) : slots_(size) {
    for (auto& slot : slots_) slot.store(kUnset, std::memory_order_relaxed);
  }

  bool Agrees(std::size_t index, long long answer) {
    long long expected = kUnset;
    return slots_[index].compare_exchange_strong(expected, answer,
                                                 std::memory_order_relaxed) ||
           expected == answer;
  }

 private:
  static constexpr long long kUnset = LLONG_MIN;
  std::vector<std::atomic<long long>> slots_;
};

enum Phase : int { kLocalRead, kSynced, kStop };

class StressRound {
 public:
  explicit StressRound(const std::vector<std::string>& features)
      : features_(features),
        enabled_(features.size()),
        stages_(features.size()),
        properties_(features.size()),
        texts_(kAttributes),
        numbers_(kAttributes) {
    for (int i = 0; i < kAttributes; ++i) {
      attributes_.push_back("Attribute" + std::to_string(i) +
                            "WithALongerName");
    }
  }

  void Run() {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([this, t] { Work(t); });
    }
    std::this_thread::sleep_for(kPhaseLength);
    phase_.store(kSynced, std::memory_order_relaxed);
    std::this_thread::sleep_for(kPhaseLength);
    phase_.store(kStop, std::memory_order_relaxed);
    for (std::thread& thread : threads) thread.join();
  }

  long operations() const { return operations_.load(); }
  std::vector<std::string> violations() const {
    const std::lock_guard<std::mutex> lock(violationLock_);
    return violations_;
  }

 private:
  // Threads 3, 7, 11 and 15 push (features and attributes alternately);
  // the others query, one in three of them attributes.
  void Work(int thread) {
    std::minstd_rand random(static_cast<unsigned>(thread * 7919 + 1));
    IFeatureManager& manager = *GetFeatureManager();
    long done = 0;
    PusherState pusher;
    bool sawLocalReadComplete = false;
    while (phase_.load(std::memory_order_relaxed) != kStop) {
      if (thread % 4 == 3) {
        Push(thread / 4 % 2 == 0, random, pusher);
      } else if (thread % 4 == 2) {
        QueryAttribute(manager, random);
      } else {
        QueryFeature(manager, random, done);
      }
      // Once complete, the local read never becomes incomplete again.
      const bool complete = IsZephraLocalReadComplete();
      if (sawLocalReadComplete && !complete) Violation("local read undone");
      sawLocalReadComplete = complete;
      ++done;
    }
    operations_.fetch_add(done);
  }

  void QueryFeature(IFeatureManager& manager, std::minstd_rand& random,
                    long done) {
    const std::size_t i = random() % features_.size();
    const std::string& name = features_[i];
    switch (random() % 4) {
      case 0: {
        const QVFeatureEnableStage::LifeCycleStage stage =
            manager.GetFeatureStage(name);
        if (!stages_.Agrees(i, stage)) Violation("stage of " + name);
        if (stage != QVFeatureEnableStage::Disabled && !enabled_.Agrees(i, 1)) {
          Violation("stage without enabled for " + name);
        }
        break;
      }
      case 1: {
        std::vector<FeatureProperty> properties;
        manager.GetFeatureProperties(name, properties);
        const long long fingerprint =
            properties.empty()
                ? -1
                : static_cast<long long>(properties.size()) * 1000 +
                      std::stoll(properties.front().second);
        if (!properties_.Agrees(i, fingerprint)) {
          Violation("properties of " + name);
        }
        break;
      }
      default:
        if (!enabled_.Agrees(i, manager.IsFeatureEnabled(name))) {
          Violation("answer for " + name);
        }
    }
    if (done % 64 == 0) {
      std::set<std::string> names;
      manager.GetAllFeatureNames(names);
      if (names.count(features_[0]) == 0) Violation("names lost a feature");
    }
  }

  void QueryAttribute(IFeatureManager& manager, std::minstd_rand& random) {
    const std::size_t i = random() % attributes_.size();
    const std::string& name = attributes_[i];
    if (random() % 2 == 0) {
      const int index =
          ValueIndex(manager.GetFeatureAttribute(name, kDefaultText));
      if (index < 0) Violation("torn attribute text for " + name);
      if (!texts_.Agrees(i, index)) Violation("attribute text of " + name);
    } else {
      const int number = manager.GetFeatureAttributeInt(name, kValues);
      const double real = manager.GetFeatureAttributeDouble(name, kValues);
      if (number != real) Violation("attribute number read two ways");
      if (!numbers_.Agrees(i, number)) Violation("attribute number of " + name);
    }
  }

  struct PusherState {
    bool synced = false;  // this thread's Synced push has returned
    std::map<std::string, bool> finalOverrides;
  };

  void Push(bool features, std::minstd_rand& random, PusherState& pusher) {
    const bool syncNow =
        !pusher.synced && phase_.load(std::memory_order_relaxed) == kSynced;
    const QVFMZephraSyncState state =
        syncNow
            ? Synced
            : (pusher.synced ? static_cast<QVFMZephraSyncState>(random() % 3)
                             : LocalRead);
    int status = kStatusSuccess;
    if (features) {
      std::map<std::string, bool> overrides;
      for (int n = 0; n < 4; ++n) {
        overrides[features_[random() % features_.size()]] = random() % 2 == 0;
      }
      status = SetOverrideFeatures(std::move(overrides), state);
    } else {
      std::map<std::string, std::string> overrides;
      for (int n = 0; n < 4; ++n) {
        overrides[attributes_[random() % attributes_.size()]] =
            AttributeValue(static_cast<int>(random() % kValues));
      }
      status = SetOverrideAttributes(std::move(overrides), state);
    }
    // Only a LocalRead feature push during tracking may report a failure
    // (a late override); after this thread's Synced push, none can.
    if (status != kStatusSuccess &&
        !(features && state == LocalRead && status == kStatusFailure &&
          !pusher.synced)) {
      Violation("push status " + std::to_string(status));
    }
    if (!features) {
      pusher.synced = pusher.synced || syncNow;
      return;
    }
    if (syncNow) {
      pusher.synced = true;
      // Tracking has ended: the map is final and may be read without a lock.
      pusher.finalOverrides = GetOverridenFeatures();
    } else if (pusher.synced &&
               GetOverridenFeatures() != pusher.finalOverrides) {
      Violation("overrides changed after tracking ended");
    }
  }

  void Violation(const std::string& what) {
    const std::lock_guard<std::mutex> lock(violationLock_);
    if (violations_.size() < 20) violations_.push_back(what);
  }

  const std::vector<std::string>& features_;
  std::vector<std::string> attributes_;
  std::atomic<int> phase_{kLocalRead};
  std::atomic<long> operations_{0};
  AnswerTable enabled_;
  AnswerTable stages_;
  AnswerTable properties_;
  AnswerTable texts_;
  AnswerTable numbers_;
  mutable std::mutex violationLock_;
  std::vector<std::string> violations_;
};

TEST(Stress, AnswersStayStableWhileThreadsQueryAndPush) {
  const std::vector<std::string> features = FeatureNames();
  long operations = 0;
  for (int round = 0; round < kRounds; ++round) {
    ScopedManager library(StressDocument());
    ASSERT_EQ(library.status(), kStatusSuccess);
    StressRound stress(features);
    stress.Run();
    for (const std::string& violation : stress.violations()) {
      ADD_FAILURE() << "round " << round << ": " << violation;
    }
    // Every round ends tracking of both kinds.
    EXPECT_FALSE(library.impl().IsTrackingFeatureQueries());
    operations += stress.operations();
  }
  EXPECT_GT(operations, kRounds * kThreads);
  std::cout << "[  stress  ] " << operations << " operations in " << kRounds
            << " rounds of " << kThreads << " threads\n";
  ::testing::Test::RecordProperty("operations", static_cast<int>(operations));
}

}  // namespace
}  // namespace qv::testing
