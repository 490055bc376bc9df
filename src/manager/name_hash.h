// The hash of feature and attribute names in the frozen answer tables.
//
// Written here rather than taken from std::hash because the tables probe
// once per query and the name is hashed on every call: this one reads eight
// bytes at a time and mixes with one multiplication per word, which for the
// names hosts use (10 to 60 bytes) is several times cheaper than a
// byte-at-a-time hash. Its quality only affects probe lengths, never an
// answer: every probe compares the whole name.
#ifndef QVFM_MANAGER_NAME_HASH_H_
#define QVFM_MANAGER_NAME_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qv::detail {

inline std::uint64_t MixNameWord(std::uint64_t hash, std::uint64_t word) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 32);
}

// A 32-bit hash of `name`; never 0, so that 0 can mark an empty slot.
inline std::uint32_t HashName(std::string_view name) {
  const char* data = name.data();
  std::size_t size = name.size();
  std::uint64_t hash = 0xC2B2AE3D27D4EB4FULL ^ size;
  while (size >= 8) {
    std::uint64_t word;
    std::memcpy(&word, data, 8);
    hash = MixNameWord(hash, word);
    data += 8;
    size -= 8;
  }
  if (size > 0) {
    std::uint64_t word = 0;
    std::memcpy(&word, data, size);
    hash = MixNameWord(hash, word);
  }
  hash *= 0xFF51AFD7ED558CCDULL;
  const auto folded = static_cast<std::uint32_t>(hash >> 32);
  return folded == 0 ? 1 : folded;
}

}  // namespace qv::detail

#endif  // QVFM_MANAGER_NAME_HASH_H_
