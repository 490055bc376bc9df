// A piece of the host that depends on a feature, shared by the host and its
// test (host_test.cc).
#ifndef QVFM_EXAMPLE_HOST_RULER_H_
#define QVFM_EXAMPLE_HOST_RULER_H_

#include <qv/feature.h>
#include <qv/feature_manager.h>

#include <string>

// The ruler the host draws: the overlay while "NewRulerOverlay" is on.
inline std::string RulerStyle() {
  return qv::IsFeatureEnabled("NewRulerOverlay") ? "overlay" : "classic";
}

// The ruler's units, from remote configuration.
inline std::string RulerUnits() {
  qv::IFeatureManager* features = qv::GetFeatureManager();
  return features == nullptr
             ? "mm"
             : features->GetFeatureAttribute("RulerUnits", "mm");
}

#endif  // QVFM_EXAMPLE_HOST_RULER_H_
