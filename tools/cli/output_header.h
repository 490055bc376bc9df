// The context every report starts with: the platform, the runtime document
// and the pushes, as a text line and as JSON members.
#ifndef QVFM_TOOLS_CLI_OUTPUT_HEADER_H_
#define QVFM_TOOLS_CLI_OUTPUT_HEADER_H_

#include <string>

#include <nlohmann/json.hpp>

#include "cli/common_options.h"
#include "cli/manager_setup.h"

namespace qvfm_tool {

// ", overrides: A=true, B=false; attributes: Colour=blue (synced)", or
// nothing without pushes.
std::string PushesText(const CommonOptions& options);

// "# qvfm 1.0.0, platform linux, runtime document none" and the pushes,
// control characters escaped.
std::string HeaderText(const LoadedManager& loaded,
                       const CommonOptions& options);

// {"tool": "qvfm", "version", "platform", "runtime": FILE or null,
//  "overrides": {"features": {...}, "attributes": {...}, "syncState"}}
nlohmann::json HeaderJson(const LoadedManager& loaded,
                          const CommonOptions& options);

// "local-read", "synced" or "sync-stopped".
std::string SyncStateName(qv::QVFMZephraSyncState state);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_OUTPUT_HEADER_H_
