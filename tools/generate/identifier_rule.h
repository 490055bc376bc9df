// How `qvfm generate` turns a feature name into identifiers. The rule is
// total: every name, whatever its bytes, gets an identifier, and the prefix
// keeps every identifier clear of keywords and reserved names.
//
// The name is cut into words: the ASCII letters and digits are kept, every
// other byte (the "/" between path components, dashes, dots, spaces,
// non-ASCII bytes) ends a word and is dropped, and a lower-case letter
// followed by an upper-case one ends a word too. Empty words vanish, so
// "A//B" and "A/B" have the same words.
//
//   C++:    prefix + each word with its first letter upper-cased
//           ("Collaboration/live-cursors" -> kCollaborationLiveCursors)
//   C, Python: prefix + the words upper-cased, joined by "_"
//           (-> QVFM_FEATURE_COLLABORATION_LIVE_CURSORS)
//
// A name that begins with a digit stays behind the prefix ("3D/View" ->
// k3DView). Two names with one identifier are an error, never a suffix.
#ifndef QVFM_TOOLS_GENERATE_IDENTIFIER_RULE_H_
#define QVFM_TOOLS_GENERATE_IDENTIFIER_RULE_H_

#include <string>
#include <string_view>
#include <vector>

namespace qvfm_tool::generate {

// The words of `name`, as above.
std::vector<std::string> NameWords(std::string_view name);

// prefix + UpperCamelCase words.
std::string CamelIdentifier(std::string_view prefix, std::string_view name);

// prefix + UPPER_SNAKE words.
std::string SnakeIdentifier(std::string_view prefix, std::string_view name);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_IDENTIFIER_RULE_H_
