// JSON string literals in which names keep every byte. Each byte B that is
// not part of well-formed UTF-8 is written as the escape \udcBB (a lone low
// surrogate, U+DC80 + B - 0x80), the convention that Python's
// "surrogateescape" reads back, so the exact bytes of a name can be
// recovered from the text:
//   json.loads(text)["name"].encode("utf-8", "surrogateescape")
// The usage file of the library and every JSON output of the tool write
// their strings with it.
#ifndef QVFM_SUPPORT_JSON_STRING_H_
#define QVFM_SUPPORT_JSON_STRING_H_

#include <string>
#include <string_view>

namespace qv::detail {

// Appends a JSON string literal of `text`, quotes included: the escapes
// JSON requires (\" \\ \b \f \n \r \t, \u00XX for the other control
// characters), well-formed UTF-8 as it is, and \udcXX for each other byte.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace qv::detail

#endif  // QVFM_SUPPORT_JSON_STRING_H_
