// Assertion reporting for the host and its modules.
#include <atomic>
#include <iostream>
#include <thread>

#include "api/assert_handlers.h"
#include "qv/feature_manager.h"

namespace qv {

namespace {

// Never reset: the handlers outlive every manager. The C handler is written
// before the forwarder that reads it is installed and cleared after it is
// removed, both while g_installing is held, so that an installation is one
// step for every report.
std::atomic<qvfm::AssertHandler> g_assertHandler{nullptr};
std::atomic<qvfm_assert_handler> g_cHandler{nullptr};
std::atomic_flag g_installing = ATOMIC_FLAG_INIT;

}  // namespace

namespace detail {

void InstallAssertHandlers(qvfm::AssertHandler handler,
                           qvfm_assert_handler cHandler) noexcept {
  // A spin lock rather than a mutex: it cannot throw, and installations are
  // rare and short.
  while (g_installing.test_and_set(std::memory_order_acquire)) {
    std::this_thread::yield();
  }
  if (cHandler != nullptr) g_cHandler.store(cHandler);
  g_assertHandler.store(handler);
  if (cHandler == nullptr) g_cHandler.store(nullptr);
  g_installing.clear(std::memory_order_release);
}

qvfm_assert_handler InstalledCHandler() noexcept { return g_cHandler.load(); }

void WriteAssertReport(const char* const file, unsigned int line,
                       const char* const message) noexcept {
  try {
    // A null const char* would set the stream's badbit and silence it for
    // good, so a missing file name is written as an empty one.
    std::cerr << "QVFM: Assertion Failure !" << std::endl;
    std::cerr << "File: " << (file != nullptr ? file : "")
              << ", Line : " << line;
    if (message != nullptr) std::cerr << std::endl << message;
  } catch (...) {  // NOLINT(bugprone-empty-catch): a report never throws
  }
}

}  // namespace detail

namespace qvfm {

void AssertFn(bool condition, const char* const file, unsigned int line,
              const char* const message) {
  if (condition) return;
  const AssertHandler handler = g_assertHandler.load();
  if (handler == nullptr) {
    detail::WriteAssertReport(file, line, message);
    return;
  }
  try {
    handler(false, file, line, message != nullptr ? message : "");
  } catch (...) {  // NOLINT(bugprone-empty-catch): a report never throws
  }
}

void SetAssertFunction(AssertHandler handler) {
  // AssertFn forwards to the handler, so it cannot be its own handler.
  if (handler == &AssertFn) return;
  detail::InstallAssertHandlers(handler, nullptr);
}

}  // namespace qvfm
}  // namespace qv
