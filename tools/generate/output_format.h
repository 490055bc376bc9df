// The languages `qvfm generate` writes.
#ifndef QVFM_TOOLS_GENERATE_OUTPUT_FORMAT_H_
#define QVFM_TOOLS_GENERATE_OUTPUT_FORMAT_H_

#include <string_view>

namespace qvfm_tool::generate {

enum class OutputFormat { kCpp, kC, kPython };

// The identifier prefix when --prefix is not given: "k", "QVFM_FEATURE_",
// "FEATURE_".
std::string_view DefaultPrefix(OutputFormat format);

// Whether `word` is a keyword of the format's language (C++20's for cpp,
// C23's for c, Python 3's, soft keywords included, for python).
bool IsKeyword(OutputFormat format, std::string_view word);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_OUTPUT_FORMAT_H_
