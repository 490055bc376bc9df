// Finds the feature names one C++ source file passes to the library: an
// argument of the query calls (C++ and C), qv::Feature constructions and the
// host's own wrappers, the string constants the file defines (so that a name
// given as `kRelief` or `RELIEF` can be resolved across files) and the
// headers it includes (to resolve them as a reader would).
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
  kLiteral,  // string literals, `value` holds the joined bytes
  // Constants or macros, maybe with literals between them (`PREFIX "x"`):
  // `pieces` holds them, `value` their spelling.
  kIdentifier,
  kDynamic,  // anything else, `value` holds the argument's spelling
};

// One part of a kIdentifier argument: a name to resolve or literal bytes.
struct ArgumentPiece {
  bool name = false;
  std::string text;  // the name's last component, or the bytes
};

struct SourceReference {
  std::size_t offset = 0;  // of the argument's first token
  std::string function;    // the call or construction that takes the name
  ReferenceKind kind = ReferenceKind::kFeature;
  ArgumentKind argument = ArgumentKind::kDynamic;
  std::string value;
  std::vector<ArgumentPiece> pieces;  // kIdentifier only
};

// `constexpr char kX[] = "…";`, `#define X "…"` and the like.
struct StringConstant {
  std::string name;
  std::string value;
  std::size_t offset = 0;  // of the name
  // Visible outside the file's own text: not inside a function body nor an
  // anonymous namespace.
  bool exported = true;
};

struct FileScan {
  std::vector<SourceReference> references;
  std::vector<StringConstant> constants;
  std::vector<std::string> includes;  // "a/b.h" of #include "a/b.h", <a/b.h>
};

// A host's own function that takes a feature name.
struct Wrapper {
  std::string name;          // the last component: "IsOn"
  std::string qualifier;     // "Ns::" for Ns::IsOn: calls must spell it
  std::size_t argument = 0;  // the name's argument, from 0
};

// `--function NAME[:INDEX]` (INDEX from 1); false, with `why`, for a
// spelling that names no function.
bool ParseWrapper(std::string_view spec, Wrapper& wrapper, std::string& why);

struct GeneratedConstants;  // refs/generated_constants.h

struct ScanSettings {
  std::vector<Wrapper> wrappers;
  // Handles of qvfm generate headers: each use is a reference.
  const GeneratedConstants* generated = nullptr;
};

// Thread-safe: scans are independent.
FileScan ScanSource(std::string_view source, const ScanSettings& settings);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_REFERENCE_SCANNER_H_
