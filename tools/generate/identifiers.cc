/*
 * Builds the identifiers for a list of names and checks the prefix and namespace they are written
 * with. AssignIdentifiers registers each identifier through Claim in a local map from identifier
 * to owning name, and the first clash throws. CheckPrefix and CheckNamespace share
 * IsPlainIdentifier and IsKeyword. AssignIdentifiers does not check its prefix, so a caller has to
 * do that separately.
 */
#include "generate/identifiers.h"

#include <map>

#include "cli/names.h"
#include "cli/tool_error.h"
#include "generate/identifier_rule.h"

namespace qvfm_tool::generate {

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiIdentifierCharacter(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// A letter, then letters, digits and single underscores.
bool IsPlainIdentifier(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text.front())) return false;
  for (char c : text) {
    if (!IsAsciiIdentifierCharacter(c)) return false;
  }
  return text.find("__") == std::string_view::npos;
}

// Records that `name` takes `identifier`; throws when another name has it.
void Claim(std::map<std::string, std::string>& owners, std::string identifier,
           const std::string& name) {
  // When the key is present, emplace keeps the old entry and returns it, so it->second is the
  // earlier name. The same name may claim an identifier twice. The message reads it->first because
  // `identifier` may have been moved from.
  const auto [it, added] = owners.emplace(std::move(identifier), name);
  if (!added && it->second != name) {
    throw ToolError("qvfm generate: error: feature names " +
                    Quoted(it->second) + " and " + Quoted(name) +
                    " both map to the identifier " + it->first +
                    " (rename one of them, or see 'qvfm generate --help')");
  }
}

}  // namespace

std::string NameConstant(std::string_view handle) {
  return std::string(handle) + "Name";
}

std::vector<std::string> AssignIdentifiers(
    const std::vector<std::string>& names, OutputFormat format,
    std::string_view prefix) {
  std::vector<std::string> identifiers;
  identifiers.reserve(names.size());
  std::map<std::string, std::string> owners;
  for (const std::string& name : names) {
    std::string identifier = format == OutputFormat::kCpp
                                 ? CamelIdentifier(prefix, name)
                                 : SnakeIdentifier(prefix, name);
    Claim(owners, identifier, name);
    // Name constants share the map with the handles, so a clash shows in either order: with prefix
    // "k", "Foo" claims kFoo and kFooName, and "FooName" then fails on kFooName.
    if (format == OutputFormat::kCpp) {
      Claim(owners, NameConstant(identifier), name);
    }
    identifiers.push_back(std::move(identifier));
  }
  return identifiers;
}

void CheckPrefix(std::string_view prefix, OutputFormat format) {
  if (!IsPlainIdentifier(prefix) || IsKeyword(format, prefix)) {
    throw ToolError("qvfm generate: error: the prefix " + Quoted(prefix) +
                    " is not a letter followed by letters, digits and single "
                    "underscores, or is a keyword");
  }
}

void CheckNamespace(std::string_view nameSpace) {
  std::string_view rest = nameSpace;
  while (!rest.empty()) {
    const std::size_t end = rest.find("::");
    const std::string_view part = rest.substr(0, end);
    // For "a::", end is 1 and end + 2 equals the size, 3; without that test `rest` would become
    // empty and the loop would accept the text. A leading "::" gives an empty part, which
    // IsPlainIdentifier refuses.
    if (!IsPlainIdentifier(part) || IsKeyword(OutputFormat::kCpp, part) ||
        (end != std::string_view::npos && end + 2 == rest.size())) {
      throw ToolError("qvfm generate: error: the namespace " +
                      Quoted(nameSpace) +
                      " is not C++ identifiers joined by \"::\" (each a "
                      "letter followed by letters, digits and single "
                      "underscores, and no keyword)");
    }
    rest = end == std::string_view::npos ? std::string_view()
                                         : rest.substr(end + 2);
  }
}

}  // namespace qvfm_tool::generate
