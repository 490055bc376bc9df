// The one place both assertion handlers live: the C++ handler AssertFn()
// calls and the C handler that the C interface's forwarder calls. They are
// installed together, as one step, so that no report ever finds the
// forwarder installed without its C handler.
#ifndef QVFM_API_ASSERT_HANDLERS_H_
#define QVFM_API_ASSERT_HANDLERS_H_

#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

namespace qv::detail {

// Installs `handler` for AssertFn() and `cHandler` for the forwarder, while
// no other installation runs. Never throws.
void InstallAssertHandlers(qvfm::AssertHandler handler,
                           qvfm_assert_handler cHandler) noexcept;

// The C handler installed with the forwarder; null once it was removed.
qvfm_assert_handler InstalledCHandler() noexcept;

// The report AssertFn() writes without a handler, to std::cerr. Never
// throws.
void WriteAssertReport(const char* file, unsigned int line,
                       const char* message) noexcept;

}  // namespace qv::detail

#endif  // QVFM_API_ASSERT_HANDLERS_H_
