// The walk that turns a parsed feature document into a FeatureDocument, with
// its build-configuration and platform filters.
#ifndef QVFM_DOCUMENTS_FEATURE_DOCUMENT_WALK_H_
#define QVFM_DOCUMENTS_FEATURE_DOCUMENT_WALK_H_

#include <string_view>

#include <boost/property_tree/ptree_fwd.hpp>

#include "documents/feature_document.h"

namespace qv::detail {

// Adds what the tree `root` (as the XML reader gives it: the root element is
// its child) declares for `platform` to `out`: paths already in out.stages
// keep their stage, marks and properties add to what is there.
void WalkFeatureDocument(const boost::property_tree::ptree& root,
                         std::string_view platform, FeatureDocument& out);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_FEATURE_DOCUMENT_WALK_H_
