// The C interface's assertion reporting. A C handler takes an int where the
// C++ handler takes a bool, so it is not installed as it is: a forwarding
// C++ handler is installed in its place and calls it.
#include <atomic>

#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

namespace {

// The C handler the forwarder calls; never reset to anything but null.
std::atomic<qvfm_assert_handler> g_cHandler{nullptr};

void ForwardToCHandler(bool condition, const char* const file,
                       unsigned int line, const char* const message) {
  const qvfm_assert_handler handler = g_cHandler.load();
  if (handler != nullptr) {
    handler(condition ? 1 : 0, file, line, message);
    return;
  }
  // The C handler was removed while this report was under way; the forwarder
  // has been uninstalled before that, so the report goes where any new one
  // would go.
  qv::qvfm::AssertFn(condition, file, line, message);
}

}  // namespace

extern "C" {

void qvfm_assert(int condition, const char* file, unsigned int line,
                 const char* message) {
  qv::qvfm::AssertFn(condition != 0, file, line, message);
}

void qvfm_set_assert_handler(qvfm_assert_handler handler) {
  // qvfm_assert forwards to the handler, so it cannot be the handler.
  if (handler == &qvfm_assert) return;
  if (handler == nullptr) {
    qv::qvfm::SetAssertFunction(nullptr);
    g_cHandler.store(nullptr);
    return;
  }
  g_cHandler.store(handler);
  qv::qvfm::SetAssertFunction(&ForwardToCHandler);
}

}  // extern "C"
