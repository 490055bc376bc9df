// The test kit under queries from several threads at once: the spy and the
// strict mode see each name once, with its answer.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "qv/feature.h"
#include "qv/feature_manager_c.h"
#include "qv/testing.h"

namespace {

TEST(ScopedFeaturesConcurrency, EachNameOnceWithItsAnswer) {
  std::mutex lock;
  std::vector<std::string> failures;
  const auto previous =
      qv::testing::SetFailureHandler([&](std::string_view message) {
        // The kit calls the handler without holding its own lock, so reports from several query
        // threads can arrive together and the vector needs this mutex.
        const std::lock_guard<std::mutex> guard(lock);
        failures.emplace_back(message);
      });
  constexpr int kNames = 40;
  std::map<std::string, bool> pins;
  std::vector<std::string> names;
  for (int i = 0; i < kNames; ++i) {
    names.push_back("Name" + std::to_string(i));
    // Even names are pinned, on when divisible by four: Name0 is true, Name2 false, while Name1
    // and Name3 stay unpinned and unknown.
    if (i % 2 == 0) pins[names.back()] = i % 4 == 0;
  }
  std::vector<std::pair<std::string, bool>> seen;
  {
    qv::testing::ScopeOptions options;
    options.strict = true;
    const qv::testing::ScopedFeatures scope(pins, {}, options);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&names, t] {
        for (const std::string& name : names) {
          // Even threads ask through the C++ function and odd ones through the C function, so both
          // entry points race on the same names.
          if (t % 2 == 0) {
            qv::IsFeatureEnabled(name);
          } else {
            qvfm_is_enabled(name.data(), name.size());
          }
        }
      });
    }
    // The threads must finish before the spy is read and before the scope ends, since their
    // queries use its manager.
    for (std::thread& thread : threads) thread.join();
    seen = scope.QueriedFeatures();
  }
  // The handler refers to this test's locals, so it must be replaced before they are destroyed.
  qv::testing::SetFailureHandler(previous);

  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kNames));
  std::set<std::string> distinct;
  for (const auto& [name, answer] : seen) {
    distinct.insert(name);
    const auto pinned = pins.find(name);
    EXPECT_EQ(answer, pinned != pins.end() && pinned->second) << name;
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kNames));
  // The 20 odd names are unpinned, and each is reported once although four threads ask for it.
  EXPECT_EQ(failures.size(), static_cast<std::size_t>(kNames / 2));
}

}  // namespace
