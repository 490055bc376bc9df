// qv::Feature and qv::IsFeatureEnabled(std::string_view) on many threads
// while pushes arrive; a program of the concurrency tests, so that the
// ThreadSanitizer leg runs it.
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qv/feature.h"
#include "support/test_support.h"

namespace qv {
namespace {

using testing::Document;
using testing::ScopedManager;

const std::string kRuntime = Document(R"(
  <Feature name="Runtime" enabled="1" configurableInRelease="1"/>)");

// Threads share one handle and query by view while pushes arrive: every
// thread sees one answer per name for the whole run.
TEST(FeatureHandle, StableAcrossThreadsAndPushes) {
  ScopedManager scoped(kRuntime);
  const Feature shared("Runtime");
  std::atomic<bool> go{false};
  std::atomic<int> changed{0};
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      const std::string own = "Thread" + std::to_string(t);
      const bool first = shared.IsEnabled();
      const bool firstOwn = IsFeatureEnabled(std::string_view(own));
      for (int i = 0; i < 20000; ++i) {
        if (shared.IsEnabled() != first ||
            IsFeatureEnabled(std::string_view(own)) != firstOwn ||
            shared.GetStage() == QVFeatureEnableStage::PublicBeta) {
          changed.fetch_add(1);
        }
      }
    });
  }
  go.store(true);
  std::map<std::string, bool> overrides = {{"Runtime", false}};
  for (int t = 0; t < kThreads; ++t)
    overrides["Thread" + std::to_string(t)] = true;
  auto first = overrides;
  SetOverrideFeatures(std::move(first), LocalRead);
  SetOverrideFeatures(std::move(overrides), Synced);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(changed.load(), 0);
}

}  // namespace
}  // namespace qv
