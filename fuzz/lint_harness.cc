// RunLintInput (tool_harnesses.h): lint's findings against a plain count of
// the document's lines.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli/document_input.h"
#include "cli/tool_error.h"
#include "harness_check.h"
#include "lint/document_linter.h"
#include "tool_harnesses.h"

namespace qv::fuzz {

namespace {

// Offsets of the first byte of each line: lines end at LF, CRLF and a CR
// alone; a UTF-8 byte order mark is no part of line 1.
std::vector<std::size_t> LineStarts(std::string_view text) {
  std::vector<std::size_t> starts = {text.substr(0, 3) == "\xEF\xBB\xBF" ? 3u
                                                                         : 0u};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lineEnd =
        text[i] == '\n' ||
        (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    if (lineEnd) starts.push_back(i + 1);
  }
  return starts;
}

// The rules whose position is an element's "<".
const std::set<std::string> kElementRules = {
    "enabled-missing",   "duplicate-feature", "nameless-feature",
    "nameless-property", "unknown-element",   "ignored-list",
    "misplaced-element"};

}  // namespace

void RunLintInput(const std::uint8_t* data, std::size_t size) {
  qvfm_tool::DocumentInput input;
  input.label = "fuzz.xml";
  input.text.assign(reinterpret_cast<const char*>(data), size);
  std::vector<qvfm_tool::located::Finding> findings;
  try {
    findings = qvfm_tool::lint::LintDocument(input, {"linux", false});
  } catch (const qvfm_tool::ToolError&) {
    return;  // the library refuses the document: lint says so, exit 2
  }
  const std::string_view text = input.text;
  const std::vector<std::size_t> starts = LineStarts(text);
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const auto& finding = findings[i];
    QVFM_FUZZ_CHECK(finding.file == "fuzz.xml");
    QVFM_FUZZ_CHECK(!finding.rule.empty() && !finding.message.empty());
    if (i > 0) {
      const auto& before = findings[i - 1];
      QVFM_FUZZ_CHECK(std::tie(before.line, before.column) <=
                      std::tie(finding.line, finding.column));
    }
    if (finding.line == 0) {
      QVFM_FUZZ_CHECK(finding.column == 0);
      continue;
    }
    QVFM_FUZZ_CHECK(finding.line <= starts.size());
    const std::size_t start = starts[finding.line - 1];
    const std::size_t end =
        finding.line < starts.size() ? starts[finding.line] : text.size();
    QVFM_FUZZ_CHECK(finding.column >= 1 && start + finding.column - 1 <= end);
    QVFM_FUZZ_CHECK(finding.utf16Column >= 1 &&
                    finding.utf16Column <= finding.column);
    if (kElementRules.count(finding.rule) != 0) {
      const std::size_t at = start + finding.column - 1;
      QVFM_FUZZ_CHECK(at < text.size() && text[at] == '<');
    }
  }
}

}  // namespace qv::fuzz
