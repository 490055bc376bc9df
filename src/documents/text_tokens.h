// Splitting of texts into tokens, as the format's lists (platform lists) are
// split.
#ifndef QVFM_DOCUMENTS_TEXT_TOKENS_H_
#define QVFM_DOCUMENTS_TEXT_TOKENS_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include <boost/tokenizer.hpp>

namespace qv::detail {

// A token that refers into the tokenized text instead of copying it; the
// tokenizer fills it through assign().
struct TokenView {
  std::string_view text;
  void assign(const char* begin, const char* end) {
    text = std::string_view(begin, static_cast<std::size_t>(end - begin));
  }
};

// Calls fn(std::string_view token) for each maximal run of characters of
// `text` none of which occurs in `delimiters`, in text order. Every
// delimiter character splits by itself and empty tokens are never produced.
// Allocates nothing for delimiter strings of up to 15 characters.
template <class Fn>
void ForEachToken(std::string_view text, const char* delimiters, Fn&& fn) {
  using Tokenizer =
      boost::tokenizer<boost::char_separator<char>,
                       std::string_view::const_iterator, TokenView>;
  const boost::char_separator<char> separator(delimiters, "",
                                              boost::drop_empty_tokens);
  for (const TokenView& token : Tokenizer(text, separator)) {
    fn(token.text);
  }
}

// Appends the tokens of `text` (see ForEachToken) to `out`.
void SplitTokens(std::string_view text, const char* delimiters,
                 std::vector<std::string_view>& out);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_TEXT_TOKENS_H_
