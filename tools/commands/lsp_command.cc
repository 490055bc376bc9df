// `qvfm lsp`: the language server, over standard input and output, that
// gives editors the lint's diagnostics, the explain engine's answers and the
// refs scanner's names as the documents and the code are typed.
#include <iostream>

#include "cli/common_options.h"
#include "commands/command.h"
#include "lsp/server.h"

namespace qvfm_tool {

namespace {

struct LspOptions {
  CommonOptions common;  // none offered: the editor configures the server
  bool standardIo = false;
};

int RunLsp(const LspOptions&) {
  std::cin.tie(nullptr);
  lsp::Server server;
  return server.Run(std::cin, std::cout);
}

}  // namespace

Command AddLspCommand(CLI::App& parent) {
  return AddCommand<LspOptions>(
      parent, "lsp",
      "Serve the Language Server Protocol on standard input and output: "
      "lint diagnostics, answers on hover and name completion in editors",
      0,
      [](CLI::App& a, LspOptions& o) {
        // Editors' clients pass --stdio to servers by habit; it is the only
        // transport.
        a.add_flag("--stdio", o.standardIo,
                   "Talk over standard input and output (the default)");
      },
      RunLsp);
}

}  // namespace qvfm_tool
