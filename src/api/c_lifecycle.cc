// The C interface's initialisation, tear-down and version.
#include <istream>
#include <string>

#include "api/c_name.h"
#include "documents/memory_buffer_stream.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

extern "C" {

int qvfm_init_file(const char* path, const char* platform) {
  try {
    return qv::InitFeatureManager(std::string(qv::detail::CText(path)),
                                  std::string(qv::detail::CText(platform)),
                                  std::string());
  } catch (...) {  // building the argument strings ran out of memory
    return QVFM_STATUS_FAILURE;
  }
}

int qvfm_init_buffer(const char* data, size_t size, const char* platform) {
  if (data == nullptr && size != 0) return QVFM_STATUS_FAILURE;
  try {
    // The document reader parses the bytes of a memory buffer in place, so
    // the caller's bytes are never copied into the stream.
    const char* begin = data == nullptr ? "" : data;
    qv::detail::MemoryBufferStream buffer(begin, begin + size);
    std::istream document(&buffer);
    return qv::InitFeatureManager(
        document, std::string(qv::detail::CText(platform)), std::string());
  } catch (...) {
    return QVFM_STATUS_FAILURE;
  }
}

void qvfm_deinit(void) { qv::DeinitFeatureManager(); }

int qvfm_is_initialized(void) {
  return qv::IsFeatureManagerInitialized() ? 1 : 0;
}

const char* qvfm_version(void) { return QVFM_VERSION_STRING; }

}  // extern "C"
