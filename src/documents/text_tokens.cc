/*
 * Collects the tokens as views into `text`, whose characters must outlive `out`'s use of them.
 */
#include "documents/text_tokens.h"

namespace qv::detail {

void SplitTokens(std::string_view text, const char* delimiters,
                 std::vector<std::string_view>& out) {
  ForEachToken(text, delimiters,
               [&out](std::string_view token) { out.push_back(token); });
}

}  // namespace qv::detail
