// Decoding of raw DEFLATE data.
#ifndef QVFM_DOCUMENTS_INFLATE_H_
#define QVFM_DOCUMENTS_INFLATE_H_

#include <cstddef>
#include <vector>

namespace qv::detail {

// The output buffer grows by this much at each step of the decoder.
constexpr std::size_t kInflateStep = 0x10000;

// The bytes that `data` (one complete raw DEFLATE stream, no zlib or gzip
// wrapper) decodes to. Throws std::runtime_error "QVFM: Unable to decode
// full compressed data!" when the data is invalid, ends before its final
// block or has bytes after it. Empty input decodes to nothing.
std::vector<char> InflateRawDeflate(const unsigned char* data,
                                    std::size_t size);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_INFLATE_H_
