// What one scan of the workspace's code found: for every source scanned,
// the feature names its literals give, at their byte offsets. Built on the
// scan thread, then shared read-only (a finished index never changes).
#ifndef QVFM_TOOLS_LSP_CODE_INDEX_H_
#define QVFM_TOOLS_LSP_CODE_INDEX_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "refs/reference_scanner.h"

namespace qvfm_tool::lsp {

struct NameUse {
  std::string name;
  std::size_t offset = 0;  // of the literal's opening quote
};

struct CodeIndex {
  // By path, every source the scan read (those without uses too, so that
  // the editor's text of an open one can stand in for the disk's).
  std::map<std::string, std::vector<NameUse>> files;
};

// The feature names given as literals in one file's scan.
std::vector<NameUse> NameUses(const refs::FileScan& scan);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_CODE_INDEX_H_
