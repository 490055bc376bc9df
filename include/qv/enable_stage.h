// Copyright (c) the qvfm authors.
//
// The export macro of libqvfm's C++ interface and the life-cycle stage of a
// feature, shared by qv/feature_manager.h and qv/feature.h. A host of any
// standard-library ABI may include it: the stage is an int, and the one
// member that takes a std::string links only against the library's own
// standard library.
//
// Requires C++17 and nothing but standard headers.

#ifndef QV_ENABLE_STAGE_H_
#define QV_ENABLE_STAGE_H_

#include <string>

#if defined(_WIN32)
#if defined(QVFM_COMPILE_LIBRARY)
#define QVFM_EXPORT __declspec(dllexport)
#else
#define QVFM_EXPORT __declspec(dllimport)
#endif
#else
#define QVFM_EXPORT __attribute__((visibility("default")))
#endif

namespace qv {

// The life-cycle stage of one feature: a value type the size of one int.
//
// Thread-safety: a plain value; distinct objects may be used concurrently.
class QVFM_EXPORT QVFeatureEnableStage {
 public:
  enum LifeCycleStage : int {
    Disabled = 0,
    Internal = 1,
    PublicBeta = 2,
    Release = 3,
  };

  // Stage Disabled.
  QVFeatureEnableStage();

  // The stage named by a document's "enabled" text, compared whole, byte for
  // byte and case-sensitively: "1" and "release" give Release, "internal"
  // gives Internal, "publicbeta" gives PublicBeta, and every other text
  // (also "0", "", "Release", " 1") gives Disabled.
  QVFeatureEnableStage(const std::string& text);  // NOLINT: implicit by design

  // Release when `enabled` is true, Disabled when it is false.
  QVFeatureEnableStage(bool enabled);  // NOLINT: implicit by design

  QVFeatureEnableStage(const QVFeatureEnableStage& other) = default;
  QVFeatureEnableStage& operator=(const QVFeatureEnableStage& other);
  // Copies the stage; `other` keeps its stage.
  QVFeatureEnableStage& operator=(QVFeatureEnableStage&& other) noexcept;

  // True exactly for Internal, PublicBeta and Release.
  explicit operator bool() const;

  LifeCycleStage getStage() const;

 private:
  LifeCycleStage m_stage;
};

}  // namespace qv

#endif  // QV_ENABLE_STAGE_H_
