// Helpers shared by the tests.
#ifndef QVFM_TESTS_SUPPORT_TEST_SUPPORT_H_
#define QVFM_TESTS_SUPPORT_TEST_SUPPORT_H_

#include <string>

#include "manager/feature_manager_impl.h"
#include "qv/feature_manager.h"

namespace qv::testing {

// A source-tree path, for fixture files.
std::string SourcePath(const std::string& relative);

// A path in the test temporary folder, "qvfm_<stem>_<token><suffix>", that
// no other test process uses at the same time.
std::string UniqueTempPath(const std::string& stem, const std::string& suffix);

// The whole content of a file.
std::string ReadFile(const std::string& path);

// Initialises the library from `document` for one test and tears it down
// afterwards. status() tells how initialisation went.
class ScopedManager {
 public:
  explicit ScopedManager(const std::string& document,
                         const std::string& platform = "win");
  ~ScopedManager();
  ScopedManager(const ScopedManager&) = delete;
  ScopedManager& operator=(const ScopedManager&) = delete;

  int status() const { return status_; }
  IFeatureManager& manager() const { return *GetFeatureManager(); }
  FeatureManagerImpl& impl() const {
    return static_cast<FeatureManagerImpl&>(*GetFeatureManager());
  }

 private:
  int status_;
};

// A minimal document: a root "Features" holding `features`.
std::string Document(const std::string& features);

}  // namespace qv::testing

#endif  // QVFM_TESTS_SUPPORT_TEST_SUPPORT_H_
