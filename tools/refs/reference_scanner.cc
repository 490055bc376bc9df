#include "refs/reference_scanner.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "refs/cpp_lexer.h"
#include "refs/generated_constants.h"

namespace qvfm_tool::refs {

namespace {

// The functions that take a name, each with the argument that holds it.
// Every reference the scanner reports comes from this table, qv::Feature
// constructions and the host's wrappers (ScanSettings).
struct NameTaker {
  std::string_view function;
  ReferenceKind kind;
};

constexpr std::array<NameTaker, 14> kNameTakers = {{
    {"IsFeatureEnabled", ReferenceKind::kFeature},
    {"GetFeatureStage", ReferenceKind::kFeature},
    {"GetFeatureProperties", ReferenceKind::kFeature},
    {"SetFeatureEnabled", ReferenceKind::kFeature},
    {"GetFeatureAttribute", ReferenceKind::kAttribute},
    {"GetFeatureAttributeInt", ReferenceKind::kAttribute},
    {"GetFeatureAttributeDouble", ReferenceKind::kAttribute},
    // The C interface (qv/feature_manager_c.h).
    {"qvfm_is_enabled", ReferenceKind::kFeature},
    {"qvfm_get_stage", ReferenceKind::kFeature},
    {"qvfm_get_properties", ReferenceKind::kFeature},
    {"qvfm_set_feature_enabled", ReferenceKind::kFeature},
    {"qvfm_get_attribute", ReferenceKind::kAttribute},
    {"qvfm_get_attribute_int", ReferenceKind::kAttribute},
    {"qvfm_get_attribute_double", ReferenceKind::kAttribute},
}};

// Words that open a parameter declaration rather than an argument.
constexpr std::array<std::string_view, 18> kTypeWords = {
    "const",    "volatile", "char",    "int",      "bool",     "auto",
    "unsigned", "signed",   "long",    "short",    "double",   "float",
    "void",     "wchar_t",  "char8_t", "char16_t", "char32_t", "typename"};
// Words that may stand before a call in an expression; any other word
// before `Name(` makes it a declaration (`bool IsFeatureEnabled(…)`).
constexpr std::array<std::string_view, 14> kExpressionWords = {
    "return", "co_return", "co_await", "co_yield", "throw", "case", "else",
    "do",     "delete",    "new",      "sizeof",   "not",   "and",  "or"};
// Words after a parameter list that only a declaration has.
constexpr std::array<std::string_view, 6> kDeclaratorWords = {
    "const", "volatile", "override", "final", "noexcept", "throw"};
// The string types whose construction from literals is the literals.
constexpr std::array<std::string_view, 6> kStringTypes = {
    "string", "string_view", "basic_string", "u8string", "wstring", "String"};
// Factories whose template argument is the type they construct.
constexpr std::array<std::string_view, 4> kMakers = {
    "make_unique", "make_shared", "make_optional", "construct_at"};
// Arguments longer than this are dynamic without a closer look.
constexpr std::size_t kMostArgumentTokens = 256;
// Template arguments longer than this make no call of interest.
constexpr std::size_t kMostTemplateTokens = 64;

template <std::size_t N>
bool OneOf(std::string_view word,
           const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool IsPunct(const Token& token, char c) {
  return token.kind == TokenKind::kPunctuator && token.text[0] == c;
}

bool IsWord(const Token& token, std::string_view word) {
  return token.kind == TokenKind::kIdentifier && token.text == word;
}

// FEATURE_NAME, ATLAS_2: a macro's spelling by convention.
bool MacroLike(std::string_view word) {
  bool letter = false;
  for (const char c : word) {
    if (c >= 'A' && c <= 'Z') {
      letter = true;
    } else if (!(c == '_' || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return letter;
}

bool IsIdentifierText(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == '_' || c == '$' || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}

using Tokens = std::vector<Token>;

class Scanner {
 public:
  Scanner(std::string_view source, const ScanSettings& settings)
      : source_(source), settings_(settings), lexer_(source) {}

  FileScan Run() {
    for (;;) {
      const Token token = Take();
      if (token.kind == TokenKind::kEnd) break;
      Step(token);
      TrackScope(token);
      previous_ = token;
    }
    return std::move(scan_);
  }

 private:
  enum class Directive { kNone, kName, kDefine, kOther };
  // What the next "{" opens: a namespace, a class or a linkage block hold
  // declarations visible elsewhere; any other brace is a block.
  enum class Opener { kNone, kNamespace, kClass };

  Token Peek(std::size_t ahead) {
    while (head_ + ahead >= buffer_.size()) {
      if (!buffer_.empty() && buffer_.back().kind == TokenKind::kEnd) {
        return buffer_.back();
      }
      buffer_.push_back(lexer_.Next());
    }
    return buffer_[head_ + ahead];
  }

  Token Take() {
    // Most tokens are never looked ahead at: straight from the lexer.
    if (head_ == buffer_.size()) return lexer_.Next();
    const Token token = buffer_[head_];
    if (token.kind != TokenKind::kEnd) ++head_;
    if (head_ == buffer_.size()) {
      buffer_.clear();
      head_ = 0;
    }
    return token;
  }

  void Step(const Token& token) {
    switch (token.kind) {
      case TokenKind::kDirectiveStart:
        directive_ = Directive::kName;
        return;
      case TokenKind::kDirectiveEnd:
        directive_ = Directive::kNone;
        EndStatement();
        return;
      case TokenKind::kPunctuator:
        TrackBrackets(token);
        return;
      case TokenKind::kIdentifier:
        StepWord(token);
        return;
      default:
        return;
    }
  }

  // The qualifier spelt before the next identifier ("qv::", "a::b::").
  void TrackScope(const Token& token) {
    if (token.kind == TokenKind::kIdentifier) {
      if (!scope_.empty() || !word_scope_.empty()) {
        word_scope_.swap(scope_);
        scope_.clear();
      }
      colons_ = 0;
      return;
    }
    if (IsPunct(token, ':') && ++colons_ == 2) {
      scope_ = word_.empty() ? std::string("::")
                             : word_scope_ + std::string(word_) + "::";
      colons_ = 0;
      return;
    }
    if (IsPunct(token, ':')) {
      word_ = previous_.kind == TokenKind::kIdentifier ? previous_.text
                                                       : std::string_view();
      return;
    }
    scope_.clear();
    colons_ = 0;
  }

  void EndStatement() {
    const_statement_ = false;
    constexpr_ = false;
    pointer_ = false;
  }

  // A const declaration ends at ; { or }; parentheses are counted within
  // the braces around them; braces are counted by what they open.
  void TrackBrackets(const Token& token) {
    switch (token.text[0]) {
      case ';':
        EndStatement();
        opener_ = Opener::kNone;
        return;
      case '{':
        EndStatement();
        paren_depth_ = 0;
        if (directive_ == Directive::kNone) OpenBrace();
        return;
      case '}':
        EndStatement();
        paren_depth_ = 0;
        if (directive_ == Directive::kNone) CloseBrace();
        return;
      case '(':
        ++paren_depth_;
        opener_ = Opener::kNone;  // `struct S f() {` opens a function body
        return;
      case ')':
        if (paren_depth_ > 0) --paren_depth_;
        return;
      case '*':
        if (const_statement_) pointer_ = true;
        return;
      case '<':
        if (previous_.kind == TokenKind::kIdentifier) {
          angle_owner_ = previous_.text;
        }
        return;
      default:
        return;
    }
  }

  void CloseBrace() {
    if (braces_.empty()) return;
    if (braces_.back() == kBlockBrace) --blocks_;
    if (braces_.back() == kAnonymousBrace) --anonymous_;
    braces_.pop_back();
  }

  void OpenBrace() {
    char kind = kBlockBrace;
    if (opener_ == Opener::kClass) kind = kScopeBrace;
    if (opener_ == Opener::kNamespace) {
      kind = IsWord(previous_, "namespace") ? kAnonymousBrace : kScopeBrace;
    }
    opener_ = Opener::kNone;
    if (kind == kBlockBrace) ++blocks_;
    if (kind == kAnonymousBrace) ++anonymous_;
    braces_.push_back(kind);
  }

  void StepWord(const Token& token) {
    if (directive_ == Directive::kName) {
      directive_ =
          token.text == "define" ? Directive::kDefine : Directive::kOther;
      if (directive_ == Directive::kDefine) TryMacro();
      if (token.text == "include" || token.text == "import" ||
          token.text == "include_next") {
        TryInclude();
      }
      return;
    }
    const std::string_view word = token.text;
    AddGeneratedHandle(token);
    if (paren_depth_ == 0 && TrackDeclarationWord(word)) return;
    if (MayMatter(word)) {
      if (TryCall(token)) return;
      if (word == "Feature" && (scope_ == "qv::" || scope_ == "::qv::")) {
        AddConstruction();
        return;
      }
    }
    // Not a parameter's default argument: a constant.
    if (const_statement_ && paren_depth_ == 0) TryConstant(token);
  }

  // A handle of a qvfm generate header (features::kX.IsEnabled()): a
  // reference to its feature, as the construction it stands for would be.
  void AddGeneratedHandle(const Token& token) {
    if (settings_.generated == nullptr) return;
    const auto found = settings_.generated->handles.find(token.text);
    if (found == settings_.generated->handles.end()) return;
    SourceReference reference;
    reference.offset = token.offset;
    reference.function = "qv::Feature";
    reference.argument = ArgumentKind::kLiteral;
    reference.value = found->second;
    scan_.references.push_back(std::move(reference));
  }

  // The words that say what a statement declares; true when `word` is one
  // (no name then).
  bool TrackDeclarationWord(std::string_view word) {
    // A cheap filter first: most words are none of these.
    const char first = word[0];
    if (word.size() < 4 || word.size() > 9 ||
        !(first == 'c' || first == 'n' || first == 'e' || first == 's' ||
          first == 'u')) {
      return false;
    }
    if (word == "const" || word == "constexpr" || word == "constinit") {
      const_statement_ = true;
      if (word != "const") constexpr_ = true;
      pointer_ = false;  // `* const`: the pointer itself is constant
      return true;
    }
    if (word == "namespace" || word == "extern") {
      opener_ = Opener::kNamespace;
      return true;
    }
    if (word == "class" || word == "struct" || word == "union" ||
        word == "enum") {
      opener_ = Opener::kClass;
      return true;
    }
    return false;
  }

  // Whether `word` can be one the scanner looks for (a cheap filter: most
  // identifiers are none of them).
  bool MayMatter(std::string_view word) const {
    if (!settings_.wrappers.empty()) return true;
    if (word.size() < 7) return false;
    const char c = word[0];
    return c == 'I' || c == 'G' || c == 'S' || c == 'F' || c == 'q';
  }

  // `#include "a/b.h"` or `<a/b.h>`.
  void TryInclude() {
    const Token name = Peek(0);
    if (name.kind == TokenKind::kString) {
      scan_.includes.push_back(StringLiteralValue(name.text));
    } else if (name.kind == TokenKind::kHeaderName && name.text.size() > 2) {
      scan_.includes.emplace_back(name.text.substr(1, name.text.size() - 2));
    }
  }

  // `#define NAME "…" "…"` (not a function-like macro).
  void TryMacro() {
    const Token name = Peek(0);
    if (name.kind != TokenKind::kIdentifier) return;
    const Token after = Peek(1);
    if (IsPunct(after, '(') && after.offset == name.offset + name.length) {
      return;
    }
    std::size_t count = 0;
    std::string value;
    for (;; ++count) {
      const Token token = Peek(1 + count);
      if (token.kind == TokenKind::kDirectiveEnd) break;
      if (token.kind != TokenKind::kString) return;
      value += StringLiteralValue(token.text);
    }
    if (count == 0) return;
    scan_.constants.push_back(
        {std::string(name.text), value, name.offset, true});
  }

  // NAME [ [N] ] (= | { | () "…"… (; | } | ) | ,) in a const declaration
  // (not a pointer to const characters: that pointer is a variable).
  void TryConstant(const Token& name) {
    if (pointer_ && !constexpr_) return;
    std::size_t at = 0;
    if (IsPunct(Peek(at), '[')) {
      ++at;
      if (Peek(at).kind == TokenKind::kNumber) ++at;
      if (!IsPunct(Peek(at), ']')) return;
      ++at;
    }
    const Token opener = Peek(at);
    if (!IsPunct(opener, '=') && !IsPunct(opener, '{') &&
        !IsPunct(opener, '(')) {
      return;
    }
    ++at;
    if (IsPunct(opener, '=') && IsPunct(Peek(at), '{')) ++at;  // = {"…"}
    std::string value;
    std::size_t strings = 0;
    for (; Peek(at).kind == TokenKind::kString; ++at, ++strings) {
      value += StringLiteralValue(Peek(at).text);
    }
    const Token end = Peek(at);
    if (strings == 0 || !(IsPunct(end, ';') || IsPunct(end, '}') ||
                          IsPunct(end, ')') || IsPunct(end, ','))) {
      return;
    }
    scan_.constants.push_back({std::string(name.text), value, name.offset,
                               blocks_ == 0 && anonymous_ == 0});
  }

  // The function `token` names when it takes a feature or attribute name;
  // false when it names none.
  bool FindTaker(const Token& token, ReferenceKind& kind,
                 std::size_t& argument) const {
    const std::string_view word = token.text;
    for (const NameTaker& taker : kNameTakers) {
      if (taker.function == word) {
        kind = taker.kind;
        argument = 0;
        return true;
      }
    }
    for (const Wrapper& wrapper : settings_.wrappers) {
      if (wrapper.name != word || !QualifiedAs(wrapper.qualifier)) continue;
      kind = ReferenceKind::kFeature;
      argument = wrapper.argument;
      return true;
    }
    return false;
  }

  // Whether the identifier being stepped is spelt with `qualifier` last
  // before it ("Ns::" matches "app::Ns::", not "MyNs::").
  bool QualifiedAs(std::string_view qualifier) const {
    if (qualifier.empty()) return true;
    const std::string_view scope = scope_;
    if (scope.size() < qualifier.size() ||
        scope.substr(scope.size() - qualifier.size()) != qualifier) {
      return false;
    }
    return scope.size() == qualifier.size() ||
           scope[scope.size() - qualifier.size() - 1] == ':';
  }

  // The index of the "(" after `Name` or `Name<…>`, or npos.
  std::size_t CallOpen() {
    if (IsPunct(Peek(0), '(')) return 0;
    if (!IsPunct(Peek(0), '<')) return std::string_view::npos;
    int depth = 0;
    for (std::size_t at = 0; at < kMostTemplateTokens; ++at) {
      const Token token = Peek(at);
      if (token.kind == TokenKind::kEnd || IsPunct(token, ';') ||
          IsPunct(token, '{')) {
        break;
      }
      if (IsPunct(token, '<')) ++depth;
      if (IsPunct(token, '>') && --depth == 0) {
        return IsPunct(Peek(at + 1), '(') ? at + 1 : std::string_view::npos;
      }
    }
    return std::string_view::npos;
  }

  // `token`, followed by "(" (or template arguments and "("), as a call of
  // a function that takes a name; false when it names none.
  bool TryCall(const Token& token) {
    ReferenceKind kind = ReferenceKind::kFeature;
    std::size_t argument = 0;
    if (!FindTaker(token, kind, argument)) return false;
    const std::size_t open = CallOpen();
    if (open == std::string_view::npos) return false;
    // `bool IsFeatureEnabled(…)`: a word before the name declares it.
    if (directive_ == Directive::kNone &&
        previous_.kind == TokenKind::kIdentifier &&
        !OneOf(previous_.text, kExpressionWords)) {
      return true;
    }
    Tokens tokens;
    std::size_t end = 0;
    const ArgumentList list = Arguments(open, argument, tokens, end);
    if (list == ArgumentList::kUnclosed || list == ArgumentList::kMissing) {
      return true;
    }
    if (list == ArgumentList::kClosed && end != std::string_view::npos &&
        DeclaratorFollows(end)) {
      return true;
    }
    SourceReference reference;
    reference.function = std::string(token.text);
    reference.kind = kind;
    if (list == ArgumentList::kTooLong) {
      AddTooLong(tokens, std::move(reference));
    } else if (Classify(tokens, reference)) {
      scan_.references.push_back(std::move(reference));
    }
    return true;
  }

  // After the ")" at Peek(end): `const`, `override`, `= 0`, `{`, `->`…
  bool DeclaratorFollows(std::size_t end) {
    const Token next = Peek(end + 1);
    if (next.kind == TokenKind::kIdentifier) {
      return OneOf(next.text, kDeclaratorWords);
    }
    if (IsPunct(next, '{')) return true;
    if (IsPunct(next, '-')) return IsPunct(Peek(end + 2), '>');
    if (IsPunct(next, '=')) {
      const Token after = Peek(end + 2);
      return after.text == "0" || IsWord(after, "default") ||
             IsWord(after, "delete");
    }
    return false;
  }

  enum class ArgumentList { kClosed, kUnclosed, kTooLong, kMissing };
  // What one token does to an argument list being read.
  enum class ListStep { kToken, kNextArgument, kClosed, kUnclosed };

  // The step of the punctuator `c` in a list opened by `opener` and closed
  // by `closer`, at bracket depth `depth` (updated).
  static ListStep PunctuatorStep(char c, char opener, char closer, int& depth) {
    if (depth == 0 && (c == closer || (c == ';' && opener == '='))) {
      return ListStep::kClosed;
    }
    if (depth == 0 && c == ',') return ListStep::kNextArgument;
    if (c == ';' && opener != '=') return ListStep::kUnclosed;
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    return depth < 0 ? ListStep::kUnclosed : ListStep::kToken;
  }

  // The tokens of argument `wanted` (from 0) of the list opened at
  // Peek(open); `end` is set to the token that closes the list (or, for
  // `= …`, the "," or ";" after it; npos when the list is too long to find
  // its end). A list too long to read has the wanted argument's first
  // tokens; one without it is kMissing.
  ArgumentList Arguments(std::size_t open, std::size_t wanted, Tokens& tokens,
                         std::size_t& end) {
    const char opener = Peek(open).text[0];
    const char closer = opener == '(' ? ')' : (opener == '{' ? '}' : ';');
    tokens.clear();
    std::size_t index = 0;
    int depth = 0;
    // Each argument up to the wanted one may be long; the rest of the list
    // is read as far again for its end.
    const std::size_t most = kMostArgumentTokens * (wanted + 1);
    for (std::size_t at = open + 1;; ++at) {
      const Token token = Peek(at);
      if (token.kind == TokenKind::kEnd) return ArgumentList::kUnclosed;
      if (at - open > most && index <= wanted) return ArgumentList::kTooLong;
      if (at - open > most + kMostArgumentTokens) {
        end = std::string_view::npos;
        return ArgumentList::kClosed;
      }
      const ListStep step =
          token.kind == TokenKind::kPunctuator
              ? PunctuatorStep(token.text[0], opener, closer, depth)
              : ListStep::kToken;
      switch (step) {
        case ListStep::kClosed:
          end = at;
          return index >= wanted ? ArgumentList::kClosed
                                 : ArgumentList::kMissing;
        case ListStep::kUnclosed:
          return ArgumentList::kUnclosed;
        case ListStep::kNextArgument:
          if (opener == '=' && index == wanted) {
            end = at;
            return ArgumentList::kClosed;
          }
          ++index;
          break;
        case ListStep::kToken:
          if (index == wanted) tokens.push_back(token);
          break;
      }
    }
  }

  static bool AllStrings(const Tokens& tokens) {
    return !tokens.empty() &&
           std::all_of(tokens.begin(), tokens.end(), [](const Token& token) {
             return token.kind == TokenKind::kString;
           });
  }

  // The index of the bracket that closes tokens[open], or npos.
  static std::size_t Closing(const Tokens& tokens, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
      if (tokens[i].kind != TokenKind::kPunctuator) continue;
      const char c = tokens[i].text[0];
      if (c == '(' || c == '[' || c == '{') ++depth;
      if ((c == ')' || c == ']' || c == '}') && --depth == 0) return i;
    }
    return std::string_view::npos;
  }

  // `("X")`, `std::string("X")`, `std::string_view{"X"}`: the inside.
  static Tokens Unwrapped(Tokens tokens) {
    for (;;) {
      std::size_t open = 0;
      if (tokens.size() >= 4 && IsWord(tokens[0], "std") &&
          IsPunct(tokens[1], ':') && IsPunct(tokens[2], ':')) {
        open = 3;
      }
      if (open < tokens.size() && tokens[open].kind == TokenKind::kIdentifier &&
          OneOf(tokens[open].text, kStringTypes)) {
        ++open;
      } else if (open != 0) {
        return tokens;
      }
      if (open >= tokens.size() ||
          !(IsPunct(tokens[open], '(') || IsPunct(tokens[open], '{')) ||
          Closing(tokens, open) != tokens.size() - 1 ||
          tokens.size() - open < 3) {
        return tokens;
      }
      tokens = Tokens(tokens.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                      tokens.end() - 1);
    }
  }

  // `name`, `ns::kName`, `::kName` at tokens[i]: the last component, with
  // `i` set after it; nullptr when no name starts there.
  static const Token* QualifiedName(const Tokens& tokens, std::size_t& i) {
    std::size_t at = i;
    if (at + 1 < tokens.size() && IsPunct(tokens[at], ':') &&
        IsPunct(tokens[at + 1], ':')) {
      at += 2;
    }
    if (at >= tokens.size() || tokens[at].kind != TokenKind::kIdentifier) {
      return nullptr;
    }
    while (at + 3 < tokens.size() && IsPunct(tokens[at + 1], ':') &&
           IsPunct(tokens[at + 2], ':') &&
           tokens[at + 3].kind == TokenKind::kIdentifier) {
      at += 3;
    }
    i = at + 1;
    return &tokens[at];
  }

  // Literals and names only (`PREFIX "x"`, `A B`, `ns::kName`): the pieces;
  // false for anything else.
  static bool Pieces(const Tokens& tokens, std::vector<ArgumentPiece>& pieces,
                     const Token*& first) {
    first = nullptr;
    for (std::size_t i = 0; i < tokens.size();) {
      if (tokens[i].kind == TokenKind::kString) {
        if (!pieces.empty() && !pieces.back().name) {
          pieces.back().text += StringLiteralValue(tokens[i].text);
        } else {
          pieces.push_back({false, StringLiteralValue(tokens[i].text)});
        }
        ++i;
        continue;
      }
      const Token* name = QualifiedName(tokens, i);
      if (name == nullptr) return false;
      if (first == nullptr) first = name;
      pieces.push_back({true, std::string(name->text)});
    }
    return first != nullptr;
  }

  // Names and the punctuators of a type's spelling only.
  static bool TypeLike(const Tokens& tokens) {
    return std::all_of(tokens.begin(), tokens.end(), [](const Token& token) {
      if (token.kind == TokenKind::kIdentifier) return true;
      if (token.kind != TokenKind::kPunctuator) return false;
      const char c = token.text[0];
      return c == ':' || c == '&' || c == '*' || c == '<' || c == '>' ||
             c == ',' || c == '[' || c == ']';
    });
  }

  // A parameter declaration: `const std::string& name`, `std::string_view`,
  // `char* name`, `Name name`.
  static bool IsDeclaration(const Tokens& tokens,
                            const std::vector<ArgumentPiece>& pieces) {
    if (tokens.empty()) return true;
    if (tokens[0].kind == TokenKind::kIdentifier &&
        OneOf(tokens[0].text, kTypeWords)) {
      return true;
    }
    if (tokens.size() >= 3 && IsWord(tokens[0], "std") &&
        IsPunct(tokens[1], ':') && TypeLike(tokens)) {
      return true;  // a name of the standard library is a type here
    }
    const bool joined =
        std::any_of(pieces.begin(), pieces.end(),
                    [](const ArgumentPiece& piece) { return !piece.name; });
    const bool macros = std::all_of(
        pieces.begin(), pieces.end(), [](const ArgumentPiece& piece) {
          return !piece.name || MacroLike(piece.text);
        });
    if (!pieces.empty() && (joined || macros)) return false;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      if (tokens[i].kind == TokenKind::kIdentifier &&
          tokens[i - 1].kind == TokenKind::kIdentifier) {
        return true;
      }
    }
    return false;
  }

  // The offset after the line continuation whose backslash is at
  // source_[at], within `end`; 0 when none starts there.
  std::size_t ContinuationEnd(std::size_t at, std::size_t end) const {
    std::size_t j = at + 1;
    while (j < end && (source_[j] == ' ' || source_[j] == '\t')) ++j;
    if (j >= end || (source_[j] != '\n' && source_[j] != '\r')) return 0;
    if (source_[j] == '\r' && j + 1 < end && source_[j + 1] == '\n') ++j;
    return j + 1;
  }

  std::string Spelling(const Tokens& tokens) const {
    const std::size_t begin = tokens.front().offset;
    const Token& back = tokens.back();
    std::size_t end = std::min(source_.size(), back.offset + back.length);
    constexpr std::size_t kMost = 80;
    std::string text;
    bool blank = false;
    for (std::size_t i = begin; i < end; ++i) {
      const char c = source_[i];
      const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
      if (space) {
        blank = true;
        continue;
      }
      if (c == '\\') {
        const std::size_t after = ContinuationEnd(i, end);
        if (after != 0) {
          i = after - 1;  // a continuation: removed, as the compiler does
          continue;
        }
      }
      if (blank && !text.empty()) text += ' ';
      blank = false;
      text += c;
      if (text.size() > kMost) break;
    }
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    return text;
  }

  // One argument as a reference; false for a declaration.
  bool Classify(const Tokens& given, SourceReference& reference) {
    const Tokens tokens = Unwrapped(given);
    if (AllStrings(tokens)) {
      reference.argument = ArgumentKind::kLiteral;
      reference.offset = tokens.front().offset;
      for (const Token& token : tokens) {
        reference.value += StringLiteralValue(token.text);
      }
      return true;
    }
    std::vector<ArgumentPiece> pieces;
    const Token* first = nullptr;
    const bool named = Pieces(tokens, pieces, first);
    if (!named) pieces.clear();
    if (IsDeclaration(tokens, pieces)) return false;
    if (named) {
      reference.argument = ArgumentKind::kIdentifier;
      reference.offset = tokens.front().kind == TokenKind::kString
                             ? tokens.front().offset
                             : first->offset;
      reference.value = pieces.size() == 1 ? pieces[0].text : Spelling(tokens);
      reference.pieces = std::move(pieces);
      return true;
    }
    reference.argument = ArgumentKind::kDynamic;
    reference.offset = tokens.front().offset;
    reference.value = Spelling(tokens);
    return true;
  }

  // An argument longer than the scanner reads is dynamic: counted, not lost.
  void AddTooLong(const Tokens& first, SourceReference reference) {
    reference.argument = ArgumentKind::kDynamic;
    reference.offset = first.empty() ? 0 : first.front().offset;
    reference.value = first.empty() ? "..." : Spelling(first) + " ...";
    scan_.references.push_back(std::move(reference));
  }

  // qv::Feature("…"), qv::Feature{"…"}, qv::Feature [const] kX("…"),
  // kX{"…"}, kX = "…", each declarator of `qv::Feature kX(…), kY(…);`,
  // std::make_unique<qv::Feature>("…").
  void AddConstruction() {
    std::size_t at = 0;
    while (IsWord(Peek(at), "const") || IsWord(Peek(at), "volatile")) ++at;
    if (IsPunct(Peek(at), '>')) {
      if (!OneOf(angle_owner_, kMakers)) return;
      ++at;
      if (IsPunct(Peek(at), '(')) AddDeclarator(at, false);
      return;
    }
    const bool named = Peek(at).kind == TokenKind::kIdentifier;
    for (std::size_t open = named ? at + 1 : at;;) {
      const std::size_t end = AddDeclarator(open, named);
      if (!named || end == std::string_view::npos) return;
      // `, kY(…)`: the "=" form ends at its ","; the others before it.
      std::size_t next = IsPunct(Peek(end), ',') ? end + 1 : end + 2;
      if (next == end + 2 && !IsPunct(Peek(end + 1), ',')) return;
      if (Peek(next).kind != TokenKind::kIdentifier) return;
      open = next + 1;
    }
  }

  // The construction whose arguments open at Peek(open); the index of the
  // token that ends them, or npos when there is none to read.
  std::size_t AddDeclarator(std::size_t open, bool named) {
    const Token opener = Peek(open);
    const bool valid = IsPunct(opener, '(') || IsPunct(opener, '{') ||
                       (named && IsPunct(opener, '='));
    if (!valid) return std::string_view::npos;
    Tokens tokens;
    std::size_t end = 0;
    const ArgumentList list = Arguments(open, 0, tokens, end);
    if (list == ArgumentList::kUnclosed || list == ArgumentList::kMissing) {
      return std::string_view::npos;
    }
    SourceReference reference;
    reference.function = "qv::Feature";
    if (list == ArgumentList::kTooLong) {
      AddTooLong(tokens, std::move(reference));
      return std::string_view::npos;
    }
    if (Classify(tokens, reference)) {
      scan_.references.push_back(std::move(reference));
    }
    return end;
  }

  static constexpr char kBlockBrace = 'b';
  static constexpr char kScopeBrace = 's';
  static constexpr char kAnonymousBrace = 'a';

  std::string_view source_;
  const ScanSettings& settings_;
  CppLexer lexer_;
  std::vector<Token> buffer_;
  std::size_t head_ = 0;
  Token previous_;
  // The qualifier before the next identifier, and the one before the last.
  std::string scope_;
  std::string word_scope_;
  std::string_view word_;  // the identifier before a ":"
  int colons_ = 0;
  std::string_view angle_owner_;  // the identifier before the last "<"
  Directive directive_ = Directive::kNone;
  Opener opener_ = Opener::kNone;
  std::vector<char> braces_;  // what each open brace opened
  std::size_t blocks_ = 0;    // kBlockBrace in braces_
  std::size_t anonymous_ = 0;
  bool const_statement_ = false;
  bool constexpr_ = false;
  bool pointer_ = false;  // a "*" since the const: a pointer declared
  int paren_depth_ = 0;
  FileScan scan_;
};

}  // namespace

bool ParseWrapper(std::string_view spec, Wrapper& wrapper, std::string& why) {
  wrapper = Wrapper{};
  const std::size_t colon = spec.rfind(':');
  if (colon != std::string_view::npos && colon + 1 < spec.size() &&
      (colon == 0 || spec[colon - 1] != ':')) {
    const std::string_view index = spec.substr(colon + 1);
    std::size_t value = 0;
    const auto [end, error] =
        std::from_chars(index.data(), index.data() + index.size(), value);
    if (error != std::errc() || end != index.data() + index.size() ||
        value == 0 || value > 64) {
      why = "INDEX after \":\" counts arguments from 1 (at most 64)";
      return false;
    }
    wrapper.argument = value - 1;
    spec = spec.substr(0, colon);
  }
  if (spec.substr(0, 2) == "::") spec.remove_prefix(2);
  const std::size_t last = spec.rfind("::");
  const std::string_view name =
      last == std::string_view::npos ? spec : spec.substr(last + 2);
  if (last != std::string_view::npos) {
    wrapper.qualifier = std::string(spec.substr(0, last + 2));
  }
  for (std::string_view rest = wrapper.qualifier; !rest.empty();) {
    const std::size_t next = rest.find("::");
    if (!IsIdentifierText(rest.substr(0, next))) {
      why = "expected NAME, Ns::NAME or NAME:INDEX";
      return false;
    }
    rest.remove_prefix(next + 2);
  }
  if (!IsIdentifierText(name)) {
    why = "expected NAME, Ns::NAME or NAME:INDEX";
    return false;
  }
  wrapper.name = std::string(name);
  return true;
}

FileScan ScanSource(std::string_view source, const ScanSettings& settings) {
  return Scanner(source, settings).Run();
}

}  // namespace qvfm_tool::refs
