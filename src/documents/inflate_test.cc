#include "documents/inflate.h"

#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qv::detail {
namespace {

// `text` compressed with zlib; window bits -15 give raw DEFLATE, 31 gzip.
// Without `finish` the stream stops after a sync flush, before a final block.
std::vector<unsigned char> Compress(const std::string& text, int windowBits,
                                    bool finish = true,
                                    int strategy = Z_DEFAULT_STRATEGY) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, windowBits, 8, strategy),
            Z_OK);
  std::vector<unsigned char> out(deflateBound(&stream, text.size()) + 64);
  stream.next_in =
      reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));  // NOLINT
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, finish ? Z_FINISH : Z_SYNC_FLUSH),
            finish ? Z_STREAM_END : Z_OK);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Text that compresses a little but not to nothing.
std::string Text(std::size_t size) {
  std::string text(size, ' ');
  unsigned state = 12345;
  for (char& c : text) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>('a' + (state >> 16) % 26);
  }
  return text;
}

std::string Inflate(const std::vector<unsigned char>& data) {
  const std::vector<char> out = InflateRawDeflate(data.data(), data.size());
  return {out.begin(), out.end()};
}

void ExpectUndecodable(const std::vector<unsigned char>& data) {
  try {
    InflateRawDeflate(data.data(), data.size());
    ADD_FAILURE() << "decoded " << data.size() << " bytes";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "QVFM: Unable to decode full compressed data!");
  }
}

TEST(InflateTest, DecodesCompleteStreamsOfAnyLength) {
  // Around, at and past whole steps: a step that the output fills exactly is
  // followed by a call that only reads the end of the stream.
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{1000}, kInflateStep - 1, kInflateStep,
        kInflateStep + 1, 2 * kInflateStep, 2 * kInflateStep + 7,
        5 * kInflateStep + 3}) {
    const std::string text = Text(size);
    EXPECT_EQ(Inflate(Compress(text, -15)), text) << size;
  }
  const std::string zeros(3 * kInflateStep, '\0');  // highly compressible
  EXPECT_EQ(Inflate(Compress(zeros, -15)), zeros);
}

TEST(InflateTest, StreamsEndingInTheirLastBitsDecode) {
  // With fixed codes the end-of-block code is seven bits and often sits in
  // the last byte, with fewer bits after it than a table lookup takes. Bytes
  // of both code lengths (8 and 9 bits) move the end to every bit position.
  for (std::size_t size = 1; size < 200; ++size) {
    std::string text = Text(size);
    for (std::size_t i = 0; i < size; i += 3)
      text[i] = static_cast<char>(0xF0 + i % 7);
    EXPECT_EQ(Inflate(Compress(text, -15, true, Z_FIXED)), text) << size;
  }
}

TEST(InflateTest, EveryCutOfAStreamIsRejected) {
  // Zero padding must never complete a cut stream: the fixed end-of-block
  // code is all zero bits.
  for (const int strategy : {Z_FIXED, Z_DEFAULT_STRATEGY}) {
    const std::vector<unsigned char> whole =
        Compress(Text(300), -15, true, strategy);
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
      SCOPED_TRACE(cut);
      ExpectUndecodable(
          {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)});
    }
  }
}

TEST(InflateTest, EmptyInputDecodesToNothing) {
  EXPECT_EQ(InflateRawDeflate(nullptr, 0).size(), 0u);
}

TEST(InflateTest, RejectsEverythingButOneCompleteRawStream) {
  const std::string text = Text(5000);
  std::vector<unsigned char> trailing = Compress(text, -15);
  trailing.push_back(0);
  ExpectUndecodable(trailing);

  ExpectUndecodable(Compress(text, 31));  // gzip
  ExpectUndecodable(Compress(text, 15));  // zlib wrapper

  std::vector<unsigned char> truncated = Compress(text, -15);
  truncated.resize(truncated.size() / 2);
  ExpectUndecodable(truncated);
  truncated.resize(1);
  ExpectUndecodable(truncated);

  ExpectUndecodable(Compress(text, -15, /*finish=*/false));  // no final block
  ExpectUndecodable({0xFF, 0xFF, 0xFF, 0xFF});  // reserved block type

  // Invalid data after good output.
  std::vector<unsigned char> corrupt = Compress(Text(200000), -15);
  for (std::size_t i = corrupt.size() / 2; i < corrupt.size(); ++i)
    corrupt[i] = 0xFF;
  ExpectUndecodable(corrupt);
}

}  // namespace
}  // namespace qv::detail
