// Writes a JSON document the one way every command does.
#ifndef QVFM_TOOLS_CLI_JSON_OUTPUT_H_
#define QVFM_TOOLS_CLI_JSON_OUTPUT_H_

#include <ostream>

#include <nlohmann/json.hpp>

namespace qvfm_tool {

// Two-space indentation and a final newline. Documents may hold any bytes
// in names and values; bytes that are not UTF-8 are written as U+FFFD
// rather than failing the output.
template <typename Json = nlohmann::json>
void PrintJson(std::ostream& out, const Json& document) {
  out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
      << '\n';
}

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_JSON_OUTPUT_H_
