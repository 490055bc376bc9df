#include "refs/refs_rules.h"

namespace qvfm_tool::refs {

const std::vector<located::Rule>& RefsRules() {
  static const std::vector<located::Rule> kRules = {
      {"undefined-feature", "a feature name in code that no document defines",
       "The code passes a name to the library that neither the runtime "
       "documents given nor the built-in document defines. Every query of "
       "that name answers false, for ever, and nothing else says so: it is "
       "usually a misspelling. Correct the name (the message suggests the "
       "nearest defined one) or define the feature."},
      {"unused-feature",
       "a feature of a runtime document that no code references",
       "No scanned code passes this feature's path to the library, so the "
       "entry is flag debt: remove it once the last code that asked for it "
       "is gone. A parent counts as referenced only when a reference names "
       "it; a referenced nested feature still depends on it as an ancestor, "
       "which the message then says. Built-in features are checked only "
       "with --builtin-unused, since other hosts may query them."},
  };
  return kRules;
}

}  // namespace qvfm_tool::refs
