/*
 * Converts between file: URIs and paths by text alone. PathOfUri splits host from path, decodes
 * both and, for Windows, hands them to WindowsPath; UriOfPath goes the other way through
 * located::FileUri.
 */
#include "lsp/file_uri.h"

#include "located/finding_formats.h"

namespace qvfm_tool::lsp {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded.push_back(text[i]);
      continue;
    }
    // Both digits must be present: in "/x%2" the sign is at 2 and 2 + 2 reaches the size 4, so the
    // escape is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded.push_back(static_cast<char>(high * 16 + low));
    // With the loop's own step this passes the whole escape; decoded bytes are not decoded again,
    // so "%2541" gives "%41".
    i += 2;
  }
  if (decoded.find('\0') != std::string::npos) return std::nullopt;
  return decoded;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// "/c:/x" → "C:\x", "/x" → "\x", and with a server "\\server\x".
std::string WindowsPath(const std::string& host, std::string path) {
  // A drive counts only without a host and when "/" or the end follows the colon.
  if (host.empty() && path.size() >= 3 && path[0] == '/' && IsLetter(path[1]) &&
      path[2] == ':' && (path.size() == 3 || path[3] == '/')) {
    path.erase(0, 1);
    path[0] = Upper(path[0]);
    // "/d:" has become "D:", which on Windows means the current directory of that drive; the slash
    // makes it the root, "D:\".
    if (path.size() == 2) path += '/';
  }
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return host.empty() ? path : "\\\\" + host + path;
}

}  // namespace

std::optional<std::string> PathOfUri(std::string_view uri, PathStyle style) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // Decoding after the split keeps an encoded slash in the host from moving the boundary.
  std::optional<std::string> host = PercentDecoded(uri.substr(0, slash));
  std::optional<std::string> path = PercentDecoded(uri.substr(slash));
  if (!host || !path) return std::nullopt;
  // From here on an empty host means the local machine.
  if (*host == "localhost") host->clear();
  if (style == PathStyle::kPosix) {
    // Only the local host's files are paths here.
    if (!host->empty()) return std::nullopt;
    return path;
  }
  // A server needs a share: "file://server/" names none.
  if (!host->empty() && *path == "/") return std::nullopt;
  return WindowsPath(*host, *path);
}

std::string UriOfPath(std::string_view path, PathStyle style) {
  if (style == PathStyle::kPosix) return located::FileUri(path);
  std::string generic(path);
  for (char& c : generic) {
    if (c == '\\') c = '/';
  }
  if (generic.rfind("//", 0) == 0) {
    // \\server\share\x: the server is the URI's host.
    const std::size_t slash = generic.find('/', 2);
    // In "//server/share/x.h" the slash is at 8, giving host "server" and rest "/share/x.h". With
    // no further slash, substr stops at the end of the string and the host is all that follows the
    // "//".
    const std::string host = generic.substr(2, slash - 2);
    const std::string rest =
        slash == std::string::npos ? "/" : generic.substr(slash);
    return "file://" + located::FileUri(host) +
           located::FileUri(rest).substr(7);
  }
  return located::FileUri(generic);
}

}  // namespace qvfm_tool::lsp
