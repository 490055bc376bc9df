// The bytes of a feature document named on the command line, read once so
// that the library, the lint and every command see exactly the same text.
#ifndef QVFM_TOOLS_CLI_DOCUMENT_INPUT_H_
#define QVFM_TOOLS_CLI_DOCUMENT_INPUT_H_

#include <cstddef>
#include <istream>
#include <limits>
#include <string>

namespace qvfm_tool {

struct DocumentInput {
  std::string label;  // the file name, or "<stdin>" for "-"
  std::string text;
};

// Reads the file at `path` ("-" reads standard input). Throws ToolError
// (exit 2) for a missing file, a directory, a read failure and binary data,
// which no feature document holds (a NUL byte).
// An empty path, a device and a FIFO are refused (exit 2) too, and
// running out of memory is reported with the file's name.
DocumentInput ReadDocumentInput(const std::string& path);

// What an input file is, for the errors that refuse it, and how many bytes
// it may hold (more is refused once read that far, so memory stays bound).
struct InputKind {
  const char* name = "feature document";
  std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
};

// As above, for a file of another kind (a usage file, a baseline).
DocumentInput ReadDocumentInput(const std::string& path, const InputKind& kind);

// All of `stream`. Throws std::bad_alloc when memory runs out, rather than
// returning the part read so far.
std::string ReadStream(std::istream& stream);

// Line (1-based) of the byte at `offset` in `text`.
unsigned long LineOfOffset(const std::string& text, std::size_t offset);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_DOCUMENT_INPUT_H_
