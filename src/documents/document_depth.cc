// The nesting scan mirrors the library's XML reader: Boost PropertyTree's
// read_xml (1.74, built on its copy of rapidxml) with the flags the reader
// uses (entity expansion, whitespace trimming and condensing, no comment,
// declaration, doctype or processing-instruction nodes). Why it is exact:
// - every step below is one of the reader's, with its character classes, its
//   terminators and its first-match searches; the reader's text ends at its
//   first NUL, and the scan stops wherever the reader throws;
// - the reader rewrites its buffer in place (expanded references, string
//   terminators), but only behind its cursor, so what it reads next is always
//   the original text, which is what the scan reads;
// so the scan enters an element exactly where the reader calls
// parse_element, and its depth counter is the reader's recursion depth. It
// keeps that depth in a counter and recurses nowhere. The document fuzz
// harness checks it against the reader on every input. Written by hand: no
// parser exposes this reader's exact grammar without recursing.
#include "documents/document_depth.h"

#include <algorithm>
#include <climits>

#include "documents/document_error.h"
#include "qv/feature_manager.h"

namespace qv::detail {

namespace {

// The character classes of the reader's scans, as rules and as a table of
// one bit per class and byte: the scan tests a class with one load.
constexpr bool WhitespaceRule(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Element names: anything but white space, '/', '>', '?' and NUL. Bytes
// above 0x7F are name characters.
constexpr bool NameRule(char c) {
  return c != '\0' && !WhitespaceRule(c) && c != '/' && c != '>' && c != '?';
}

// Attribute names: anything but white space, '/', '<', '>', '=', '?', '!'
// and NUL.
constexpr bool AttributeNameRule(char c) {
  return NameRule(c) && c != '<' && c != '=' && c != '!';
}

enum CharClass : unsigned char {
  kWhitespace = 1,
  kName = 2,
  kAttributeName = 4,
};

struct CharClasses {
  unsigned char of[256] = {};
};

constexpr CharClasses MakeCharClasses() {
  CharClasses classes;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    classes.of[byte] = static_cast<unsigned char>(
        (WhitespaceRule(c) ? kWhitespace : 0) | (NameRule(c) ? kName : 0) |
        (AttributeNameRule(c) ? kAttributeName : 0));
  }
  return classes;
}

constexpr CharClasses kCharClasses = MakeCharClasses();

bool Is(CharClass charClass, char c) {
  return (kCharClasses.of[static_cast<unsigned char>(c)] & charClass) != 0;
}

bool IsWhitespace(char c) { return Is(kWhitespace, c); }
bool IsNameChar(char c) { return Is(kName, c); }
bool IsAttributeNameChar(char c) { return Is(kAttributeName, c); }

// The reader's digit table: 0-9, a-f and A-F, also for decimal references.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class NestingScanner {
 public:
  NestingScanner(std::string_view text, int limit)
      : text_(text.substr(0, text.find('\0'))), limit_(limit) {}

  struct Result {
    bool parses = false;
    int deepest = 0;
    bool tooDeep = false;
    std::size_t tooDeepAt = 0;
  };

  // The document: white space and nodes, up to the end of the text.
  Result Run() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    for (;;) {
      if (depth_ == 0) {
        SkipWhitespace();
        if (at_ >= text_.size()) return Finish(true);
        if (text_[at_] != '<') return Finish(false);
        ++at_;
        if (!Node()) return Finish(false);
      } else if (!Content()) {
        return Finish(false);
      }
      if (result_.tooDeep) return Finish(false);
    }
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  bool Matches(std::size_t from, std::string_view word) const {
    return text_.compare(std::min(from, text_.size()), word.size(), word) == 0;
  }

  // The hot loops below count in a local: a store to at_ could alias the
  // text's bytes, so a member cursor would be written back at every byte.
  void SkipWhitespace() { SkipWhile(IsWhitespace); }

  template <typename Predicate>
  void SkipWhile(Predicate predicate) {
    std::size_t at = at_;
    while (predicate(At(at))) ++at;
    at_ = at;
  }

