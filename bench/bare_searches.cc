/*
 * Resolves features and attributes by plain searches on copied maps, giving the least work that
 * the manager's answers require. A feature query tries the override, then the runtime map for
 * names configurable in release, then the built-in map; the stage and property queries start from
 * that result. Attribute queries run their copy or conversion under a separate lock. Baseline()
 * builds the copies once per tracking state and checks them against the manager before use. After
 * that the maps are only read, so the locks are there for their cost, not to guard changes.
 */
#include "bare_searches.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace qv::bench {
namespace {

void RequireSame(bool same, const char* query, const std::string& name) {
  if (same) return;
  std::fprintf(stderr, "baseline differs from the library: %s(\"%s\")\n", query,
               name.c_str());
  std::abort();
}

// Whether no ancestor of `name` that `map` holds is disabled, searching up to
// the first disabled one.
bool AncestorsEnabled(const FeatureStageMap& map, const PlannedName& name) {
  for (std::size_t i = 0; i < name.AncestorCount(); ++i) {
    const auto it = map.find(name.Ancestor(i));
    if (it != map.end() && !it->second) return false;
  }
  return true;
}

// The override search, with the recording search around it while tracking
// is on (the name is recorded already, so the find is all it costs).
const bool* FindOverride(const BaselineMaps& maps, const std::string& name) {
  const auto search = [&]() -> const bool* {
    const auto it = maps.overrides.find(std::string_view(name));
    return it == maps.overrides.end() ? nullptr : &it->second;
  };
  // With tracking off neither the lock nor the record is touched.
  if (!maps.tracking) return search();
  // Covers the record and the override search together, until the return.
  const std::lock_guard<std::mutex> lock(maps.featureLock);
  if (maps.recordedFeatures.find(name) == maps.recordedFeatures.end()) {
    std::abort();  // the shapes are recorded during the setup
  }
  return search();
}

// Checks every bare answer against the manager's.
void Verify(const BaselineMaps& maps, FeatureManagerImpl& manager) {
  IFeatureManager& host = manager;
  for (const FeatureShape& shape : FeatureShapes()) {
    // The name is split here once, outside the bare queries that use it.
    const PlannedName name(shape.name);
    RequireSame(BareIsFeatureEnabled(maps, name).enabled ==
                    host.IsFeatureEnabled(shape.name),
                "IsFeatureEnabled", shape.name);
    RequireSame(
        BareGetFeatureStage(maps, name) == host.GetFeatureStage(shape.name),
        "GetFeatureStage", shape.name);
    // The vectors are compared whole, so the order of the properties has to match as well as their
    // content.
    std::vector<FeatureProperty> bare;
    std::vector<FeatureProperty> library;
    BareGetFeatureProperties(maps, name, bare);
    host.GetFeatureProperties(shape.name, library);
    RequireSame(bare == library, "GetFeatureProperties", shape.name);
  }
  for (const bool pushed : {true, false}) {
    const std::string& text = AttributeName(AttributeLookup::kText, pushed);
    const std::string& number = AttributeName(AttributeLookup::kInt, pushed);
    const std::string& real = AttributeName(AttributeLookup::kDouble, pushed);
    RequireSame(BareGetFeatureAttribute(maps, text, "none") ==
                    host.GetFeatureAttribute(text, "none"),
                "GetFeatureAttribute", text);
    RequireSame(BareGetFeatureAttributeInt(maps, number, -1) ==
                    host.GetFeatureAttributeInt(number, -1),
                "GetFeatureAttributeInt", number);
    RequireSame(BareGetFeatureAttributeDouble(maps, real, -1.0) ==
                    host.GetFeatureAttributeDouble(real, -1.0),
                "GetFeatureAttributeDouble", real);
  }
}

// Holds the attribute lock, and the recording find while tracking is on,
// around `use` of the stored text (null when there is none).
template <class Use>
auto WithAttribute(const BaselineMaps& maps, const std::string& name,
                   Use&& use) {
  // The lock outlives the call of `use`, which therefore reads the stored text while it is held.
  const std::lock_guard<std::mutex> lock(maps.attributeLock);
  if (maps.tracking &&
      maps.recordedAttributes.find(name) == maps.recordedAttributes.end()) {
    std::abort();  // the attribute names are recorded during the setup
  }
  const auto it = maps.attributes.find(std::string_view(name));
  return use(it == maps.attributes.end() ? nullptr : &it->second);
}

// Saves errno, clears it for the conversion and restores it, as std::stoi
// and std::stod do.
class SavedErrno {
 public:
  // Zeroed because a successful conversion doesn't reset errno, and an old ERANGE would be
  // mistaken for a new one.
  SavedErrno() : saved_(errno) { errno = 0; }
  ~SavedErrno() { errno = saved_; }
  // A copy would put the old errno back a second time, at a moment nobody expects.
  SavedErrno(const SavedErrno&) = delete;
  SavedErrno& operator=(const SavedErrno&) = delete;

