// What `qvfm prune` is asked to do, and what it found.
#ifndef QVFM_TOOLS_PRUNE_PRUNE_OPTIONS_H_
#define QVFM_TOOLS_PRUNE_PRUNE_OPTIONS_H_

#include <map>
#include <string>
#include <vector>

namespace qvfm_prune {

// A host function that checks a feature by name (--function NAME[:INDEX]):
// its name as written or qualified, and which argument holds the name.
struct WrapperFunction {
  std::string name;
  unsigned argument = 0;
};

struct PruneOptions {
  std::string feature;
  bool value = false;  // the answer every check of the feature becomes
  std::string buildDir = ".";
  std::vector<WrapperFunction> functions;
  std::vector<std::string> runtimeDocuments;
  bool apply = false;
  // Sources to parse and the folders whose files may be rewritten; empty:
  // every file of the compile database, rewriting below the current folder.
  std::vector<std::string> paths;
};

// A check that was found but not rewritten, for a person to look at.
struct LeftForAPerson {
  std::string file;
  unsigned line = 0;
  unsigned column = 0;
  std::string reason;
};

// What the code pass decided.
struct CodePrune {
  std::map<std::string, std::string> originals;  // by absolute path
  std::map<std::string, std::string> rewritten;  // files that change
  std::vector<LeftForAPerson> left;
  std::vector<std::string> errors;  // one line per file that did not parse
  unsigned checks = 0;              // checks rewritten
  unsigned translationUnits = 0;
};

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_PRUNE_OPTIONS_H_
