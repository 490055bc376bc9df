// Conversions of attribute texts to numbers, with the semantics of std::stoi
// and std::stod but without exceptions or allocations.
#ifndef QVFM_MANAGER_NUMBER_TEXT_H_
#define QVFM_MANAGER_NUMBER_TEXT_H_

#include <optional>
#include <string>

namespace qv::detail {

// The text read as std::strtol reads it in base 10 (leading white space, an
// optional sign, the longest run of digits, anything after it ignored);
// nothing when no digit was read or the value does not fit an int.
std::optional<int> ParseIntPrefix(const std::string& text);

// The text read as std::strtod reads it; nothing when no character was
// consumed or the conversion reports a range error.
std::optional<double> ParseDoublePrefix(const std::string& text);

}  // namespace qv::detail

#endif  // QVFM_MANAGER_NUMBER_TEXT_H_
