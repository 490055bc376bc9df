// SetFailureHandler() and the reports it routes.
#include "testing/failure_report.h"

#include <functional>
#include <iostream>
#include <mutex>
#include <utility>

#include "qv/testing.h"

namespace qv::testing {

namespace {

using Handler = std::function<void(std::string_view message)>;

// Guards the handler; a report copies it and calls the copy unlocked, so a
// handler may install another one or query the library.
std::mutex& HandlerLock() {
  static auto* const lock = new std::mutex();  // never destroyed
  return *lock;
}

Handler& CurrentHandler() {                    // guarded by HandlerLock()
  static auto* const handler = new Handler();  // never destroyed
  return *handler;
}

}  // namespace

Handler SetFailureHandler(Handler handler) {
  const std::lock_guard<std::mutex> lock(HandlerLock());
  std::swap(CurrentHandler(), handler);
  return handler;
}

namespace internal {

bool ReportFailure(std::string_view message) noexcept {
  Handler handler;
  try {
    const std::lock_guard<std::mutex> lock(HandlerLock());
    handler = CurrentHandler();
  } catch (...) {
    // Copying the handler ran out of memory: report the default way.
  }
  if (handler) {
    try {
      handler(message);
    } catch (...) {
      // A report never throws into the query that caused it.
    }
    return true;
  }
  try {
    std::cerr << message << std::endl;
  } catch (...) {
  }
  return false;
}

}  // namespace internal

}  // namespace qv::testing
