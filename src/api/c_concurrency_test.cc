// The C layer from many threads: readers ask long and short names through
// the qvfm_ functions while
// another thread pushes through them; no answer may change once given, and
// every reader must see its own name, never another thread's. Threads
// install and remove assertion handlers at once.
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "qv/feature_manager_c.h"
#include "support/test_support.h"

namespace qv {
namespace {

TEST(CConcurrencyTest, AnswersNeverChangeOnceGiven) {
  const testing::ScopedManager scoped("");
  constexpr int kReaders = 4;
  // Each reader's own names: a short one and one longer than any inline
  // string buffer. Readers with an even index get pushed on, odd ones off.
  std::vector<std::string> names;
  for (int r = 0; r < kReaders; ++r) {
    names.push_back("R" + std::to_string(r));
    names.push_back("Reader/" + std::to_string(r) + "/" + std::string(40, 'x'));
  }
  std::vector<qvfm_feature_override> push;
  std::vector<qvfm_attribute_override> attributes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    push.push_back({names[i].data(), names[i].size(), (i / 2) % 2 == 0});
    attributes.push_back(
        {names[i].data(), names[i].size(), names[i].data(), names[i].size()});
  }

  std::atomic<bool> stop{false};
  std::atomic<int> faults{0};
  std::vector<std::thread> readers;
  readers.reserve(kReaders);
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      std::map<std::string, int> seen;
      char text[128];
      for (int i = 0; !stop.load(); ++i) {
        const std::string& name = names[2 * static_cast<std::size_t>(r) +
                                        static_cast<std::size_t>(i % 2)];
        const int answer = qvfm_is_enabled(name.data(), name.size());
        const auto [it, first] = seen.emplace(name, answer);
        if (!first && it->second != answer) faults.fetch_add(1);
        const size_t length = qvfm_get_attribute(
            name.data(), name.size(), name.c_str(), text, sizeof text);
        // Before the push the default, afterwards the pushed value: both are
        // the name itself, so anything else is another thread's name.
        if (std::string(text, length) != name) faults.fetch_add(1);
      }
    });
  }
  std::thread pusher([&] {
    for (int round = 0; round < 100; ++round) {
      qvfm_set_override_features(push.data(), push.size(),
                                 QVFM_SYNC_LOCAL_READ);
      qvfm_set_override_attributes(attributes.data(), attributes.size(),
                                   QVFM_SYNC_LOCAL_READ);
      for (qvfm_feature_override& entry : push) entry.enabled = !entry.enabled;
      std::this_thread::yield();
    }
    qvfm_set_override_features(push.data(), push.size(), QVFM_SYNC_SYNCED);
    qvfm_set_override_attributes(attributes.data(), attributes.size(),
                                 QVFM_SYNC_SYNCED);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop.store(true);
  });
  pusher.join();
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(faults.load(), 0);
  EXPECT_EQ(qvfm_is_local_read_complete(), 1);
}

// A thread_local object whose destructor looks up a long name: it runs at
// thread exit, after the thread's other thread_local objects made later are
// gone, while the manager lives on.
const std::string& LongName() {
  static const std::string* const name =
      new std::string("Long/" + std::string(64, 'x'));
  return *name;
}

std::atomic<int> g_answerAtExit{0};

struct LookupAtThreadExit {
  ~LookupAtThreadExit() {
    const std::string& name = LongName();
    g_answerAtExit.store(qvfm_get_attribute_int(name.data(), name.size(), 7) +
                         qvfm_set_feature_enabled(name.data(), name.size(), 1));
  }
};

TEST(CConcurrencyTest, LongNamesWorkFromThreadExitDestructors) {
  const testing::ScopedManager scoped("");
  const qvfm_attribute_override pushed = {LongName().data(), LongName().size(),
                                          "42", 2};
  ASSERT_EQ(qvfm_set_override_attributes(&pushed, 1, QVFM_SYNC_LOCAL_READ),
            QVFM_STATUS_SUCCESS);
  std::thread worker([] {
    thread_local LookupAtThreadExit atExit;
    static_cast<void>(&atExit);
    // A lookup after the object exists: anything it keeps for the thread
    // would be destroyed before the object's destructor runs.
    const std::string& name = LongName();
    EXPECT_EQ(qvfm_get_attribute_int(name.data(), name.size(), 0), 42);
  });
  worker.join();
  EXPECT_EQ(g_answerAtExit.load(), 42 + QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_is_enabled(LongName().data(), LongName().size()), 0);
}

std::atomic<int> g_reports{0};

void CountReport(int /*condition*/, const char* /*file*/, unsigned int /*line*/,
                 const char* /*message*/) {
  g_reports.fetch_add(1);
}

// One thread installs a handler while another removes it: whichever wins,
// the next report reaches exactly one place, the handler or standard error.
// (Installed in two steps, the forwarder could stay behind without its
// handler, and every later report looped until the stack overflowed.)
TEST(CConcurrencyTest, HandlersInstalledAndRemovedAtOnceLeaveOneHandler) {
  for (int round = 0; round < 200; ++round) {
    std::atomic<bool> go{false};
    std::thread install([&] {
      while (!go.load()) {
      }
      qvfm_set_assert_handler(CountReport);
    });
    std::thread remove([&] {
      while (!go.load()) {
      }
      qvfm_set_assert_handler(nullptr);
    });
    go.store(true);
    install.join();
    remove.join();
    g_reports.store(0);
    ::testing::internal::CaptureStderr();
    qvfm_assert(0, "race.c", 1, "once");
    const bool written = !::testing::internal::GetCapturedStderr().empty();
    ASSERT_EQ(g_reports.load() + (written ? 1 : 0), 1) << "round " << round;
  }
  qvfm_set_assert_handler(nullptr);
}

}  // namespace
}  // namespace qv
