// Threads query a fixed set of names while another pushes overrides in
// LocalRead and then Synced: no thread may ever see an answer change once it
// has seen it.
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace qv {
namespace {

// Runs six readers against one pusher and counts every answer that differs from the first one the
// same reader got for that name. The pusher sends 200 LocalRead rounds, then a Synced round that
// ends tracking, then rounds that must have no effect. It raises the stop flag last, which lets
// the readers leave their loops, and the count is checked once all threads are joined.
TEST(ConcurrencyTest, AnswersNeverChangeOnceGiven) {
  const testing::ScopedManager scoped("");
  IFeatureManager& manager = scoped.manager();
  const std::vector<std::string> names = {"AutoSaveV2",
                                          "Collaboration/LiveCursors",
                                          "ReviewMode/MarkupTools",
                                          "Unknown",
                                          "Pushed0",
                                          "Pushed1",
                                          "Pushed2",
                                          "DisableAsserts"};
  // Every round pushes the opposite of the last one, for every name.
  const auto featurePush = [&](int round) {
    std::map<std::string, bool> overrides;
    // Even rounds enable and odd ones disable: round 199 pushes false, the Synced round 200 true.
    for (const std::string& name : names) overrides[name] = round % 2 == 0;
    return overrides;
  };
  const auto attributePush = [&](int round) {
    std::map<std::string, std::string> overrides;
    for (const std::string& name : names)
      overrides[name] = std::to_string(round);
    return overrides;
  };

  constexpr int kReaders = 6;
  std::atomic<bool> stop{false};
  std::atomic<int> changes{0};
  std::vector<std::thread> readers;
  readers.reserve(kReaders);
  for (int r = 0; r < kReaders; ++r) {
    // The reader's number is copied because the loop goes on changing it; the rest is shared by
    // reference and outlives the joined threads.
    readers.emplace_back([&, r] {
      std::map<std::string, bool> seen;
      std::map<std::string, std::string> seenAttributes;
      for (int i = 0; !stop.load(); ++i) {
        const std::string& name =
            names[static_cast<std::size_t>(i + r) % names.size()];
        const bool answer = manager.IsFeatureEnabled(name);
        // An emplace on a name already present keeps the old value, so later answers are compared
        // with the first, not the previous one.
        const auto [it, first] = seen.emplace(name, answer);
        if (!first && it->second != answer) changes.fetch_add(1);
        const std::string value = manager.GetFeatureAttribute(name, "default");
        // "default" differs from every pushed number, so a pushed text appearing after the default
        // counts as a change too.
        const auto [at, firstValue] = seenAttributes.emplace(name, value);
        if (!firstValue && at->second != value) changes.fetch_add(1);
      }
    });
  }
  std::thread pusher([&] {
    int round = 0;
    for (; round < 200; ++round) {
      SetOverrideFeatures(featurePush(round), LocalRead);
      SetOverrideAttributes(attributePush(round), LocalRead);
      std::this_thread::yield();
    }
    SetOverrideFeatures(featurePush(round), Synced);
    SetOverrideAttributes(attributePush(round), Synced);
    for (++round; round < 210; ++round) {  // changes nothing any more
      SetOverrideFeatures(featurePush(round), Synced);
      SetOverrideAttributes(attributePush(round), LocalRead);
    }
    // Keeps the readers querying for a while after the last push, with tracking already over.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.store(true);
  });
  pusher.join();
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(changes.load(), 0);
  // Confirms that the Synced push ended feature tracking, so that both phases were exercised.
  EXPECT_FALSE(scoped.impl().IsTrackingFeatureQueries());
}

}  // namespace
}  // namespace qv
