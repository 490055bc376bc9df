#include "refs/source_tree.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <system_error>

#include "cli/tool_error.h"
#include "documents/windows_device_name.h"

namespace qvfm_tool::refs {

namespace fs = std::filesystem;

namespace {

// In lower case: ".C", ".H" and ".CPP" are C++ too.
constexpr std::array<std::string_view, 23> kExtensions = {
    ".h",   ".hh",  ".hpp",  ".hxx",  ".h++", ".c",  ".cc", ".cpp",
    ".cxx", ".c++", ".ipp",  ".inl",  ".tcc", ".m",  ".mm", ".cppm",
    ".ixx", ".ccm", ".cxxm", ".c++m", ".mpp", ".cu", ".cuh"};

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

// Whether a glob matches the label, the path below the directory given or
// the name; a glob ending in "/" matches directories only.
// The glob index after matching `c` with the pattern element at glob[g]
// (not "*"), or npos when it does not match.
std::size_t MatchOne(std::string_view glob, std::size_t g, char c) {
  if (g >= glob.size()) return std::string_view::npos;
  if (glob[g] == '[') {
    std::size_t after = 0;
    bool valid = false;
    const bool in = ClassMatch(glob, g + 1, c, after, valid);
    if (valid) return in ? after : std::string_view::npos;
    return c == '[' ? g + 1 : std::string_view::npos;  // a "[" alone
  }
  if (glob[g] == '\\' && g + 1 < glob.size()) {  // "\[" matches "[" only
    return glob[g + 1] == c ? g + 2 : std::string_view::npos;
  }
  return glob[g] == '?' || glob[g] == c ? g + 1 : std::string_view::npos;
}

bool Excluded(const std::vector<std::string>& excludes, std::string_view label,
              std::string_view below, std::string_view name, bool directory) {
  return std::any_of(excludes.begin(), excludes.end(),
                     [&](std::string_view glob) {
                       if (glob.size() > 1 && glob.back() == '/') {
                         if (!directory) return false;
                         glob.remove_suffix(1);
                       }
                       return GlobMatch(glob, label) ||
                              GlobMatch(glob, below) || GlobMatch(glob, name);
                     });
}

std::string Join(const std::string& directory, const std::string& below) {
  if (!directory.empty() && directory.back() == '/') return directory + below;
  return directory + "/" + below;
}

bool Vanished(const std::error_code& error) {
  return error == std::errc::no_such_file_or_directory;
}

// The sources below `root`, directory by directory (no recursion: a deep
// tree costs no stack). An unreadable directory is an error naming it; one
// deleted during the walk is skipped.
void WalkDirectory(const std::string& root,
                   const std::vector<std::string>& excludes,
                   bool (*wanted)(std::string_view),
                   std::vector<SourceFile>& files) {
  std::vector<std::string> pending = {std::string()};
  while (!pending.empty()) {
    const std::string below = std::move(pending.back());
    pending.pop_back();
    const std::string label = below.empty() ? root : Join(root, below);
    std::error_code error;
    fs::directory_iterator it(label, error);
    for (const fs::directory_iterator end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      std::string child = below;
      if (!child.empty()) child += '/';
      child += name;
      const std::string childLabel = Join(root, child);
      std::error_code statusError;
      const fs::file_status status = it->symlink_status(statusError);
      if (statusError || fs::is_symlink(status)) continue;
      if (fs::is_directory(status)) {
        if (!Excluded(excludes, childLabel, child, name, true)) {
          pending.push_back(child);
        }
      } else if (fs::is_regular_file(status) && wanted(name) &&
                 !Excluded(excludes, childLabel, child, name, false)) {
        files.push_back({NormalLabel(childLabel), it->path().string(), true});
      }
    }
    if (error && !(Vanished(error) && !below.empty())) {
      throw ToolError(label +
                      ": error: cannot read the directory: " + error.message());
    }
  }
}

}  // namespace

bool IsSourceName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string extension(name.substr(dot));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return std::find(kExtensions.begin(), kExtensions.end(), extension) !=
         kExtensions.end();
}

std::string NormalLabel(std::string_view label) {
  if (label == "-" || label.empty() || label.front() == '<') {
    return std::string(label);
  }
  std::string normal = fs::path(label).lexically_normal().generic_string();
  // "src/" names the directory src.
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal.empty() ? std::string(".") : normal;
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
    const std::size_t next = MatchOne(glob, g, text[t]);
    if (next != std::string_view::npos) {
      g = next;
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

std::vector<SourceFile> CollectSources(const std::vector<std::string>& paths,
                                       const std::vector<std::string>& excludes,
                                       bool (*wanted)(std::string_view)) {
  std::vector<SourceFile> files;
  for (const std::string& path : paths) {
    if (path.empty()) throw ToolError("qvfm refs: error: an empty PATH");
    if (path == "-") {
      files.push_back({"<stdin>", "-", false});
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
    const std::string label = NormalLabel(path);
    const std::string name = fs::path(label).filename().string();
    if (fs::is_directory(status)) {
      // The PATH itself may be excluded, like any directory below it.
      if (Excluded(excludes, label, label, name, true)) continue;
      std::vector<SourceFile> found;
      WalkDirectory(path, excludes, wanted, found);
      std::sort(found.begin(), found.end(),
                [](const SourceFile& a, const SourceFile& b) {
                  return a.label < b.label;
                });
      files.insert(files.end(), found.begin(), found.end());
    } else if (!fs::is_regular_file(status)) {
      throw ToolError(path + ": error: not a regular file");
    } else if (!Excluded(excludes, label, label, name, false)) {
      files.push_back({label, path, false});
    }
  }
  // A file named twice (or found under two PATHs) is scanned once.
  std::set<std::string> seen;
  files.erase(std::remove_if(files.begin(), files.end(),
                             [&](const SourceFile& file) {
                               return !seen.insert(file.label).second;
                             }),
              files.end());
  return files;
}

}  // namespace qvfm_tool::refs
