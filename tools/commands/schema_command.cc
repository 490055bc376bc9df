// `qvfm schema`: the XML Schema of feature documents, for editors and
// validators (the same file is installed as share/qvfm/feature-document.xsd).
#include <iostream>
#include <memory>

#include "cli/platform_io.h"
#include "cli/schema_text.h"
#include "commands/command.h"

namespace qvfm_tool {

Command AddSchemaCommand(CLI::App& parent) {
  CLI::App* app = parent.add_subcommand(
      "schema",
      "Print the XML Schema of feature documents (for editor completion, "
      "hover help and validation)");
  return {app, [] {
            const std::string_view schema = FeatureDocumentSchema();
            // The file's own bytes: the same as the installed one.
            UseBinaryStandardOutput();
            std::cout.write(schema.data(),
                            static_cast<std::streamsize>(schema.size()));
            return 0;
          }};
}

}  // namespace qvfm_tool
