#include "refs/cpp_lexer.h"

#include <algorithm>
#include <array>
#include <cstring>

// ICU names Unicode's characters; a build without it (the Windows cross
// build: Debian has no ICU for MinGW) says QVFM_TOOL_ICU=0.
#ifndef QVFM_TOOL_ICU
#define QVFM_TOOL_ICU 1
#endif
#if QVFM_TOOL_ICU
#include <unicode/uchar.h>
#endif

#include "cli/utf8.h"

namespace qvfm_tool::refs {

namespace {

enum CharClass : unsigned char {
  kSpace = 1u << 0,       // blank, tab, vertical tab, form feed
  kIdentStart = 1u << 1,  // letters, "_", "$", bytes of UTF-8 sequences
  kIdentPart = 1u << 2,   // kIdentStart and digits
  kDigit = 1u << 3,
};

constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    unsigned char bits = 0;
    if (c == ' ' || c == '\t' || c == '\v' || c == '\f') bits |= kSpace;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '_' || c == '$' || c >= 0x80;
    const bool digit = c >= '0' && c <= '9';
    if (letter) bits |= kIdentStart | kIdentPart;
    if (digit) bits |= kIdentPart | kDigit;
    classes[static_cast<std::size_t>(c)] = bits;
  }
  return classes;
}

constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

inline bool Is(char c, CharClass which) {
  return (kClasses[static_cast<unsigned char>(c)] & which) != 0;
}

// The length of a line continuation at `at` (a backslash, optional blanks,
// a line end), or 0.
std::size_t ContinuationLength(std::string_view text, std::size_t at) {
  std::size_t i = at + 1;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size()) return 0;
  if (text[i] == '\n') return i + 1 - at;
  if (text[i] == '\r') {
    return (i + 1 < text.size() && text[i + 1] == '\n') ? i + 2 - at
                                                        : i + 1 - at;
  }
  return 0;
}

bool IsStringPrefix(std::string_view word, bool* raw) {
  *raw = !word.empty() && word.back() == 'R';
  if (*raw) word.remove_suffix(1);
  return word.empty() || word == "u8" || word == "u" || word == "U" ||
         word == "L";
}

bool IsCharPrefix(std::string_view word) {
  return word == "u8" || word == "u" || word == "U" || word == "L";
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The character a one-letter escape such as \n stands for, or 0 when `c`
// does not make one.
char SimpleEscape(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'v':
      return '\v';
    case 'e':
      return '\x1b';
    default:
      return 0;
  }
}

// Decodes the octal escape of up to three digits at body[i]; returns the
// index after it.
std::size_t DecodeOctal(std::string_view body, std::size_t i,
                        std::string& out) {
  unsigned value = 0;
  std::size_t j = i;
  while (j < body.size() && j < i + 3 && body[j] >= '0' && body[j] <= '7') {
    value = value * 8 + static_cast<unsigned>(body[j] - '0');
    ++j;
  }
  out += static_cast<char>(value & 0xFF);
  return j;
}

// Decodes the \x, \u or \U escape whose letter is at body[i], braced or
// not; returns the index after it.
std::size_t DecodeHex(std::string_view body, std::size_t i, std::string& out) {
  const char c = body[i];
  const std::size_t most = c == 'x' ? body.size() : (c == 'u' ? 4 : 8);
  unsigned long value = 0;
  std::size_t j = i + 1;
  const bool braced = j < body.size() && body[j] == '{';
  if (braced) ++j;
  std::size_t digits = 0;
  while (j < body.size() && HexValue(body[j]) >= 0 &&
         (braced || digits < most)) {
    value = (value << 4) | static_cast<unsigned long>(HexValue(body[j]));
    ++j;
    ++digits;
  }
  if (braced && j < body.size() && body[j] == '}') ++j;
  if (c == 'x') {
    out += static_cast<char>(value & 0xFF);
  } else {
    qvfm_tool::AppendUtf8(out, value & 0x1FFFFF);
  }
  return j;
}

