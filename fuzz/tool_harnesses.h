// The fuzz harnesses of the qvfm tool's own parsers and writers, built where
// the tool is (they link qvfm_cli). Like harnesses.h: one input of arbitrary
// bytes each, checked with QVFM_FUZZ_CHECK.
#ifndef QVFM_FUZZ_TOOL_HARNESSES_H_
#define QVFM_FUZZ_TOOL_HARNESSES_H_

#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

// The bytes as a document for `qvfm lint`: every finding's line and column
// lie inside the document, the findings come sorted by position, and each
// finding about an element points at its "<".
void RunLintInput(const std::uint8_t* data, std::size_t size);

// The bytes as findings (file, rule and message split at NUL bytes) through
// the finding formats: the SARIF log is strict JSON (UTF-8 throughout), the
// JSON output parses and keeps UTF-8 texts exact, and GitHub commands are
// one line each with no raw control byte.
void RunFindingFormatsInput(const std::uint8_t* data, std::size_t size);

// The bytes as a usage file for `qvfm refs --usage`: a refused file is a
// ToolError, never another exception; an accepted file written again (with
// the tool's escaping) reads back the same; and names of any bytes, taken
// from the input, survive the round trip. Where nlohmann's parser accepts
// the text, the byte-keeping parser reads the same document.
void RunUsageFileInput(const std::uint8_t* data, std::size_t size);

}  // namespace qv::fuzz

#endif  // QVFM_FUZZ_TOOL_HARNESSES_H_
