#include "documents/inflate.h"

#include <stdexcept>

#include <boost/beast/zlib/error.hpp>
#include <boost/beast/zlib/inflate_stream.hpp>

namespace qv::detail {

namespace {

namespace zlib = boost::beast::zlib;

// The decoder looks a whole length-table lookup ahead before it decodes a
// code, so a stream whose last code ends in its last byte would stall. The
// input is followed by this much zero padding; where the stream really ended
// is then worked out from the bits the decoder still holds.
constexpr std::size_t kLookaheadPadding = 8;

[[noreturn]] void ThrowUndecodable() {
  throw std::runtime_error("QVFM: Unable to decode full compressed data!");
}

}  // namespace

std::vector<char> InflateRawDeflate(const unsigned char* data,
                                    std::size_t size) {
  std::vector<char> out;
  if (size == 0) return out;
  std::vector<unsigned char> input(data, data + size);
  input.resize(size + kLookaheadPadding, 0);

  zlib::inflate_stream inflater;  // raw DEFLATE, 15-bit window
  std::size_t consumed = 0;
  std::size_t produced = 0;
  std::size_t heldBits = 0;  // read from the input but not decoded
  bool finished = false;
  while (!finished && consumed < input.size()) {
    out.resize(out.size() + kInflateStep);
    zlib::z_params params;
    params.next_in = input.data() + consumed;
    params.avail_in = input.size() - consumed;
    params.total_in = 0;
    params.next_out = out.data() + produced;
    params.avail_out = out.size() - produced;
    params.total_out = 0;
    // A fresh code for every call: the decoder leaves it alone on success.
    boost::system::error_code error;
    inflater.write(params, zlib::Flush::sync, error);
    // Counted also when nothing was produced: the call that reads the end
    // of a stream whose output filled the last step produces nothing.
    consumed += params.total_in;
    produced += params.total_out;
    if (error == zlib::error::end_of_stream) {
      finished = true;
      // The low six bits of data_type count the bits still buffered.
      heldBits = static_cast<std::size_t>(params.data_type) & 63U;
    } else if (error && error != zlib::error::need_buffers) {
      ThrowUndecodable();  // invalid data
    } else if (params.total_in == 0 && params.total_out == 0) {
      break;  // no progress: the input ended before the final block
    }
  }
  // The byte that holds the stream's last bit must be the input's last: an
  // end inside the padding is a stream cut short, an earlier one leaves
  // bytes after the final block.
  if (!finished || consumed - heldBits / 8 != size) ThrowUndecodable();
  out.resize(produced);
  return out;
}

}  // namespace qv::detail
