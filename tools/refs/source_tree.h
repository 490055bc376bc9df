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
  std::string label;  // as given, or the directory as given joined with
                      // the path below it ("src/a/b.cc")
  std::string path;   // to open; "-" for standard input
};

// Whether a file name has one of the C++ source extensions.
bool IsSourceName(std::string_view name);

// Shell-style matching of the whole text: "*" (any run, "/" included), "?"
// and "[…]" classes ("[!…]" negated).
bool GlobMatch(std::string_view glob, std::string_view text);

// The files to scan, in a stable order. A path or directory is excluded
// when a glob matches its label, its path below the directory given, or its
// name. Throws ToolError (exit 2) for an empty path, a missing path, a
// named file that is not a regular file, and an unreadable directory.
std::vector<SourceFile> CollectSources(
    const std::vector<std::string>& paths,
    const std::vector<std::string>& excludes);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_SOURCE_TREE_H_
