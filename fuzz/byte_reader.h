// Reads a fuzz input front to back as small decisions. Once the input is used
// up every read gives zero, so any input is a complete program.
#ifndef QVFM_FUZZ_BYTE_READER_H_
#define QVFM_FUZZ_BYTE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::fuzz {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}

  bool empty() const { return offset_ >= size_; }

  std::uint8_t Byte() { return empty() ? 0 : data_[offset_++]; }

  // Takes the next byte if it is `value`.
  bool Consume(std::uint8_t value) {
    if (empty() || data_[offset_] != value) return false;
    ++offset_;
    return true;
  }

  bool Bool() { return (Byte() & 1) != 0; }

  // A value in [0, count).
  std::size_t Choice(std::size_t count) { return Byte() % count; }

  // Up to `length` raw bytes, fewer at the end of the input.
  std::string Bytes(std::size_t length) {
    const std::size_t available = empty() ? 0 : size_ - offset_;
    const std::size_t taken = length < available ? length : available;
    std::string text(reinterpret_cast<const char*>(data_ + offset_), taken);
    offset_ += taken;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

}  // namespace qv::fuzz

#endif  // QVFM_FUZZ_BYTE_READER_H_
