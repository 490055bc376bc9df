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

// The SARIF log of one run: the rules given (in their order) and one result
// per finding. `helpBase` is prefixed to "#RULE" for each rule's helpUri.
nlohmann::ordered_json SarifLog(const std::vector<Finding>& findings,
                                const std::vector<Rule>& rules,
                                const std::string& helpBase);

// "::warning file=F,line=L,col=C,title=RULE::MESSAGE", one per finding,
// escaped as workflow commands require.
void PrintGithubCommands(std::ostream& out,
                         const std::vector<Finding>& findings);

// Workflow-command escaping: of a message (%, CR, LF) and of a property
// value (also ":" and ",").
std::string GithubMessage(std::string_view text);
std::string GithubProperty(std::string_view text);

// A file label as a URI reference: relative paths stay relative, absolute
// ones become file: URIs, "\" becomes "/", and bytes outside the unreserved
// set are percent-encoded.
std::string FileUri(std::string_view label);

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_FINDING_FORMATS_H_
