// JSON text read back with every byte of its names: the reverse of
// cli/json_text.h. The tool writes a byte that is not UTF-8 as the escape
// \udcXX (a lone low surrogate), which strict parsers, nlohmann's among
// them, refuse; here each such escape becomes the byte 0xXX again.
#ifndef QVFM_TOOLS_CLI_JSON_INPUT_H_
#define QVFM_TOOLS_CLI_JSON_INPUT_H_

#include <cstddef>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qvfm_tool {

// Why a text is not JSON: the parser's message, or the nesting limit.
class JsonInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs nlohmann's strict SAX parser over `text`, handing `handler` strings
// (keys and values) in which \udc80 to \udcff, where no high surrogate
// escape comes first, are the bytes 0x80 to 0xff. Returns false when the
// handler stopped the parse (an event returned false). Throws
// JsonInputError when the text is not JSON.
bool SaxParseKeepingBytes(std::string_view text,
                          nlohmann::json::json_sax_t& handler);

// The JSON document `text`, strictly as nlohmann's parser reads it, except
// that \udc80 to \udcff, where no high surrogate escape comes first, stand
// for the bytes 0x80 to 0xff. Containers nested deeper than `maxDepth` are
// refused, so that no input costs more than its size in memory and stack.
// Throws JsonInputError.
nlohmann::json ParseJsonKeepingBytes(std::string_view text,
                                     std::size_t maxDepth);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_JSON_INPUT_H_
