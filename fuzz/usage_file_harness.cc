// RunUsageFileInput (tool_harnesses.h): usage files of arbitrary bytes
// through the reader of `qvfm refs --usage`.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/json_input.h"
#include "cli/json_text.h"
#include "cli/tool_error.h"
#include "harness_check.h"
#include "refs/usage_file.h"
#include "tool_harnesses.h"

namespace qv::fuzz {

namespace {

using qvfm_tool::refs::QueriedFeature;
using qvfm_tool::refs::UsageFile;

// The file as the library writes it, escaping and all.
std::string UsageText(const UsageFile& file) {
  nlohmann::ordered_json queried = nlohmann::ordered_json::array();
  for (const QueriedFeature& feature : file.queried) {
    queried.push_back({{"name", feature.name},
                       {"enabled", feature.enabled},
                       {"stage", feature.stage},
                       {"reason", feature.reason},
                       {"decidedBy", feature.decidedBy}});
  }
  return qvfm_tool::JsonText(
      nlohmann::ordered_json{{"format", qvfm_tool::refs::kUsageFormat},
                             {"platform", file.platform},
                             {"queried", std::move(queried)},
                             {"unknown", file.unknown},
                             {"unknownDropped", file.unknownDropped},
                             {"neverQueried", file.neverQueried}});
}

UsageFile ReadBack(const UsageFile& file) {
  return qvfm_tool::refs::ParseUsageFile(file.label, UsageText(file));
}

// A ledger whose names are the input's bytes, split at NUL bytes.
UsageFile NamesOf(std::string_view input) {
  UsageFile file;
  file.label = "names";
  file.platform = "linux";
  for (std::size_t i = 0; !input.empty() && i < 64; ++i) {
    const std::size_t nul = input.find('\0');
    const std::string name(input.substr(0, nul));
    input = nul == std::string_view::npos ? "" : input.substr(nul + 1);
    switch (i % 3) {
      case 0:
        file.queried.push_back({name, i % 2 == 0, "Release", "override", name});
        break;
      case 1:
        file.unknown.push_back(name);
        break;
      default:
        file.neverQueried.push_back(name);
    }
  }
  return file;
}

}  // namespace

void RunUsageFileInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Accepted or refused with a ToolError (any other exception escapes and
  // aborts); an accepted file reads back the same once written again.
  try {
    const UsageFile file = qvfm_tool::refs::ParseUsageFile("fuzz", input);
    QVFM_FUZZ_CHECK(ReadBack(file) == file);
  } catch (const qvfm_tool::ToolError&) {
  }

  // Without escaped bytes, the parser reads what nlohmann's reads.
  const auto plain = nlohmann::json::parse(input, nullptr, false);
  if (!plain.is_discarded()) {
    try {
      QVFM_FUZZ_CHECK(qvfm_tool::ParseJsonKeepingBytes(input, SIZE_MAX) ==
                      plain);
    } catch (const qvfm_tool::JsonInputError&) {
      QVFM_FUZZ_CHECK(false);
    }
  }

  // Names of any bytes come back exact.
  const UsageFile names = NamesOf(input);
  QVFM_FUZZ_CHECK(ReadBack(names) == names);
}

}  // namespace qv::fuzz
