#include "refs/source_tree.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "cli/tool_error.h"
#include "documents/windows_device_name.h"

namespace qvfm_tool::refs {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 16> kExtensions = {
    ".h",   ".hh",  ".hpp", ".hxx", ".h++", ".c", ".cc", ".cpp",
    ".cxx", ".c++", ".ipp", ".inl", ".tcc", ".m", ".mm", ".cppm"};

// "[…]" at glob[i] (just after "["): whether `c` is in it; `end` is set
// after the "]". A "[" without a "]" matches itself.
bool ClassMatch(std::string_view glob, std::size_t i, char c, std::size_t& end,
                bool& valid) {
  const bool negated = i < glob.size() && (glob[i] == '!' || glob[i] == '^');
  if (negated) ++i;
  bool found = false;
  const std::size_t first = i;
  for (; i < glob.size() && (glob[i] != ']' || i == first); ++i) {
    if (i + 2 < glob.size() && glob[i + 1] == '-' && glob[i + 2] != ']') {
      if (glob[i] <= c && c <= glob[i + 2]) found = true;
      i += 2;
    } else if (glob[i] == c) {
      found = true;
    }
  }
  valid = i < glob.size();
  end = i + 1;
  return found != negated;
}

bool Excluded(const std::vector<std::string>& excludes, std::string_view label,
              std::string_view below, std::string_view name) {
  return std::any_of(excludes.begin(), excludes.end(),
                     [&](const std::string& glob) {
                       return GlobMatch(glob, label) ||
                              GlobMatch(glob, below) || GlobMatch(glob, name);
                     });
}

std::string Join(const std::string& directory, const std::string& below) {
  if (!directory.empty() && directory.back() == '/') return directory + below;
  return directory + "/" + below;
}

void WalkDirectory(const std::string& root,
                   const std::vector<std::string>& excludes,
                   std::vector<SourceFile>& files) {
  std::error_code error;
  fs::recursive_directory_iterator it(
      root, fs::directory_options::skip_permission_denied, error);
  const fs::recursive_directory_iterator end;
  for (; !error && it != end; it.increment(error)) {
    const fs::directory_entry& entry = *it;
    const std::string below =
        entry.path().lexically_relative(root).generic_string();
    const std::string name = entry.path().filename().string();
    const std::string label = Join(root, below);
    std::error_code statusError;
    const fs::file_status status = entry.symlink_status(statusError);
    if (statusError || fs::is_symlink(status)) continue;
    if (fs::is_directory(status)) {
      if (Excluded(excludes, label, below, name))
        it.disable_recursion_pending();
      continue;
    }
    if (!fs::is_regular_file(status) || !IsSourceName(name)) continue;
    if (Excluded(excludes, label, below, name)) continue;
    files.push_back({label, entry.path().string()});
  }
  if (error) {
    throw ToolError(root +
                    ": error: cannot read the directory: " + error.message());
  }
}

}  // namespace

bool IsSourceName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view extension = name.substr(dot);
  return std::find(kExtensions.begin(), kExtensions.end(), extension) !=
         kExtensions.end();
}

bool GlobMatch(std::string_view glob, std::string_view text) {
  // Iterative matching with one backtrack point for the last "*".
  std::size_t g = 0;
  std::size_t t = 0;
  std::size_t starG = std::string_view::npos;
  std::size_t starT = 0;
  while (t < text.size()) {
    if (g < glob.size() && glob[g] == '*') {
      starG = g++;
      starT = t;
      continue;
    }
    if (g < glob.size() && glob[g] == '[') {
      std::size_t after = 0;
      bool valid = false;
      const bool in = ClassMatch(glob, g + 1, text[t], after, valid);
      if (valid && in) {
        g = after;
        ++t;
        continue;
      }
      if (!valid && text[t] == '[') {
        ++g;
        ++t;
        continue;
      }
    } else if (g < glob.size() && (glob[g] == '?' || glob[g] == text[t])) {
      ++g;
      ++t;
      continue;
    }
    if (starG == std::string_view::npos) return false;
    g = starG + 1;
    t = ++starT;
  }
  while (g < glob.size() && glob[g] == '*') ++g;
  return g == glob.size();
}

std::vector<SourceFile> CollectSources(
    const std::vector<std::string>& paths,
    const std::vector<std::string>& excludes) {
  std::vector<SourceFile> files;
  for (const std::string& path : paths) {
    if (path.empty()) throw ToolError("qvfm refs: error: an empty PATH");
    if (path == "-") {
      files.push_back({"<stdin>", "-"});
      continue;
    }
#if defined(_WIN32)
    // Windows opens a device for NUL, CON or aux.xml in every folder, and
    // for \\.\pipe\x: refused as a document path is.
    if (qv::detail::ClassifyWindowsPath(path) !=
        qv::detail::WindowsDevice::kNone) {
      throw ToolError(path + ": error: not a regular file");
    }
#endif
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
      throw ToolError(path + ": error: cannot open: " +
                      (error ? error.message() : "no such file"));
    }
    if (fs::is_directory(status)) {
      std::vector<SourceFile> found;
      WalkDirectory(path, excludes, found);
      std::sort(found.begin(), found.end(),
                [](const SourceFile& a, const SourceFile& b) {
                  return a.label < b.label;
                });
      files.insert(files.end(), found.begin(), found.end());
    } else if (!fs::is_regular_file(status)) {
      throw ToolError(path + ": error: not a regular file");
    } else if (!Excluded(excludes, path, path,
                         fs::path(path).filename().string())) {
      files.push_back({path, path});
    }
  }
  return files;
}

}  // namespace qvfm_tool::refs
