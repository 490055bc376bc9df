// `qvfm generate`: a header (C++ or C) or a Python module with a constant
// for every feature name of the documents, so that a misspelt name is a
// compile error.
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <system_error>

#include "cli/document_input.h"
#include "cli/option_checks.h"
#include "cli/tool_error.h"
#include "commands/command.h"
#include "documents/document_path.h"
#include "generate/document_features.h"
#include "generate/generated_text.h"
#include "generate/identifiers.h"
#include "generate/write_if_changed.h"

namespace qvfm_tool {

namespace {

using generate::OutputFormat;

// Turns the feature names of one or more documents into source text with a constant per name.
// Settings checks the options and resolves their defaults without opening a document, then
// RefuseHeaderOverDocument compares the output file with the inputs. Only after that does
// RunGenerate read the documents, build the whole text in memory and write it. The order matters:
// a wrong option or a bad document ends the command before the output file is touched.
struct GenerateOptions {
  CommonOptions common;  // unused: generate takes none of the shared options
  std::vector<std::string> runtimes;
  bool builtin = false;
  // Optional, so that an option left out differs from one given as empty: --namespace "" asks for
  // the global namespace, while no --namespace means "features".
  std::optional<std::string> nameSpace;
  std::optional<std::string> prefix;
  std::string header;
  std::string format = "cpp";
};

constexpr const char* kDescription =
    "Write a C++ header (qv::Feature handles), a C header or a Python module "
    "with a constant for every feature name of the documents";

// The identifier rule, for --help and the man page.
constexpr const char* kRuleFooter =
    "Identifiers: a name is cut into words at every byte that is not an ASCII "
    "letter or digit (the byte is dropped) and where a lower-case letter is "
    "followed by an upper-case one. C++: the prefix, then each word with its "
    "first letter upper-cased (Collaboration/live-cursors -> "
    "kCollaborationLiveCursors, and kCollaborationLiveCursorsName for the "
    "name). C and Python: the prefix, then the words upper-cased and joined "
    "by _ (QVFM_FEATURE_COLLABORATION_LIVE_CURSORS). Two names with one "
    "identifier are an error (exit 2).";

// Anything other than "c" and "python" becomes C++. That is enough because the --format option
// accepts only its three listed words.
OutputFormat Format(const std::string& word) {
  if (word == "c") return OutputFormat::kC;
  if (word == "python") return OutputFormat::kPython;
  return OutputFormat::kCpp;
}

// The settings, checked before anything is read.
generate::GenerateSettings Settings(const GenerateOptions& options) {
  if (options.runtimes.empty() && !options.builtin) {
    throw ToolError(
        "qvfm generate: error: give --runtime FILE... or --builtin (or both)");
  }
  if (options.header.empty()) {
    throw ToolError("qvfm generate: error: an empty --header file name");
  }
  for (const std::string& path : options.runtimes) {
    if (path.empty()) {
      throw ToolError("qvfm generate: error: an empty file name");
    }
  }
  RefuseStandardInputTwice("generate", options.runtimes);
  generate::GenerateSettings settings;
  settings.format = Format(options.format);
  // Tests whether the option was given, not its value, so an empty --namespace with C or Python is
  // refused too.
  if (options.nameSpace && settings.format != OutputFormat::kCpp) {
    throw ToolError(
        "qvfm generate: error: --namespace applies to --format cpp only");
  }
  settings.nameSpace = options.nameSpace.value_or("features");
  generate::CheckNamespace(settings.nameSpace);
  // The default prefix depends on the format, so the format has to be settled first. The check
  // runs on the result, whether it was given or defaulted.
  settings.prefix = options.prefix.value_or(
      std::string(generate::DefaultPrefix(settings.format)));
  generate::CheckPrefix(settings.prefix, settings.format);
  // Keeps only the last path component, and both kinds of slash count as separators. For
  // "out/gen/features.h" the last slash is at index 7, so substr(8) gives "features.h"; a name
  // without a slash, "-" included, is kept whole.
  const std::size_t slash = options.header.find_last_of("/\\");
  settings.fileName = slash == std::string::npos
                          ? options.header
                          : options.header.substr(slash + 1);
  // Labels are listed in the order given with the built-in document last, which matches the order
  // the --builtin help text promises for the names.
  for (const std::string& path : options.runtimes) {
    settings.documents.push_back(path == "-" ? "<stdin>" : path);
  }
  if (options.builtin) settings.documents.push_back("<built-in>");
  return settings;
}

// Writing the header over one of its own documents would destroy it.
void RefuseHeaderOverDocument(const GenerateOptions& options) {
  for (const std::string& path : options.runtimes) {
    std::error_code error;
    // equivalent() asks whether two paths lead to the same file, so "a.json" and "./a.json" are
    // caught as well. With an error code argument it returns false instead of throwing, which is
    // what a header that does not exist yet needs. Standard input and output have no path to
    // compare and are skipped.
    if (path != "-" && options.header != "-" &&
        std::filesystem::equivalent(qv::DocumentPath(path),
                                    qv::DocumentPath(options.header), error)) {
      throw ToolError("qvfm generate: error: --header " + options.header +
                      " is the document " + path);
    }
  }
}

int RunGenerate(const GenerateOptions& options) {
  const generate::GenerateSettings settings = Settings(options);
  RefuseHeaderOverDocument(options);
  std::vector<DocumentInput> inputs;
  for (const std::string& path : options.runtimes) {
    // Running out of memory on a huge document becomes an ordinary error that names the document.
    // Other exceptions, such as ToolError, pass through unchanged.
    try {
      inputs.push_back(ReadDocumentInput(path));
    } catch (const std::bad_alloc&) {
      throw ToolError((path == "-" ? std::string("<stdin>") : path) +
                      ": error: out of memory");
    }
  }
  // The text is complete before the output is opened, so a failure while collecting or generating
  // leaves an existing header as it was.
  const std::string text = generate::GeneratedText(
      settings, generate::CollectFeatures(inputs, options.builtin));
  if (options.header == "-") {
    std::cout << text;
  } else {
    generate::WriteIfChanged(options.header, text);
  }
  return kExitSuccess;
}

}  // namespace

// Passes 0 because none of the shared options apply. The returned Command is kept in a variable so
// that the identifier rule can be added as a footer through its app pointer.
Command AddGenerateCommand(CLI::App& parent) {
  Command command = AddCommand<GenerateOptions>(
      parent, "generate", kDescription, 0,
      [](CLI::App& a, GenerateOptions& o) {
        a.add_option("--runtime", o.runtimes,
                     "Feature documents whose names to write (\"-\" reads "
                     "standard input)")
            ->type_name("FILE");
        a.add_flag("--builtin", o.builtin,
                   "Write the built-in document's names too (after those of "
                   "the --runtime documents)");
        a.add_option("--namespace", o.nameSpace,
                     "C++ namespace of the constants (\"\": the global one; "
                     "default: features)")
            ->type_name("NS");
        a.add_option("--prefix", o.prefix,
                     "Text before every identifier (default: k for cpp, "
                     "QVFM_FEATURE_ for c, FEATURE_ for python)")
            ->type_name("P");
        a.add_option("--header", o.header,
                     "The file to write, only when its text changes (\"-\": "
                     "standard output)")
            ->type_name("FILE")
            ->required();
        // The empty description keeps the validator from adding its own list of words to the help,
        // where the type name already shows them.
        a.add_option("--format", o.format,
                     "Language of the output: cpp, c or python")
            ->type_name("cpp|c|python")
            ->capture_default_str()
            ->check(CLI::IsMember({"cpp", "c", "python"}).description(""));
      },
      RunGenerate);
  command.app->footer(kRuleFooter);
  return command;
}

}  // namespace qvfm_tool
