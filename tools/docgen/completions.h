// Shell completions from the command model: commands, options, the fixed
// values of an option (--sync-state, --format, --color) and file arguments.
#ifndef QVFM_TOOLS_DOCGEN_COMPLETIONS_H_
#define QVFM_TOOLS_DOCGEN_COMPLETIONS_H_

#include <string>

#include "docgen/command_model.h"

namespace qvfm_tool::docgen {

// For share/bash-completion/completions/qvfm (bash-completion loads it on
// first use; it also works sourced on its own).
std::string BashCompletion(const CommandModel& application);
// For share/zsh/site-functions/_qvfm.
std::string ZshCompletion(const CommandModel& application);
// For share/fish/vendor_completions.d/qvfm.fish.
std::string FishCompletion(const CommandModel& application);

}  // namespace qvfm_tool::docgen

#endif  // QVFM_TOOLS_DOCGEN_COMPLETIONS_H_