// Decodes the named escape \N{NAME} whose letter is at body[i] (C++23);
// returns the index after it. A name Unicode does not know stands for
// U+FFFD, as no character of a feature name does.
std::size_t DecodeNamed(std::string_view body, std::size_t i,
                        std::string& out) {
  const std::size_t close = body.find('}', i + 2);
  if (close == std::string_view::npos) {
    out += "\xef\xbf\xbd";
    return body.size();
  }
#if QVFM_TOOL_ICU
  const std::string name(body.substr(i + 2, close - i - 2));
  UErrorCode status = U_ZERO_ERROR;
  UChar32 code = u_charFromName(U_UNICODE_CHAR_NAME, name.c_str(), &status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    code = u_charFromName(U_CHAR_NAME_ALIAS, name.c_str(), &status);
  }
  qvfm_tool::AppendUtf8(
      out, U_FAILURE(status) ? 0xFFFD : static_cast<unsigned long>(code));
#else
  out += "\xef\xbf\xbd";  // a build without ICU knows no character names
#endif
  return close + 1;
}

// Decodes the escape at body[i] (just after the backslash); returns the
// index after it.
std::size_t DecodeEscape(std::string_view body, std::size_t i,
                         std::string& out) {
  if (i >= body.size()) return i;
  const char c = body[i];
  if (const char simple = SimpleEscape(c)) {
    out += simple;
    return i + 1;
  }
  if (c >= '0' && c <= '7') return DecodeOctal(body, i, out);
  if (c == 'x' || c == 'u' || c == 'U') return DecodeHex(body, i, out);
  if (c == 'N' && i + 1 < body.size() && body[i + 1] == '{') {
    return DecodeNamed(body, i, out);
  }
  out += c;  // \\ \" \' \? and unknown escapes
  return i + 1;
}

}  // namespace

CppLexer::CppLexer(std::string_view source) : original_(source) {
  // A UTF-8 byte order mark is no part of the text.
  if (source.substr(0, 3) == "\xef\xbb\xbf") pos_ = 3;
  // Line continuations are removed first, as the compiler's second phase
  // does; most files have none and are lexed in place.
  const char* data = source.data();
  std::size_t last = 0;
  std::size_t removed = 0;
  for (const void* hit = std::memchr(data, '\\', source.size()); hit;) {
    const auto at =
        static_cast<std::size_t>(static_cast<const char*>(hit) - data);
    const std::size_t length = ContinuationLength(source, at);
    if (length != 0) {
      spliced_.append(source.substr(last, at - last));
      removed += length;
      splice_at_.push_back(spliced_.size());
      removed_before_.push_back(removed);
      last = at + length;
    }
    const std::size_t next = at + std::max<std::size_t>(length, 1);
    hit = next < source.size()
              ? std::memchr(data + next, '\\', source.size() - next)
              : nullptr;
  }
  if (splice_at_.empty()) {
    text_ = source;
  } else {
    spliced_.append(source.substr(last));
    text_ = spliced_;
  }
}

std::size_t CppLexer::OriginalOffset(std::size_t at) const {
  if (splice_at_.empty()) return at;
  const auto next = std::upper_bound(splice_at_.begin(), splice_at_.end(), at);
  if (next == splice_at_.begin()) return at;
  return at +
         removed_before_[static_cast<std::size_t>(next - splice_at_.begin()) -
                         1];
}

std::size_t CppLexer::SplicedOffset(std::size_t original) const {
  // Continuation k, removed at splice_at_[k], ends at original offset
  // splice_at_[k] + removed_before_[k]; an offset inside a continuation
  // maps to where it was removed.
  std::size_t low = 0;
  std::size_t high = splice_at_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (splice_at_[middle] + removed_before_[middle] <= original) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const std::size_t before = low == 0 ? 0 : removed_before_[low - 1];
  const std::size_t result = original - before;
  return low < splice_at_.size() ? std::min(result, splice_at_[low]) : result;
}

Token CppLexer::MakeSpliced(TokenKind kind, std::size_t begin,
                            std::size_t end) const {
  const std::size_t offset = OriginalOffset(begin);
  const std::size_t length =
      end > begin ? OriginalOffset(end - 1) + 1 - offset : 0;
  return {kind, text_.substr(begin, end - begin), offset, length};
}

