// The document harness's check of the depth guard against the XML reader
// itself.
#ifndef QVFM_FUZZ_DEPTH_ORACLE_H_
#define QVFM_FUZZ_DEPTH_ORACLE_H_

#include <string_view>

namespace qv::fuzz {

// Parses `text` with the reader directly, with the library's flags, and
// checks the guard against the tree: whatever the guard passes at
// kMaxDocumentDepth, the reader either refuses or turns into a tree no
// deeper than that; and the guard's account of the text (does it parse, how
// deep does the reader go) is the reader's. A text the guard refuses at the
// limit is still compared when it nests at most kOracleDepth deep, which the
// reader parses safely on the harness's own stack.
void CheckDepthGuard(std::string_view text);

constexpr int kOracleDepth = 1000;

}  // namespace qv::fuzz

#endif  // QVFM_FUZZ_DEPTH_ORACLE_H_
