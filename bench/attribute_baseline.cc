/*
 * Answers attribute lookups from a private copy of the pushed overrides, as a yardstick for the
 * manager's own lookups. Baseline() builds one copy per tracking state on first use and compares
 * its answers with the manager's before handing it out. The three lookups share WithAttribute,
 * which takes the lock, checks the record and searches the map, then runs the copy or conversion
 * while the lock is still held. The maps don't change after construction, so benchmark threads
 * share them through const references.
 */
#include "attribute_baseline.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace qv::bench {
namespace {

// Ends the process on a mismatch, in release builds too, since timings against a baseline that
// answers differently would mean nothing.
void RequireSame(bool same, const char* query, const std::string& name) {
  if (same) return;
  std::fprintf(stderr, "baseline differs from the library: %s(\"%s\")\n", query,
               name.c_str());
  std::abort();
}

// Checks every bare answer against the manager's.
void Verify(const BaselineMaps& maps, FeatureManagerImpl& manager) {
  IFeatureManager& host = manager;
  // Both kinds of name are compared, so that the path that finds a text and the one that falls
  // back to the default are each checked.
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
  // Held until `use` has returned, so the copy or conversion counts as time under the lock.
  const std::lock_guard<std::mutex> lock(maps.attributeLock);
  if (maps.tracking &&
      maps.recordedAttributes.find(name) == maps.recordedAttributes.end()) {
    std::abort();  // the attribute names are recorded during the setup
  }
  const auto it = maps.attributes.find(std::string_view(name));
  // The pointer leads into the map, so `use` must return a value of its own and not keep the
  // pointer.
  return use(it == maps.attributes.end() ? nullptr : &it->second);
}

// Saves errno, clears it for the conversion and restores it, as std::stoi
// and std::stod do.
class SavedErrno {
 public:
  // strtol and strtod leave errno alone on success, so a stale ERANGE from earlier code would look
  // like an overflow of this conversion.
  SavedErrno() : saved_(errno) { errno = 0; }
  // Runs after the return value is computed, so the ERANGE test in the caller still sees the
  // conversion's errno.
  ~SavedErrno() { errno = saved_; }
  SavedErrno(const SavedErrno&) = delete;
  SavedErrno& operator=(const SavedErrno&) = delete;

 private:
  int saved_;
};

}  // namespace

// While tracking is off the record stays empty, and WithAttribute doesn't look at it.
BaselineMaps::BaselineMaps(Tracking trackingState)
    : tracking(trackingState == Tracking::kOn) {
  attributes.insert(PushedAttributeOverrides().begin(),
                    PushedAttributeOverrides().end());
  if (!tracking) return;
  for (const AttributeLookup lookup :
       {AttributeLookup::kText, AttributeLookup::kInt,
        AttributeLookup::kDouble}) {
    for (const bool pushed : {true, false}) {
      recordedAttributes.insert(AttributeName(lookup, pushed));
    }
  }
}

// The first call builds and verifies both states, whichever is asked for, so it has to happen
// before timing starts. Later calls only pick a pointer.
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

std::string BareGetFeatureAttribute(const BaselineMaps& maps,
                                    const std::string& name,
                                    const std::string& defaultValue) {
  // The lambda returns std::string by value, so the text is copied before the lock is released.
  return WithAttribute(maps, name, [&](const std::string* text) {
    return text == nullptr ? defaultValue : *text;
  });
}

int BareGetFeatureAttributeInt(const BaselineMaps& maps,
                               const std::string& name, int defaultValue) {
  return WithAttribute(maps, name, [&](const std::string* text) {
    if (text == nullptr) return defaultValue;
    const SavedErrno saved;
    char* end = nullptr;
    const long value = std::strtol(text->c_str(), &end, 10);
    // "12px" gives 12, because trailing characters are accepted, while "px" leaves `end` at the
    // start and gives the default. Where long has 64 bits, "3000000000" converts without ERANGE,
    // and only the comparison with INT_MAX rejects it.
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
    // A text with no number at its start, or one out of range such as "1e999", gives the default.
    if (end == text->c_str() || errno == ERANGE) return defaultValue;
    return value;
  });
}

}  // namespace qv::bench
