// The lexical traps of C++ source, one row each: what the lexer must see
// as one token, and what it must not see at all.
#include "refs/cpp_lexer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvfm_tool::refs {
namespace {

// "I:name", "S:\"text\"", "C:'c'", "N:1'0", "H:<x>", "P:(", "#", "$" for
// the end of a preprocessor line.
std::vector<std::string> Lex(std::string_view source) {
  // A token's text can differ from the source bytes, because a continuation inside it is dropped.
  // The rows therefore compare texts, and a separate test below checks offsets.
  CppLexer lexer(source);
  std::vector<std::string> tokens;
  // The end token stops the loop without leaving an entry, so a source with nothing but comments
  // or blanks gives an empty vector.
  for (Token token = lexer.Next(); token.kind != TokenKind::kEnd;
       token = lexer.Next()) {
    switch (token.kind) {
      case TokenKind::kIdentifier:
        tokens.push_back("I:" + std::string(token.text));
        break;
      case TokenKind::kNumber:
        tokens.push_back("N:" + std::string(token.text));
        break;
      case TokenKind::kString:
        tokens.push_back("S:" + std::string(token.text));
        break;
      case TokenKind::kCharacter:
        tokens.push_back("C:" + std::string(token.text));
        break;
      case TokenKind::kHeaderName:
        tokens.push_back("H:" + std::string(token.text));
        break;
      case TokenKind::kPunctuator:
        tokens.push_back("P:" + std::string(token.text));
        break;
      case TokenKind::kDirectiveStart:
        tokens.push_back("#");
        break;
      case TokenKind::kDirectiveEnd:
        tokens.push_back("$");
        break;
      case TokenKind::kEnd:
        break;
    }
    // The check follows the push, so the vector stops at 1001 entries. That is far more than a row
    // expects, so the comparison fails instead of memory filling up.
    if (tokens.size() > 1000) break;  // a lexer that loops fails the row
  }
  return tokens;
}

// `tokens` uses the notation of Lex(), and `trap` is printed when the row fails. The sources come
// from plain literals, which would be cut at an embedded NUL, so input with NULs has its own test
// below.
struct LexCase {
  const char* trap;
  std::string source;
  std::vector<std::string> tokens;
};

class LexerTrapTest : public testing::TestWithParam<LexCase> {};

// Whole vectors are compared, so a missing, extra or reordered token fails the row, not only a
// misread one.
TEST_P(LexerTrapTest, TokensAsTheCompilerSeesThem) {
  EXPECT_EQ(Lex(GetParam().source), GetParam().tokens) << GetParam().trap;
}

// Outside R"(...)" the C++ escapes apply before the lexer sees the text: "Is\\\nFeature" is Is,
// one backslash, a line end and Feature, which must come out as the single identifier IsFeature.
// Expected literals keep their quotes, prefix, suffix and escapes, since decoding is left to
// StringLiteralValue(). An unterminated literal keeps its opening quote only, as in S:"abc.
// Continuations vanish from ordinary tokens but stay inside the body of a raw string.
const LexCase kTraps[] = {
    {"a line comment hides a call", "a // f(\"X\")\nb", {"I:a", "I:b"}},
    {"a block comment hides a call over lines",
     "a /* f(\n\"X\") */ b",
     {"I:a", "I:b"}},
    {"a block comment does not nest", "/* /* */ a */", {"I:a", "P:*", "P:/"}},
    {"a continuation extends a line comment", "// c \\\nf(\"X\")\ng", {"I:g"}},
    {"a continuation with blanks after the backslash",
     "// c \\  \nf\ng",
     {"I:g"}},
    {"a continuation inside an identifier", "Is\\\nFeature", {"I:IsFeature"}},
    {"a continuation inside a string", "\"At\\\nlas\"", {"S:\"Atlas\""}},
    {"a comment opener inside a string",
     "\"// not a comment\" a",
     {"S:\"// not a comment\"", "I:a"}},
    {"an escaped quote inside a string", R"("a\"b" c)", {R"(S:"a\"b")", "I:c"}},
    {"an escaped backslash before the closing quote",
     R"("a\\" c)",
     {R"(S:"a\\")", "I:c"}},
    {"encoding prefixes",
     "u8\"a\" u\"b\" U\"c\" L\"d\"",
     {"S:u8\"a\"", "S:u\"b\"", "S:U\"c\"", "S:L\"d\""}},
    {"a prefix-like identifier is an identifier", "u8 x", {"I:u8", "I:x"}},
    {"a user-defined literal suffix",
     "\"Atlas\"sv ;",
     {"S:\"Atlas\"sv", "P:;"}},
    {"a character literal with a quote",
     R"('"' a '\'' b)",
     {"C:'\"'", "I:a", R"(C:'\'')", "I:b"}},
    {"prefixed character literals", "u8'a' L'b'", {"C:u8'a'", "C:L'b'"}},
    {"a raw string holds quotes and comment openers",
     "R\"(a\"b // c)\" d",
     {"S:R\"(a\"b // c)\"", "I:d"}},
    {"a raw string with a delimiter holds )\"",
     "R\"x(a)\"b)x\" d",
     {"S:R\"x(a)\"b)x\"", "I:d"}},
    {"a raw string over lines", "LR\"(a\nb)\" c", {"S:LR\"(a\nb)\"", "I:c"}},
    {"a raw string keeps its continuations",
     "R\"(a\\\nb)\" \\\nc",
     {"S:R\"(a\\\nb)\"", "I:c"}},
    {"digit separators are not character literals",
     "1'000'000 \"a\"",
     {"N:1'000'000", "S:\"a\""}},
    {"hexadecimal and exponents",
     "0x1'F 1.5e+3f .5 x",
     {"N:0x1'F", "N:1.5e+3f", "N:.5", "I:x"}},
    {"a preprocessor line ends at its line end",
     "#define X \"a\"\nY",
     {"#", "I:define", "I:X", "S:\"a\"", "$", "I:Y"}},
    {"a continued preprocessor line",
     "#define X \\\n \"a\"\nY",
     {"#", "I:define", "I:X", "S:\"a\"", "$", "I:Y"}},
    {"a block comment over lines stays in the directive",
     "#define X /*\n*/ \"a\"\nY",
     {"#", "I:define", "I:X", "S:\"a\"", "$", "I:Y"}},
    {"a hash inside a line is not a directive", "a # b", {"I:a", "P:#", "I:b"}},
    {"a hash after a comment opens a directive",
     "/* c */ # if\nx",
     {"#", "I:if", "$", "I:x"}},
    {"a header name may hold quotes",
     "#include <a\"b>\nx",
     {"#", "I:include", "H:<a\"b>", "$", "I:x"}},
    {"a quoted include is a string",
     "#include \"a.h\"\n",
     {"#", "I:include", "S:\"a.h\"", "$"}},
    {"less-than outside include is a punctuator",
     "#if a<b\n",
     {"#", "I:if", "I:a", "P:<", "I:b", "$"}},
    {"an apostrophe in #error ends with the line",
     "#error don't\nx",
     {"#", "I:error", "I:don", "C:'t", "$", "I:x"}},
    {"an unterminated string ends with its line",
     "\"abc\nx",
     {"S:\"abc", "I:x"}},
    {"a backslash before the line end of an unterminated string",
     "\"ab\\\\ \r\n\nx",
     {"S:\"ab\\", "I:x"}},
    {"an unterminated block comment swallows the rest", "a /* b", {"I:a"}},
    {"an unterminated raw string swallows the rest", "R\"(abc", {"S:R\"(abc"}},
    {"CR-only line ends end directives",
     "#define X 1\rY",
     {"#", "I:define", "I:X", "N:1", "$", "I:Y"}},
    {"CRLF line ends end line comments", "// a\r\nb", {"I:b"}},
    {"a directive ends at the end of input",
     "#pragma once",
     {"#", "I:pragma", "I:once", "$"}},
    {"UTF-8 identifiers", "caf\xc3\xa9 x", {"I:caf\xc3\xa9", "I:x"}},
    {"a byte order mark is no part of the first token",
     "\xef\xbb\xbf#define X \"a\"\n",
     {"#", "I:define", "I:X", "S:\"a\"", "$"}},
    {"a raw string without a delimiter ends with its line",
     "R\"abc\nx(\n)\"",
     {"S:R\"abc", "I:x", "P:(", "P:)", "S:\""}},
    {"a raw string's delimiter holds no blank",
     "R\"a b(x)a b\"\ny",
     {"S:R\"a b(x)a b\"", "I:y"}},
    {"a raw string whose delimiter line ends in a continuation",
     "R\"ab\\\ncd efg\nh",
     {"S:R\"abcd efg", "I:h"}},
    {"a continuation after a raw string joins its suffix",
     "R\"(a)\"\\\nsv x",
     {"S:R\"(a)\"sv", "I:x"}},
};

