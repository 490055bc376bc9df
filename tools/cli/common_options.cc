/*
 * Registers the options that the commands share, checks their text during parsing and turns it
 * into typed values afterwards. A command passes AddCommonOptions the groups it wants as bits,
 * CLI11 parses into the CommonOptions object, and FinishCommonOptions then completes and checks
 * it. The accessors, such as FeatureMap() and SyncState(), report no errors: they rely on the
 * validators having refused malformed text. CLI11 keeps references to the fields, so the object
 * must stay in place until parsing is over.
 */
#include "cli/common_options.h"

#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/option_checks.h"
#include "documents/vocabulary.h"

namespace qvfm_tool {

namespace {

// Splits NAME=VALUE at the first "=", for features and attributes alike:
// attribute values may hold "=", names cannot.
std::pair<std::string, std::string> SplitAssignment(const std::string& text) {
  // "Theme=a=b" gives "Theme" and "a=b". Without a "=", npos + 1 wraps to 0 and both parts would
  // be the whole text; the validators below rule that out.
  const std::size_t equals = text.find('=');
  return {text.substr(0, equals), text.substr(equals + 1)};
}

// CLI11 takes an empty result as acceptance and any other as the error message.
const CLI::Validator kFeatureAssignment(
    [](std::string& text) -> std::string {
      const std::size_t equals = text.find('=');
      if (equals == std::string::npos || equals == 0) {
        return "expected NAME=true or NAME=false, got \"" + text + "\"";
      }
      // For "NAME=" this points at the terminating zero, so the value is empty and is refused
      // below.
      const std::string_view value(text.c_str() + equals + 1);
      if (value != "true" && value != "false") {
        return "the value of \"" + text + "\" must be true or false, not \"" +
               std::string(value) + "\"";
      }
      return {};
    },
    "");

const CLI::Validator kAttributeAssignment(
    [](std::string& text) -> std::string {
      const std::size_t equals = text.find('=');
      // Only the name must be non-empty: "Theme=" passes and pushes an empty value.
      if (equals == std::string::npos || equals == 0) {
        return "expected NAME=VALUE, got \"" + text + "\"";
      }
      return {};
    },
    "");

// Accepts exactly one of `words`, with a message that lists them.
CLI::Validator OneOf(const std::vector<std::string>& words) {
  std::string list;
  for (const std::string& word : words)
    list += (list.empty() ? "" : ", ") + word;
  // The validator outlives this call and the caller's temporary list, so the lambda holds copies
  // of both.
  return CLI::Validator(
      [words, list](std::string& text) -> std::string {
        for (const std::string& word : words) {
          if (text == word) return {};
        }
        return "\"" + text + "\" is not one of " + list;
      },
      "");
}

}  // namespace

qv::QVFMZephraSyncState OverrideOptions::SyncState() const {
  if (syncState == "local-read") return qv::LocalRead;
  if (syncState == "sync-stopped") return qv::SyncStopped;
  // Stands for "synced", the one other word that the option's check lets through.
  return qv::Synced;
}

ColorMode OutputOptions::Color() const {
  if (color == "always") return ColorMode::kAlways;
  if (color == "never") return ColorMode::kNever;
  // Likewise "auto", the remaining word.
  return ColorMode::kAuto;
}

const char* HostPlatform() { return qv::vocabulary::kHostPlatform; }

std::map<std::string, bool> OverrideOptions::FeatureMap() const {
  std::map<std::string, bool> pushed;
  for (const std::string& text : features) {
    auto [name, value] = SplitAssignment(text);
    // The validator admits only "true" and "false", so anything else here is "false".
    pushed[name] = value == "true";  // each name once (CheckCommonOptions)
  }
  return pushed;
}

std::map<std::string, std::string> OverrideOptions::AttributeMap() const {
  std::map<std::string, std::string> pushed;
  for (const std::string& text : attributes) {
    auto [name, value] = SplitAssignment(text);
    pushed[name] = value;
  }
  return pushed;
}

void AddCommonOptions(CLI::App& command, CommonOptions& options,
                      unsigned which) {
  if (which & kRuntimeOption) {
    command
        .add_option("--runtime", options.runtime,
                    "Runtime feature document (\"-\" reads standard input)")
        ->type_name("FILE");
  }
  if (which & kPlatformOption) {
    // capture_default_str() copies the value held at this moment into the help text, so a command
    // must set its default platform before it registers the options.
    command
        .add_option("--platform", options.platform,
                    "Platform name matched against platform lists")
        ->type_name("NAME")
        ->capture_default_str();
  }
  if (which & kOverrideOptions) {
    command
        .add_option("--override", options.overrides.features,
                    "Remote feature override; repeatable, pushed as one push")
        ->type_name("NAME=true|false")
        ->allow_extra_args(false)  // one value each: names may follow
        ->check(kFeatureAssignment);
    command
        .add_option("--attribute", options.overrides.attributes,
                    "Remote attribute override; repeatable, pushed as one push")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false)
        ->check(kAttributeAssignment);
    command
        .add_option("--sync-state", options.overrides.syncState,
                    "Sync state of the override pushes")
        ->type_name("local-read|synced|sync-stopped")
        ->capture_default_str()
        ->check(OneOf({"local-read", "synced", "sync-stopped"}));
  }
  if (which & kOutputOptions) {
    command.add_flag("--json", options.output.json,
                     "Machine-readable output (see docs/cli.md)");
    command
        .add_option("--color", options.output.color,
                    "Colour the text output (auto: when standard output is a "
                    "terminal and NO_COLOR is unset)")
        ->type_name("auto|always|never")
        ->capture_default_str()
        ->check(OneOf({"auto", "always", "never"}));
  }
}

void FinishCommonOptions(const CLI::App& command, CommonOptions& options) {
  // Null when the command did not register --platform. The count tells a platform that was typed
  // from the default, even when both are the same name.
  const CLI::Option* platform = command.get_option_no_throw("--platform");
  options.platformGiven = platform != nullptr && platform->count() > 0;
  // Comes last, so the checks see platformGiven already set.
  CheckCommonOptions(command, options);
}

}  // namespace qvfm_tool