 private:
  int saved_;
};

}  // namespace

// Stores the length of each ancestor path, not a view, so the object can be copied or moved
// without views into another object's string. "A/B/C" gives the lengths 1 and 3, hence "A" and
// "A/B"; a top-level name gives none.
PlannedName::PlannedName(std::string name) : name_(std::move(name)) {
  for (std::size_t slash = name_.find('/'); slash != std::string::npos;
       slash = name_.find('/', slash + 1)) {
    ancestorLengths_.push_back(slash);
  }
}

// Takes its maps from the manager of the same tracking state, so that both sides search the same
// content.
BaselineMaps::BaselineMaps(Tracking trackingState)
    : tracking(trackingState == Tracking::kOn) {
  const FeatureManagerImpl& manager = RealisticManager(trackingState);
  overrides.insert(manager.OverrideFeatures().begin(),
                   manager.OverrideFeatures().end());
  runtime = manager.RuntimeFeatures();
  configurable = manager.ConfigurableInRelease();
  builtin = manager.BuiltinFeatures();
  properties = manager.FeatureProperties();
  attributes.insert(PushedAttributeOverrides().begin(),
                    PushedAttributeOverrides().end());
  if (!tracking) return;
  // Every shape has to be entered here, because FindOverride aborts on a name it can't find in the
  // record.
  for (const FeatureShape& shape : FeatureShapes()) {
    recordedFeatures.insert(shape.name);
  }
  for (const AttributeLookup lookup :
       {AttributeLookup::kText, AttributeLookup::kInt,
        AttributeLookup::kDouble}) {
    for (const bool pushed : {true, false}) {
      recordedAttributes.insert(AttributeName(lookup, pushed));
    }
  }
}

// Whichever state is asked for first, both are built and verified in that call. The objects live
// until the process ends, so the returned references don't expire.
const BaselineMaps& Baseline(Tracking tracking) {
  static const auto build = [](Tracking state) {
    const auto* maps = new BaselineMaps(state);  // never destroyed
    Verify(*maps, RealisticManager(state));
    return maps;
  };
  static const BaselineMaps* const on = build(Tracking::kOn);
  static const BaselineMaps* const ended = build(Tracking::kEnded);
  return tracking == Tracking::kOn ? *on : *ended;
}

