// The command-line parser's application and validator types, declared for
// the headers that only take or return them: the parser's header is large, and
// only the files that register or read options include it.
#ifndef QVFM_TOOLS_CLI_PARSER_DECLARATIONS_H_
#define QVFM_TOOLS_CLI_PARSER_DECLARATIONS_H_

namespace CLI {
class App;
class Validator;
}  // namespace CLI

#endif  // QVFM_TOOLS_CLI_PARSER_DECLARATIONS_H_
