// The command-line parser's application type, declared for the headers
// that only take it by reference: the parser's header is large, and only
// the files that register or read options include it.
#ifndef QVFM_TOOLS_CLI_PARSER_DECLARATIONS_H_
#define QVFM_TOOLS_CLI_PARSER_DECLARATIONS_H_

namespace CLI {
class App;
}  // namespace CLI

#endif  // QVFM_TOOLS_CLI_PARSER_DECLARATIONS_H_
