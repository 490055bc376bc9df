// Manual pages in roff (man macros) from the command model: qvfm(1) for the
// application and qvfm-COMMAND(1) for each command.
#ifndef QVFM_TOOLS_DOCGEN_MAN_PAGE_H_
#define QVFM_TOOLS_DOCGEN_MAN_PAGE_H_

#include <string>

#include "docgen/command_model.h"

namespace qvfm_tool::docgen {

// `version` goes into the footer ("qvfm 1.0.0"); no date, so that a build
// gives the same pages every time.
std::string ApplicationManPage(const CommandModel& application,
                               const std::string& version);
std::string CommandManPage(const CommandModel& application,
                           const CommandModel& command,
                           const std::string& version);

}  // namespace qvfm_tool::docgen

#endif  // QVFM_TOOLS_DOCGEN_MAN_PAGE_H_
