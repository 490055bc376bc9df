// The exported override functions, acting on the global manager.
#include <map>
#include <string>

#include "api/global_manager.h"
#include "qv/feature_manager.h"

namespace qv {

// Without a manager the caller's map is left unmoved and nothing is kept for a manager created
// later, yet the call still reports success.
int SetOverrideFeatures(std::map<std::string, bool>&& overrides,
                        QVFMZephraSyncState state) {
  if (detail::g_featureManager == nullptr) return kStatusSuccess;
  return detail::g_featureManager->SetOverrideFeatures(std::move(overrides),
                                                       state);
}

int SetOverrideAttributes(std::map<std::string, std::string>&& overrides,
                          QVFMZephraSyncState state) {
  if (detail::g_featureManager == nullptr) return kStatusSuccess;
  return detail::g_featureManager->SetOverrideAttributes(std::move(overrides),
                                                         state);
}

// The empty fallback map is allocated once and never freed, so a reference to it stays valid even
// while static objects are being destroyed at exit.
const std::map<std::string, bool>& GetOverridenFeatures() {
  // Handed out while no manager exists; nothing ever writes it.
  static const std::map<std::string, bool>* const kNoOverrides =
      new std::map<std::string, bool>();
  if (detail::g_featureManager == nullptr) return *kNoOverrides;
  return detail::g_featureManager->OverrideFeatures();
}

bool IsZephraLocalReadComplete() {
  // The null test must come first, since it guards the call; false therefore also means that no
  // manager exists.
  return detail::g_featureManager != nullptr &&
         detail::g_featureManager->IsLocalReadComplete();
}

}  // namespace qv
