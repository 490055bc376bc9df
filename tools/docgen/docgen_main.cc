// qvfm_docgen: writes the man pages and the shell completions of `qvfm`
// from the very definitions the tool parses with, at build time.
//
// usage: qvfm_docgen man DIR          qvfm.1 and qvfm-COMMAND.1 into DIR
//        qvfm_docgen bash|zsh|fish FILE
#include <fstream>
#include <iostream>
#include <string>

#include "application.h"
#include "docgen/command_model.h"
#include "docgen/completions.h"
#include "docgen/man_page.h"
#include "qv/version.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::cerr << "qvfm_docgen: error: cannot write " << path << '\n';
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr
        << "usage: qvfm_docgen man DIR | bash FILE | zsh FILE | fish FILE\n";
    return 2;
  }
  using namespace qvfm_tool::docgen;
  const qvfm_tool::Application application = qvfm_tool::MakeApplication();
  const CommandModel model = ReadCommandModel(*application.app);
  const std::string what = argv[1];
  const std::string target = argv[2];
  const std::string version = "qvfm " QVFM_VERSION_STRING;
  if (what == "man") {
    bool written =
        Write(target + "/qvfm.1", ApplicationManPage(model, version));
    for (const CommandModel& command : model.commands) {
      written = Write(target + "/qvfm-" + command.name + ".1",
                      CommandManPage(model, command, version)) &&
                written;
    }
    return written ? 0 : 1;
  }
  if (what == "bash") return Write(target, BashCompletion(model)) ? 0 : 1;
  if (what == "zsh") return Write(target, ZshCompletion(model)) ? 0 : 1;
  if (what == "fish") return Write(target, FishCompletion(model)) ? 0 : 1;
  std::cerr << "qvfm_docgen: error: unknown output \"" << what << "\"\n";
  return 2;
}
