// Lints one feature document: the library reads it (what it declares and
// how it resolves), the position parser says where each element stands.
#ifndef QVFM_TOOLS_LINT_DOCUMENT_LINTER_H_
#define QVFM_TOOLS_LINT_DOCUMENT_LINTER_H_

#include <string>
#include <vector>

#include "cli/document_input.h"
#include "located/finding.h"

namespace qvfm_tool::lint {

struct LintSettings {
  std::string platform;         // read the document for this platform
  bool warnSubstrings = false;  // --platform given: platform-substring
};

// Findings in document order. Throws ToolError (exit 2) when the library
// refuses the document; never refuses one that the library accepts.
std::vector<located::Finding> LintDocument(const DocumentInput& input,
                                           const LintSettings& settings);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_DOCUMENT_LINTER_H_
