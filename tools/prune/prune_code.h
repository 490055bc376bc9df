// The code pass of prune: every translation unit of the compile database
// parsed by clang, the checks of the feature found and rewritten, the
// qv::Feature objects no longer used removed.
#ifndef QVFM_TOOLS_PRUNE_PRUNE_CODE_H_
#define QVFM_TOOLS_PRUNE_PRUNE_CODE_H_

#include <string>

#include "prune/prune_options.h"

namespace qvfm_prune {

// Fails (returns false, with `error` set) only when the compile database
// cannot be read or names none of the paths; a file that does not parse is
// one line of `result.errors`.
bool PruneCode(const PruneOptions& options, CodePrune& result,
               std::string& error);

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_PRUNE_CODE_H_
