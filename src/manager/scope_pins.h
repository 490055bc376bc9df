// What a manager built for a test scope (the qvfm::testing kit) carries
// beyond an ordinary one: features and attributes pinned before any query,
// and a watch told of the first query of each name.
//
// An ordinary manager has no watch, and the query paths look at it only
// where a name's first query already takes the locked path, so hosts that
// do not use the kit pay nothing on the lock-free paths. The types are in
// the kit's namespace because its exported entry points take them
// (api/testing_hooks.h).
#ifndef QVFM_MANAGER_SCOPE_PINS_H_
#define QVFM_MANAGER_SCOPE_PINS_H_

#include <cstddef>
#include <string_view>

namespace qv::testing_internal {

// Told of a query whose answer the locked path decided: the name's first
// query while feature tracking is on, every query of a name without a
// table entry afterwards. `known` tells whether a document or an override
// (a pin among them) holds the name. Runs on the querying thread, after
// the manager's locks are released, so it may call into the library.
using FirstQueryHook = void (*)(void* context, const char* name,
                                std::size_t size, bool enabled, bool known);

// Told when the manager is destroyed, by whoever destroys it.
using DestroyedHook = void (*)(void* context);

struct QueryWatch {
  FirstQueryHook hook = nullptr;
  void* context = nullptr;
  DestroyedHook destroyed = nullptr;

  void Report(std::string_view name, bool enabled, bool known) const {
    if (hook != nullptr)
      hook(context, name.data(), name.size(), enabled, known);
  }
};

}  // namespace qv::testing_internal

#endif  // QVFM_MANAGER_SCOPE_PINS_H_
