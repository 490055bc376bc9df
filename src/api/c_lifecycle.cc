// The C interface's initialisation, tear-down and version.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "api/c_name.h"
#include "api/manager_publication.h"
#include "documents/builtin_document.h"
#include "documents/feature_document_reader.h"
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
  // The size says that all its bytes are the document, and a document holds
  // no NUL byte (the XML reader would stop at it and drop the rest unread).
  if (!qv::IsFeatureManagerInitialized() && size != 0 &&
      std::memchr(data, '\0', size) != nullptr) {
    return QVFM_STATUS_DOCUMENT_ERROR;
  }
  return qv::detail::PublishFeatureManager([&] {
    const std::string host(qv::detail::CText(platform));
    // The reader copies the caller's bytes once, into the buffer its parser
    // writes into, and into no stream or string first. No bytes: no runtime
    // document, as with an empty stream. The runtime document is read
    // before the built-in one, as InitFeatureManager() does.
    qv::FeatureDocument runtime;
    if (size != 0) {
      runtime =
          qv::detail::ReadFeatureDocument(std::string_view(data, size), host);
    }
    qv::FeatureDocument builtin = qv::detail::LoadCompileTimeFeatureFlags(host);
    return std::make_unique<qv::FeatureManagerImpl>(std::move(runtime),
                                                    std::move(builtin), host);
  });
}

void qvfm_deinit(void) { qv::DeinitFeatureManager(); }

int qvfm_is_initialized(void) {
  return qv::IsFeatureManagerInitialized() ? 1 : 0;
}

const char* qvfm_version(void) { return QVFM_VERSION_STRING; }

}  // extern "C"
