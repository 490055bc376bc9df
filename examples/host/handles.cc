// A host that names its features only through the generated handles of
// host_features.h (qvfm_add_feature_header in CMakeLists.txt): a misspelt
// name is a compile error, not a feature that is silently always off.
//
// Usage: host_handles [RUNTIME_DOCUMENT]   (default: the example's
// features.xml)
#include <qv/feature.h>
#include <qv/feature_manager.h>

#include <iostream>

#include "host_features.h"

int main(int argc, char** argv) {
  const char* document = argc > 1 ? argv[1] : QVFM_EXAMPLE_FEATURES;
  if (qv::InitFeatureManager(document, "linux", "") != qv::kStatusSuccess) {
    std::cerr << "host_handles: cannot initialise features from " << document
              << '\n';
    return 1;
  }
  for (const qv::Feature* feature :
       {&host_features::kExampleHost, &host_features::kNewRulerOverlay,
        &host_features::kCollaborationLiveCursors}) {
    std::cout << feature->name() << ": "
              << (feature->IsEnabled() ? "on" : "off") << '\n';
  }
  // The name constants serve the APIs that take names.
  std::cout << host_features::kExampleHostName << " stage "
            << qv::GetFeatureManager()->GetFeatureStage(
                   std::string(host_features::kExampleHostName))
            << '\n';
  qv::DeinitFeatureManager();
  return 0;
}
