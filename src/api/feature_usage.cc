// The usage ledger's snapshot and file, through the C++ and the C
// interface.
#include "qv/feature_usage.h"

#include <string>

#include "api/global_manager.h"
#include "documents/document_path.h"
#include "manager/usage_json.h"
#include "qv/feature_manager_c.h"
#include "support/atomic_file.h"

namespace qv {

FeatureUsage GetFeatureUsage() {
  FeatureManagerImpl* manager = detail::g_featureManager;
  if (manager == nullptr) return {};
  return manager->Usage();
}

int WriteFeatureUsage(const std::string& path) {
  FeatureManagerImpl* manager = detail::g_featureManager;
  if (manager == nullptr) return kStatusFailure;
  try {
    const std::string text =
        detail::UsageJson(manager->Usage(), manager->Platform());
    return detail::WriteFileAtomically(DocumentPath(path), text)
               ? kStatusSuccess
               : kStatusFailure;
  } catch (...) {  // memory, or a path the system cannot represent
    return kStatusFailure;
  }
}

}  // namespace qv

extern "C" int qvfm_write_usage(const char* path) {
  if (path == nullptr) return QVFM_STATUS_FAILURE;
  try {
    return qv::WriteFeatureUsage(std::string(path)) == qv::kStatusSuccess
               ? QVFM_STATUS_SUCCESS
               : QVFM_STATUS_FAILURE;
  } catch (...) {
    return QVFM_STATUS_FAILURE;
  }
}
