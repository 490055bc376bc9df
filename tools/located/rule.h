// A rule of a command that prints findings (lint, refs): its name, a line
// to list it by, and the explanation `--explain RULE` prints; SARIF takes
// its rule descriptions from here.
#ifndef QVFM_TOOLS_LOCATED_RULE_H_
#define QVFM_TOOLS_LOCATED_RULE_H_

#include <string_view>

namespace qvfm_tool::located {

struct Rule {
  std::string_view name;
  std::string_view summary;      // one line
  std::string_view explanation;  // a short paragraph with the fix
};

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_RULE_H_
