/*
 * Hands a listed command to a separate program beside the running executable, replacing this
 * process. RunExternalCommand() reads argv[1] unchecked, so IsExternalCommand() must have returned
 * true first.
 */
#include "cli/external_command.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "cli/tool_error.h"

namespace qvfm_tool {

namespace {

constexpr std::string_view kExternalCommands[] = {"prune"};

}  // namespace

bool IsExternalCommand(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string_view name = argv[1];
  return std::any_of(std::begin(kExternalCommands), std::end(kExternalCommands),
                     [&](std::string_view command) { return command == name; });
}

int RunExternalCommand(int argc, char** argv) {
  const std::string command = argv[1];
#ifndef _WIN32
  std::error_code error;
  // On Linux this link names the running binary, so the folder does not depend on how argv[0] was
  // typed. If it cannot be read, control falls to the message at the end.
  const std::filesystem::path self =
      std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::string program =
        (self.parent_path() / ("qvfm-" + command)).string();
    if (::access(program.c_str(), X_OK) == 0) {
      std::vector<char*> arguments;
      // `qvfm prune a b` becomes the program's path, a, b and the null that execv() needs as
      // terminator.
      arguments.push_back(const_cast<char*>(program.c_str()));  // NOLINT
      for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
      arguments.push_back(nullptr);
      ::execv(program.c_str(), arguments.data());
      // Reached only when execv() fails, as success does not return.
      std::cerr << "qvfm: error: cannot run " << program << '\n';
      return kExitUsage;
    }
  }
#else
  static_cast<void>(argc);  // Windows runs no external command
#endif
  std::cerr << "qvfm: error: \"" << command << "\" needs qvfm-" << command
            << ", which is not installed beside qvfm (Debian package qvfm-"
            << command << ")\n";
  return kExitUsage;
}

}  // namespace qvfm_tool
