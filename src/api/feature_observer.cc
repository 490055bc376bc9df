// The first-answer observer, set through the C++ and the C interface.
#include "manager/first_answer_observer.h"
#include "qv/feature.h"
#include "qv/feature_manager_c.h"

namespace qv {

void SetFeatureObserverFunction(FeatureObserverFunction function,
                                void* context) {
  // Clearing the observer drops the context too, so no pointer to host data is kept.
  detail::g_firstAnswerObserver = {function,
                                   function == nullptr ? nullptr : context};
}

}  // namespace qv

namespace {

// The C observer, called through the C++ one with the detail converted.
struct CObserver {
  qvfm_observer_fn function = nullptr;
  void* context = nullptr;
};
// Its address is the context given to the C++ observer, so it must outlive the registration; a new
// registration overwrites it in place.
CObserver g_cObserver;

void CallCObserver(void* context, const char* name, qv::QVFMLength length,
                   const qv::FeatureDetailData* data) {
  // This context is g_cObserver; the host's own is the one stored inside it.
  const CObserver& observer = *static_cast<const CObserver*>(context);
  qvfm_detail detail{};
  detail.enabled = data->enabled;
  detail.stage = data->stage;
  detail.reason = data->reason;
  // An absent name reaches C as a null pointer with size 0.
  detail.decided_by = data->decidedByLength == 0 ? nullptr : data->decidedBy;
  detail.decided_by_size = static_cast<size_t>(data->decidedByLength);
  observer.function(observer.context, name, static_cast<size_t>(length),
                    &detail);
}

}  // namespace

extern "C" int qvfm_set_observer(qvfm_observer_fn fn, void* context) {
  // Filled in before registering, so CallCObserver finds the new pair. A null fn unregisters the
  // adapter, which calls the function unchecked.
  g_cObserver = {fn, context};
  qv::SetFeatureObserverFunction(fn == nullptr ? nullptr : CallCObserver,
                                 &g_cObserver);
  return QVFM_STATUS_SUCCESS;
}
