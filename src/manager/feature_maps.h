// The types of the feature manager's override maps, beside the document
// maps of documents/feature_document.h.
#ifndef QVFM_MANAGER_FEATURE_MAPS_H_
#define QVFM_MANAGER_FEATURE_MAPS_H_

#include <map>
#include <string>

#include "documents/feature_document.h"

namespace qv {

// The override maps have the types the host pushes, so that a push can take
// the host's map over whole.
using FeatureOverrideMap = std::map<std::string, bool>;
using AttributeOverrideMap = std::map<std::string, std::string>;

}  // namespace qv

#endif  // QVFM_MANAGER_FEATURE_MAPS_H_
