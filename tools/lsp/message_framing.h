// The base protocol's framing: a header of "Name: value" lines ended by an
// empty line, whose Content-Length gives the size of the JSON body.
#ifndef QVFM_TOOLS_LSP_MESSAGE_FRAMING_H_
#define QVFM_TOOLS_LSP_MESSAGE_FRAMING_H_

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace qvfm_tool::lsp {

// Bodies larger than this are refused (and skipped): no editor sends a
// document of 64 MiB, and reading one must not exhaust memory.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{64} << 20;
// A header line longer than this is no header.
inline constexpr std::size_t kMaxHeaderLine = 1024;

struct Frame {
  enum class Kind {
    kBody,     // `body` holds one message
    kRefused,  // a header without a usable length, or a body too large;
               // `error` says why, and the stream is at the next header
    kEnd,      // the stream ended (cleanly or inside a message)
  };
  Kind kind = Kind::kEnd;
  std::string body;
  std::string error;
};

// Reads the next framed message from `in`.
Frame ReadFrame(std::istream& in, std::size_t maxBody = kMaxBodyBytes);

// Writes `body` framed, and flushes.
void WriteFrame(std::ostream& out, std::string_view body);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_MESSAGE_FRAMING_H_
