// The library's one feature manager, shared by the exported entry points.
#ifndef QVFM_API_GLOBAL_MANAGER_H_
#define QVFM_API_GLOBAL_MANAGER_H_

#include "manager/feature_manager_impl.h"

namespace qv::detail {

// Null while the library is not initialised. Written only by
// InitFeatureManager() and DeinitFeatureManager(), which the host never runs
// concurrently with anything else, so it takes no lock.
extern FeatureManagerImpl* g_featureManager;

}  // namespace qv::detail

#endif  // QVFM_API_GLOBAL_MANAGER_H_
