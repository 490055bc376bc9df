// The hash of feature and attribute names in the frozen answer tables.
//
// Written here rather than taken from std::hash because the tables probe
// once per query and the name is hashed on every call: this one reads
// sixteen bytes at a time and mixes them with one wide multiplication, which
// for the names hosts use (10 to 60 bytes) costs a few nanoseconds. Its quality
// only affects probe lengths, never an answer: every probe compares the whole
// name.
#ifndef QVFM_MANAGER_NAME_HASH_H_
#define QVFM_MANAGER_NAME_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qv::detail {

// Multiplies the two words to 128 bits and folds the halves together: every
// bit of either word reaches every bit of the result.
inline std::uint64_t FoldNameWords(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(a) * b;
  return static_cast<std::uint64_t>(product) ^
         static_cast<std::uint64_t>(product >> 64);
#else
  std::uint64_t hash = (a ^ (b >> 29)) * 0x9E3779B97F4A7C15ULL;
  hash ^= b * 0xC2B2AE3D27D4EB4FULL;
  return hash ^ (hash >> 32);
#endif
}

inline std::uint64_t LoadNameWord(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return word;
}

inline std::uint32_t LoadNameHalf(const char* at) {
  std::uint32_t half;
  std::memcpy(&half, at, 4);
  return half;
}

// Whether `a` and `b` are the same name, compared as HashName() reads them:
// in words of fixed size, the last one overlapping those before it. The
// tables compare a name with every candidate entry; inline, this keeps the
// probe free of a call to memcmp.
inline bool SameName(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  const char* left = a.data();
  const char* right = b.data();
  if (size >= 8) {
    std::uint64_t differ = 0;
    for (std::size_t at = 0; at + 8 < size; at += 8) {
      differ |= LoadNameWord(left + at) ^ LoadNameWord(right + at);
    }
    differ |= LoadNameWord(left + size - 8) ^ LoadNameWord(right + size - 8);
    return differ == 0;
  }
  if (size >= 4) {
    return ((LoadNameHalf(left) ^ LoadNameHalf(right)) |
            (LoadNameHalf(left + size - 4) ^ LoadNameHalf(right + size - 4))) ==
           0;
  }
  for (std::size_t at = 0; at < size; ++at) {
    if (left[at] != right[at]) return false;
  }
  return true;
}

// A 32-bit hash of `name`; never 0, so that 0 can mark an empty slot. It
// takes 16 bytes per multiplication, and every load has a fixed size, so
// that no call to memcpy and no store-forwarding stall comes with the tail:
// the last 16 bytes overlap those before them (the size is mixed in first).
inline std::uint32_t HashName(std::string_view name) {
  constexpr std::uint64_t kFirst = 0xA0761D6478BD642FULL;
  constexpr std::uint64_t kSecond = 0xE7037ED1A0B428DBULL;
  const char* data = name.data();
  const std::size_t size = name.size();
  std::uint64_t hash = kFirst ^ size;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (size > 16) {
    std::size_t at = 0;
    for (; at + 16 < size; at += 16) {
      hash = FoldNameWords(LoadNameWord(data + at) ^ kSecond,
                           LoadNameWord(data + at + 8) ^ hash);
    }
    a = LoadNameWord(data + size - 16);
    b = LoadNameWord(data + size - 8);
  } else if (size >= 8) {
    a = LoadNameWord(data);
    b = LoadNameWord(data + size - 8);
  } else if (size >= 4) {
    a = LoadNameHalf(data);
    b = LoadNameHalf(data + size - 4);
  } else if (size > 0) {
    a = (static_cast<std::uint64_t>(static_cast<unsigned char>(data[0]))
         << 16) |
        (static_cast<std::uint64_t>(static_cast<unsigned char>(data[size / 2]))
         << 8) |
        static_cast<unsigned char>(data[size - 1]);
  }
  hash = FoldNameWords(a ^ kSecond, b ^ hash);
  hash = FoldNameWords(hash ^ kFirst, kSecond);
  const auto folded = static_cast<std::uint32_t>(hash ^ (hash >> 32));
  return folded == 0 ? 1 : folded;
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_NAME_HASH_H_
