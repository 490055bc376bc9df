/*
 * Prints a finding as one line of text for a terminal, or gives it as a JSON object.
 */
#include "located/finding_output.h"

#include "cli/terminal_text.h"

namespace qvfm_tool::located {

void PrintFinding(std::ostream& out, const Finding& finding,
                  const Style& style) {
  std::string where = EscapedText(finding.file);
  // Without a known position the line starts with the file name alone.
  if (finding.line != 0) {
    where += ":" + std::to_string(finding.line) + ":" +
             std::to_string(finding.column);
  }
  out << style.Paint(where + ":", Tone::kEmphasis) << " "
      << style.Paint("warning:", Tone::kWarning) << " "
      << EscapedText(finding.message) << " ["
      << style.Paint(finding.rule, Tone::kWarning) << "]\n";
}

// File name and message go in as they are, not escaped as PrintFinding does.
nlohmann::ordered_json FindingJson(const Finding& finding) {
  return {{"file", finding.file},     {"line", finding.line},
          {"column", finding.column}, {"severity", "warning"},
          {"rule", finding.rule},     {"message", finding.message}};
}

}  // namespace qvfm_tool::located
