/*
 * Copies text while replacing the bytes that could act on a terminal or break its encoding. Bytes
 * from 0x80 up are judged as whole UTF-8 sequences, and those below singly.
 */
#include "cli/terminal_text.h"

#include "cli/utf8.h"

namespace qvfm_tool {

namespace {

void AppendHexByte(std::string& out, unsigned char byte) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\x";
  // High half first: 0x9b becomes "\x9b".
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// Whether the sequence of `length` bytes at text[i] is a C1 control
// (U+0080 to U+009F: 0xC2 0x80 to 0xC2 0x9F), which some terminals obey.
bool IsC1Control(std::string_view text, std::size_t i, std::size_t length) {
  // The length test comes first, so text[i + 1] exists. In a well-formed sequence that byte is at
  // least 0x80, so only the upper bound needs a test.
  return length == 2 && static_cast<unsigned char>(text[i]) == 0xC2 &&
         static_cast<unsigned char>(text[i + 1]) < 0xA0;
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text, i);
      if (length == 0 || IsC1Control(text, i, length)) {
        // Only this byte is consumed. The bytes that follow are judged on the next passes, so C2
        // 9B comes out as "\xc2\x9b".
        AppendHexByte(out, byte);
      } else {
        out.append(text.substr(i, length));
        // The loop's own increment steps over the last byte of the sequence.
        i += length - 1;
      }
      continue;
    }
    if (byte >= 0x20 && byte != 0x7F) {
      out += c;
      continue;
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\a':
        out += "\\a";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\v':
        out += "\\v";
        break;
      case '\x1b':
        out += "\\e";
        break;
      default:
        AppendHexByte(out, byte);
    }
  }
  return out;
}

}  // namespace qvfm_tool
