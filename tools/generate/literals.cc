#include "generate/literals.h"

#include <cstdio>

#include "cli/utf8.h"

namespace qvfm_tool::generate {

namespace {

bool IsPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7E;
}

// printf into a string, for the fixed-width escapes.
template <class Number>
std::string Escape(const char* format, Number value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// One byte inside a Python str or bytes literal: printable ASCII as it is
// ('"' and '\\' escaped), any other byte as \xHH.
void AppendPythonByte(std::string& literal, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (c == '"' || c == '\\') {
    literal += '\\';
    literal += c;
  } else if (IsPrintableAscii(byte)) {
    literal += c;
  } else {
    literal += Escape("\\x%02x", static_cast<unsigned>(byte));
  }
}

// The code point of the well-formed sequence of `length` bytes at text[i].
unsigned long CodePoint(std::string_view text, std::size_t i,
                        std::size_t length) {
  static const unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  unsigned long code = static_cast<unsigned char>(text[i]) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) {
    code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  }
  return code;
}

}  // namespace

std::string CStringLiteral(std::string_view bytes) {
  std::string literal = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '?') {
      literal += '\\';
      literal += c;
    } else if (IsPrintableAscii(byte)) {
      literal += c;
    } else {
      literal += Escape("\\%03o", static_cast<unsigned>(byte));
    }
  }
  return literal + '"';
}

std::string CppNameExpression(std::string_view bytes) {
  if (bytes.find('\0') == std::string_view::npos) {
    return CStringLiteral(bytes);
  }
  return "::std::string_view(" + CStringLiteral(bytes) + ", " +
         std::to_string(bytes.size()) + ")";
}

std::string PythonLiteral(std::string_view bytes) {
  std::string literal = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      AppendPythonByte(literal, bytes[i]);
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) {
      // Not UTF-8: a bytes literal, byte for byte.
      std::string raw = "b\"";
      for (char c : bytes) AppendPythonByte(raw, c);
      return raw + '"';
    }
    const unsigned long code = CodePoint(bytes, i, length);
    literal +=
        code <= 0xFFFF ? Escape("\\u%04lx", code) : Escape("\\U%08lx", code);
    i += length;
  }
  return literal + '"';
}

std::string CommentText(std::string_view text) {
  std::string out;
  char previous = '\0';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool pair = (c == '?' && previous == '?') ||  // a trigraph
                      (c == '/' && previous == '*') ||  // ends a C comment
                      (c == '*' && previous == '/');    // begins one
    if (!IsPrintableAscii(byte) || c == '\\' || pair) {
      out += Escape("\\x%02X", static_cast<unsigned>(byte));
    } else {
      out += c;
    }
    previous = c;
  }
  return out;
}

}  // namespace qvfm_tool::generate
