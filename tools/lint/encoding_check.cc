/*
 * Checks the XML declaration on the raw text, without an XML parser. One function looks at a
 * declaration that opens the text and reports an encoding that does not read as UTF-8; the other
 * searches the rest for a declaration that comes too late. Both allow for a UTF-8 byte order mark,
 * and both add at most one finding. They share no state and can run in either order.
 */
#include "lint/encoding_check.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "cli/names.h"

namespace qvfm_tool::lint {

namespace {

// The encodings whose bytes read the same as UTF-8 (ASCII is a subset).
bool ReadsAsUtf8(std::string value) {
  // Lowers a copy, so "UTF-8" and "utf-8" compare alike. The cast to unsigned char is needed
  // because tolower is undefined for negative values other than EOF.
  std::transform(value.begin(), value.end(), value.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return value == "utf-8" || value == "utf8" || value == "us-ascii" ||
         value == "ascii";
}

}  // namespace

void CheckEncodingDeclaration(std::string_view text,
                              located::FindingSink& sink) {
  const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  // The space is part of the match, so a processing instruction such as xml-stylesheet is not
  // taken for the declaration.
  if (text.substr(start, 6) != "<?xml ") return;
  const std::size_t end = text.find("?>", start);
  if (end == std::string_view::npos) return;
  const std::string_view declaration = text.substr(start, end - start);
  const std::size_t name = declaration.find("encoding");
  if (name == std::string_view::npos) return;
  // 8 is the length of "encoding". The loop then passes blanks, tabs and equals signs up to the
  // opening quote. If "encoding" starts at 20 and is followed directly by an equals sign, `at`
  // goes from 28 to the quote at 29.
  std::size_t at = name + 8;
  while (at < declaration.size() &&
         (declaration[at] == ' ' || declaration[at] == '=' ||
          declaration[at] == '\t')) {
    ++at;
  }
  if (at >= declaration.size() ||
      (declaration[at] != '"' && declaration[at] != '\'')) {
    return;
  }
  // Searches for the same quote character that opened the value, so both quote styles work. With
  // quotes at 29 and 40, the value is the 10 characters from 30.
  const std::size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string_view::npos) return;
  const std::string value(declaration.substr(at + 1, close - at - 1));
  if (ReadsAsUtf8(value)) return;
  // `name` counts from the declaration, so `start` is added to get an offset in the whole text, 3
  // more after a byte order mark.
  sink.Add(start + name, "encoding-declaration",
           "the XML declaration says encoding=" + Quoted(value) +
               ", but the library reads every document as UTF-8: a byte "
               "that is not UTF-8 stays as it is in names and values "
               "(\"Caf\\xE9\" is no \"Caf\xC3\xA9\"); save the document as "
               "UTF-8 and declare encoding=\"utf-8\"");
}

void CheckLateDeclaration(std::string_view text, located::FindingSink& sink) {
  const std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  // Starting one past `start` skips a declaration in the proper place.
  for (std::size_t at = text.find("<?xml", start + 1);
       at != std::string_view::npos; at = text.find("<?xml", at + 1)) {
    // At the end of the text, the zero character stands in for the missing one. It is no white
    // space, so such a match is passed over.
    const char next = at + 5 < text.size() ? text[at + 5] : '\0';
    if (next != ' ' && next != '\t' && next != '\r' && next != '\n') continue;
    sink.Add(at, "position-parser",
             "the library reads past this, but stricter XML tools do not: an "
             "XML declaration is allowed only at the very start of a "
             "document");
    return;
  }
}

}  // namespace qvfm_tool::lint
