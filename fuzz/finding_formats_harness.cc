// RunFindingFormatsInput (tool_harnesses.h): findings of arbitrary bytes
// through SARIF, JSON and GitHub workflow commands.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/json_text.h"
#include "cli/utf8.h"
#include "harness_check.h"
#include "located/finding_formats.h"
#include "located/finding_output.h"
#include "tool_harnesses.h"

namespace qv::fuzz {

namespace {

using qvfm_tool::located::Finding;

// Findings from the input: records separated by "\n\n", fields (file, rule,
// message) by NUL bytes; the first two bytes of a record give its position.
std::vector<Finding> Findings(std::string_view input) {
  std::vector<Finding> findings;
  while (!input.empty() && findings.size() < 64) {
    const std::size_t end = input.find("\n\n");
    std::string_view record = input.substr(0, end);
    input = end == std::string_view::npos ? "" : input.substr(end + 2);
    Finding finding;
    if (record.size() >= 2) {
      finding.line = static_cast<unsigned char>(record[0]);
      finding.column =
          finding.line == 0 ? 0 : 1u + static_cast<unsigned char>(record[1]);
      finding.utf16Column = finding.column;
      record.remove_prefix(2);
    }
    std::string* fields[] = {&finding.file, &finding.rule, &finding.message};
    for (std::string* field : fields) {
      const std::size_t nul = record.find('\0');
      field->assign(record.substr(0, nul));
      record = nul == std::string_view::npos ? "" : record.substr(nul + 1);
    }
    // Rule names are the tool's own, lower-case words with hyphens.
    for (char& c : finding.rule) {
      c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
    }
    findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace

void RunFindingFormatsInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Finding> findings =
      Findings({reinterpret_cast<const char*>(data), size});
  std::vector<qvfm_tool::located::Rule> rules;
  rules.reserve(findings.size());
  for (const Finding& finding : findings) {
    rules.push_back({finding.rule, "summary", "explanation"});
  }
  std::vector<qvfm_tool::located::InputError> errors;
  if (!findings.empty())
    errors.push_back({findings[0].file, findings[0].message});

  // SARIF: strict JSON, whatever bytes the findings hold.
  const std::string sarif = qvfm_tool::JsonText(
      qvfm_tool::located::SarifLog(findings, rules, "", errors));
  const auto log = nlohmann::json::parse(sarif, nullptr, false);
  QVFM_FUZZ_CHECK(!log.is_discarded());
  QVFM_FUZZ_CHECK(log["runs"][0]["results"].size() == findings.size());

  // JSON: parses (the escapes of stray bytes are lone surrogates, which a
  // strict parser refuses, so they are read as the escapes of U+00XX), and
  // texts that are UTF-8 come back exact.
  for (const Finding& finding : findings) {
    std::string json =
        qvfm_tool::JsonText(qvfm_tool::located::FindingJson(finding));
    for (std::size_t at = 0; at + 1 < json.size(); ++at) {
      if (json[at] != '\\') continue;
      if (json.compare(at + 1, 3, "udc") == 0) json.replace(at + 1, 3, "u00");
      ++at;  // the escaped character
    }
    const auto parsed = nlohmann::json::parse(json, nullptr, false);
    QVFM_FUZZ_CHECK(!parsed.is_discarded());
    if (qvfm_tool::IsUtf8(finding.message)) {
      QVFM_FUZZ_CHECK(parsed["message"] == finding.message);
    }
  }

  // GitHub: one line per finding, no raw control byte in it.
  std::ostringstream out;
  qvfm_tool::located::PrintGithubCommands(out, findings);
  const std::string commands = out.str();
  std::size_t lines = 0;
  for (const char c : commands) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      ++lines;
      continue;
    }
    QVFM_FUZZ_CHECK(byte >= 0x20 && byte != 0x7F);
  }
  QVFM_FUZZ_CHECK(lines == findings.size());
  QVFM_FUZZ_CHECK(qvfm_tool::IsUtf8(commands));
}

}  // namespace qv::fuzz
