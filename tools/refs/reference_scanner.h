// Finds the feature names one C++ source file passes to the library: the
// first argument of the query calls, qv::Feature constructions and the
// host's own wrappers, and the string constants the file defines (so that
// a name given as `kRelief` or `RELIEF` can be resolved across files).
#ifndef QVFM_TOOLS_REFS_REFERENCE_SCANNER_H_
#define QVFM_TOOLS_REFS_REFERENCE_SCANNER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qvfm_tool::refs {

enum class ReferenceKind {
  kFeature,    // a feature name
  kAttribute,  // an attribute name (GetFeatureAttribute*)
};

enum class ArgumentKind {
  kLiteral,     // string literals, `value` holds the joined bytes
  kIdentifier,  // an identifier or macro, `value` holds its last component
  kDynamic,     // anything else, `value` holds the argument's spelling
};

struct SourceReference {
  std::size_t offset = 0;  // of the argument's first token
  std::string function;    // the call or construction that takes the name
  ReferenceKind kind = ReferenceKind::kFeature;
  ArgumentKind argument = ArgumentKind::kDynamic;
  std::string value;
};

// `constexpr char kX[] = "…";`, `#define X "…"` and the like.
struct StringConstant {
  std::string name;
  std::string value;
  std::size_t offset = 0;  // of the name
};

struct FileScan {
  std::vector<SourceReference> references;
  std::vector<StringConstant> constants;
};

struct ScanSettings {
  // The host's own wrappers: the first string argument is a feature name.
  std::vector<std::string> wrappers;
};

// Thread-safe: scans are independent.
FileScan ScanSource(std::string_view source, const ScanSettings& settings);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_REFERENCE_SCANNER_H_
