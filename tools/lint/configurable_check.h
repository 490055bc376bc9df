// not-configurable: runtime entries that no query ever reads, because
// neither document marks their names configurableInRelease.
#ifndef QVFM_TOOLS_LINT_CONFIGURABLE_CHECK_H_
#define QVFM_TOOLS_LINT_CONFIGURABLE_CHECK_H_

#include <cstddef>
#include <map>
#include <string>

#include "documents/feature_document.h"
#include "located/finding_sink.h"

namespace qvfm_tool::lint {

// `located`: the offset of the first element of each path. An unmarked
// entry that is an ancestor of a marked entry of this document still acts
// as an ancestor and is not reported. The built-in document's marks are
// read once per process, as the library reads them.
void CheckConfigurable(const qv::FeatureDocument& runtime,
                       const std::map<std::string, std::size_t>& located,
                       located::FindingSink& sink);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_CONFIGURABLE_CHECK_H_