// No name generator is given, so GoogleTest numbers the rows from 0. A row inserted in the middle
// shifts the numbers after it, and the printed trap text is the steadier way to find a failing
// row.
INSTANTIATE_TEST_SUITE_P(Traps, LexerTrapTest, testing::ValuesIn(kTraps));

// Offsets must count the bytes of the text as given, including continuations and comments that
// leave no token; positions derived from them would drift otherwise.
TEST(CppLexerTest, OffsetsPointIntoTheOriginalText) {
  const std::string source = "a \\\n\\\n \"X\" /* \n */ b";
  CppLexer lexer(source);
  EXPECT_EQ(lexer.Next().offset, 0u);
  const Token literal = lexer.Next();
  EXPECT_EQ(literal.text, "\"X\"");
  // The quote is at byte 7. Counting after the two continuations are removed, four bytes in all,
  // would wrongly give 3.
  EXPECT_EQ(literal.offset, source.find('"'));
  EXPECT_EQ(lexer.Next().offset, source.find('b'));
  EXPECT_EQ(lexer.Next().kind, TokenKind::kEnd);
  // Asking again after the end must give the end again, so a caller may look past it.
  EXPECT_EQ(lexer.Next().kind, TokenKind::kEnd);
}

TEST(CppLexerTest, BinaryAndEmptyInputEnd) {
  EXPECT_TRUE(Lex("").empty());
  // The length is passed because the text starts with a NUL, where the constructor without a
  // length would stop and leave an empty string.
  const std::string binary("\0\xff\"\0'\\", 6);
  // The exact tokens are left open. Six bytes may give at most six tokens, and Lex() has to
  // return.
  EXPECT_LE(Lex(binary).size(), 6u);
}

