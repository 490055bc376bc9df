// One read feature document, as a value: what the walk recorded from it for
// one platform. The manager merges two of them (runtime and built-in); the
// tools read them directly.
#ifndef QVFM_DOCUMENTS_FEATURE_DOCUMENT_H_
#define QVFM_DOCUMENTS_FEATURE_DOCUMENT_H_

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "qv/feature_manager.h"

namespace qv {

// A feature's full name: its parent's path, "/", and its own name.
using FeaturePath = std::string;

// Document maps search with string views (transparent comparison), so that
// ancestor paths are looked up without copying them.
using FeatureStageMap =
    std::map<FeaturePath, QVFeatureEnableStage, std::less<>>;
using FeaturePathSet = std::set<FeaturePath, std::less<>>;
using FeaturePropertyMap =
    std::map<FeaturePath, std::vector<FeatureProperty>, std::less<>>;

struct FeatureDocument {
  // Every named feature the walk reached, by path. The first definition of
  // a path decides its stage; a feature that the build or platform filter
  // rejects, or that sits inside a rejected one, is recorded Disabled.
  FeatureStageMap stages;
  // The paths whose definitions (any of them, filtered or not) carry a
  // non-empty configurableInRelease attribute.
  FeaturePathSet configurableInRelease;
  // The named properties of each path, in document order, from every
  // definition of the path; a path without properties has no entry.
  FeaturePropertyMap properties;
};

}  // namespace qv

#endif  // QVFM_DOCUMENTS_FEATURE_DOCUMENT_H_
