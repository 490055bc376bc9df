// The C++ sources under the paths given to `qvfm refs`: files as named,
// directories walked recursively for source extensions, without following
// symbolic links (a link's target inside the tree is walked anyway, and
// one outside it is not part of the tree).
#ifndef QVFM_TOOLS_REFS_SOURCE_TREE_H_
#define QVFM_TOOLS_REFS_SOURCE_TREE_H_

#include <string>
#include <string_view>
#include <vector>

namespace qvfm_tool::refs {

struct SourceFile {
  std::string label;    // as given, or the directory as given joined with
                        // the path below it ("src/a/b.cc"); see NormalLabel
  std::string path;     // to open; "-" for standard input
  bool walked = false;  // found by walking a directory, not named
};

// Whether a file name has one of the C++ source extensions (in any case).
bool IsSourceName(std::string_view name);

// A path as labels spell it: "./src//a.cc" and "src/x/../a.cc" are
// "src/a.cc", so that findings and baselines do not depend on how the PATH
// was written.
std::string NormalLabel(std::string_view label);

// Shell-style matching of the whole text: "*" (any run, "/" included), "?",
// "[…]" classes ("[!…]" negated) and "\c" for a literal c ("\[").
bool GlobMatch(std::string_view glob, std::string_view text);

// The files to scan, in a stable order, each once. A path or directory
// (the PATH itself too) is excluded when a glob matches its label, its path
// below the directory given, or its name; a glob ending in "/" matches
// directories only. Throws ToolError (exit 2) for an empty path, a missing
// path, a named file that is not a regular file, and an unreadable
// directory (naming it). A directory's walk takes the files whose name
// `wanted` accepts (the C++ sources unless told otherwise).
std::vector<SourceFile> CollectSources(
    const std::vector<std::string>& paths,
    const std::vector<std::string>& excludes,
    bool (*wanted)(std::string_view) = IsSourceName);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_SOURCE_TREE_H_
