// file: URIs, the way editors name documents, to and from paths. The
// mapping is pure (no file system): a POSIX path is the URI's path; a
// Windows path has a drive ("file:///C:/x" and "file:///c%3A/x", as some
// editors send it, are C:\x) or a server ("file://server/share/x" is
// \\server\share\x).
#ifndef QVFM_TOOLS_LSP_FILE_URI_H_
#define QVFM_TOOLS_LSP_FILE_URI_H_

#include <optional>
#include <string>
#include <string_view>

namespace qvfm_tool::lsp {

enum class PathStyle { kPosix, kWindows };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

// The path of a file: URI, percent-decoded, in `style`: a Windows drive
// letter upper case, so that the editor's URIs and the walked files name a
// file alike. nullopt for any other scheme, a broken escape, a NUL, and a
// host other than "localhost" in the POSIX style.
std::optional<std::string> PathOfUri(std::string_view uri,
                                     PathStyle style = kNativePathStyle);

// The file: URI of an absolute path in `style`.
std::string UriOfPath(std::string_view path,
                      PathStyle style = kNativePathStyle);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_FILE_URI_H_
