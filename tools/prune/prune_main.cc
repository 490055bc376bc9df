// qvfm-prune: retires a feature from C++ code and from runtime feature
// documents, once its answer is settled for good. Every check of the
// feature becomes that answer, and what then is constant is simplified;
// what cannot be proved safe is left for a person, with the reason.
//
// Exit codes: 0 everything was rewritten; 1 something was left for a
// person; 2 usage errors, unreadable files, a compile database that cannot
// be read or files that do not parse.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "prune/document_pruner.h"
#include "prune/prune_code.h"
#include "prune/prune_options.h"
#include "prune/unified_diff.h"
#include "qv/version.h"

namespace {

using qvfm_prune::CodePrune;
using qvfm_prune::PruneOptions;

// Run lets an error outrank a check left for a person, and that outrank done.
constexpr int kExitDone = 0;
constexpr int kExitLeft = 1;
constexpr int kExitError = 2;

// NAME or NAME:INDEX (the name argument's position, from 0).
bool ParseFunction(const std::string& text, qvfm_prune::WrapperFunction& out) {
  // The last colon starts an index only when text follows it and it is not the second half of a
  // "::". "ns::Check:1" gives the name "ns::Check" and argument 1. In "ns::Check" the last colon
  // follows another one, so the whole text is the name and the argument stays 0.
  std::string name = text;
  out.argument = 0;
  const std::size_t colon = text.rfind(':');
  if (colon != std::string::npos && colon + 1 < text.size() &&
      (colon == 0 || text[colon - 1] != ':')) {
    const std::string index = text.substr(colon + 1);
    // The index holds at least one character here, and three digits at most keep std::stoul within
    // range. "Check:x" and "Check:1000" fail with `out.argument` already reset, so a caller must
    // drop `out` on false.
    if (index.find_first_not_of("0123456789") != std::string::npos ||
        index.size() > 3) {
      return false;
    }
    out.argument = static_cast<unsigned>(std::stoul(index));
    name = text.substr(0, colon);
  }
  // ":1" leaves an empty name behind; "::" has nothing after its last colon and so arrives here
  // whole.
  if (name.empty() || name == "::") return false;
  out.name = name;
  return true;
}

// Binary mode keeps line ends such as "\r\n" as they are, so the text that Emit compares, and may
// write back, differs from the file only by the pruning. An empty file reads as an empty text.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return static_cast<bool>(in) || in.eof();
}

