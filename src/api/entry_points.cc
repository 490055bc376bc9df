// Creation, hand-out and destruction of the library's one feature manager.
#include <memory>
#include <new>

#include "api/global_manager.h"
#include "api/manager_publication.h"
#include "manager/answer_generation.h"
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
  detail::AdvanceAnswerGeneration();
}

IFeatureManager* GetFeatureManager() { return detail::g_featureManager; }

bool IsFeatureManagerInitialized() {
  return detail::g_featureManager != nullptr;
}

}  // namespace qv
