// The options that most commands share: which runtime document, which
// platform, which remote overrides, and how to print.
#ifndef QVFM_TOOLS_CLI_COMMON_OPTIONS_H_
#define QVFM_TOOLS_CLI_COMMON_OPTIONS_H_

#include <map>
#include <string>
#include <vector>

#include "cli/parser_declarations.h"
#include "qv/feature_manager.h"

namespace qvfm_tool {

// The platform the tool was built for: linux, mac or win.
const char* HostPlatform();

enum class ColorMode { kAuto, kAlways, kNever };

struct OutputOptions {
  bool json = false;
  std::string color = "auto";  // auto, always or never, as typed
  ColorMode Color() const;
};

struct OverrideOptions {
  std::vector<std::string> features;    // NAME=true|false, as typed
  std::vector<std::string> attributes;  // NAME=VALUE, as typed
  std::string syncState = "synced";     // as typed; see SyncState()
  qv::QVFMZephraSyncState SyncState() const;

  // The pushes, parsed; the options' validators have checked the syntax.
  std::map<std::string, bool> FeatureMap() const;
  std::map<std::string, std::string> AttributeMap() const;
};

struct CommonOptions {
  std::string runtime;  // empty: no runtime document; "-": standard input
  std::string platform = HostPlatform();
  bool platformGiven = false;  // --platform was on the command line
  OverrideOptions overrides;
  OutputOptions output;
};

// Which of the shared options a command offers.
enum OptionSet : unsigned {
  kRuntimeOption = 1u << 0,
  kPlatformOption = 1u << 1,
  kOverrideOptions = 1u << 2,
  kOutputOptions = 1u << 3,
  kAllOptions = 0xFu,
};

void AddCommonOptions(CLI::App& command, CommonOptions& options,
                      unsigned which = kAllOptions);

// Called once parsing has succeeded, to fill in what CLI11 cannot bind
// directly (whether --platform was given).
void FinishCommonOptions(const CLI::App& command, CommonOptions& options);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_COMMON_OPTIONS_H_
