// The one way a feature manager becomes the library's global manager, shared
// by InitFeatureManager() and the C interface's initialisation, so that both
// answer with the same status codes.
#ifndef QVFM_API_MANAGER_PUBLICATION_H_
#define QVFM_API_MANAGER_PUBLICATION_H_

#include <memory>

#include "api/global_manager.h"
#include "documents/document_error.h"
#include "manager/answer_generation.h"
#include "qv/feature_manager.h"

namespace qv::detail {

// Unless a manager exists already (then kStatusSuccess without calling
// `build`), publishes the manager that `build()` returns, and only once it is
// complete: kStatusSuccess; kStatusDocumentError when it throws the
// document readers' DocumentError; kStatusFailure for any other exception. A
// failed construction leaves nothing behind. Never throws.
template <class Build>
int PublishFeatureManager(Build&& build) {
  if (g_featureManager != nullptr) return kStatusSuccess;
  try {
    std::unique_ptr<FeatureManagerImpl> manager = build();
    g_featureManager = manager.release();
    AdvanceAnswerGeneration();  // handles forget the old manager's answers
    return kStatusSuccess;
  } catch (const DocumentError&) {
    return kStatusDocumentError;
  } catch (...) {
    return kStatusFailure;
  }
}

}  // namespace qv::detail

#endif  // QVFM_API_MANAGER_PUBLICATION_H_
