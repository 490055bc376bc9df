// What one scan of the workspace's code found: for every source scanned,
// the feature names its literals give, at their byte offsets, and the rest
// of its scan that a rename must weigh. Built on the scan thread, then
// shared read-only (a finished index never changes).
#ifndef QVFM_TOOLS_LSP_CODE_INDEX_H_
#define QVFM_TOOLS_LSP_CODE_INDEX_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "refs/reference_scanner.h"
#include "refs/tree_scan.h"

namespace qvfm_tool::lsp {

struct NameUse {
  std::string name;
  std::size_t offset = 0;  // of the literal's opening quote
};

struct IndexedFile {
  std::vector<NameUse> uses;  // the feature names given as literals
  // The scan without those literals: the names given by constants or
  // macros or built at run time (where they stand), and the file's string
  // constants and includes, which resolve the constants.
  refs::ScannedFile others;
};

struct CodeIndex {
  // By path, every source the scan read (those without uses too, so that
  // the editor's text of an open one can stand in for the disk's). Shared
  // with the index a rescan of some files makes.
  std::map<std::string, std::shared_ptr<const IndexedFile>> files;
};

// The feature names given as literals in one file's scan.
std::vector<NameUse> NameUses(const refs::FileScan& scan);

// One file's entry of the index.
IndexedFile Indexed(refs::ScannedFile scanned);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_CODE_INDEX_H_
