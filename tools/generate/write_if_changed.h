// Writes a generated file only when its text changes, so that a build that
// regenerates it does not rebuild what includes it for nothing.
#ifndef QVFM_TOOLS_GENERATE_WRITE_IF_CHANGED_H_
#define QVFM_TOOLS_GENERATE_WRITE_IF_CHANGED_H_

#include <string>

namespace qvfm_tool::generate {

// Writes `text` to `path` (UTF-8) unless the file holds exactly `text`
// already; returns whether it wrote. The text goes to a temporary file
// beside it first and is renamed over it, so a reader never sees half a
// file. Throws ToolError (exit 2) when the file cannot be written.
bool WriteIfChanged(const std::string& path, const std::string& text);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_WRITE_IF_CHANGED_H_
