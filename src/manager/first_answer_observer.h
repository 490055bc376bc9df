// The function told of each first answer (qv::SetFeatureObserverFunction),
// shared by every manager: set while no query runs, cleared by
// DeinitFeatureManager(), read by the first answer of each name only.
#ifndef QVFM_MANAGER_FIRST_ANSWER_OBSERVER_H_
#define QVFM_MANAGER_FIRST_ANSWER_OBSERVER_H_

#include "qv/feature.h"

namespace qv::detail {

struct FirstAnswerObserver {
  FeatureObserverFunction function = nullptr;
  void* context = nullptr;
};

// Plain, not atomic: the host sets it while no query runs.
extern FirstAnswerObserver g_firstAnswerObserver;

}  // namespace qv::detail

#endif  // QVFM_MANAGER_FIRST_ANSWER_OBSERVER_H_
