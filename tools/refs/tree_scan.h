// Reads and scans the source files, in parallel when there are enough of
// them for threads to pay.
#ifndef QVFM_TOOLS_REFS_TREE_SCAN_H_
#define QVFM_TOOLS_REFS_TREE_SCAN_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "located/source_position.h"
#include "refs/reference_scanner.h"
#include "refs/source_tree.h"

namespace qvfm_tool::refs {

struct ScannedFile {
  std::string label;
  std::size_t bytes = 0;
  FileScan scan;
  std::vector<located::Position> positions;  // of each of scan.references
  // "FILE: error: …" when the file could not be read: missing, unreadable,
  // binary (a NUL byte) or larger than 256 MiB.
  std::string error;
  bool vanished = false;  // walked, then deleted before it was read
};

// Called by the scanning threads, concurrently, after each file with the
// number of files scanned so far; false stops the scan: the files no thread
// has taken yet keep empty results.
using AfterFile = std::function<bool(std::size_t scanned)>;

// One result per file, in the order given. Standard input ("-") is read
// before the workers start.
std::vector<ScannedFile> ScanFiles(const std::vector<SourceFile>& files,
                                   const ScanSettings& settings,
                                   const AfterFile& afterFile = {});

// Reads and scans one text (the benchmark's entry point).
ScannedFile ScanText(std::string label, const std::string& text,
                     const ScanSettings& settings);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_TREE_SCAN_H_
