/*
 * Queries one name local to this file and one declared elsewhere, beside a string that is only
 * logged.
 */
#include "names.h"

namespace {
constexpr char kLocal[] = "Scope/A";
}  // namespace

void LogA() {
  const std::string name = "Just a log message";
  Log(name);
}

bool A(qv::IFeatureManager& m) {
  return m.IsFeatureEnabled(kLocal) && m.IsFeatureEnabled(kShared);
}
