// One finding of lint or refs: where, which rule, and what the author
// should know.
#ifndef QVFM_TOOLS_LOCATED_FINDING_H_
#define QVFM_TOOLS_LOCATED_FINDING_H_

#include <string>

namespace qvfm_tool::located {

struct Finding {
  std::string file;
  unsigned long line = 0;    // 1-based; 0 when no position is known
  unsigned long column = 0;  // 1-based byte column
  std::string rule;
  std::string message;
  // 1-based, in UTF-16 code units, for SARIF; 0: as `column` (ASCII).
  unsigned long utf16Column = 0;
};

// A file the command could not read (the other files are still checked).
struct InputError {
  std::string file;
  std::string message;  // the whole error line, "FILE: error: ..."
};

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_FINDING_H_