bool CppLexer::SkipSpaceAndComments() {
  const std::size_t size = text_.size();
  while (pos_ < size) {
    const char c = text_[pos_];
    if (Is(c, kSpace)) {
      ++pos_;
      continue;
    }
    const bool lineEnd =
        c == '\n' ||
        (c == '\r' && (pos_ + 1 >= size || text_[pos_ + 1] != '\n'));
    if (lineEnd) {
      // A directive ends where its line end starts (at the CR of a CRLF).
      line_end_ =
          c == '\n' && pos_ > 0 && text_[pos_ - 1] == '\r' ? pos_ - 1 : pos_;
      ++pos_;
      line_start_ = true;
      if (in_directive_) {
        in_directive_ = false;
        return true;
      }
      continue;
    }
    if (c == '\r') {  // of a CRLF
      ++pos_;
      continue;
    }
    if (!SkipComment()) return false;
  }
  return false;
}

bool CppLexer::SkipComment() {
  if (text_[pos_] != '/' || pos_ + 1 >= text_.size()) return false;
  const char second = text_[pos_ + 1];
  if (second == '/') {
    const std::size_t end = text_.find_first_of("\r\n", pos_ + 2);
    pos_ = end == std::string_view::npos ? text_.size() : end;
    return true;
  }
  if (second == '*') {
    const std::size_t end = text_.find("*/", pos_ + 2);
    pos_ = end == std::string_view::npos ? text_.size() : end + 2;
    return true;
  }
  return false;
}

Token CppLexer::Next() {
  if (SkipSpaceAndComments()) {
    return {TokenKind::kDirectiveEnd, {}, OriginalOffset(line_end_)};
  }
  if (pos_ >= text_.size()) {
    if (in_directive_) {
      in_directive_ = false;
      return {TokenKind::kDirectiveEnd, {}, original_.size()};
    }
    return {TokenKind::kEnd, {}, original_.size()};
  }
  const std::size_t begin = pos_;
  const char c = text_[pos_];
  const bool wasLineStart = line_start_;
  line_start_ = false;
  ++directive_tokens_;
  if (c == '#' && wasLineStart) {
    in_directive_ = true;
    after_include_ = false;
    directive_tokens_ = 0;
    ++pos_;
    return Make(TokenKind::kDirectiveStart, begin, pos_);
  }
  if (c == '<' && in_directive_ && after_include_) {
    after_include_ = false;
    return LexHeaderName(begin);
  }
  after_include_ = false;
  if (Is(c, kIdentStart)) {
    Token token = LexIdentifierOrLiteral(begin);
    if (in_directive_ && directive_tokens_ == 1 &&
        token.kind == TokenKind::kIdentifier) {
      after_include_ = token.text == "include" || token.text == "import" ||
                       token.text == "include_next";
    }
    return token;
  }
  if (Is(c, kDigit) ||
      (c == '.' && pos_ + 1 < text_.size() && Is(text_[pos_ + 1], kDigit))) {
    return LexNumber(begin);
  }
  if (c == '"' || c == '\'') return LexQuoted(begin, begin);
  ++pos_;
  return Make(TokenKind::kPunctuator, begin, pos_);
}

Token CppLexer::LexHeaderName(std::size_t begin) {
  const std::size_t end = text_.find_first_of(">\r\n", begin + 1);
  if (end == std::string_view::npos || text_[end] != '>') {
    // Not a header name after all ("#include <" alone): a punctuator.
    pos_ = begin + 1;
    return Make(TokenKind::kPunctuator, begin, pos_);
  }
  pos_ = end + 1;
  return Make(TokenKind::kHeaderName, begin, pos_);
}

Token CppLexer::LexIdentifierOrLiteral(std::size_t begin) {
  std::size_t end = begin + 1;
  while (end < text_.size() && Is(text_[end], kIdentPart)) ++end;
  if (end < text_.size() && (text_[end] == '"' || text_[end] == '\'')) {
    const std::string_view word = text_.substr(begin, end - begin);
    bool raw = false;
    if (text_[end] == '"' && IsStringPrefix(word, &raw)) {
      return raw ? LexRawString(begin, end) : LexQuoted(begin, end);
    }
    if (text_[end] == '\'' && IsCharPrefix(word)) return LexQuoted(begin, end);
  }
  pos_ = end;
  return Make(TokenKind::kIdentifier, begin, end);
}

