// JSON text in which names keep every byte. nlohmann's dump() can only
// replace or drop bytes that are not UTF-8; here every string is written by
// the library's AppendJsonString() (support/json_string.h), which escapes
// each such byte as \udcXX. Everything else is written as dump(2) writes it.
#ifndef QVFM_TOOLS_CLI_JSON_TEXT_H_
#define QVFM_TOOLS_CLI_JSON_TEXT_H_

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/json_string.h"

namespace qvfm_tool {

using qv::detail::AppendJsonString;

namespace json_text_detail {

template <class Json>
void Append(std::string& out, const Json& value, std::size_t indent) {
  const std::string pad(indent + 2, ' ');
  if (value.is_object() || value.is_array()) {
    const bool object = value.is_object();
    if (value.empty()) {
      out += object ? "{}" : "[]";
      return;
    }
    out += object ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (!first) out += ",\n";
      first = false;
      out += pad;
      if (object) {
        AppendJsonString(out, it.key());
        out += ": ";
      }
      Append(out, *it, indent + 2);
    }
    out += '\n';
    out.append(indent, ' ');
    out += object ? '}' : ']';
    return;
  }
  if (value.is_string()) {
    AppendJsonString(out, value.template get_ref<const std::string&>());
    return;
  }
  out += value.dump();  // numbers, booleans, null
}

}  // namespace json_text_detail

// The document with two-space indentation, without a final newline.
template <class Json>
std::string JsonText(const Json& document) {
  std::string out;
  json_text_detail::Append(out, document, 0);
  return out;
}

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_JSON_TEXT_H_
