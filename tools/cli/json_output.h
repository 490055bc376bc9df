// Writes a JSON document the one way every command does.
#ifndef QVFM_TOOLS_CLI_JSON_OUTPUT_H_
#define QVFM_TOOLS_CLI_JSON_OUTPUT_H_

#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/json_text.h"

namespace qvfm_tool {

// Two-space indentation and a final newline. Documents may hold any bytes
// in names and values; a byte that is not part of UTF-8 is written as
// \udcXX, so that the bytes can be recovered (see cli/json_text.h).
template <typename Json = nlohmann::json>
void PrintJson(std::ostream& out, const Json& document) {
  out << JsonText(document) << '\n';
}

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_JSON_OUTPUT_H_
