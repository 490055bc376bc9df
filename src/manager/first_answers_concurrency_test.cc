// The first-answer observer under 16 threads that ask for the same names
// while a push ends feature tracking and freezes the table: each name is
// told exactly once; a program of the concurrency tests, so that the
// ThreadSanitizer leg runs it.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qv/feature.h"
#include "qv/feature_manager_c.h"
#include "qv/feature_usage.h"
#include "support/test_support.h"

namespace qv {
namespace {

class Counter : public FeatureObserver {
 public:
  void OnFirstAnswer(std::string_view name,
                     const FeatureDetail& /*detail*/) noexcept override {
    const std::lock_guard<std::mutex> lock(mutex);
    ++told[std::string(name)];
  }
  std::mutex mutex;
  std::map<std::string, int> told;
};

TEST(FirstAnswerConcurrency, ToldOncePerNameUnder16Threads) {
  testing::ScopedManager scoped(testing::Document(R"(
    <Feature name="Runtime" enabled="1" configurableInRelease="1"/>)"));
  std::vector<std::string> names = {"Runtime", "AutoSaveV2",
                                    "Collaboration/LiveCursors", "Pushed"};
  for (int i = 0; i < 40; ++i) names.push_back("Unknown" + std::to_string(i));
  Counter counter;
  SetFeatureObserver(&counter);
  SetOverrideFeatures({{"Pushed", true}}, LocalRead);
  std::atomic<bool> go{false};
  constexpr int kThreads = 16;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      // Each thread walks the names from its own place, by its own entry
      // point, so that first queries meet on every path.
      for (int round = 0; round < 50; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
          const std::string& name =
              names[(i + static_cast<std::size_t>(t) * 3) % names.size()];
          if (t % 3 == 0) {
            IsFeatureEnabled(std::string_view(name));
          } else if (t % 3 == 1) {
            qvfm_is_enabled(name.data(), name.size());
          } else {
            Feature(name).IsEnabled();
          }
        }
      }
    });
  }
  go.store(true);
  SetOverrideFeatures({{"Pushed", true}}, Synced);  // ends tracking
  for (std::thread& thread : threads) thread.join();
  SetFeatureObserver(nullptr);
  EXPECT_TRUE(scoped.impl().AnswerTable()->IsFinal());
  std::map<std::string, int> once;
  for (const std::string& name : names) once[name] = 1;
  EXPECT_EQ(counter.told, once);
  const FeatureUsage usage = GetFeatureUsage();
  EXPECT_EQ(usage.queried.size() + usage.unknown.size(), names.size());
}

}  // namespace
}  // namespace qv
