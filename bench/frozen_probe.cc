/*
 * Asks the manager for its feature answers once and stores them in hash maps. Attribute answers
 * are parsed from the pushed overrides instead. Last, each shape's expected state is checked
 * through the timed lookup itself, and a mismatch aborts.
 */
#include "frozen_probe.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "manager/number_text.h"

namespace qv::bench {

FrozenProbe::FrozenProbe(Tracking tracking) {
  FeatureManagerImpl& manager = RealisticManager(tracking);
  std::set<std::string> known;
  manager.GetAllFeatureNames(known);
  for (const FeatureShape& shape : FeatureShapes()) known.insert(shape.name);
  for (const std::string& name : known) {
    // The map keys are views into this string, so it must not move: a deque's emplace_back leaves
    // existing elements in place.
    const std::string& key = names.emplace_back(name);
    FrozenFeature& answer = features[key];
    answer.enabled = manager.IsFeatureEnabled(name);
    answer.stage = manager.GetFeatureStage(name);
    manager.GetFeatureProperties(name, answer.properties);
  }
  features.erase(std::string_view("NoSuchFeatureAnywhere"));  // unknown: a miss
  for (const auto& [name, text] : PushedAttributeOverrides()) {
    const std::string& key = names.emplace_back(name);
    FrozenAttribute& answer = attributes[key];
    answer.text = text;
    answer.intValue = detail::ParseIntPrefix(text);
    answer.doubleValue = detail::ParseDoublePrefix(text);
  }
  for (const FeatureShape& shape : FeatureShapes()) {
    if (ProbeIsEnabled(*this, shape.name) != shape.enabled) {
      std::fprintf(stderr, "frozen probe differs for %s\n", shape.name.c_str());
      std::abort();
    }
  }
}

const FrozenProbe& Frozen(Tracking tracking) {
  // The first call builds both probes, whichever tracking it asks for; concurrent first callers
  // wait for the initialization.
  static const FrozenProbe* const ended = new FrozenProbe(Tracking::kEnded);
  static const FrozenProbe* const on = new FrozenProbe(Tracking::kOn);
  return tracking == Tracking::kEnded ? *ended : *on;
}

}  // namespace qv::bench
