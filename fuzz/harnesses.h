// The fuzz harnesses. Each takes one input of arbitrary bytes, drives the
// library with it and checks the library's promises (see harness_check.h).
// The libFuzzer entry point (fuzz_entry.cc) calls one of them; the
// regression test in tests/reliability replays checked-in inputs through all
// of them in ordinary builds.
#ifndef QVFM_FUZZ_HARNESSES_H_
#define QVFM_FUZZ_HARNESSES_H_

#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

// The bytes as a runtime document through the stream overload of
// InitFeatureManager; then every name GetAllFeatureNames lists is queried.
void RunDocumentInput(const std::uint8_t* data, std::size_t size);

// The bytes through the raw-DEFLATE decoder, compared with zlib; what decodes
// is read the way the built-in document is read.
void RunDecoderInput(const std::uint8_t* data, std::size_t size);

// The bytes as a program of operations on the library, checking that answers
// stay stable as promised while overrides are pushed.
void RunOperationsInput(const std::uint8_t* data, std::size_t size);

// The bytes as a feature name (the first line) and a feature document, for
// qvfm-prune's removal of the feature's elements.
void RunPruneDocumentInput(const std::uint8_t* data, std::size_t size);
// The tool's parsers (built from tools/refs, not the library): the bytes
// through the C++ lexer of `qvfm refs` (cpp_lexer_harness.cc), and as a
// source file through its reference scanner (reference_scan_harness.cc).
void RunCppLexerInput(const std::uint8_t* data, std::size_t size);
void RunReferenceScanInput(const std::uint8_t* data, std::size_t size);

// Feature names through `qvfm generate`'s identifiers, literals and headers,
// and back through the header reader of `qvfm refs --generated`
// (generate_harness.cc).
void RunGenerateInput(const std::uint8_t* data, std::size_t size);

}  // namespace qv::fuzz

#endif  // QVFM_FUZZ_HARNESSES_H_
