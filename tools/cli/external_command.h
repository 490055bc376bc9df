// Commands that live in executables of their own, installed beside qvfm
// (as git runs git-NAME): `qvfm prune` runs qvfm-prune, which needs clang's
// libraries and ships in a package of its own.
#ifndef QVFM_TOOLS_CLI_EXTERNAL_COMMAND_H_
#define QVFM_TOOLS_CLI_EXTERNAL_COMMAND_H_

namespace qvfm_tool {

// Whether `argv[1]` names an external command.
bool IsExternalCommand(int argc, char** argv);

// Replaces this process with qvfm-NAME from qvfm's own folder, given the
// arguments after the command's name. Only that folder is searched: the
// current folder and PATH never decide which program runs. Returns an exit
// code only when it cannot: the command is not installed.
int RunExternalCommand(int argc, char** argv);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_EXTERNAL_COMMAND_H_