// Writes through a temporary file beside the target, so that a failed
// write leaves the file as it was.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".qvfm-prune.tmp";
  {
    // The inner scope closes the stream before the rename below.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Buffered text may reach the disk only here, so the state is tested after the flush: a full
    // disk is then noticed while the target is still untouched.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  // Both names lie in the same folder, so the rename stays on one file system and on POSIX
  // replaces the target in one step.
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// A path as the user would write it: relative to the current folder when
// below it.
std::string Shown(const std::string& path) {
  // Worked out once, at the first call. The "/" at the end keeps a sibling from matching: in
  // "/work", "/work/a.cc" is shown as "a.cc" but "/workshop/a.cc" stays whole. When the current
  // folder cannot be read the prefix is empty and paths are shown in full.
  static const std::string here = [] {
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    return error ? std::string() : current + "/";
  }();
  if (!here.empty() && path.compare(0, here.size(), here) == 0) {
    return path.substr(here.size());
  }
  return path;
}

// One document held in memory between its pruning and its output, because Run emits nothing before
// the code pass has succeeded.
struct DocumentResult {
  std::string path;
  std::string original;
  std::string pruned;
};

// A document that cannot be read or pruned is reported and skipped, and the rest still go on. The
// result is kExitError if one or more failed; `documents` receives the others, including those
// whose text did not change.
int PruneDocuments(const PruneOptions& options,
                   std::vector<DocumentResult>& documents) {
  int exitCode = kExitDone;
  for (const std::string& path : options.runtimeDocuments) {
    DocumentResult document;
    document.path = path;
    if (!ReadFile(path, document.original)) {
      std::cerr << "qvfm-prune: error: cannot read \"" << path << "\"\n";
      exitCode = kExitError;
      continue;
    }
    qvfm_prune::DocumentPrune pruned =
        qvfm_prune::RemoveFeature(document.original, options.feature);
    if (!pruned.error.empty()) {
      std::cerr << path << ": error: " << pruned.error << "; not edited\n";
      exitCode = kExitError;
      continue;
    }
    // A note only: losing nested features along with their parent does not change the exit code.
    for (const std::string& nested : pruned.nested) {
      std::cerr << path << ": note: removes the nested feature \"" << nested
                << "\" with it\n";
    }
    document.pruned = std::move(pruned.text);
    documents.push_back(std::move(document));
  }
  return exitCode;
}

// The new text of a file: written with --apply, else shown as a diff.
bool Emit(const std::string& shown, const std::string& path,
          const std::string& original, const std::string& text,
          const PruneOptions& options) {
  // A document the pruning left as it was ends here, so it is neither printed nor rewritten.
  if (text == original) return true;
  if (!options.apply) {
    std::cout << qvfm_prune::UnifiedDiff(shown, original, text);
    return true;
  }
  if (WriteFile(path, text)) return true;
  std::cerr << "qvfm-prune: error: cannot write \"" << shown << "\"\n";
  return false;
}

// The last line on standard error: what was done, how fast.
void PrintSummary(const CodePrune& code, double seconds) {
  std::cerr << "qvfm-prune: " << code.checks << " check"
            << (code.checks == 1 ? "" : "s") << " rewritten in "
            << code.rewritten.size() << " file"
            << (code.rewritten.size() == 1 ? "" : "s") << "; "
            << code.translationUnits << " translation unit"
            << (code.translationUnits == 1 ? "" : "s") << " parsed in "
            << static_cast<long>(seconds * 1000) << " ms";
  // Avoids dividing by zero and leaves out a rate that would say nothing. 50 units in 2.5 seconds
  // print as "2500 ms (20 per second)"; both casts cut off the fraction.
  if (seconds > 0 && code.translationUnits > 0) {
    std::cerr << " (" << static_cast<long>(code.translationUnits / seconds)
              << " per second)";
  }
  std::cerr << '\n';
}

// Both passes finish before the first file is written. Diagnostics go to standard error and diffs
// to standard output, so the diff can be piped into a patch tool.
int Run(const PruneOptions& options) {
  std::vector<DocumentResult> documents;
  int exitCode = PruneDocuments(options, documents);

  CodePrune code;
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  // Returning here leaves the pruned documents unwritten too, so a bad compile database changes
  // nothing on disk.
  if (!qvfm_prune::PruneCode(options, code, error)) {
    std::cerr << "qvfm-prune: error: " << error << '\n';
    return kExitError;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  for (const std::string& line : code.errors) std::cerr << line << '\n';
  // Files that did not parse set the exit code but do not stop the run: what was rewritten
  // elsewhere is still emitted below.
  if (!code.errors.empty()) exitCode = kExitError;
  for (const qvfm_prune::LeftForAPerson& left : code.left) {
    std::cerr << Shown(left.file) << ':' << left.line << ':' << left.column
              << ": note: left for a person: " << left.reason << '\n';
  }
  // Only a run without errors so far is marked as left, so an earlier 2 is not lowered to 1.
  if (!code.left.empty() && exitCode == kExitDone) exitCode = kExitLeft;

  // The map is ordered by path, which gives the diffs a stable order. Each rewritten path needs
  // its entry in `originals`, as at() throws otherwise. One failed write does not hold back the
  // files after it.
  for (const auto& [path, text] : code.rewritten) {
    if (!Emit(Shown(path), path, code.originals.at(path), text, options)) {
      exitCode = kExitError;
    }
  }
  for (const DocumentResult& document : documents) {
    if (!Emit(document.path, document.path, document.original, document.pruned,
              options)) {
      exitCode = kExitError;
    }
  }
  PrintSummary(code, seconds);
  std::cout.flush();
  // The stream's failed state persists, so this one test after the flush also catches a diff that
  // was cut short earlier.
  if (!std::cout) {
    std::cerr << "qvfm-prune: error: cannot write the output\n";
    return kExitError;
  }
  return exitCode;
}

}  // namespace

// The function-level try also covers building the options and the whole of Run, so exceptions
// derived from std::exception end in exit code 2.
int main(int argc, char** argv) try {
  CLI::App app("qvfm-prune " QVFM_VERSION_STRING
               ": retire a feature from the C++ code and the runtime documents",
               "qvfm prune");
  app.footer(
      "Every check of FEATURE becomes the --value given and the code that\n"
      "becomes constant is simplified; checks that cannot be proved safe to\n"
      "rewrite are reported as \"left for a person\". Without --apply the\n"
      "changes are printed as a unified diff.\n"
      "Exit codes: 0 everything rewritten; 1 something left for a person;\n"
      "2 errors (usage, unreadable files, files that do not parse).");
  app.set_version_flag("--version", "qvfm-prune " QVFM_VERSION_STRING);
  // The options below are bound to these variables by reference and filled in by app.parse, so
  // they must outlive that call.
  PruneOptions options;
  std::string value;
  std::vector<std::string> functions;
  bool dryRun = false;
  app.add_option("FEATURE", options.feature, "The feature to retire")
      ->required();
  app.add_option("--value", value, "The answer its checks become: on or off")
      ->required()
      ->check(CLI::IsMember({"on", "off"}));
  app.add_option("-p,--build-dir", options.buildDir,
                 "The folder holding compile_commands.json (default: .)");
  app.add_option("--function", functions,
                 "A host function that checks a feature by name, as "
                 "NAME[:INDEX] (INDEX: the name's argument, from 0)");
  app.add_option("--runtime", options.runtimeDocuments,
                 "A runtime feature document to remove the feature from")
      ->check(CLI::ExistingFile);
  // The pointer is kept so that --apply can exclude this flag. `options.apply` alone decides
  // between printing and writing, so `dryRun` itself is not read.
  auto* dry = app.add_flag("--dry-run", dryRun,
                           "Print the changes as a unified diff (default)");
  app.add_flag("--apply", options.apply, "Write the changes to the files")
      ->excludes(dry);
  app.add_option("PATH", options.paths,
                 "Sources (files or folders) to parse and rewrite "
                 "(default: the compile database's files below the current "
                 "folder)")
      ->check(CLI::ExistingPath);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& parseError) {
    // CLI11 throws for --help and --version as well, with exit code 0, and app.exit prints their
    // text. Real usage errors return 2 here instead of the library's own codes.
    if (parseError.get_exit_code() == 0) return app.exit(parseError);
    std::cerr << "qvfm prune: error: " << parseError.what()
              << " (see 'qvfm prune --help')\n";
    return kExitError;
  }
  // required() asks only that the argument be given, and an empty string can still be given.
  if (options.feature.empty()) {
    std::cerr << "qvfm prune: error: FEATURE is empty\n";
    return kExitError;
  }
  // IsMember has let through only "on" and "off", so whatever is not "on" means off.
  options.value = value == "on";
  // The wrappers are parsed before Run starts, so one malformed --function stops the tool before a
  // file is read or changed.
  for (const std::string& text : functions) {
    qvfm_prune::WrapperFunction function;
    if (!ParseFunction(text, function)) {
      std::cerr << "qvfm prune: error: --function \"" << text
                << "\" is not NAME or NAME:INDEX\n";
      return kExitError;
    }
    options.functions.push_back(function);
  }
  return Run(options);
} catch (const std::bad_alloc&) {
  // std::bad_alloc derives from std::exception, so its handler has to come first.
  std::cerr << "qvfm-prune: error: out of memory\n";
  return kExitError;
} catch (const std::exception& exception) {
  std::cerr << "qvfm-prune: error: " << exception.what() << '\n';
  return kExitError;
}
