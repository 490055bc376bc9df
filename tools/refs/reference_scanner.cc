#include "refs/reference_scanner.h"

#include <algorithm>
#include <array>

#include "refs/cpp_lexer.h"

namespace qvfm_tool::refs {

namespace {

constexpr std::array<std::string_view, 4> kFeatureQueries = {
    "IsFeatureEnabled", "GetFeatureStage", "GetFeatureProperties",
    "SetFeatureEnabled"};
constexpr std::array<std::string_view, 3> kAttributeQueries = {
    "GetFeatureAttribute", "GetFeatureAttributeInt",
    "GetFeatureAttributeDouble"};
// Words that open a parameter declaration rather than an argument.
constexpr std::array<std::string_view, 18> kTypeWords = {
    "const",    "volatile", "char",    "int",      "bool",     "auto",
    "unsigned", "signed",   "long",    "short",    "double",   "float",
    "void",     "wchar_t",  "char8_t", "char16_t", "char32_t", "typename"};
// Arguments longer than this are dynamic without a closer look.
constexpr std::size_t kMostArgumentTokens = 256;

template <std::size_t N>
bool OneOf(std::string_view word,
           const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

bool IsPunct(const Token& token, char c) {
  return token.kind == TokenKind::kPunctuator && token.text[0] == c;
}

class Scanner {
 public:
  Scanner(std::string_view source, const ScanSettings& settings)
      : source_(source), settings_(settings), lexer_(source) {}

  FileScan Run() {
    for (;;) {
      const Token token = Take();
      if (token.kind == TokenKind::kEnd) break;
      Step(token);
      // How much of "qv ::" the last tokens spell, for qv::Feature.
      if (token.kind == TokenKind::kIdentifier) {
        qv_scope_ = token.text == "qv" ? 1 : 0;
      } else {
        qv_scope_ = (qv_scope_ == 1 || qv_scope_ == 2) && IsPunct(token, ':')
                        ? qv_scope_ + 1
                        : 0;
      }
    }
    return std::move(scan_);
  }

 private:
  enum class Directive { kNone, kName, kDefine, kOther };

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
        const_statement_ = false;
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

  // A const declaration ends at ; { or }; parentheses are counted within
  // the braces around them.
  void TrackBrackets(const Token& token) {
    if (IsPunct(token, ';') || IsPunct(token, '{') || IsPunct(token, '}')) {
      const_statement_ = false;
    }
    if (IsPunct(token, '{') || IsPunct(token, '}')) paren_depth_ = 0;
    if (IsPunct(token, '(')) ++paren_depth_;
    if (IsPunct(token, ')') && paren_depth_ > 0) --paren_depth_;
  }

  void StepWord(const Token& token) {
    if (directive_ == Directive::kName) {
      directive_ =
          token.text == "define" ? Directive::kDefine : Directive::kOther;
      if (directive_ == Directive::kDefine) TryMacro();
      return;
    }
    const std::string_view word = token.text;
    if (MayMatter(word)) {
      if (word == "const" || word == "constexpr" || word == "constinit") {
        const_statement_ = true;
        return;
      }
      if (IsPunct(Peek(0), '(') && TryCall(token)) return;
      if (word == "Feature" && qv_scope_ == 3) {
        AddConstruction();
        return;
      }
    }
    // Not a parameter's default argument: a constant.
    if (const_statement_ && paren_depth_ == 0) TryConstant(token);
  }

  // `token`, followed by "(", as a call of a query or of a wrapper; false
  // when it names neither.
  bool TryCall(const Token& token) {
    const std::string_view word = token.text;
    if (OneOf(word, kFeatureQueries)) {
      AddCall(token, ReferenceKind::kFeature, false);
    } else if (OneOf(word, kAttributeQueries)) {
      AddCall(token, ReferenceKind::kAttribute, false);
    } else if (std::find(settings_.wrappers.begin(), settings_.wrappers.end(),
                         word) != settings_.wrappers.end()) {
      AddCall(token, ReferenceKind::kFeature, true);
    } else {
      return false;
    }
    return true;
  }

  // Whether `word` can be one the scanner looks for (a cheap filter: most
  // identifiers are none of them).
  bool MayMatter(std::string_view word) const {
    if (!settings_.wrappers.empty()) return true;
    if (word.size() < 5) return false;
    const char c = word[0];
    return c == 'c' || c == 'I' || c == 'G' || c == 'S' || c == 'F';
  }

  // `#define NAME "…" "…"` (not a function-like macro).
  void TryMacro() {
    const Token name = Peek(0);
    if (name.kind != TokenKind::kIdentifier) return;
    const Token after = Peek(1);
    if (IsPunct(after, '(') && after.offset == name.offset + name.text.size()) {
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
    scan_.constants.push_back({std::string(name.text), value, name.offset});
  }

  // NAME [ [N] ] (= | { | () "…"… (; | } | ) | ,) in a const declaration.
  void TryConstant(const Token& name) {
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
    scan_.constants.push_back({std::string(name.text), value, name.offset});
  }

  enum class ArgumentList { kClosed, kUnclosed, kTooLong };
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

  // The tokens of each top-level argument after the opener at Peek(open),
  // up to `most` arguments. A list too long to read has its first tokens.
  ArgumentList Arguments(std::size_t open, std::size_t most,
                         std::vector<std::vector<Token>>& arguments) {
    const char opener = Peek(open).text[0];
    const char closer = opener == '(' ? ')' : (opener == '{' ? '}' : ';');
    arguments.assign(1, {});
    int depth = 0;
    for (std::size_t at = open + 1;; ++at) {
      const Token token = Peek(at);
      if (token.kind == TokenKind::kEnd) return ArgumentList::kUnclosed;
      if (at - open > kMostArgumentTokens * most) return ArgumentList::kTooLong;
      const ListStep step =
          token.kind == TokenKind::kPunctuator
              ? PunctuatorStep(token.text[0], opener, closer, depth)
              : ListStep::kToken;
      switch (step) {
        case ListStep::kClosed:
          return ArgumentList::kClosed;
        case ListStep::kUnclosed:
          return ArgumentList::kUnclosed;
        case ListStep::kNextArgument:
          if (arguments.size() == most) return ArgumentList::kClosed;
          arguments.emplace_back();
          break;
        case ListStep::kToken:
          arguments.back().push_back(token);
          break;
      }
    }
  }

  static bool AllStrings(const std::vector<Token>& tokens) {
    return !tokens.empty() &&
           std::all_of(tokens.begin(), tokens.end(), [](const Token& token) {
             return token.kind == TokenKind::kString;
           });
  }

  // A parameter declaration: `const std::string& name`, `std::string_view
  // name`, `char* name`.
  static bool IsDeclaration(const std::vector<Token>& tokens) {
    if (tokens.empty()) return true;
    if (tokens[0].kind == TokenKind::kIdentifier &&
        OneOf(tokens[0].text, kTypeWords)) {
      return true;
    }
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      if (tokens[i].kind == TokenKind::kIdentifier &&
          tokens[i - 1].kind == TokenKind::kIdentifier) {
        return true;
      }
    }
    return false;
  }

  // `name`, `ns::kName`, `::kName`: the last component.
  static const Token* QualifiedName(const std::vector<Token>& tokens) {
    std::size_t i = 0;
    const Token* last = nullptr;
    if (tokens.size() >= 2 && IsPunct(tokens[0], ':')) i = 2;
    for (; i < tokens.size(); i += 3) {
      if (tokens[i].kind != TokenKind::kIdentifier) return nullptr;
      last = &tokens[i];
      if (i + 1 == tokens.size()) return last;
      if (i + 2 >= tokens.size() || !IsPunct(tokens[i + 1], ':') ||
          !IsPunct(tokens[i + 2], ':')) {
        return nullptr;
      }
    }
    return nullptr;
  }

  std::string Spelling(const std::vector<Token>& tokens) const {
    const std::size_t begin = tokens.front().offset;
    const Token& back = tokens.back();
    std::size_t end = std::min(source_.size(), back.offset + back.text.size());
    std::string text;
    bool blank = false;
    for (std::size_t i = begin; i < end; ++i) {
      const char c = source_[i];
      const bool space =
          c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\\';
      if (space) {
        blank = true;
        continue;
      }
      if (blank && !text.empty()) text += ' ';
      blank = false;
      text += c;
    }
    constexpr std::size_t kMost = 80;
    if (text.size() > kMost) text = text.substr(0, kMost) + "...";
    return text;
  }

  // One argument as a reference; false for a declaration.
  bool Classify(const std::vector<Token>& tokens, SourceReference& reference) {
    if (AllStrings(tokens)) {
      reference.argument = ArgumentKind::kLiteral;
      reference.offset = tokens.front().offset;
      for (const Token& token : tokens) {
        reference.value += StringLiteralValue(token.text);
      }
      return true;
    }
    if (IsDeclaration(tokens)) return false;
    if (const Token* name = QualifiedName(tokens)) {
      reference.argument = ArgumentKind::kIdentifier;
      reference.offset = name->offset;
      reference.value = std::string(name->text);
      return true;
    }
    reference.argument = ArgumentKind::kDynamic;
    reference.offset = tokens.front().offset;
    reference.value = Spelling(tokens);
    return true;
  }

  // An argument longer than the scanner reads is dynamic: counted, not lost.
  void AddTooLong(const std::vector<Token>& first, SourceReference reference) {
    reference.argument = ArgumentKind::kDynamic;
    reference.offset = first.empty() ? 0 : first.front().offset;
    reference.value = first.empty() ? "..." : Spelling(first) + " ...";
    scan_.references.push_back(std::move(reference));
  }

  void AddCall(const Token& function, ReferenceKind kind, bool wrapper) {
    std::vector<std::vector<Token>> arguments;
    const ArgumentList list = Arguments(0, wrapper ? 16 : 1, arguments);
    if (list == ArgumentList::kUnclosed) return;
    SourceReference reference;
    reference.function = std::string(function.text);
    reference.kind = kind;
    if (list == ArgumentList::kTooLong) {
      AddTooLong(arguments.front(), std::move(reference));
      return;
    }
    if (wrapper) {
      // The first string argument is the name.
      for (const std::vector<Token>& argument : arguments) {
        if (AllStrings(argument)) {
          Classify(argument, reference);
          scan_.references.push_back(std::move(reference));
          return;
        }
      }
    }
    if (!Classify(arguments.front(), reference)) return;
    scan_.references.push_back(std::move(reference));
  }

  // qv::Feature("…"), qv::Feature{"…"}, qv::Feature kX("…"), kX{"…"},
  // kX = "…".
  void AddConstruction() {
    std::size_t open = 0;
    if (Peek(0).kind == TokenKind::kIdentifier) open = 1;
    const Token opener = Peek(open);
    const bool valid = IsPunct(opener, '(') || IsPunct(opener, '{') ||
                       (open == 1 && IsPunct(opener, '='));
    if (!valid) return;
    std::vector<std::vector<Token>> arguments;
    const ArgumentList list = Arguments(open, 1, arguments);
    if (list == ArgumentList::kUnclosed) return;
    SourceReference reference;
    reference.function = "qv::Feature";
    if (list == ArgumentList::kTooLong) {
      AddTooLong(arguments.front(), std::move(reference));
      return;
    }
    if (!Classify(arguments.front(), reference)) return;
    scan_.references.push_back(std::move(reference));
  }

  std::string_view source_;
  const ScanSettings& settings_;
  CppLexer lexer_;
  std::vector<Token> buffer_;
  std::size_t head_ = 0;
  int qv_scope_ = 0;  // 1: "qv", 2: "qv :", 3: "qv ::"
  Directive directive_ = Directive::kNone;
  bool const_statement_ = false;
  int paren_depth_ = 0;
  FileScan scan_;
};

}  // namespace

FileScan ScanSource(std::string_view source, const ScanSettings& settings) {
  return Scanner(source, settings).Run();
}

}  // namespace qvfm_tool::refs
