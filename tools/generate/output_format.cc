/*
 * Holds what differs between the output languages in naming: a default prefix and a keyword table
 * for each. DefaultPrefix and IsKeyword both switch on the format, and IsKeyword hands the
 * matching table to Contains. The tables are constant and the functions keep no state, so calls
 * may come in any order. A new format needs a case in both switches and its own table; otherwise
 * it would get Python's prefix and keywords.
 */
#include "generate/output_format.h"

#include <algorithm>
#include <iterator>

namespace qvfm_tool::generate {

namespace {

// With the alternative tokens ("and", "bitor"), which are keywords too.
constexpr std::string_view kCppKeywords[] = {
    "alignas",       "alignof",     "and",
    "and_eq",        "asm",         "auto",
    "bitand",        "bitor",       "bool",
    "break",         "case",        "catch",
    "char",          "char16_t",    "char32_t",
    "char8_t",       "class",       "co_await",
    "co_return",     "co_yield",    "compl",
    "concept",       "const",       "const_cast",
    "consteval",     "constexpr",   "constinit",
    "continue",      "decltype",    "default",
    "delete",        "do",          "double",
    "dynamic_cast",  "else",        "enum",
    "explicit",      "export",      "extern",
    "false",         "float",       "for",
    "friend",        "goto",        "if",
    "inline",        "int",         "long",
    "mutable",       "namespace",   "new",
    "noexcept",      "not",         "not_eq",
    "nullptr",       "operator",    "or",
    "or_eq",         "private",     "protected",
    "public",        "register",    "reinterpret_cast",
    "requires",      "return",      "short",
    "signed",        "sizeof",      "static",
    "static_assert", "static_cast", "struct",
    "switch",        "template",    "this",
    "thread_local",  "throw",       "true",
    "try",           "typedef",     "typeid",
    "typename",      "union",       "unsigned",
    "using",         "virtual",     "void",
    "volatile",      "wchar_t",     "while",
    "xor",           "xor_eq"};

// Those a prefix could spell: the keywords that begin with "_" cannot.
constexpr std::string_view kCKeywords[] = {
    "alignas",      "alignof",  "auto",          "bool",      "break",
    "case",         "char",     "const",         "constexpr", "continue",
    "default",      "do",       "double",        "else",      "enum",
    "extern",       "false",    "float",         "for",       "goto",
    "if",           "inline",   "int",           "long",      "nullptr",
    "register",     "restrict", "return",        "short",     "signed",
    "sizeof",       "static",   "static_assert", "struct",    "switch",
    "thread_local", "true",     "typedef",       "typeof",    "typeof_unqual",
    "union",        "unsigned", "void",          "volatile",  "while"};

// The soft keyword "_" is not listed; CheckPrefix refuses it anyway, since it does not begin with
// a letter.
constexpr std::string_view kPythonKeywords[] = {
    "False", "None",   "True",   "and",     "as",       "assert", "async",
    "await", "break",  "case",   "class",   "continue", "def",    "del",
    "elif",  "else",   "except", "finally", "for",      "from",   "global",
    "if",    "import", "in",     "is",      "lambda",   "match",  "nonlocal",
    "not",   "or",     "pass",   "raise",   "return",   "try",    "type",
    "while", "with",   "yield"};

// Taking the array by reference deduces N for each table, so a word can be added with no count to
// update. The search is linear and exact: the tables need no order, and "None" matches while
// "none" does not.
template <std::size_t N>
bool Contains(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

}  // namespace

// Each of these passes CheckPrefix for its own format, and a changed one must too. The two
// snake-case prefixes end in "_" because SnakeIdentifier puts a separator only between words.
std::string_view DefaultPrefix(OutputFormat format) {
  // With no default label, compilers can warn about an enumerator that has no case. Python breaks
  // out to the final return, so no path runs off the end.
  switch (format) {
    case OutputFormat::kCpp:
      return "k";
    case OutputFormat::kC:
      return "QVFM_FEATURE_";
    case OutputFormat::kPython:
      break;
  }
  return "FEATURE_";
}

// Expects a single word: "a::new" as a whole matches no entry, which is why CheckNamespace splits
// at "::" and asks for each part.
bool IsKeyword(OutputFormat format, std::string_view word) {
  switch (format) {
    case OutputFormat::kCpp:
      return Contains(kCppKeywords, word);
    case OutputFormat::kC:
      return Contains(kCKeywords, word);
    case OutputFormat::kPython:
      break;
  }
  return Contains(kPythonKeywords, word);
}

}  // namespace qvfm_tool::generate
