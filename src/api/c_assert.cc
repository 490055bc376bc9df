// The C interface's assertion reporting. A C handler takes an int where the
// C++ handler takes a bool, so it is not installed as it is: a forwarding
// C++ handler is installed in its place, together with it, and calls it.
#include "api/assert_handlers.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

namespace {

void ForwardToCHandler(bool condition, const char* const file,
                       unsigned int line, const char* const message) {
  const qvfm_assert_handler handler = qv::detail::InstalledCHandler();
  if (handler != nullptr) {
    handler(condition ? 1 : 0, file, line, message);
    return;
  }
  // The C handler was removed while this report was under way: the report
  // goes where a new one would go. Never back to AssertFn(), which may
  // still see this forwarder.
  qv::detail::WriteAssertReport(file, line, message);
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
  qv::detail::InstallAssertHandlers(
      handler != nullptr ? &ForwardToCHandler : nullptr, handler);
}

}  // extern "C"
