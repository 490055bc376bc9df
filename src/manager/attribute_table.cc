#include "manager/attribute_table.h"

#include <algorithm>
#include <cstring>

#if defined(__GLIBC__)
#include <langinfo.h>
#endif

#include "manager/name_hash.h"
#include "manager/number_text.h"
#include "manager/slot_probe.h"

namespace qv::detail {

namespace {

// Whether every byte of `text` is ASCII: then the white space strtol and
// strtod skip, their digits, signs, exponents and words are the same in
// every C locale.
bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
}

// The decimal point strtod reads in the calling thread's C locale; null
// where it cannot be asked cheaply and safely from any thread.
const char* CurrentRadix() {
#if defined(__GLIBC__)
  return nl_langinfo(RADIXCHAR);  // MT-safe in glibc, per thread locale
#else
  return nullptr;
#endif
}

}  // namespace

std::optional<int> AttributeEntry::Int() const {
  return intKnown ? intValue : ParseIntPrefix(*text);
}

std::optional<double> AttributeEntry::Double() const {
  if (doubleKnown) return doubleValue;
  if (radix != nullptr) {
    const char* current = CurrentRadix();
    if (current != nullptr && std::strcmp(current, radix) == 0) {
      return doubleValue;
    }
  }
  return ParseDoublePrefix(*text);
}

AttributeTable::AttributeTable(std::size_t capacity)
    : entries_(new AttributeEntry[capacity]),
      slots_(new IndexSlot[SlotCount(capacity)]),
      mask_(SlotCount(capacity) - 1) {}

std::unique_ptr<AttributeTable> AttributeTable::Build(
    const AttributeOverrideMap& overrides) {
  std::unique_ptr<AttributeTable> table(new AttributeTable(overrides.size()));
  const char* radix = CurrentRadix();
  const bool radixKnown = radix != nullptr;
  if (radixKnown) table->radix_ = radix;
  std::size_t count = 0;
  for (const auto& [name, text] : overrides) {
    if (name.empty()) continue;
    AttributeEntry& entry = table->entries_[count];
    entry.name = name;
    entry.text = &text;
    entry.hash = HashName(name);
    if (IsAscii(text)) {
      entry.intKnown = true;
      entry.intValue = ParseIntPrefix(text);
      // strtod also reads the locale's decimal point ("." or ","): a text
      // with either is converted at each lookup.
      if (text.find_first_of(".,") == std::string::npos) {
        entry.doubleKnown = true;
        entry.doubleValue = ParseDoublePrefix(text);
      } else if (radixKnown) {
        entry.radix = table->radix_.c_str();
        entry.doubleValue = ParseDoublePrefix(text);
      }
    }
    PlaceIndexed(table->slots_.get(), table->mask_, entry.hash, count);
    ++count;
  }
  return table;
}

}  // namespace qv::detail
