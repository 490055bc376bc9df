// `qvfm builtin`: the decoded built-in document, or its counts.
#include <iostream>
#include <map>

#include <nlohmann/json.hpp>

#include "cli/common_options.h"
#include "cli/json_output.h"
#include "cli/manager_setup.h"
#include "cli/names.h"
#include "cli/platform_io.h"
#include "cli/tool_error.h"
#include "commands/command.h"
#include "documents/builtin_document.h"

namespace qvfm_tool {

namespace {

// The common part gives the platform and the output form, and both matter only together with
// stats.
struct BuiltinOptions {
  CommonOptions common;
  bool stats = false;
};

// Counts from the library's own walk of the built-in document.
nlohmann::json Stats(const std::string& platform, std::size_t decodedSize) {
  const qv::FeatureDocument document = ReadBuiltinDocument(platform);
  std::map<std::string, std::size_t> stages;
  for (const auto& [path, stage] : document.stages) {
    // A stage enters the map with its first feature, so a stage that no feature has is absent
    // rather than 0. The map sorts by name, which also fixes the order of the text output.
    ++stages[StageName(stage)];
  }
  std::size_t properties = 0;
  for (const auto& [path, list] : document.properties) {
    // Counts the entries and not the paths: two features with lists of 2 and 3 add up to 5.
    properties += list.size();
  }
  // RunBuiltin looks these keys up by name for the text output. It does so on a const object,
  // where nlohmann requires the key to exist, so a renamed key must change there too.
  return {{"platform", platform},
          {"compressedBytes", qv::detail::kBuiltinFeatureDocumentSize},
          {"decodedBytes", decodedSize},
          {"features", document.stages.size()},
          {"stages", stages},
          {"configurableInRelease", document.configurableInRelease.size()},
          {"properties", properties}};
}

int RunBuiltin(const BuiltinOptions& options) {
  // Needed in both modes: as the output itself, or for its size in the counts.
  const std::string decoded = qv::detail::BuiltinDocumentText();
  if (!options.stats) {
    // The document's own bytes, its CR LF line ends included.
    UseBinaryStandardOutput();
    // Writes exactly the decoded bytes and adds no final newline. The JSON option is not consulted
    // on this path.
    std::cout.write(decoded.data(),
                    static_cast<std::streamsize>(decoded.size()));
    return kExitSuccess;
  }
  const nlohmann::json stats = Stats(options.common.platform, decoded.size());
  if (options.common.output.json) {
    PrintJson(std::cout, stats);
    return kExitSuccess;
  }
  // Numbers held as JSON stream as plain digits, but a JSON string would stream with its quotes.
  // The platform is therefore taken from the options and not from stats.
  std::cout << "compressed: " << stats["compressedBytes"] << " bytes\n"
            << "decoded: " << stats["decodedBytes"] << " bytes\n"
            << "features: " << stats["features"] << " (on platform "
            << options.common.platform << ":";
  for (const auto& [stage, count] : stats["stages"].items()) {
    std::cout << " " << stage << " " << count;
  }
  std::cout << ")\n"
            << "configurable in release: " << stats["configurableInRelease"]
            << '\n'
            << "properties: " << stats["properties"] << '\n';
  return kExitSuccess;
}

}  // namespace

Command AddBuiltinCommand(CLI::App& parent) {
  // The platform affects only the counts, since BuiltinDocumentText takes none and the raw
  // document is the same for every platform.
  return AddCommand<BuiltinOptions>(
      parent, "builtin",
      "Print the decoded built-in feature document (--stats: its counts)",
      kPlatformOption | kOutputOptions,
      [](CLI::App& a, BuiltinOptions& o) {
        a.add_flag("--stats", o.stats,
                   "Print counts (features by stage, marks, properties)");
      },
      RunBuiltin);
}

}  // namespace qvfm_tool
