/*
 * Walks a located document and reports trouble in the spelling of names and attribute values.
 * CheckNames passes a NameVisitor to the walk, which calls it back for features and properties,
 * named or nameless. Names are judged by their parsed value, while attribute values are read again
 * from the source text, since parsing loses how a reference was written. The offsets that the
 * document gives are used as indexes into that text, so the two must belong together.
 * FeatureNameProblem applies the same white space test to a single name without a document.
 */
#include "lint/name_checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "cli/names.h"

namespace qvfm_tool::lint {

namespace {

constexpr std::array<std::string_view, 5> kPredefinedEntities = {
    "amp", "lt", "gt", "quot", "apos"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// White space an author cannot see in a name: XML's own, and the Unicode
// spaces an editor or a paste brings (no-break space, the ideographic space
// U+3000, the spaces U+2000 to U+200A, U+202F, U+205F, and U+FEFF).
constexpr std::array<std::string_view, 17> kUnicodeSpaces = {
    "\xC2\xA0",     "\xE3\x80\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89",
    "\xE2\x80\x8A", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xEF\xBB\xBF",
    "\xE1\x9A\x80"};

// The bytes of the white space that starts `text`, or 0.
std::size_t LeadingSpace(std::string_view text) {
  if (!text.empty() && IsSpace(text.front())) return 1;
  for (const std::string_view space : kUnicodeSpaces) {
    // substr stops at the end of a short text, so a text shorter than the space compares unequal.
    // A hit returns the whole sequence, two or three bytes, so that trimming never cuts a
    // character in half.
    if (text.substr(0, space.size()) == space) return space.size();
  }
  return 0;
}

// The bytes of the white space that ends `text`, or 0.
std::size_t TrailingSpace(std::string_view text) {
  if (!text.empty() && IsSpace(text.back())) return 1;
  for (const std::string_view space : kUnicodeSpaces) {
    // Without the size test the subtraction would wrap around for a short text and substr would
    // throw.
    if (text.size() >= space.size() &&
        text.substr(text.size() - space.size()) == space) {
      return space.size();
    }
  }
  return 0;
}

// Looser than XML's own rule: a digit may come first, and each byte from 0x80 up passes, so a name
// in UTF-8 is crossed without decoding it.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
         c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// Keeps references and a view, no copies, so the document, the text and the sink must outlive the
// walk. Findings go to the sink as they are met.
class NameVisitor : public located::WalkVisitor {
 public:
  NameVisitor(const located::LocatedDocument& document, std::string_view text,
              located::FindingSink& sink)
      : document_(document), text_(text), sink_(sink) {}

  void OnFeature(const pugi::xml_node& element,
                 const std::string& /*path*/) override {
    CheckName(element, "feature");
    CheckEntities(element);
  }
  void OnNamelessFeature(const pugi::xml_node& element) override {
    // There is no name to judge here, but the element's other attribute values can still hold
    // references.
    CheckEntities(element);
  }
  void OnProperty(const pugi::xml_node& element,
                  const std::string& /*featurePath*/) override {
    CheckName(element, "property");
    CheckEntities(element);
  }
  void OnNamelessProperty(const pugi::xml_node& element) override {
    CheckEntities(element);
  }

 private:
  // Strips white space from both ends and reports what was found there. The name " a " gives
  // "leading and trailing" with "a" as the query that fails, and a name of spaces alone gets a
  // message of its own.
  void CheckName(const pugi::xml_node& element, const char* kind) {
    const pugi::xml_attribute name = located::LastAttribute(element, "name");
    const std::string value = name.value();
    // A view into `value`, which therefore has to stay unchanged while the loops shorten the view.
    std::string_view trimmed = value;
    const bool leading = LeadingSpace(trimmed) != 0;
    while (const std::size_t n = LeadingSpace(trimmed))
      trimmed.remove_prefix(n);
    // Looked at only after the leading run is gone. A name of spaces alone is empty by then, so
    // the second half of the test counts it as trailing too.
    const bool trailing =
        TrailingSpace(trimmed) != 0 || (leading && trimmed.empty());
    while (const std::size_t n = TrailingSpace(trimmed))
      trimmed.remove_suffix(n);
    if (!leading && !trailing) return;
    const std::string start = std::string(kind) + " name " + Quoted(value);
    if (trimmed.empty()) {
      sink_.Add(document_.Offset(name), "name-whitespace",
                start +
                    " is nothing but white space: only a query for exactly "
                    "these characters finds it");
      return;
    }
    const char* where = leading && trailing ? "leading and trailing"
                        : leading           ? "leading"
                                            : "trailing";
    sink_.Add(document_.Offset(name), "name-whitespace",
              start + " has " + where +
                  " white space, which is part of the name: a query for " +
                  Quoted(trimmed) + " does not find it");
  }

  // Entity references in the attribute values as written: "&name;" other
  // than the five that XML predefines.
  void CheckEntities(const pugi::xml_node& element) {
    // Finds each value in the source: from the attribute's offset to "=", past white space to the
    // opening quote, then to its partner. Where the text does not have that shape, the attribute
    // is skipped without a finding.
    for (const pugi::xml_attribute& attribute : element.attributes()) {
      std::size_t at = document_.Offset(attribute);
      // An attribute comes after "<" and the element's name, so 0 can never be its real offset and
      // stands for no known position.
      if (at == 0) continue;
      const std::size_t equals = text_.find('=', at);
      if (equals == std::string_view::npos) continue;
      std::size_t open = equals + 1;
      while (open < text_.size() && IsSpace(text_[open])) ++open;
      if (open >= text_.size() || (text_[open] != '"' && text_[open] != '\'')) {
        continue;
      }
      // Only the quote character that opened the value closes it: in 'say "hi"' the double quotes
      // are part of the value.
      const std::size_t close = text_.find(text_[open], open + 1);
      if (close == std::string_view::npos) continue;
      CheckValue(attribute.name(), open + 1, close);
    }
  }

  // What a strict parser refuses in a value that the library reads: a "<",
  // a "&" that starts no reference, a character reference to no XML
  // character. Returns whether it reported one at `amp`.
  bool CheckStrict(const std::string& attribute, std::size_t amp,
                   std::size_t end) {
    // `amp` is the index of the "&" and `end` that of the closing quote, which no scan may pass.
    // An empty `problem` means that the reference is well formed.
    std::string problem;
    if (amp + 1 < end && text_[amp + 1] == '#') {
      problem = CharacterReferenceProblem(amp, end);
    } else {
      std::size_t i = amp + 1;
      while (i < end && IsNameChar(text_[i])) ++i;
      // "& b" stops at once with no name, "&b c" stops at a space, and "&b" runs into the closing
      // quote. All three are bare, while "&b;" passes and is left for CheckValue to look up.
      if (i == amp + 1 || i >= end || text_[i] != ';') {
        problem =
            "a bare \"&\", which the library keeps as it is (write "
            "&amp;)";
      }
    }
    if (problem.empty()) return false;
    sink_.Add(amp, "position-parser",
              "the library reads this, but stricter XML tools do not: " +
                  problem + ", in " + attribute + "=...");
    return true;
  }

  // "&#...;" at `amp`: what is wrong with it, or "".
  std::string CharacterReferenceProblem(std::size_t amp, std::size_t end) {
    // Only a small "x" marks hexadecimal, as in XML. "&#X41;" is read as decimal, finds no digit
    // at the "X" and is reported.
    const bool hex = amp + 2 < end && text_[amp + 2] == 'x';
    const unsigned long base = hex ? 16 : 10;
    std::size_t at = amp + (hex ? 3 : 2);
    unsigned long code = 0;
    const std::size_t first = at;
    for (; at < end; ++at) {
      const auto c = static_cast<unsigned char>(
          std::tolower(static_cast<unsigned char>(text_[at])));
      // 99 is above both bases, so any other character ends the number. The letters a to f give 10
      // to 15, which end a decimal number as well.
      const unsigned long digit =
          std::isdigit(c) != 0 ? c - '0'
                               : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99);
      if (digit >= base) break;
      // For "&#x41;" the code goes 4, then 4 * 16 + 1 = 65. The cap is one past the last code
      // point, so a long run of digits stays out of range and cannot overflow back to a valid
      // code.
      code = std::min(0x110000ul, code * base + digit);
    }
    // Catches "&#;", which has no digits, and "&#12", which has no semicolon before the value
    // ends.
    if (at == first || at >= end || text_[at] != ';') {
      return "a \"&#\" that starts no character reference";
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    const bool control =
        code < 0x20 && code != 0x9 && code != 0xA && code != 0xD;
    if (!surrogate && !control && code <= 0x10FFFF) return "";
    return "the character reference " +
           std::string(text_.substr(amp, at + 1 - amp)) +
           ", which names no XML character" +
           (surrogate ? " (the library stores it as bytes that are not UTF-8)"
                      : "");
  }

  void CheckValue(const std::string& attribute, std::size_t begin,
                  std::size_t end) {
    // Cutting the text at `end` while keeping its start leaves the result an offset into the whole
    // text, as the sink needs. Only the first "<" of a value is reported.
    const std::size_t less = text_.substr(0, end).find('<', begin);
    if (less != std::string_view::npos) {
      sink_.Add(less, "position-parser",
                "the library reads this, but stricter XML tools do not: a "
                "\"<\" (write &lt;), in " +
                    attribute + "=...");
    }
    // Searched within the value only: from each value to the end of the
    // text, a document without "&" would take quadratic time.
    const std::string_view upToEnd = text_.substr(0, end);
    // When no "&" is left, find returns npos, which is greater than `end` and so ends the loop.
    for (std::size_t amp = upToEnd.find('&', begin); amp < end;
         amp = upToEnd.find('&', amp + 1)) {
      // A reference already reported as malformed is not looked up as an entity, so an ampersand
      // gets one finding at most.
      if (CheckStrict(attribute, amp, end)) continue;
      std::size_t i = amp + 1;
      while (i < end && IsNameChar(text_[i])) ++i;
      // Sound character references such as "&#65;" leave here: "#" is no name character, so the
      // scan does not move.
      if (i == amp + 1 || i >= end || text_[i] != ';') continue;
      const std::string_view entity = text_.substr(amp + 1, i - amp - 1);
      bool predefined = false;
      for (const std::string_view known : kPredefinedEntities) {
        if (entity == known) predefined = true;
      }
      if (predefined) continue;
      const std::string reference(text_.substr(amp, i + 1 - amp));
      std::string message = "the entity reference ";
      message.append(reference).append(" in ").append(attribute);
      message.append(
          "=... is not expanded: the library reads no DOCTYPE entities and "
          "keeps the text ");
      message.append(Quoted(reference)).append(" as it stands");
      sink_.Add(amp, "entity-reference", std::move(message));
    }
  }

  const located::LocatedDocument& document_;
  std::string_view text_;
  located::FindingSink& sink_;
};

}  // namespace

// Gives only the first problem that applies: "a/b " is reported for its slash and not for the
// space after it.
std::string FeatureNameProblem(std::string_view name) {
  if (name.empty()) {
    return "an empty name defines no feature [nameless-feature]";
  }
  if (name.find('/') != std::string_view::npos) {
    return "a name with \"/\" collides with nested features [slash-in-name]";
  }
  if (LeadingSpace(name) != 0 || TrailingSpace(name) != 0) {
    return "white space at either end is part of the name, which a query "
           "without it does not find [name-whitespace]";
  }
  return "";
}

void CheckNames(const located::LocatedDocument& document, std::string_view text,
                located::FindingSink& sink) {
  NameVisitor visitor(document, text, sink);
  located::WalkLocated(document, visitor);
}

}  // namespace qvfm_tool::lint
