/*
 * Builds two long-lived managers, one per tracking state, from the same runtime document and the
 * same overrides, so that a difference between their timings comes from tracking alone.
 * BuildManager() pushes the overrides, checks the resulting state and answers, then asks for the
 * names the benchmarks will use; a failed check ends the process before anything is timed. Names,
 * shapes and overrides live in function-local statics, which setup and benchmarks share by
 * reference.
 */
#include "query_setup.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bench_documents.h"

namespace qv::bench {
namespace {

// Pads to at least three digits: ("v", 7) gives "v007". The buffer holds 63 characters and
// snprintf cuts off what goes beyond.
std::string Numbered(const char* prefix, int value) {
  char text[64];
  std::snprintf(text, sizeof text, "%s%03d", prefix, value);
  return text;
}

// Aborts in every build type, where an assert would vanish under NDEBUG.
void Require(bool condition, const char* what, const std::string& name = "") {
  if (condition) return;
  std::fprintf(stderr, "benchmark setup failed: %s %s\n", what, name.c_str());
  std::abort();
}

FeatureManagerImpl* BuildManager(Tracking tracking) {
  std::istringstream document(RealisticRuntimeDocument());
  // Constructed directly rather than through InitFeatureManager(), so that
  // managers in both tracking states exist at once; the object is the one a
  // host reaches through GetFeatureManager().
  auto* manager = new FeatureManagerImpl(document, "win", "");
  const QVFMZephraSyncState state =
      tracking == Tracking::kOn ? LocalRead : Synced;
  // Plain auto makes copies of the shared maps, so the moves below give away only these and the
  // second manager gets the full set too.
  auto features = PushedFeatureOverrides();
  auto attributes = PushedAttributeOverrides();
  Require(manager->SetOverrideFeatures(std::move(features), state) ==
              kStatusSuccess,
          "feature push");
  Require(manager->SetOverrideAttributes(std::move(attributes), state) ==
              kStatusSuccess,
          "attribute push");
  Require(manager->IsTrackingFeatureQueries() == (tracking == Tracking::kOn),
          "feature tracking state");
  // Runs after the pushes, because the tracking state they set decides whether these queries are
  // recorded.
  for (const FeatureShape& shape : FeatureShapes()) {
    IFeatureManager& host = *manager;
    Require(host.IsFeatureEnabled(shape.name) == shape.enabled,
            "unexpected answer for", shape.name);
  }
  // The answers are dropped; the calls are made for their recording. Six calls cover four names,
  // since all three lookups share one absent name.
  for (const AttributeLookup lookup :
       {AttributeLookup::kText, AttributeLookup::kInt,
        AttributeLookup::kDouble}) {
    for (const bool pushed : {true, false}) {
      manager->GetFeatureAttribute(AttributeName(lookup, pushed), "");
    }
  }
  return manager;
}

}  // namespace

const char* TrackingLabel(Tracking tracking) {
  return tracking == Tracking::kOn ? "on" : "ended";
}

const std::vector<FeatureShape>& FeatureShapes() {
  // Benchmark registration keeps pointers to these elements, so the vector must stay unchanged
  // once built. Being local, it is also ready when another file's static initializer asks for it.
  static const std::vector<FeatureShape> shapes = {
      {"top_level", "AllowSplashScreen", true},
      {"nested_2", "AssistantTools/SmartCrop", true},
      {"nested_5", "Workspace/Panels/Layout/Docking/Snapping", true},
      {"unknown", "NoSuchFeatureAnywhere", false},
      {"disabled_ancestor", "LegacyImport/CsvReader", false},
      {"configurable", "RemoteCanvas", true},
  };
  return shapes;
}

const char* AttributeLookupLabel(AttributeLookup lookup) {
  switch (lookup) {
    case AttributeLookup::kText:
      return "GetFeatureAttribute";
    case AttributeLookup::kInt:
      return "GetFeatureAttributeInt";
    case AttributeLookup::kDouble:
      return "GetFeatureAttributeDouble";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new enumerator is not handled.
  return "";
}

const std::string& AttributeName(AttributeLookup lookup, bool pushed) {
  static const std::string kText = "Remote.Canvas.Theme";
  static const std::string kInt = "Remote.Canvas.CacheSize";
  static const std::string kDouble = "Remote.Canvas.ZoomRatio";
  static const std::string kAbsent = "Remote.Canvas.NeverPushed";
  if (!pushed) return kAbsent;
  switch (lookup) {
    case AttributeLookup::kText:
      return kText;
    case AttributeLookup::kInt:
      return kInt;
    case AttributeLookup::kDouble:
      return kDouble;
  }
  return kAbsent;
}

const char* PushedLabel(bool pushed) { return pushed ? "pushed" : "absent"; }

const std::map<std::string, bool>& PushedFeatureOverrides() {
  static const std::map<std::string, bool> overrides = [] {
    std::map<std::string, bool> map;
    for (int i = 0; i < 200; ++i) {
      // Every third flag is off: 000, 003 and so on to 198, which makes 67 off and 133 on.
      map.emplace(Numbered("Remote/ExperimentFlag", i), i % 3 != 0);
    }
    return map;
  }();
  return overrides;
}

const std::map<std::string, std::string>& PushedAttributeOverrides() {
  static const std::map<std::string, std::string> overrides = [] {
    std::map<std::string, std::string> map;
    // 97 numbered settings and the three typed ones below make 100. Keep the names distinct:
    // emplace() silently drops a duplicate.
    for (int i = 0; i < 97; ++i) {
      map.emplace(Numbered("Remote.Setting", i), Numbered("v", i));
    }
    map.emplace(AttributeName(AttributeLookup::kText, true), "blue");
    map.emplace(AttributeName(AttributeLookup::kInt, true), "4096");
    map.emplace(AttributeName(AttributeLookup::kDouble, true), "0.75");
    return map;
  }();
  return overrides;
}

FeatureManagerImpl& RealisticManager(Tracking tracking) {
  // Never destroyed: the benchmarks of any thread may use them until exit.
  static FeatureManagerImpl* const on = BuildManager(Tracking::kOn);
  // The first call builds both managers, whichever one it asks for; threads arriving meanwhile
  // wait for the static initialization to finish.
  static FeatureManagerImpl* const ended = BuildManager(Tracking::kEnded);
  return tracking == Tracking::kOn ? *on : *ended;
}

}  // namespace qv::bench