Token CppLexer::LexQuoted(std::size_t begin, std::size_t quote) {
  const char close = text_[quote];
  std::size_t i = quote + 1;
  const std::size_t size = text_.size();
  while (i < size) {
    const char c = text_[i];
    if (c == close) {
      ++i;
      break;
    }
    // An escape takes the next character, but never a line end: the
    // literal is unterminated there.
    if (c == '\\' && i + 1 < size && text_[i + 1] != '\n' &&
        text_[i + 1] != '\r') {
      i += 2;
      continue;
    }
    // An unterminated literal ends with its line, as compilers recover.
    if (c == '\n' || c == '\r') break;
    ++i;
  }
  i = std::min(i, size);
  // A user-defined literal's suffix belongs to the token.
  while (i < size && Is(text_[i], kIdentPart)) ++i;
  pos_ = i;
  return Make(close == '"' ? TokenKind::kString : TokenKind::kCharacter, begin,
              i);
}

Token CppLexer::LexRawString(std::size_t begin, std::size_t quote) {
  // Raw strings are read in the original text: continuations inside them
  // are part of the string.
  const std::size_t start = OriginalOffset(quote);
  const std::size_t open = RawDelimiterEnd(start + 1);
  if (open == std::string_view::npos) {
    // No valid delimiter: an ill-formed literal, closed at the line end as
    // an unterminated ordinary string is (continuations removed).
    return LexQuoted(begin, quote);
  }
  std::string terminator = ")";
  terminator.append(original_.substr(start + 1, open - start - 1));
  terminator += '"';
  const std::size_t found = original_.find(terminator, open + 1);
  const std::size_t end = found == std::string_view::npos
                              ? original_.size()
                              : found + terminator.size();
  if (splice_at_.empty()) {
    std::size_t after = end;
    while (after < text_.size() && Is(text_[after], kIdentPart)) ++after;
    pos_ = after;
    return Make(TokenKind::kString, begin, after);
  }
  std::string spelling(text_.substr(begin, quote - begin));
  spelling.append(original_.substr(start, end - start));
  pos_ = SplicedOffset(end);
  const std::size_t suffix = pos_;
  while (pos_ < text_.size() && Is(text_[pos_], kIdentPart)) {
    spelling += text_[pos_++];
  }
  raw_spellings_.push_back(std::move(spelling));
  // The literal keeps its continuations, a trailing one too; its suffix's
  // end is mapped back.
  const std::size_t offset = OriginalOffset(begin);
  const std::size_t last = pos_ > suffix ? OriginalOffset(pos_ - 1) + 1 : end;
  return {TokenKind::kString, raw_spellings_.back(), offset, last - offset};
}

std::size_t CppLexer::RawDelimiterEnd(std::size_t from) const {
  // At most 16 characters, none of them blank, a backslash or a bracket.
  constexpr std::size_t kMostDelimiter = 16;
  for (std::size_t i = from; i < original_.size() && i <= from + kMostDelimiter;
       ++i) {
    const char c = original_[i];
    if (c == '(') return i;
    if (c == ')' || c == '\\' || Is(c, kSpace) || c == '\n' || c == '\r') {
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

Token CppLexer::LexNumber(std::size_t begin) {
  std::size_t i = begin + 1;
  const std::size_t size = text_.size();
  while (i < size) {
    const char c = text_[i];
    const char before = text_[i - 1];
    const bool exponentSign =
        (c == '+' || c == '-') &&
        (before == 'e' || before == 'E' || before == 'p' || before == 'P');
    if (c == '\'' && i + 1 < size && Is(text_[i + 1], kIdentPart)) {
      i += 2;  // a digit separator
    } else if (exponentSign || Is(c, kIdentPart) || c == '.') {
      ++i;
    } else {
      break;
    }
  }
  pos_ = i;
  return Make(TokenKind::kNumber, begin, i);
}

std::string StringLiteralValue(std::string_view token) {
  const std::size_t quote = token.find('"');
  if (quote == std::string_view::npos) return {};
  const bool raw = quote > 0 && token[quote - 1] == 'R';
  std::string out;
  if (raw) {
    const std::size_t open = token.find('(', quote);
    const std::size_t close = token.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos ||
        close < open) {
      return {};
    }
    return std::string(token.substr(open + 1, close - open - 1));
  }
  const std::size_t last = token.rfind('"');
  const std::string_view body = last > quote
                                    ? token.substr(quote + 1, last - quote - 1)
                                    : token.substr(quote + 1);
  for (std::size_t i = 0; i < body.size();) {
    if (body[i] == '\\') {
      i = DecodeEscape(body, i + 1, out);
    } else {
      out += body[i++];
    }
  }
  return out;
}

}  // namespace qvfm_tool::refs