  // Past the first `terminator` from the cursor; false at the text's end.
  bool SkipPast(std::string_view terminator) {
    const std::size_t found = text_.find(terminator, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + terminator.size();
    return true;
  }

  Result Finish(bool parses) {
    result_.parses = parses && !result_.tooDeep;
    return result_;
  }

  // One step inside an open element: white space, then a closing tag, a
  // child node or text.
  bool Content() {
    SkipWhitespace();
    const char c = At(at_);
    if (c == '\0') return false;
    if (c != '<') return Characters('<');
    if (At(at_ + 1) == '/') {
      // Any closing tag closes the open element; its name is not compared.
      at_ += 2;
      SkipWhile(IsNameChar);
      SkipWhitespace();
      if (At(at_) != '>') return false;
      ++at_;
      --depth_;
      return true;
    }
    ++at_;
    return Node();
  }

  // After a '<' that opens no closing tag.
  bool Node() {
    const char c = At(at_);
    if (c == '?') {
      // A declaration or processing instruction, up to the first "?>".
      ++at_;
      return SkipPast("?>");
    }
    if (c != '!') return Element(at_ - 1);
    if (Matches(at_ + 1, "--")) {
      at_ += 3;
      return SkipPast("-->");
    }
    if (Matches(at_ + 1, "[CDATA[")) {
      at_ += 8;
      return SkipPast("]]>");
    }
    if (Matches(at_ + 1, "DOCTYPE") && IsWhitespace(At(at_ + 8))) {
      at_ += 9;
      return Doctype();
    }
    // Any other "<!" up to the first '>', brackets or not.
    ++at_;
    return SkipPast(">");
  }

  // A DOCTYPE body: up to a '>' outside brackets, counting nested brackets
  // and nothing else (quotes are not special).
  bool Doctype() {
    while (At(at_) != '>') {
      if (At(at_) == '\0') return false;
      if (At(at_++) != '[') continue;
      for (long brackets = 1; brackets > 0; ++at_) {
        const char c = At(at_);
        if (c == '\0') return false;
        if (c == '[') ++brackets;
        if (c == ']') --brackets;
      }
    }
    ++at_;
    return true;
  }

  // A start tag; `start` is the offset of its '<'. The reader recurses as it
  // enters the element, before reading the name.
  bool Element(std::size_t start) {
    result_.deepest = std::max(result_.deepest, depth_ + 1);
    if (depth_ + 1 > limit_) {
      result_.tooDeep = true;
      result_.tooDeepAt = start;
      return true;
    }
    const std::size_t name = at_;
    SkipWhile(IsNameChar);
    if (at_ == name) return false;
    SkipWhitespace();
    if (!Attributes()) return false;
    if (At(at_) == '>') {
      ++at_;
      ++depth_;
      return true;
    }
    if (At(at_) != '/' || At(at_ + 1) != '>') return false;
    at_ += 2;
    return true;
  }

  // name = 'value' or name = "value", any number, white space between.
  bool Attributes() {
    while (IsAttributeNameChar(At(at_))) {
      SkipWhile(IsAttributeNameChar);
      SkipWhitespace();
      if (At(at_) != '=') return false;
      ++at_;
      SkipWhitespace();
      const char quote = At(at_);
      if (quote != '\'' && quote != '"') return false;
      ++at_;
      if (!Characters(quote) || At(at_) != quote) return false;
      ++at_;
      SkipWhitespace();
    }
    return true;
  }

  // Text or an attribute value, up to `stop` or the end. Named references
  // hold no stop character and never fail; a numeric one ("&#" or "&#x",
  // digits read from the hexadecimal table either way) must name a code
  // point below 0x110000 in the reader's unsigned long arithmetic and end in
  // ';'.
  bool Characters(char stop) {
    for (;;) {
      // Plain characters in one tight loop: most of a document's bytes.
      // The text holds no NUL, so only its end is one.
      std::size_t at = at_;
      while (at < text_.size() && text_[at] != stop && text_[at] != '&') {
        ++at;
      }
      at_ = at;
      if (at_ >= text_.size() || text_[at_] == stop) return true;
      if (At(at_ + 1) != '#') {
        ++at_;
        continue;
      }
      const bool hex = At(at_ + 2) == 'x';
      at_ += hex ? 3 : 2;
      unsigned long code = 0;
      for (int digit = DigitValue(At(at_)); digit >= 0;
           digit = DigitValue(At(++at_))) {
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
      }
      if (code >= 0x110000 || At(at_) != ';') return false;
      ++at_;
    }
  }

  std::string_view text_;
  int limit_;
  std::size_t at_ = 0;
  int depth_ = 0;
  Result result_;
};

}  // namespace

void CheckDocumentDepth(std::string_view text, const std::string& fileName) {
  const DepthViolation violation = FindDepthViolation(text, kMaxDocumentDepth);
  if (!violation.found) return;
  const auto line =
      1 +
      std::count(text.begin(),
                 text.begin() + static_cast<std::ptrdiff_t>(violation.offset),
                 '\n');
  throw DocumentError("elements nested more than " +
                          std::to_string(kMaxDocumentDepth) + " levels deep",
                      fileName, static_cast<unsigned long>(line));
}

DepthViolation FindDepthViolation(std::string_view text, int limit) {
  const auto result = NestingScanner(text, limit).Run();
  if (!result.tooDeep) return {};
  return {true, result.tooDeepAt};
}

ReaderNesting MeasureNesting(std::string_view text) {
  const auto result = NestingScanner(text, INT_MAX).Run();
  return {result.parses, result.deepest};
}

}  // namespace qv::detail
