// Arbitrary bytes through the C++ lexer of `qvfm refs`. Whatever the bytes:
// every token lies inside the input, in order, without overlapping; its text
// is the input's bytes with line continuations removed (a raw string keeps
// its own); the bytes between two tokens lex to nothing; a literal lexed
// alone is the same token; and appending a line end changes no token that
// ends before the input's last line end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harness_check.h"
#include "harnesses.h"
#include "refs/cpp_lexer.h"

namespace qv::fuzz {

namespace {

using qvfm_tool::refs::CppLexer;
using qvfm_tool::refs::Token;
using qvfm_tool::refs::TokenKind;

// A token copied out of the lexer (its text views the lexer's buffers).
struct Lexed {
  TokenKind kind;
  std::string text;
  std::size_t offset;
  std::size_t length;
  bool operator==(const Lexed&) const = default;
};

// Every token before the end; more than one per input byte (plus the line
// ends of directives) is a lexer that no longer advances.
std::vector<Lexed> LexAll(std::string_view input) {
  CppLexer lexer(input);
  std::vector<Lexed> tokens;
  for (Token token = lexer.Next(); token.kind != TokenKind::kEnd;
       token = lexer.Next()) {
    tokens.push_back(
        {token.kind, std::string(token.text), token.offset, token.length});
    QVFM_FUZZ_CHECK(tokens.size() <= 2 * input.size() + 2);
  }
  return tokens;
}

// The text with line continuations (a backslash, blanks, a line end)
// removed, written plainly from the rule.
std::string Spliced(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\\') {
      std::size_t j = i + 1;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
      if (j < text.size() && (text[j] == '\n' || text[j] == '\r')) {
        i = j + 1;
        if (text[j] == '\r' && i < text.size() && text[i] == '\n') ++i;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

bool IsLiteral(const Lexed& token) {
  return token.kind == TokenKind::kString ||
         token.kind == TokenKind::kCharacter;
}

bool IsRawString(const Lexed& token) {
  if (token.kind != TokenKind::kString) return false;
  const std::size_t quote = token.text.find('"');
  return quote != std::string::npos && quote > 0 &&
         token.text[quote - 1] == 'R';
}

void CheckToken(std::string_view input, const Lexed& token) {
  QVFM_FUZZ_CHECK(token.offset + token.length <= input.size());
  const std::string_view span = input.substr(token.offset, token.length);
  if (token.kind == TokenKind::kDirectiveEnd) {
    QVFM_FUZZ_CHECK(token.text.empty() && token.length == 0);
    return;
  }
  QVFM_FUZZ_CHECK(!token.text.empty());
  if (IsRawString(token)) {
    QVFM_FUZZ_CHECK(Spliced(token.text) == Spliced(span));
  } else {
    QVFM_FUZZ_CHECK(token.text == Spliced(span));
  }
  if (IsLiteral(token)) {
    // Context makes no literal: alone it is the same token.
    const std::vector<Lexed> alone = LexAll(span);
    QVFM_FUZZ_CHECK(!alone.empty());
    QVFM_FUZZ_CHECK(alone[0].kind == token.kind);
    QVFM_FUZZ_CHECK(alone[0].text == token.text);
    QVFM_FUZZ_CHECK(alone[0].length == token.length);
  }
}

// White space, comments and continuations only: no token with text.
void CheckGap(std::string_view gap) {
  if (gap.empty()) return;
  for (const Lexed& token : LexAll(gap)) {
    QVFM_FUZZ_CHECK(token.kind == TokenKind::kDirectiveEnd);
  }
}

void CheckAppendedLineEnd(std::string_view input,
                          const std::vector<Lexed>& tokens) {
  const std::size_t lastLineEnd = input.find_last_of("\r\n");
  if (lastLineEnd == std::string_view::npos) return;
  std::string longer(input);
  longer += '\n';
  const std::vector<Lexed> after = LexAll(longer);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].offset + tokens[i].length > lastLineEnd) break;
    QVFM_FUZZ_CHECK(i < after.size() && after[i] == tokens[i]);
  }
}

}  // namespace

void RunCppLexerInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<Lexed> tokens = LexAll(input);
  std::size_t end = 0;
  for (const Lexed& token : tokens) {
    CheckToken(input, token);
    if (token.length == 0) continue;  // a directive's end, at a line end
    QVFM_FUZZ_CHECK(token.offset >= end);
    CheckGap(input.substr(end, token.offset - end));
    end = token.offset + token.length;
  }
  CheckGap(input.substr(end));
  CheckAppendedLineEnd(input, tokens);
}

}  // namespace qv::fuzz
