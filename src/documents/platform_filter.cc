/*
 * Decides whether a platform list admits a platform name, by testing the list's tokens one at a
 * time until one matches.
 */
#include "documents/platform_filter.h"

#include <locale>

#include <boost/algorithm/string/predicate.hpp>

#include "documents/text_tokens.h"
#include "documents/vocabulary.h"

namespace qv::detail {

namespace {

bool MatchesPlatformToken(std::string_view token, std::string_view platform) {
  // Tested before the empty check, so "all" admits even an empty platform name.
  if (token == vocabulary::kAllPlatforms) return true;
  if (platform.empty()) return false;
  // The first word found in both decides alone.
  for (const std::string_view word : vocabulary::kPlatformWords) {
    if (platform.find(word) != std::string_view::npos &&
        token.find(word) != std::string_view::npos) {
      // For platform "win64", the token "windows" shares "win" but does not equal it, so it is
      // rejected without trying later words.
      return boost::algorithm::iequals(token, word, std::locale());
    }
  }
  return false;
}

}  // namespace

bool IsPlatformListAccepted(std::string_view list, std::string_view platform) {
  bool accepted = false;
  ForEachToken(list, vocabulary::kPlatformListSeparators,
               [&](std::string_view token) {
                 // ForEachToken() cannot stop early, so tokens after a match are passed over here.
                 if (!accepted)
                   accepted = MatchesPlatformToken(token, platform);
               });
  return accepted;
}

}  // namespace qv::detail
