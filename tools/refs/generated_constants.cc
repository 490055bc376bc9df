/*
 * Builds the maps from generated identifiers to feature names, in one of two ways.
 * ConstantsByRule() derives the identifiers from the features of the documents, and drops those
 * that stand for more than one name once the last document is in. HeaderConstants() instead
 * recognises declarations in the token stream of a header, so it does not depend on prefixes.
 * ReadGeneratedHeader() applies that to a file and refuses one that yields nothing.
 */
#include "refs/generated_constants.h"

#include <set>

#include "cli/document_input.h"
#include "cli/tool_error.h"
#include "generate/identifier_rule.h"
#include "generate/identifiers.h"
#include "generate/output_format.h"
#include "refs/cpp_lexer.h"

namespace qvfm_tool::refs {

namespace {

// Adds identifier -> name unless another name has it; such identifiers are
// collected in `shared` and removed at the end.
template <class Map, class Value>
void Add(Map& map, std::set<std::string>& shared, std::string identifier,
         const Value& name) {
  // emplace() keeps an existing entry, and the same name arriving twice, as from two documents, is
  // no conflict. A conflicting entry stays in the map for now: erased at once, it would let a
  // third name claim the identifier as if it were free.
  const auto [it, added] = map.emplace(identifier, name);
  if (!added && it->second != name) shared.insert(std::move(identifier));
}

bool IsPunct(const Token& token, char c) {
  return token.kind == TokenKind::kPunctuator && token.text.size() == 1 &&
         token.text[0] == c;
}

// The value of the first string literal from tokens[from] up to the "}"
// that closes the initialiser; false when there is none.
bool InitialiserString(const std::vector<Token>& tokens, std::size_t from,
                       std::string& value) {
  // Nested braces are not counted: the first "}" ends the search. A ";" ends it too, so the string
  // of a later declaration is not taken. On failure `value` is left as it was.
  for (std::size_t i = from; i < tokens.size() && !IsPunct(tokens[i], '}') &&
                             !IsPunct(tokens[i], ';');
       ++i) {
    if (tokens[i].kind == TokenKind::kString) {
      value = StringLiteralValue(tokens[i].text);
      return true;
    }
  }
  return false;
}

}  // namespace

GeneratedConstants ConstantsByRule(const std::vector<DefinedFeatures>& runtime,
                                   const DefinedFeatures& builtin) {
  using generate::OutputFormat;
  GeneratedConstants constants;
  // One set serves both maps, so an identifier in conflict in either is removed from both.
  std::set<std::string> shared;
  const auto addDocument = [&](const DefinedFeatures& document) {
    for (const DefinedFeature& feature : document.features) {
      const std::string handle = generate::CamelIdentifier(
          generate::DefaultPrefix(OutputFormat::kCpp), feature.path);
      Add(constants.handles, shared, handle, feature.path);
      const ConstantValues value = {feature.path};
      Add(constants.names, shared, generate::NameConstant(handle), value);
      Add(constants.names, shared,
          generate::SnakeIdentifier(generate::DefaultPrefix(OutputFormat::kC),
                                    feature.path),
          value);
    }
  };
  // The order of the documents does not affect the result, since conflicting identifiers are
  // dropped rather than given to the first comer.
  for (const DefinedFeatures& document : runtime) addDocument(document);
  addDocument(builtin);
  for (const std::string& identifier : shared) {
    constants.handles.erase(identifier);
    constants.names.erase(identifier);
  }
  return constants;
}

// The declarations generate writes: `::qv::Feature kX{"…"};`,
// `::std::string_view kXName{"…"};` (or `{::std::string_view("…", N)}`) and
// `#define X "…"`.
GeneratedConstants HeaderConstants(std::string_view text) {
  // The tokens are collected first because the matching below looks up to two tokens back and an
  // open number ahead.
  std::vector<Token> tokens;
  CppLexer lexer(text);
  for (Token token = lexer.Next(); token.kind != TokenKind::kEnd;
       token = lexer.Next()) {
    tokens.push_back(token);
  }
  GeneratedConstants constants;
  // The bounds keep tokens[i - 1] and tokens[i + 1] valid. Writing i + 1 < size() rather than
  // subtracting avoids wrapping around when there are no tokens.
  for (std::size_t i = 1; i + 1 < tokens.size(); ++i) {
    const Token& before = tokens[i - 1];
    const Token& token = tokens[i];
    if (token.kind != TokenKind::kIdentifier) continue;
    std::string value;
    const bool initialised =
        IsPunct(tokens[i + 1], '{') && InitialiserString(tokens, i + 2, value);
    if (before.text == "Feature" && initialised) {
      constants.handles[std::string(token.text)] = value;
    } else if (before.text == "string_view" && initialised) {
      // In `#define X "a"` the identifier X is at i = 2, with the directive start two back and the
      // string right after. An include guard has no string there and is passed over.
      constants.names[std::string(token.text)] = {value};
    } else if (before.text == "define" && i >= 2 &&
               tokens[i - 2].kind == TokenKind::kDirectiveStart &&
               tokens[i + 1].kind == TokenKind::kString) {
      constants.names[std::string(token.text)] = {
          StringLiteralValue(tokens[i + 1].text)};
    }
  }
  return constants;
}

GeneratedConstants ReadGeneratedHeader(const std::string& path) {
  const DocumentInput input = ReadDocumentInput(path);
  GeneratedConstants constants = HeaderConstants(input.text);
  // One kind is enough: a header with only macros fills `names` and leaves `handles` empty.
  if (constants.handles.empty() && constants.names.empty()) {
    throw ToolError("qvfm refs: error: --generated " + input.label +
                    " declares no constants of qvfm generate");
  }
  return constants;
}

}  // namespace qvfm_tool::refs
