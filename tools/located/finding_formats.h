// The four ways `lint` and `refs` print findings: compiler-style text,
// JSON, SARIF 2.1.0 for code-scanning services, and GitHub workflow
// commands that annotate a pull request.
#ifndef QVFM_TOOLS_LOCATED_FINDING_FORMATS_H_
#define QVFM_TOOLS_LOCATED_FINDING_FORMATS_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "located/finding.h"
#include "located/rule.h"

namespace qvfm_tool::located {

enum class FindingFormat { kText, kJson, kSarif, kGithub };

// "text", "json", "sarif", "github"; nullopt for anything else.
std::optional<FindingFormat> ParseFindingFormat(std::string_view word);

// The SARIF log of one run: the rules given (in their order), one result
// per finding, and the invocation, which fails (executionSuccessful false)
// with a notification for each file that could not be read. `helpBase` is
// prefixed to "#RULE" for each rule's helpUri (none when it is empty).
// Columns are in UTF-16 code units; relative paths are relative to the
// base "SRCROOT", the working directory; "<stdin>" and "<built-in>" are
// described, not given as URIs.
nlohmann::ordered_json SarifLog(const std::vector<Finding>& findings,
                                const std::vector<Rule>& rules,
                                const std::string& helpBase,
                                const std::vector<InputError>& errors = {});

// "::warning file=F,line=L,col=C,title=RULE::MESSAGE", one per finding,
// control characters other than line ends and bytes that are not UTF-8 as
// visible escapes, then escaped as workflow commands require.
void PrintGithubCommands(std::ostream& out,
                         const std::vector<Finding>& findings);

// Workflow-command escaping: of a message (%, CR, LF) and of a property
// value (also ":" and ",").
std::string GithubMessage(std::string_view text);
std::string GithubProperty(std::string_view text);

// A file label as a URI reference: relative paths stay relative, absolute
// ones become file: URIs, "\" becomes "/" on Windows (elsewhere it is a
// character of the name), and bytes outside the unreserved set are
// percent-encoded.
std::string FileUri(std::string_view label);

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_FINDING_FORMATS_H_
