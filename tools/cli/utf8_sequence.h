// The one test of well-formed UTF-8 that the tool's writers share (JSON
// output, generated Python modules): strict, as Unicode defines it, so no
// overlong form, surrogate or code point above U+10FFFF passes.
#ifndef QVFM_TOOLS_CLI_UTF8_SEQUENCE_H_
#define QVFM_TOOLS_CLI_UTF8_SEQUENCE_H_

#include <cstddef>
#include <string_view>

namespace qvfm_tool {

struct Utf8Sequence {
  std::size_t length = 0;  // 0: no well-formed sequence starts there
  unsigned long code = 0;  // the code point, when length is not 0
};

// The well-formed multi-byte sequence at text[i] (a byte of 0x80 or more).
Utf8Sequence Utf8SequenceAt(std::string_view text, std::size_t i);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_UTF8_SEQUENCE_H_
