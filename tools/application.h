// The whole command line of `qvfm`: the application with every command
// registered. main() parses with it; the generators of the man pages and the
// shell completions walk the same definitions, so a new command or option
// appears in both without further work.
#ifndef QVFM_TOOLS_APPLICATION_H_
#define QVFM_TOOLS_APPLICATION_H_

#include <memory>
#include <vector>

#include <CLI/CLI.hpp>

#include "commands/command.h"

namespace qvfm_tool {

struct Application {
  std::unique_ptr<CLI::App> app;
  std::vector<Command> commands;  // in the order of `qvfm --help`
};

Application MakeApplication();

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_APPLICATION_H_
