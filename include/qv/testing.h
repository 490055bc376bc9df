// Copyright (c) the qvfm authors.
//
// A test kit for hosts: pin features and attributes for the length of a
// unit test, fail on names nobody defined, see which features a test asked
// for. Link the qvfm::testing target (pkg-config: qvfm-testing); for
// GoogleTest see qv/testing/gtest.h.
//
// Example:
//
//   #include <qv/testing.h>
//
//   TEST(Checkout, ShowsTheBannerWhenOn) {
//     qv::testing::ScopedFeatures features({{"Checkout/Banner", true}});
//     EXPECT_TRUE(RenderCheckout().HasBanner());  // asks qvfm as in production
//   }
//
// While a scope lives, every entry point of the library answers from the
// manager the scope built: the IFeatureManager of GetFeatureManager(),
// qv::Feature handles (also those made before the scope), the string_view
// query of qv/feature.h and the C functions of qv/feature_manager_c.h. A
// pinned feature answers its pinned value, and a pinned attribute its pinned
// text, from the first query on; every other name answers as the scope's
// documents say.
//
// Thread rule: making or destroying a scope is an initialisation of the
// library: no other call into the library may run meanwhile, on any thread.
// While a scope lives, its manager may be queried from any thread.
//
// Requires C++17 and nothing but standard headers.

#ifndef QV_TESTING_H_
#define QV_TESTING_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::testing {

struct ScopeOptions {
  // The text of a runtime feature document (XML); empty: none. In a nested
  // scope it is added to the outer scopes' documents, and where both define
  // a feature the inner scope's definition decides.
  std::string runtimeDocument;
  // The platform the documents are read for; empty: the outer scope's, or
  // outside any scope the host's ("linux", "win" or "mac").
  std::string platform;
  // Reports every query of a feature name that is neither pinned nor
  // defined by a document (a misspelt name) as a failure. A scope inside a
  // strict scope is strict too.
  bool strict = false;
};

// Installs `handler` for the kit's failures: strict-mode queries of unknown
// names and misuse of scopes (see ScopedFeatures). It is called with a
// message that starts with "QVFM: " and names the name, on the thread that
// made the query. An empty handler restores the default, which writes the
// message to the standard error stream and calls std::abort() when the
// scope ends. Returns the handler it replaces (empty for the default).
//
// Thread-safety: any thread; a report running meanwhile uses the old or the
// new handler.
std::function<void(std::string_view message)> SetFailureHandler(
    std::function<void(std::string_view message)> handler);

// For its lifetime, makes a manager built from the scope's documents, with
// `features` and `attributes` pinned, the library's global manager; then
// puts back exactly the manager there was before (kept aside, not read
// again) or none. A manager that exists when the scope is made is neither
// destroyed nor changed by it.
//
// Pins are overrides that nothing changes: a feature push or attribute push
// leaves them alone (the pinned names count as already asked for, so the
// push rules for such names apply: with an attribute pinned, for example,
// a LocalRead attribute push applies nothing, as after any attribute query)
// and no push fails because of them.
// SetFeatureEnabled() cannot change a pinned answer either.
//
// Scopes nest: an inner scope starts from the outer scope's documents,
// platform, pins and strictness and adds its own (its pins decide where
// both pin a name). Scopes must end in the reverse order of their making,
// and the host must not call InitFeatureManager() or DeinitFeatureManager()
// while one lives; either misuse is reported as a failure, and the scope
// still puts back what it can without leaving anything dangling.
//
// Throws std::invalid_argument when the runtime document cannot be parsed,
// std::runtime_error for any other failure to build the manager; nothing
// is installed then.
class ScopedFeatures {
 public:
  explicit ScopedFeatures(std::map<std::string, bool> features,
                          std::map<std::string, std::string> attributes = {},
                          ScopeOptions options = {});
  ~ScopedFeatures();

  ScopedFeatures(const ScopedFeatures&) = delete;
  ScopedFeatures& operator=(const ScopedFeatures&) = delete;

  // The feature names queried during the scope (also through an inner
  // scope), in the order of their first query, each with the answer it got
  // (IsFeatureEnabled() of it). Any thread.
  std::vector<std::pair<std::string, bool>> QueriedFeatures() const;

  // The scope's state, shared with the library's query watch.
  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace qv::testing

#endif  // QV_TESTING_H_
