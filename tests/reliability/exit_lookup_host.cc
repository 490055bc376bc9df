// A host that never tears the library down and looks up long names from a
// static object's destructor, at the end of the process: the manager is
// still alive then (the library's own unload comes after the host's static
// objects), and no lookup may depend on anything of the calling thread that
// is gone by then. Exits with 1 when an answer is wrong; AddressSanitizer
// (the asan preset) reports any use of freed memory, and LeakSanitizer that
// the manager the host left was released.
//
// Usage: exit_lookup_host
#include <qv/feature_manager_c.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& LongName() {
  static const std::string* const name =
      new std::string("Exit/" + std::string(64, 'x'));
  return *name;
}

// Made before main() runs, so destroyed after everything main() made.
struct LookupAtExit {
  LookupAtExit(const LookupAtExit&) = delete;
  LookupAtExit& operator=(const LookupAtExit&) = delete;
  LookupAtExit() = default;
  ~LookupAtExit() {
    const std::string& name = LongName();
    char text[8];
    const bool right =
        qvfm_get_attribute_int(name.data(), name.size(), 0) == 42 &&
        qvfm_get_attribute(name.data(), name.size(), "", text, sizeof text) ==
            2 &&
        qvfm_set_feature_enabled(name.data(), name.size(), 1) ==
            QVFM_STATUS_SUCCESS;
    if (!right) {
      std::fputs("exit_lookup_host: a wrong answer at exit\n", stderr);
      std::_Exit(1);
    }
  }
};
const LookupAtExit kAtExit;

}  // namespace

int main() {
  if (qvfm_init_buffer(nullptr, 0, "linux") != QVFM_STATUS_SUCCESS) return 1;
  const std::string& name = LongName();
  const qvfm_attribute_override pushed = {name.data(), name.size(), "42", 2};
  if (qvfm_set_override_attributes(&pushed, 1, QVFM_SYNC_LOCAL_READ) !=
      QVFM_STATUS_SUCCESS) {
    return 1;
  }
  // A lookup from main(): whatever it kept for the thread is destroyed
  // before the static object's destructor runs.
  if (qvfm_get_attribute_int(name.data(), name.size(), 0) != 42) return 1;
  return 0;  // without qvfm_deinit()
}
