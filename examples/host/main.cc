// A host application: initialise the library early, ask it questions, push
// remote overrides once they arrive, tear it down at the end.
//
// Usage: host [RUNTIME_DOCUMENT]
#include <qv/feature.h>
#include <qv/feature_manager.h>

#include <iostream>
#include <sstream>
#include <string>

#include "ruler.h"

// A handle may be made before the library is initialised; it answers from
// whichever manager exists when it is asked.
static const qv::Feature kExampleHost("ExampleHost");

int main(int argc, char** argv) {
  // Without a file, the runtime document comes from a stream.
  std::istringstream runtime(R"(<Features>
    <Feature name="NewRulerOverlay" enabled="publicbeta"/>
    <Feature name="ExampleHost" enabled="1" configurableInRelease="1"/>
  </Features>)");
  const int status = argc > 1 ? qv::InitFeatureManager(argv[1], "linux", "")
                              : qv::InitFeatureManager(runtime, "linux", "");
  if (status != qv::kStatusSuccess) {
    std::cerr << "host: cannot initialise features (status " << status << ")\n";
    return 1;
  }
  qv::IFeatureManager* features = qv::GetFeatureManager();

  std::cout << "qvfm " << QVFM_VERSION_STRING << '\n';
  for (const char* name :
       {"ExampleHost", "NewRulerOverlay", "Collaboration/LiveCursors"}) {
    std::cout << name << ": "
              << (features->IsFeatureEnabled(name) ? "on" : "off") << ", stage "
              << features->GetFeatureStage(name) << '\n';
  }

  // The handle and the string_view query allocate nothing at the call site.
  std::cout << "handle " << kExampleHost.name() << ": "
            << (kExampleHost.IsEnabled() ? "on" : "off") << ", by view "
            << (qv::IsFeatureEnabled("NewRulerOverlay") ? "on" : "off") << '\n';

  std::cout << "ruler " << RulerStyle() << " in " << RulerUnits() << '\n';

  // Remote configuration arrives: names already asked keep their answers.
  const int pushed = qv::SetOverrideFeatures(
      {{"ExampleHost", false}, {"Remote", true}}, qv::Synced);
  qv::SetOverrideAttributes({{"RetryCount", "3"}}, qv::Synced);
  std::cout << "push status " << pushed << ", ExampleHost still "
            << (features->IsFeatureEnabled("ExampleHost") ? "on" : "off")
            << ", Remote "
            << (features->IsFeatureEnabled("Remote") ? "on" : "off")
            << ", RetryCount "
            << features->GetFeatureAttributeInt("RetryCount", 1) << '\n';

  qv::DeinitFeatureManager();
  return features == nullptr ? 1 : 0;
}
