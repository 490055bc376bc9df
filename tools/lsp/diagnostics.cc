/*
 * Turns the findings of the lint and refs engines into LSP diagnostics for one open document. A
 * feature document goes through the linter, and if the linter throws, that refusal becomes the
 * single diagnostic. A C++ source is scanned and checked against the workspace's features by
 * UndefinedNames, whose result also carries a suggested name for each finding. The engines report
 * a line and column, which LineIndex maps to a byte offset; WordEnd or LiteralEnd then widens that
 * point to a range.
 */
#include "lsp/diagnostics.h"

#include <charconv>
#include <set>
#include <string_view>

#include "cli/tool_error.h"
#include "lint/document_linter.h"
#include "located/format_option.h"
#include "located/nearest_name.h"
#include "lsp/text_position.h"
#include "refs/reference_check.h"
#include "refs/tree_scan.h"

namespace qvfm_tool::lsp {

namespace {

using Json = nlohmann::json;

// DiagnosticSeverity values of the protocol: a refused document is an error, engine findings are
// warnings.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

// Bytes from 0x80 up count as name bytes, so a UTF-8 character of several bytes is never cut in
// the middle of a word. The cast keeps isalnum defined for them where char is signed.
bool IsNameByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
         c == ':' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// A finding marks a point; the range runs over the word there (an element's
// "<" and name, an attribute's name) so that editors underline something.
std::size_t WordEnd(std::string_view text, std::size_t begin,
                    std::size_t lineEnd) {
  std::size_t end = begin;
  if (end < lineEnd && text[end] == '<') ++end;
  while (end < lineEnd && IsNameByte(text[end])) ++end;
  // A point on some other byte, such as "=", still gets one byte to underline; at the line's end
  // the range stays empty.
  return end == begin && begin < lineEnd ? begin + 1 : end;
}

// A string literal's end: past its closing quote, on its line.
std::size_t LiteralEnd(std::string_view text, std::size_t begin,
                       std::size_t lineEnd) {
  // A point that is not on a quote gets the range of a word instead.
  if (begin >= lineEnd || text[begin] != '"') {
    return WordEnd(text, begin, lineEnd);
  }
  for (std::size_t i = begin + 1; i < lineEnd; ++i) {
    // An escaped character is skipped, so the inner quote of "a\"b" does not end the literal. For
    // "ab" starting at 4 the closing quote is at 7 and the result is 8.
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  // A literal with no closing quote on this line is cut off at the line's end.
  return lineEnd;
}

Json Diagnostic(const Json& range, int severity, const std::string& message,
                const std::string& rule) {
  Json diagnostic = {{"range", range},
                     {"severity", severity},
                     {"source", "qvfm"},
                     {"message", message}};
  // A refusal comes with an empty rule and so gets neither a code nor a help link; the link's
  // fragment is the rule's name.
  if (!rule.empty()) {
    diagnostic["code"] = rule;
    diagnostic["codeDescription"] = {
        {"href", located::LocalLintHelpUri() + "#" + rule}};
  }
  return diagnostic;
}

// "LABEL:LINE: error: MESSAGE", the library's refusal of a document, as an
// error on that line.
Json RefusalDiagnostic(const std::string& label, const std::string& text,
                       const std::string& refusal) {
  unsigned long line = 1;
  std::string message = refusal;
  if (refusal.compare(0, label.size() + 1, label + ":") == 0) {
    const char* begin = refusal.data() + label.size() + 1;
    const char* end = refusal.data() + refusal.size();
    const auto [ptr, error] = std::from_chars(begin, end, line);
    if (error != std::errc()) line = 1;
    const std::size_t colon = refusal.find(": error: ");
    if (colon != std::string::npos) message = refusal.substr(colon + 9);
  }
  const LineIndex index(text);
  const std::size_t begin = index.OffsetOfColumn(line, 1);
  return Diagnostic(index.Range(begin, index.LineEnd(begin)), kSeverityError,
                    message, "");
}

Json FeatureDocumentDiagnostics(const Workspace& workspace,
                                const OpenDocument& document) {
  Json diagnostics = Json::array();
  // The second field records whether the settings name a platform, as opposed to Platform() being
  // used with none configured.
  const lint::LintSettings settings{workspace.Platform(),
                                    !workspace.settings.platform.empty()};
  std::vector<located::Finding> findings;
  try {
    findings = lint::LintDocument({document.path, document.text}, settings);
  } catch (const ToolError& refusal) {
    // A refused document has no findings to add, so this one diagnostic is the whole answer.
    diagnostics.push_back(
        RefusalDiagnostic(document.path, document.text, refusal.what()));
    return diagnostics;
  }
  const LineIndex index(document.text);
  for (const located::Finding& finding : findings) {
    const std::size_t begin =
        index.OffsetOfColumn(finding.line, finding.column);
    const std::size_t end = WordEnd(document.text, begin, index.LineEnd(begin));
    diagnostics.push_back(Diagnostic(index.Range(begin, end), kSeverityWarning,
                                     finding.message, finding.rule));
  }
  return diagnostics;
}

// The names the refs engine checks against, in its order: the nearest-name
// search gives the same suggestion as its message.
std::vector<std::string_view> Candidates(
    const std::vector<refs::DefinedFeatures>& runtime,
    const refs::DefinedFeatures& builtin) {
  // The views point into the strings of runtime and builtin, so both must outlive the returned
  // list. A repeated path keeps its first place in the order.
  std::vector<std::string_view> names;
  std::set<std::string_view> seen;
  const auto add = [&](const refs::DefinedFeatures& document) {
    for (const refs::DefinedFeature& feature : document.features) {
      if (seen.insert(feature.path).second) names.push_back(feature.path);
    }
  };
  for (const refs::DefinedFeatures& document : runtime) add(document);
  add(builtin);
  return names;
}

}  // namespace

std::vector<UndefinedName> UndefinedNames(const Workspace& workspace,
                                          const OpenDocument& document) {
  // Held in a local until the function returns, because the candidates view its strings.
  const std::vector<refs::DefinedFeatures> runtime =
      workspace.RuntimeFeatures();
  const refs::DefinedFeatures& builtin = workspace.BuiltinFeatures();
  const refs::ScannedFile scanned =
      refs::ScanText(document.path, document.text, workspace.Scanning());
  const refs::RefsResult result =
      refs::CheckReferences({scanned}, runtime, builtin, refs::RefsSettings{});
  const std::vector<std::string_view> candidates = Candidates(runtime, builtin);
  const LineIndex index(document.text);
  std::vector<UndefinedName> names;
  for (const refs::RefsFinding& finding : result.findings) {
    // The check can report under other rules or files; just the undefined names located in this
    // document are kept.
    if (finding.finding.rule != "undefined-feature" ||
        finding.finding.file != document.path) {
      continue;
    }
    // The begin offset is expected on the literal's opening quote, so that LiteralEnd includes
    // both quotes in the range.
    const std::size_t begin =
        index.OffsetOfColumn(finding.finding.line, finding.finding.column);
    names.push_back(
        {begin, LiteralEnd(document.text, begin, index.LineEnd(begin)),
         finding.name, located::NearestName(finding.name, candidates),
         finding.finding.message});
  }
  return names;
}

Json DocumentDiagnostics(const Workspace& workspace,
                         const OpenDocument& document) {
  switch (KindOf(document.path, document.text)) {
    case DocumentKind::kFeatures:
      return FeatureDocumentDiagnostics(workspace, document);
    case DocumentKind::kSource: {
      Json diagnostics = Json::array();
      const LineIndex index(document.text);
      // The same findings are available with their suggestions from UndefinedNames; here just
      // range and message are passed on.
      for (const UndefinedName& name : UndefinedNames(workspace, document)) {
        diagnostics.push_back(Diagnostic(index.Range(name.begin, name.end),
                                         kSeverityWarning, name.message,
                                         "undefined-feature"));
      }
      return diagnostics;
    }
    case DocumentKind::kOther:
      break;
  }
  return Json::array();
}

}  // namespace qvfm_tool::lsp
