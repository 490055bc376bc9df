// qv::testing::ScopedFeatures: a manager with pins, installed as the global
// manager for the scope's lifetime, and the chain of nested scopes.
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "api/testing_hooks.h"
#include "documents/vocabulary.h"
#include "qv/feature_manager.h"
#include "qv/testing.h"
#include "testing/failure_report.h"

namespace qv::testing {

struct ScopedFeatures::State {
  // What an inner scope starts from.
  std::vector<std::string> documents;  // outermost first
  std::string platform;
  std::map<std::string, bool> features;
  std::map<std::string, std::string> attributes;
  bool strict = false;

  IFeatureManager* manager = nullptr;   // owned; null once destroyed
  IFeatureManager* previous = nullptr;  // the global manager before, kept
  State* outer = nullptr;               // the enclosing scope, or null

  // Guards the members below: queries report from any thread.
  mutable std::mutex lock;
  std::vector<std::pair<std::string, bool>> queried;
  std::set<std::string, std::less<>> queriedNames;
  std::set<std::string, std::less<>> reportedUnknown;
  // A failure went to the default handler: abort when the scope ends.
  bool abortAtEnd = false;

  // Records the first query of `name`; later ones change nothing.
  void Record(std::string_view name, bool enabled);
  // Reports `name` unless reported before in this scope.
  void ReportUnknown(std::string_view name);
  void Fail(std::string_view message);
};

namespace {

// The innermost live scope. Written only while a scope is made or destroyed,
// which the thread rule keeps apart from every other call.
ScopedFeatures::State* g_innermost = nullptr;

// The library's watch of the scope's manager: every scope out to the
// outermost sees the query; the innermost judges the name.
void OnFirstQuery(void* context, const char* data, std::size_t size,
                  bool enabled, bool known) {
  auto* state = static_cast<ScopedFeatures::State*>(context);
  const std::string_view name(data, size);
  for (ScopedFeatures::State* scope = state; scope != nullptr;
       scope = scope->outer) {
    scope->Record(name, enabled);
  }
  if (!known && state->strict) state->ReportUnknown(name);
}

// The library's word that the scope's manager is gone.
void OnDestroyed(void* context) {
  static_cast<ScopedFeatures::State*>(context)->manager = nullptr;
}

// `inner` with every entry of `outer` it lacks.
template <class Map>
Map Joined(Map inner, const Map& outer) {
  inner.insert(outer.begin(), outer.end());  // insert keeps inner's values
  return inner;
}

}  // namespace

void ScopedFeatures::State::Record(std::string_view name, bool enabled) {
  try {
    const std::lock_guard<std::mutex> guard(lock);
    if (queriedNames.emplace(name).second) {
      queried.emplace_back(std::string(name), enabled);
    }
  } catch (...) {
    // Out of memory: the spy misses this query; the query answers.
  }
}

void ScopedFeatures::State::ReportUnknown(std::string_view name) {
  try {
    {
      const std::lock_guard<std::mutex> guard(lock);
      if (!reportedUnknown.emplace(name).second) return;
    }
    Fail("QVFM: strict scope: the feature \"" + std::string(name) +
         "\" is neither pinned nor defined by a document");
  } catch (...) {
    // Out of memory while reporting: the report is lost, the query answers.
  }
}

void ScopedFeatures::State::Fail(std::string_view message) {
  if (internal::ReportFailure(message)) return;
  const std::lock_guard<std::mutex> guard(lock);
  abortAtEnd = true;
}

ScopedFeatures::ScopedFeatures(std::map<std::string, bool> features,
                               std::map<std::string, std::string> attributes,
                               ScopeOptions options)
    : state_(std::make_unique<State>()) {
  State* outer = g_innermost;
  State& state = *state_;
  if (outer != nullptr) state.documents = outer->documents;
  if (!options.runtimeDocument.empty()) {
    state.documents.push_back(std::move(options.runtimeDocument));
  }
  state.platform = !options.platform.empty() ? std::move(options.platform)
                   : outer != nullptr        ? outer->platform
                                             : vocabulary::kHostPlatform;
  state.features = outer != nullptr
                       ? Joined(std::move(features), outer->features)
                       : std::move(features);
  state.attributes = outer != nullptr
                         ? Joined(std::move(attributes), outer->attributes)
                         : std::move(attributes);
  state.strict = options.strict || (outer != nullptr && outer->strict);
  const int status = testing_internal::MakeScopeManager(
      state.documents, state.platform, state.features, state.attributes,
      {&OnFirstQuery, &state, &OnDestroyed}, state.manager);
  if (status == kStatusDocumentError) {
    throw std::invalid_argument(
        "QVFM: ScopedFeatures: the runtime document cannot be parsed");
  }
  if (status != kStatusSuccess) {
    throw std::runtime_error(
        "QVFM: ScopedFeatures: the manager cannot be built");
  }
  state.outer = outer;
  state.previous = testing_internal::ExchangeGlobalManager(state.manager);
  g_innermost = &state;
}

// Puts back the manager from before. Out of order (an inner scope still
// lives), the scope unlinks itself instead: the scope inside it takes over
// what it kept aside, and its manager, which is not the global one, goes.
ScopedFeatures::~ScopedFeatures() {
  State& state = *state_;
  if (g_innermost == &state) {
    IFeatureManager* current =
        testing_internal::ExchangeGlobalManager(state.previous);
    if (state.manager != nullptr && current == state.manager) {
      delete state.manager;
    } else {
      // DeinitFeatureManager() destroyed the scope's manager, and what is
      // global now (if anything) came from an InitFeatureManager() inside
      // the scope and belongs to the library: it goes as
      // DeinitFeatureManager() would have let it go.
      delete current;
      delete state.manager;
      state.Fail(
          "QVFM: ScopedFeatures: the global manager was replaced during the "
          "scope (InitFeatureManager() or DeinitFeatureManager() inside it)");
    }
    g_innermost = state.outer;
  } else {
    State* inner = g_innermost;
    while (inner != nullptr && inner->outer != &state) inner = inner->outer;
    if (inner != nullptr) {
      inner->outer = state.outer;
      inner->previous = state.previous;
    }
    delete state.manager;
    state.Fail(
        "QVFM: ScopedFeatures: scopes must end in the reverse order of their "
        "making; an inner scope outlived this one");
  }
  if (state.abortAtEnd) std::abort();
}

std::vector<std::pair<std::string, bool>> ScopedFeatures::QueriedFeatures()
    const {
  const std::lock_guard<std::mutex> guard(state_->lock);
  return state_->queried;
}

}  // namespace qv::testing
