// Entry points of libqvfm for the qvfm::testing kit only (qv/testing.h).
// They are exported because the kit is a library of its own, but they are no
// part of the host API: hosts use qv::testing::ScopedFeatures, never these.
// The header is not installed; the kit is built with the library, so the two
// always come from the same version.
//
// Thread-safety: as InitFeatureManager() and DeinitFeatureManager(): no
// other call into the library may run while any of these runs.
#ifndef QVFM_API_TESTING_HOOKS_H_
#define QVFM_API_TESTING_HOOKS_H_

#include <map>
#include <string>
#include <vector>

#include "manager/scope_pins.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

namespace qv::testing_internal {

// FirstQueryHook, DestroyedHook and QueryWatch, the watch of a scope's
// manager, are in manager/scope_pins.h, which says when each hook is told
// and on which thread. The hooks are passed as one struct so that the
// exported name is the same on every platform (a size_t in the hook's
// parameters mangles differently on Windows).

// Builds a manager that is not published: the runtime documents read as one
// (a definition in a later document decides over one in an earlier; the
// properties of the later documents come first), the built-in document, the
// platform, and `features` and `attributes` as overrides that no push
// changes. `watch.hook` (may be null) watches the queries,
// `watch.destroyed` (may be null) the manager's end; both get
// `watch.context`. On success sets
// `manager`, owned by the caller (delete it, or publish it with
// ExchangeGlobalManager()), and returns kStatusSuccess; a document that
// cannot be parsed gives kStatusDocumentError, any other failure
// kStatusFailure, and `manager` is left alone. Never throws.
QVFM_EXPORT int MakeScopeManager(
    const std::vector<std::string>& runtimeDocuments,
    const std::string& platform, const std::map<std::string, bool>& features,
    const std::map<std::string, std::string>& attributes,
    const QueryWatch& watch, IFeatureManager*& manager);

// Makes `manager` (one MakeScopeManager() built or one this returned; null:
// none) the global manager without destroying the one before, which it
// returns. Every qv::Feature handle forgets its answer. Never throws.
QVFM_EXPORT IFeatureManager* ExchangeGlobalManager(IFeatureManager* manager);

}  // namespace qv::testing_internal

// The same for bindings that reach the library through C calls (the Python
// kit, bindings/python/qvfm_testing.py): names, values and documents with
// explicit lengths, the manager as an opaque pointer.
extern "C" {

// MakeScopeManager() over `document_count` documents (`documents[i]` of
// `lengths[i]` bytes), the NUL-terminated `platform` and the pins.
QVFM_EXPORT int qvfm_testing_internal_make_manager(
    const char* const* documents, const size_t* lengths, size_t document_count,
    const char* platform, const qvfm_feature_override* features,
    size_t feature_count, const qvfm_attribute_override* attributes,
    size_t attribute_count, qv::testing_internal::FirstQueryHook hook,
    qv::testing_internal::DestroyedHook destroyed, void* context,
    void** manager);

// ExchangeGlobalManager().
QVFM_EXPORT void* qvfm_testing_internal_exchange(void* manager);

// Destroys a manager qvfm_testing_internal_make_manager() built (null:
// nothing), which must not be the global one.
QVFM_EXPORT void qvfm_testing_internal_destroy(void* manager);

}  // extern "C"

#endif  // QVFM_API_TESTING_HOOKS_H_
