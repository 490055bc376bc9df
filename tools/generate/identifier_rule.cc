/*
 * Both builders take their words from NameWords and append them to a copy of the prefix, so they
 * differ only in casing and joining. Letters are raised to upper case but not lowered:
 * "HTTPServer" keeps its capitals. Neither builder checks the prefix or looks for clashes.
 */
#include "generate/identifier_rule.h"

namespace qvfm_tool::generate {

namespace {

// ASCII only: the locale plays no part, so a byte above 0x7F is never a
// letter.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordCharacter(char c) { return IsLower(c) || IsUpper(c) || IsDigit(c); }
char ToUpper(char c) {
  return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::vector<std::string> NameWords(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    // Only a lower-case letter before a capital splits, so "Http2Server" stays one word: the
    // character before its S is a digit.
    const bool camelStep = IsUpper(c) && !word.empty() && IsLower(word.back());
    if (!IsWordCharacter(c) || camelStep) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    }
    if (IsWordCharacter(c)) word += c;
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string CamelIdentifier(std::string_view prefix, std::string_view name) {
  std::string identifier(prefix);
  for (std::string word : NameWords(name)) {
    // The first letter, past any leading digits ("2beta" -> "2Beta").
    for (char& c : word) {
      if (IsDigit(c)) continue;
      c = ToUpper(c);
      break;
    }
    identifier += word;
  }
  return identifier;
}

std::string SnakeIdentifier(std::string_view prefix, std::string_view name) {
  std::string identifier(prefix);
  bool first = true;
  for (std::string word : NameWords(name)) {
    // The prefix brings its own separator: another '_' after "QVFM_FEATURE_" would form "__".
    if (!first) identifier += '_';
    first = false;
    for (char& c : word) c = ToUpper(c);
    identifier += word;
  }
  return identifier;
}

}  // namespace qvfm_tool::generate
