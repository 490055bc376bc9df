// file: URIs, the way editors name documents, to and from paths.
#ifndef QVFM_TOOLS_LSP_FILE_URI_H_
#define QVFM_TOOLS_LSP_FILE_URI_H_

#include <optional>
#include <string>
#include <string_view>

namespace qvfm_tool::lsp {

// The path of a file: URI, percent-decoded; nullopt for any other scheme
// or a broken escape.
std::optional<std::string> PathOfUri(std::string_view uri);

// The file: URI of an absolute path.
std::string UriOfPath(std::string_view path);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_FILE_URI_H_
