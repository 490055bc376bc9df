// The usage file: the ledger's snapshot as JSON (docs/usage.md describes
// it; `qvfm refs --usage` reads it).
#ifndef QVFM_MANAGER_USAGE_JSON_H_
#define QVFM_MANAGER_USAGE_JSON_H_

#include <string>
#include <string_view>

#include "qv/feature_usage.h"

namespace qv::detail {

// The file's text for `usage` of a manager read for `platform`, ending in
// a newline. Throws std::bad_alloc.
std::string UsageJson(const FeatureUsage& usage, std::string_view platform);

}  // namespace qv::detail

#endif  // QVFM_MANAGER_USAGE_JSON_H_
