// Arbitrary bytes as a C++ source file through the reference scanner of
// `qvfm refs`, with a host wrapper taking its second argument. Whatever the
// bytes: every reference and constant lies inside the input, every
// reference's line and column are a plain count of line ends before it, a
// dynamic one's spelling stays short, and the scan is the same twice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "harness_check.h"
#include "harnesses.h"
#include "refs/reference_scanner.h"
#include "refs/tree_scan.h"

namespace qv::fuzz {

namespace {

using qvfm_tool::refs::ArgumentKind;
using qvfm_tool::refs::ScannedFile;
using qvfm_tool::refs::ScanSettings;
using qvfm_tool::refs::SourceReference;

// Line ends are LF, CRLF and a lone CR; columns count bytes from 1, a byte
// order mark no part of line 1.
void CheckPosition(std::string_view input, std::size_t offset,
                   unsigned long line, unsigned long column) {
  unsigned long expectedLine = 1;
  std::size_t lineStart = input.substr(0, 3) == "\xef\xbb\xbf" ? 3 : 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (input[i] == '\n' ||
        (input[i] == '\r' && (i + 1 >= input.size() || input[i + 1] != '\n'))) {
      ++expectedLine;
      lineStart = i + 1;
    }
  }
  QVFM_FUZZ_CHECK(line == expectedLine);
  QVFM_FUZZ_CHECK(column == offset - lineStart + 1);
}

bool SameReference(const SourceReference& a, const SourceReference& b) {
  return a.offset == b.offset && a.function == b.function && a.kind == b.kind &&
         a.argument == b.argument && a.value == b.value;
}

}  // namespace

void RunReferenceScanInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ScanSettings settings;
  std::string why;
  settings.wrappers.emplace_back();
  QVFM_FUZZ_CHECK(
      qvfm_tool::refs::ParseWrapper("Ns::Check:2", settings.wrappers[0], why));
  const ScannedFile scanned =
      qvfm_tool::refs::ScanText("f.cc", input, settings);
  const auto& references = scanned.scan.references;
  QVFM_FUZZ_CHECK(scanned.positions.size() == references.size());
  for (std::size_t i = 0; i < references.size(); ++i) {
    const SourceReference& reference = references[i];
    QVFM_FUZZ_CHECK(reference.offset < input.size());
    CheckPosition(input, reference.offset, scanned.positions[i].line,
                  scanned.positions[i].column);
    QVFM_FUZZ_CHECK(!reference.function.empty());
    if (reference.argument == ArgumentKind::kDynamic) {
      // 80 bytes of spelling, "..." when cut, " ..." when too long to read.
      QVFM_FUZZ_CHECK(reference.value.size() <= 80 + 3 + 4);
    }
    if (reference.argument == ArgumentKind::kIdentifier) {
      QVFM_FUZZ_CHECK(!reference.pieces.empty());
    }
  }
  for (const auto& constant : scanned.scan.constants) {
    QVFM_FUZZ_CHECK(constant.offset < input.size());
    QVFM_FUZZ_CHECK(!constant.name.empty());
  }
  // The scanner keeps no state between files.
  const ScannedFile again = qvfm_tool::refs::ScanText("f.cc", input, settings);
  QVFM_FUZZ_CHECK(again.scan.references.size() == references.size());
  for (std::size_t i = 0; i < references.size(); ++i) {
    QVFM_FUZZ_CHECK(SameReference(again.scan.references[i], references[i]));
  }
}

}  // namespace qv::fuzz
