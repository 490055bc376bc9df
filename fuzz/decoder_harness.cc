// Arbitrary bytes through the raw-DEFLATE decoder of the built-in document,
// with zlib as the reference: a complete raw DEFLATE stream with nothing after
// it decodes to zlib's bytes, and whatever the decoder accepts (it may also
// hand on a stream cut short) decodes to a prefix of what zlib produced.
// What decodes is then read the way the built-in document is: in place,
// as the built-in document, by the feature document reader.
#define ZLIB_CONST  // next_in is const: zlib never writes its input
#include <zlib.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "documents/builtin_document.h"
#include "documents/inflate.h"
#include "harness_check.h"
#include "harnesses.h"
#include "qv/feature_manager.h"

namespace qv::fuzz {

namespace {

// Decoded output beyond this is not compared (a small input can expand a
// thousandfold); the decoder still runs on it.
constexpr std::size_t kReferenceLimit = std::size_t{64} << 20;
// Decoded documents beyond this are not parsed, to keep executions fast:
// reading the shipped document's 43 KB costs as much as decoding it ten
// times over. Large documents are the documents harness's ground.
constexpr std::size_t kDocumentLimit = std::size_t{16} << 10;

struct Reference {
  bool complete = false;   // one whole stream, all input consumed
  bool overLimit = false;  // output grew past kReferenceLimit
  std::vector<char> output;
};

Reference InflateWithZlib(const std::uint8_t* data, std::size_t size) {
  Reference reference;
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return reference;
  stream.next_in = data;
  stream.avail_in = static_cast<uInt>(size);
  int result = Z_OK;
  while (result == Z_OK) {
    if (reference.output.size() >= kReferenceLimit) {
      reference.overLimit = true;
      break;
    }
    const std::size_t produced = reference.output.size();
    reference.output.resize(produced + 0x10000);
    stream.next_out =
        reinterpret_cast<Bytef*>(reference.output.data() + produced);
    stream.avail_out = 0x10000;
    result = inflate(&stream, Z_NO_FLUSH);
    reference.output.resize(produced + (0x10000 - stream.avail_out));
  }
  reference.complete = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return reference;
}

std::optional<std::vector<char>> InflateWithLibrary(const std::uint8_t* data,
                                                    std::size_t size) {
  try {
    return detail::InflateRawDeflate(data, size);
  } catch (const std::runtime_error&) {
    return std::nullopt;  // the one failure the decoder may report
  }
}

void ReadAsBuiltinDocument(const std::vector<char>& decoded) {
  const detail::ScopedBuiltinDocument builtin(
      std::string(decoded.begin(), decoded.end()));
  std::istringstream noRuntimeDocument;
  DeinitFeatureManager();
  const int status = InitFeatureManager(noRuntimeDocument, "mac", "");
  QVFM_FUZZ_CHECK(status == kStatusSuccess || status == kStatusDocumentError);
  QVFM_FUZZ_CHECK(IsFeatureManagerInitialized() == (status == kStatusSuccess));
  DeinitFeatureManager();
}

}  // namespace

void RunDecoderInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<std::vector<char>> decoded =
      InflateWithLibrary(data, size);
  if (size == 0) {
    // No input is no document, not an error.
    QVFM_FUZZ_CHECK(decoded.has_value() && decoded->empty());
    return;
  }
  const Reference reference = InflateWithZlib(data, size);
  if (!reference.overLimit) {
    if (reference.complete) {
      QVFM_FUZZ_CHECK(decoded.has_value());
      QVFM_FUZZ_CHECK(*decoded == reference.output);
    }
    if (decoded) {
      QVFM_FUZZ_CHECK(decoded->size() <= reference.output.size());
      QVFM_FUZZ_CHECK(std::equal(decoded->begin(), decoded->end(),
                                 reference.output.begin()));
    }
  }
  if (decoded && decoded->size() <= kDocumentLimit) {
    ReadAsBuiltinDocument(*decoded);
  }
}

}  // namespace qv::fuzz
