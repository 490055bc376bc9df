/*
 * Fixture paths, file reading and the set-up of the library for one test at a time. ScopedManager
 * works on the library's one global manager, so two of them must not overlap: the second would
 * tear down the first one's.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

namespace qv::testing {

std::string SourcePath(const std::string& relative) {
  return std::string(QVFM_SOURCE_DIR) + "/" + relative;
}

std::string UniqueTempPath(const std::string& stem, const std::string& suffix) {
  // A random token rather than a process id: it needs no system call.
  static const unsigned long long token =
      (static_cast<unsigned long long>(std::random_device()()) << 32) ^
      static_cast<unsigned long long>(
          std::chrono::steady_clock::now().time_since_epoch().count());
  // The token is drawn once per process, so the same stem and suffix give the same path again; two
  // files in one program need different ones.
  return ::testing::TempDir() + "qvfm_" + stem + "_" + std::to_string(token) +
         suffix;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps line ends as they are on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScopedManager::ScopedManager(const std::string& document,
                             const std::string& platform) {
  // Clears a manager set up earlier, so that this document is the one initialised.
  DeinitFeatureManager();
  std::istringstream stream(document);
  status_ = InitFeatureManager(stream, platform, "");
}

ScopedManager::~ScopedManager() { DeinitFeatureManager(); }

std::string Document(const std::string& features) {
  return "<Features>" + features + "</Features>";
}

}  // namespace qv::testing
