// Creation, hand-out and destruction of the library's one feature manager.
#include <memory>
#include <new>

#include "api/global_manager.h"
#include "api/manager_publication.h"
#include "manager/answer_generation.h"
#include "manager/first_answer_observer.h"
#include "qv/feature_manager.h"

namespace qv {

namespace detail {
FeatureManagerImpl* g_featureManager = nullptr;
}  // namespace detail

namespace {

// Builds a manager from `source` and publishes it only once it is complete;
// a failed construction leaves nothing behind.
template <class Source>
int CreateFeatureManager(Source& source, const std::string& platform,
                         const std::string& unused) {
  return detail::PublishFeatureManager([&] {
    return std::make_unique<FeatureManagerImpl>(source, platform, unused);
  });
}

}  // namespace

int InitFeatureManager(std::istream& runtimeDocument,
                       const std::string& platform, const std::string& unused) {
  return CreateFeatureManager(runtimeDocument, platform, unused);
}

int InitFeatureManager(const std::string& path, const std::string& platform,
                       const std::string& unused) {
  return CreateFeatureManager(path, platform, unused);
}

void DeinitFeatureManager() {
  if (detail::g_featureManager == nullptr) return;
  IFeatureManager* manager = detail::g_featureManager;
  delete manager;  // through the virtual destructor
  detail::g_featureManager = nullptr;
  detail::g_firstAnswerObserver = {};  // the host may free it now
  detail::AdvanceAnswerGeneration();
}

namespace {

// A host may end without DeinitFeatureManager(), and a host that loads the
// library with dlopen() may unload it without it: the manager is destroyed
// when the library is unloaded (dlclose, or the end of the process), so
// that none is left behind. Any call after that answers as without a
// manager. Like DeinitFeatureManager(), it must not meet a call under way.
struct ReleaseAtUnload {
  ReleaseAtUnload() = default;
  ReleaseAtUnload(const ReleaseAtUnload&) = delete;
  ReleaseAtUnload& operator=(const ReleaseAtUnload&) = delete;
  ~ReleaseAtUnload() { DeinitFeatureManager(); }
};
const ReleaseAtUnload g_releaseAtUnload;

}  // namespace

IFeatureManager* GetFeatureManager() { return detail::g_featureManager; }

bool IsFeatureManagerInitialized() {
  return detail::g_featureManager != nullptr;
}

}  // namespace qv
