#include "documents/document_buffer.h"

#include <algorithm>
#include <cstring>
#include <ios>

#include "documents/document_error.h"

namespace qv::detail {

namespace {

// The smallest block a stream is read in when it gives no size.
constexpr std::size_t kReadBlock = 16384;

}  // namespace

DocumentBuffer::DocumentBuffer(std::size_t capacity)
    // Not value-initialised: a large document's pages are written only
    // where the bytes go.
    : bytes_(new char[capacity + 1]), capacity_(capacity) {
  bytes_[0] = '\0';
}

void DocumentBuffer::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  std::unique_ptr<char[]> grown(new char[capacity + 1]);
  std::memcpy(grown.get(), bytes_.get(), size_ + 1);
  bytes_ = std::move(grown);
  capacity_ = capacity;
}

DocumentBuffer DocumentBuffer::Copy(std::string_view text) {
  DocumentBuffer buffer(text.size());
  std::memcpy(buffer.bytes_.get(), text.data(), text.size());
  buffer.size_ = text.size();
  buffer.bytes_[buffer.size_] = '\0';
  return buffer;
}

DocumentBuffer DocumentBuffer::Read(std::istream& stream,
                                    const std::string& fileName,
                                    std::size_t sizeHint) {
  stream.unsetf(std::ios::skipws);
  DocumentBuffer buffer(0);
  try {
    // What the stream buffer says it holds, or the caller's hint: one byte
    // more, so that the read that finds the end needs no growth when that
    // was right.
    const std::streamsize available = stream.rdbuf()->in_avail();
    if (available > 0) {
      sizeHint = std::max(sizeHint, static_cast<std::size_t>(available));
    }
    buffer.Reserve(std::max(sizeHint + 1, kReadBlock));
    // A buffer may return a short block before its end, so only an empty
    // one ends the loop.
    for (;;) {
      if (buffer.size_ == buffer.capacity_) {
        buffer.Reserve(buffer.capacity_ + buffer.capacity_ / 2);
      }
      const std::streamsize got = stream.rdbuf()->sgetn(
          buffer.bytes_.get() + buffer.size_,
          static_cast<std::streamsize>(buffer.capacity_ - buffer.size_));
      if (got <= 0) break;
      buffer.size_ += static_cast<std::size_t>(got);
    }
  } catch (const std::ios_base::failure&) {
    throw DocumentError("read error", fileName, 0);
  }
  if (!stream.good()) throw DocumentError("read error", fileName, 0);
  buffer.bytes_[buffer.size_] = '\0';
  return buffer;
}

}  // namespace qv::detail
