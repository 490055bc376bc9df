// Pins of a manager built for a test scope.
#include <utility>

#include "manager/feature_manager_impl.h"

namespace qv {

// The pinned names count as asked for, so that no push changes their
// overrides (a push leaves recorded names alone), and as exempt from the
// late-override report, so that a LocalRead push does not fail for them.
void FeatureManagerImpl::PinForScope(FeatureOverrideMap features,
                                     AttributeOverrideMap attributes,
                                     testing_internal::QueryWatch watch) {
  for (const auto& entry : features) {
    m_queriedFeatures.insert(entry.first);
    m_overrideExceptions.insert(entry.first);
  }
  for (const auto& entry : attributes) m_queriedAttributes.insert(entry.first);
  m_overrideFeatures = std::move(features);
  m_overrideAttributes = std::move(attributes);
  m_firstQueryWatch = watch;
}

}  // namespace qv
