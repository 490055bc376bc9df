// A C++ lexer for finding feature names in source: it splits text into
// tokens the way a compiler's lexer does (comments, line continuations,
// string and character literals with escapes and encoding prefixes, raw
// strings, digit separators, header names, preprocessor lines), without a
// preprocessor and without a compile database.
//
// Written by hand: no packaged library tokenises C++ at hundreds of MB/s
// without a build's flags (libclang needs a compile database and is far
// slower; Debian packages no C++ grammar for tree-sitter).
#ifndef QVFM_TOOLS_REFS_CPP_LEXER_H_
#define QVFM_TOOLS_REFS_CPP_LEXER_H_

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qvfm_tool::refs {

enum class TokenKind {
  kIdentifier,      // also keywords
  kNumber,          // a pp-number: 0x1F, 1'000'000, 1.5e+3f
  kString,          // "…", with its prefix, raw or not, and any suffix
  kCharacter,       // '…', with its prefix and any suffix
  kHeaderName,      // <…> after #include / #import / #include_next
  kPunctuator,      // one character: ( ) , ; { } [ ] = : < > …
  kDirectiveStart,  // the "#" that opens a preprocessor line
  kDirectiveEnd,    // the end of a preprocessor line (no text)
  kEnd,             // end of input (no text)
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  // The token's spelling with line continuations removed (a view into the
  // lexer's text). A raw string's spelling keeps its continuations, as the
  // compiler does.
  std::string_view text;
  std::size_t offset = 0;  // byte offset of the first character in the input
  std::size_t length = 0;  // bytes of the input it spans, continuations too
};

class CppLexer {
 public:
  // `source` must outlive the lexer.
  explicit CppLexer(std::string_view source);
  CppLexer(const CppLexer&) = delete;
  CppLexer& operator=(const CppLexer&) = delete;

  // The next token; kEnd for ever once the input is used up.
  Token Next();

 private:
  std::size_t OriginalOffset(std::size_t at) const;
  std::size_t SplicedOffset(std::size_t original) const;
  // The token text_[begin, end).
  Token Make(TokenKind kind, std::size_t begin, std::size_t end) const {
    if (splice_at_.empty()) {  // most files: offsets are the text's own
      return {kind, std::string_view(text_.data() + begin, end - begin), begin,
              end - begin};
    }
    return MakeSpliced(kind, begin, end);
  }
  Token MakeSpliced(TokenKind kind, std::size_t begin, std::size_t end) const;
  bool SkipSpaceAndComments();  // true: a line ended inside a directive
  bool SkipComment();           // false: no comment starts at pos_
  Token LexQuoted(std::size_t begin, std::size_t quote);
  Token LexRawString(std::size_t begin, std::size_t quote);
  // The "(" that ends a raw string's delimiter starting at original_[from],
  // or npos when no valid delimiter starts there.
  std::size_t RawDelimiterEnd(std::size_t from) const;
  Token LexNumber(std::size_t begin);
  Token LexIdentifierOrLiteral(std::size_t begin);
  Token LexHeaderName(std::size_t begin);

  std::string_view original_;
  std::string spliced_;    // the text with continuations removed, if any
  std::string_view text_;  // what is lexed: original_ or spliced_
  // Offsets in text_ where a continuation was removed, and how many
  // original bytes were removed before each (ascending).
  std::vector<std::size_t> splice_at_;
  std::vector<std::size_t> removed_before_;
  // Raw strings keep their continuations: their spellings are built here.
  std::deque<std::string> raw_spellings_;
  std::size_t pos_ = 0;
  std::size_t line_end_ = 0;  // where the last line end skipped starts
  bool line_start_ = true;    // only white space since the last line end
  bool in_directive_ = false;
  bool after_include_ = false;  // the directive's name asks for a header
  int directive_tokens_ = 0;    // tokens since "#" on this line
};

// The bytes a string literal token spells: prefix, quotes, suffix removed,
// escapes decoded (\n, \x41, \101, \u00e9 and \N{…} as UTF-8, …). Raw strings
// are taken as they stand.
std::string StringLiteralValue(std::string_view token);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_CPP_LEXER_H_