// `token` is a literal as spelled in source, with its prefix, quotes and suffix; `value` is the
// bytes it stands for, with universal characters in UTF-8.
struct ValueCase {
  const char* token;
  std::string value;
};

TEST(StringLiteralValueTest, DecodesWhatTheCompilerStores) {
#if QVFM_TOOL_ICU
  const char* const kNamedCafe = "Caf\xc3\xa9";
#else
  const char* const kNamedCafe = "Caf\xef\xbf\xbd";  // no ICU: no names known
#endif
  const ValueCase cases[] = {
      {R"("Atlas/Relief")", "Atlas/Relief"},
      {R"(u8"a\tb")", "a\tb"},
      {R"("\x41\102\u00e9\\\"")", "AB\xc3\xa9\\\""},
      {R"("\U0001F600")", "\xf0\x9f\x98\x80"},
      {R"("\u{e9}")", "\xc3\xa9"},
      {R"("Caf\N{LATIN SMALL LETTER E WITH ACUTE}")", kNamedCafe},
      {R"("\N{NO SUCH CHARACTER}\N{unclosed")", "\xef\xbf\xbd\xef\xbf\xbd"},
      {R"y(R"x(a\n)"b)x")y", R"y(a\n)"b)y"},
      {R"("abc"sv)", "abc"},
      {R"("unterminated)", "unterminated"},
      {R"("")", ""},
  };
  // EXPECT_EQ lets the loop go on after a failure, so one run shows each wrong row, labelled by
  // its token.
  for (const ValueCase& row : cases) {
    EXPECT_EQ(StringLiteralValue(row.token), row.value) << row.token;
  }
}

}  // namespace
}  // namespace qvfm_tool::refs
