// SameName() reads names in overlapping words: for every length up to past
// three words, a name equals its copy and differs from each variant with one
// byte changed, wherever that byte is, and from its own prefixes.
#include "manager/name_hash.h"

#include <string>

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SameName, AgreesWithComparisonAtEveryLengthAndPosition) {
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string name;
    for (std::size_t i = 0; i < size; ++i) {
      name.push_back(static_cast<char>('A' + i % 26));
    }
    const std::string copy = name;  // other storage, same bytes
    EXPECT_TRUE(detail::SameName(name, copy)) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string changed = name;
      changed[at] = '/';
      EXPECT_FALSE(detail::SameName(name, changed)) << size << " at " << at;
      EXPECT_FALSE(detail::SameName(changed, name)) << size << " at " << at;
    }
    if (size > 0) {
      EXPECT_FALSE(detail::SameName(name, name.substr(0, size - 1))) << size;
    }
  }
}

}  // namespace
}  // namespace qv
