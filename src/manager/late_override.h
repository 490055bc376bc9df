// The report of a LocalRead feature push that arrives after queries.
#ifndef QVFM_MANAGER_LATE_OVERRIDE_H_
#define QVFM_MANAGER_LATE_OVERRIDE_H_

#include <string>
#include <unordered_set>

namespace qv::detail {

// "Override will not work for feature flag: " + the names of `queried` that
// are not in `exempt`, joined by ", " in the set's order, + ", add them to
// exception list if override not required"; empty when no name is left.
std::string LateOverrideText(const std::unordered_set<std::string>& queried,
                             const std::unordered_set<std::string>& exempt);

}  // namespace qv::detail

#endif  // QVFM_MANAGER_LATE_OVERRIDE_H_