// The result also notes which searches were made, so that BareGetFeatureStage needn't repeat them.
BareResolution BareIsFeatureEnabled(const BaselineMaps& maps,
                                    const PlannedName& name) {
  BareResolution result;
  // An override settles the answer alone: ancestors aren't consulted, and the runtime map stays
  // unsearched.
  if (const bool* overridden = FindOverride(maps, name.name())) {
    result.overridden = true;
    result.enabled = *overridden;
    return result;
  }
  const std::string_view key(name.name());
  if (maps.configurable.find(key) != maps.configurable.end()) {
    // Set before the search, so a miss is remembered too: the flag is true and the entry null, and
    // the stage query won't search again.
    result.runtimeSearched = true;
    const auto it = maps.runtime.find(key);
    if (it != maps.runtime.end()) {
      result.runtimeEntry = &it->second;
      // The feature's own state is tested first, so a disabled one costs no ancestor searches. A
      // runtime entry is final even when disabled; only a name without one goes on to the built-in
      // map.
      result.enabled =
          static_cast<bool>(it->second) && AncestorsEnabled(maps.runtime, name);
      return result;
    }
  }
  // Reached by names not configurable in release and by configurable ones without a runtime entry.
  // A name missing here as well stays disabled.
  const auto it = maps.builtin.find(key);
  if (it != maps.builtin.end()) {
    result.enabled =
        static_cast<bool>(it->second) && AncestorsEnabled(maps.builtin, name);
  }
  return result;
}

QVFeatureEnableStage::LifeCycleStage BareGetFeatureStage(
    const BaselineMaps& maps, const PlannedName& name) {
  const BareResolution resolution = BareIsFeatureEnabled(maps, name);
  if (!resolution.enabled) return QVFeatureEnableStage::Disabled;
  const QVFeatureEnableStage* entry = resolution.runtimeEntry;
  // Happens when an override answered or the name isn't configurable in release. The runtime entry
  // didn't decide whether the feature is on, but it may still supply the stage.
  if (!resolution.runtimeSearched) {
    const auto it = maps.runtime.find(std::string_view(name.name()));
    if (it != maps.runtime.end()) entry = &it->second;
  }
  if (entry != nullptr) return entry->getStage();
  // Without a runtime entry, a feature turned on by an override reports Release, while one enabled
  // by the built-in map alone reports Disabled.
  return resolution.overridden ? QVFeatureEnableStage::Release
                               : QVFeatureEnableStage::Disabled;
}

void BareGetFeatureProperties(const BaselineMaps& maps, const PlannedName& name,
                              std::vector<FeatureProperty>& out) {
  // Comes before the early return, so a disabled feature leaves `out` empty and not filled with an
  // earlier answer.
  out.clear();
  if (!BareIsFeatureEnabled(maps, name).enabled) return;
  const auto it = maps.properties.find(std::string_view(name.name()));
  // Copies the stored list, so the caller may change `out` freely.
  if (it != maps.properties.end()) out = it->second;
}

std::string BareGetFeatureAttribute(const BaselineMaps& maps,
                                    const std::string& name,
                                    const std::string& defaultValue) {
  return WithAttribute(maps, name, [&](const std::string* text) {
    // Either string is copied into the result while the lock is held.
    return text == nullptr ? defaultValue : *text;
  });
}

int BareGetFeatureAttributeInt(const BaselineMaps& maps,
                               const std::string& name, int defaultValue) {
  return WithAttribute(maps, name, [&](const std::string* text) {
    // Leaves before errno is touched, since the default needs no conversion.
    if (text == nullptr) return defaultValue;
    const SavedErrno saved;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    // Three ways to the default: no digits at the start, ERANGE from strtol, or a value that fits
    // long but not int. "2147483648" is the first positive value rejected.
    if (end == text->c_str() || errno == ERANGE || value < INT_MIN ||
        value > INT_MAX) {
      return defaultValue;
    }
    return static_cast<int>(value);
  });
}

double BareGetFeatureAttributeDouble(const BaselineMaps& maps,
                                     const std::string& name,
                                     double defaultValue) {
  return WithAttribute(maps, name, [&](const std::string* text) {
    if (text == nullptr) return defaultValue;
    const SavedErrno saved;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // ERANGE is read before `saved` is destroyed and puts the earlier errno back. A text such as
    // "0.5x" still gives 0.5, because only the start has to be a number.
    if (end == text->c_str() || errno == ERANGE) return defaultValue;
    return value;
  });
}

}  // namespace qv::bench
