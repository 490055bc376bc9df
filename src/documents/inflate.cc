#include "documents/inflate.h"

#include <stdexcept>

#include <boost/beast/zlib/error.hpp>
#include <boost/beast/zlib/inflate_stream.hpp>

namespace qv::detail {

namespace {

[[noreturn]] void ThrowUndecodable() {
  throw std::runtime_error("QVFM: Unable to decode full compressed data!");
}

}  // namespace

std::vector<char> InflateRawDeflate(const unsigned char* data,
                                    std::size_t size) {
  namespace zlib = boost::beast::zlib;
  std::vector<char> out;
  if (size == 0) return out;
  zlib::inflate_stream inflater;  // raw DEFLATE, 15-bit window
  std::size_t consumed = 0;
  std::size_t produced = 0;
  bool finished = false;
  while (!finished && consumed < size) {
    out.resize(out.size() + kInflateStep);
    zlib::z_params params;
    params.next_in = data + consumed;
    params.avail_in = size - consumed;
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
    } else if (error && error != zlib::error::need_buffers) {
      ThrowUndecodable();  // invalid data
    } else if (params.total_in == 0 && params.total_out == 0) {
      break;  // no progress: the input ended before the final block
    }
  }
  // Also a stream cut short, and bytes after the final block.
  if (!finished || consumed != size) ThrowUndecodable();
  out.resize(produced);
  return out;
}

}  // namespace qv::detail
