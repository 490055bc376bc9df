// `qvfm tree`: the hierarchy of every feature the manager knows, with each
// answer and what blocks each disabled feature.
#include <iostream>
#include <memory>

#include "cli/common_options.h"
#include "cli/json_output.h"
#include "cli/manager_setup.h"
#include "cli/option_checks.h"
#include "cli/output_header.h"
#include "cli/tool_error.h"
#include "commands/command.h"
#include "tree/feature_tree.h"
#include "tree/tree_output.h"

namespace qvfm_tool {

namespace {

// CLI11 writes the parsed values straight into these fields, so one object must outlive the parse.
// The initial format is also what the help shows as the default.
struct TreeCommandOptions {
  CommonOptions common;
  TreeOptions tree;
  std::string format = "text";
};

// Loads the manager and builds the tree once; the format only picks the printer. Only the JSON and
// text branches put a header before the tree, while dot and mermaid output is the graph alone.
int RunTree(TreeCommandOptions& options) {
  LoadedManager loaded = LoadManager(options.common);
  const std::vector<TreeNode> roots = BuildFeatureTree(loaded, options.tree);
  if (options.common.output.json || options.format == "json") {
    nlohmann::json out = HeaderJson(loaded, options.common);
    out["features"] = TreeJson(roots);
    PrintJson(std::cout, out);
  } else if (options.format == "dot") {
    PrintTreeDot(std::cout, roots);
  } else if (options.format == "mermaid") {
    PrintTreeMermaid(std::cout, roots);
  } else {
    // Color is decided for stdout, the stream written below, and the header and the tree share the
    // one style.
    const Style style(options.common.output.Color(), stdout);
    std::cout << style.Paint(HeaderText(loaded, options.common), Tone::kQuiet)
              << '\n';
    PrintTreeText(std::cout, roots, style);
  }
  return 0;
}

}  // namespace

Command AddTreeCommand(CLI::App& parent) {
  // The option definitions below keep references into this object after the function returns, so
  // the returned callback holds a share of it.
  auto options = std::make_shared<TreeCommandOptions>();
  CLI::App* app = parent.add_subcommand(
      "tree",
      "Show the hierarchy of every feature the manager knows, with each "
      "answer and what blocks each disabled feature");
  AddCommonOptions(*app, options->common);
  app->add_option("--prefix", options->tree.prefix,
                  "Only names that begin with this text (and their ancestors)")
      ->type_name("P");
  app->add_option("--depth", options->tree.depth,
                  "Show this many levels (0: all)")
      ->type_name("N")
      ->check(WholeNumberIn(0, 1000));
  // The type name and the IsMember list must name the same formats: the docgen model splits the
  // type name at each bar to get the option's fixed values.
  app->add_option("--format", options->format,
                  "Output format: text, json, dot (Graphviz) or mermaid")
      ->type_name("text|json|dot|mermaid")
      ->capture_default_str()
      ->check(
          CLI::IsMember({"text", "json", "dot", "mermaid"}).description(""));
  return {app, [app, options] {
            FinishCommonOptions(*app, options->common);
            // The count tells a typed --format from the default, so --json alone passes although
            // format is still "text". --json with --format json passes too, while --json with
            // --format dot throws; without this check RunTree would print JSON and ignore the dot.
            if (options->common.output.json &&
                app->get_option("--format")->count() > 0 &&
                options->format != "json") {
              throw ToolError("qvfm tree: error: --json and --format " +
                              options->format + " ask for different outputs");
            }
            return RunTree(*options);
          }};
}

}  // namespace qvfm_tool
