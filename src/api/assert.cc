// Assertion reporting for the host and its modules.
#include <atomic>
#include <iostream>

#include "qv/feature_manager.h"

namespace qv::qvfm {

namespace {

// Never reset: the handler outlives every manager.
std::atomic<AssertHandler> g_assertHandler{nullptr};

}  // namespace

void AssertFn(bool condition, const char* const file, unsigned int line,
              const char* const message) {
  if (condition) return;
  try {
    const AssertHandler handler = g_assertHandler.load();
    if (handler != nullptr) {
      handler(false, file, line, message != nullptr ? message : "");
      return;
    }
    // A null const char* would set the stream's badbit and silence it for
    // good, so a missing file name is written as an empty one.
    std::cerr << "QVFM: Assertion Failure !" << std::endl;
    std::cerr << "File: " << (file != nullptr ? file : "")
              << ", Line : " << line;
    if (message != nullptr) std::cerr << std::endl << message;
  } catch (...) {  // NOLINT(bugprone-empty-catch): a report never throws
  }
}

void SetAssertFunction(AssertHandler handler) {
  // AssertFn forwards to the handler, so it cannot be its own handler.
  if (handler == &AssertFn) return;
  g_assertHandler.store(handler);
}

}  // namespace qv::qvfm
