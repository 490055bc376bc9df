/*
 * Asks for features with names given in different ways: a constant, a macro, a literal on its own
 * line, a raw string and a run-time parameter. The first query that is on decides the result.
 */
#include <string>

#include "flags.h"
#include "qv/feature_manager.h"

// IsFeatureEnabled("Commented/Out") is not a reference.
/* Nor is IsFeatureEnabled("Block/Comment"). */
const char* kText = "IsFeatureEnabled(\"In/A/String\")";

bool Decide(qv::IFeatureManager& features, const std::string& name) {
  if (features.IsFeatureEnabled(kFastSave)) return true;
  if (features.IsFeatureEnabled(PREVIEW_FEATURE)) return true;
  if (features.IsFeatureEnabled(
          "Edtor")) {
    return features.GetFeatureAttribute("Colour", "red") == "blue";
  }
  if (features.IsFeatureEnabled(kUnknown)) return false;
  // The name is the second argument here, after a number, and is written as a raw string.
  if (AppFlag(42, R"(Legacy/Import)")) return true;
  return features.IsFeatureEnabled(name) ||
         features.IsFeatureEnabled("aboutdialogcaching");
}
