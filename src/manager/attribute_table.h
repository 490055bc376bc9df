// The frozen attribute table: once attribute tracking has ended the
// attribute override map never changes again, so the lookups answer from
// this table with one hash probe and without m_attributeLock.
//
// The numeric conversions are made once per entry, exactly as the lookups
// would make them. strtol and strtod read the C locale of the calling
// thread: for an ASCII text only strtod's decimal point depends on it. So an
// ASCII text without "." or "," is converted once for good; one with either
// is converted once under the decimal point current when the table is built,
// and a lookup uses that value only while its thread's decimal point is the
// same (where the C library can tell it cheaply and safely: glibc's
// nl_langinfo); every other text is converted at each lookup, as the locked
// path does.
#ifndef QVFM_MANAGER_ATTRIBUTE_TABLE_H_
#define QVFM_MANAGER_ATTRIBUTE_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "manager/feature_maps.h"
#include "manager/name_hash.h"
#include "manager/slot_probe.h"

namespace qv::detail {

struct AttributeEntry {
  std::string_view name;  // a key of the final override map
  const std::string* text = nullptr;
  std::uint32_t hash = 0;
  bool intKnown = false;     // `intValue` holds the conversion
  bool doubleKnown = false;  // `doubleValue` holds the conversion
  // `doubleValue` holds the conversion under the decimal point `radix`.
  const char* radix = nullptr;
  std::optional<int> intValue;
  std::optional<double> doubleValue;

  std::optional<int> Int() const;
  std::optional<double> Double() const;
};

class AttributeTable {
 public:
  // Every entry of the final attribute override map (the empty name left
  // out: its lookups always give the default). Throws std::bad_alloc.
  static std::unique_ptr<AttributeTable> Build(
      const AttributeOverrideMap& overrides);

  AttributeTable(const AttributeTable&) = delete;
  AttributeTable& operator=(const AttributeTable&) = delete;

  const AttributeEntry* Find(std::string_view name, std::uint32_t hash) const {
    return FindIndexed(slots_.get(), mask_, entries_.get(), name, hash);
  }

 private:
  explicit AttributeTable(std::size_t capacity);

  std::unique_ptr<AttributeEntry[]> entries_;
  std::unique_ptr<IndexSlot[]> slots_;
  std::size_t mask_ = 0;
  std::string radix_;  // the decimal point when the table was built
};

}  // namespace qv::detail

#endif  // QVFM_MANAGER_ATTRIBUTE_TABLE_H_
