// The file-system path of a document named by the host. The host's path
// text is UTF-8 on every platform: on Windows it is converted to the wide
// path the system opens, so that names beyond the ANSI code page work; on
// POSIX systems it is used byte for byte.
#ifndef QVFM_SRC_DOCUMENTS_DOCUMENT_PATH_H_
#define QVFM_SRC_DOCUMENTS_DOCUMENT_PATH_H_

#include <filesystem>
#include <string>

namespace qv {

std::filesystem::path DocumentPath(const std::string& utf8Path);

}  // namespace qv

#endif  // QVFM_SRC_DOCUMENTS_DOCUMENT_PATH_H_
