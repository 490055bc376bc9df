/*
 * Supplies the rule descriptions as one shared table, each entry giving an id, a one-line summary
 * and a longer explanation with the remedy. The first two rules compare names in code with the
 * documents in both directions: names that are not defined, and features that are not referenced.
 * The last two bring in recorded runs, through the usage files.
 */
#include "refs/refs_rules.h"

namespace qvfm_tool::refs {

// Returns a reference to the one table, which callers share and must not modify.
const std::vector<located::Rule>& RefsRules() {
  // Built on the first call and kept until the program ends, so it does not depend on the
  // initialization order of other files. The texts are adjacent literals joined by the compiler,
  // so a fragment needs its own trailing space before the next word. The last explanation mentions
  // undefined-feature by id, so renaming that rule means changing this text too.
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
      {"unexercised-feature",
       "a feature name in code that no recorded run queried (--usage)",
       "The code passes a defined feature's name to the library, but none "
       "of the usage files given (written by qv::WriteFeatureUsage at the "
       "end of a run) records a query of it: the code that asks for it did "
       "not run in the recorded runs, so their tests never saw either "
       "answer. Exercise the code in a recorded run (a test that reaches "
       "it), give the usage files of the runs that do, or remove the code "
       "and the feature if it is dead."},
      {"undefined-at-runtime",
       "a feature name a recorded run queried that no document defines "
       "(--usage)",
       "A usage file records a query of a name that neither the runtime "
       "documents given nor the built-in document defines: the dynamic twin "
       "of undefined-feature, found where the scan cannot see, in names "
       "built at run time or passed through wrappers. Every query of it "
       "answered false. The finding names the usage file, since no line of "
       "code is known; correct the name where the code builds it (the "
       "message suggests the nearest defined one) or define the feature."},
  };
  return kRules;
}

}  // namespace qvfm_tool::refs
