/*
 * Builds the literal in one pass, appending to what the string already holds. Bytes from 0x80 up
 * go to Utf8SequenceLength, whose result decides between copying a whole sequence and escaping one
 * byte; ASCII goes through the switch.
 */
#include "support/json_string.h"

#include "support/utf8_sequence.h"

namespace qv::detail {

void AppendJsonString(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, i);
      if (length != 0) {
        out.append(text.substr(i, length));
        i += length;
      } else {
        out += "\\udc";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
        ++i;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
    ++i;
  }
  out += '"';
}

}  // namespace qv::detail
