// Removing a feature's entries from a runtime feature document, keeping
// every other byte of the file as it was (comments, layout, line ends).
#ifndef QVFM_TOOLS_PRUNE_DOCUMENT_PRUNER_H_
#define QVFM_TOOLS_PRUNE_DOCUMENT_PRUNER_H_

#include <string>
#include <string_view>
#include <vector>

namespace qvfm_prune {

struct DocumentPrune {
  std::string text;  // the document without the feature's elements
  int removed = 0;   // "Feature" elements removed (a name may repeat)
  // Features defined inside a removed element, which go with it.
  std::vector<std::string> nested;
  std::string error;  // set when the document could not be edited
};

// Removes every "Feature" element whose full path is `featurePath`, with
// what it holds. An element standing alone on its lines takes those lines
// with it; otherwise only its own bytes go. A document that the position
// parser cannot read as written (see qvfm lint) is not edited.
DocumentPrune RemoveFeature(std::string_view document,
                            std::string_view featurePath);

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_DOCUMENT_PRUNER_H_
