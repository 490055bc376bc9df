#include "support/test_support.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace qv::testing {

std::string SourcePath(const std::string& relative) {
  return std::string(QVFM_SOURCE_DIR) + "/" + relative;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScopedManager::ScopedManager(const std::string& document,
                             const std::string& platform) {
  DeinitFeatureManager();
  std::istringstream stream(document);
  status_ = InitFeatureManager(stream, platform, "");
}

ScopedManager::~ScopedManager() { DeinitFeatureManager(); }

std::string Document(const std::string& features) {
  return "<Features>" + features + "</Features>";
}

}  // namespace qv::testing
