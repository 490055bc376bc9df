/*
 * Builds the markdown shown for one feature name: it loads a manager for the workspace's platform,
 * has it explain the name, and adds a count of the references in code. RuntimeFor runs first,
 * because the runtime document it picks decides the answer. A ToolError on the way becomes the
 * text itself, still followed by the count.
 */
#include "lsp/hover_text.h"

#include <sstream>

#include "cli/explanation.h"
#include "cli/manager_setup.h"
#include "cli/tool_error.h"
#include "lsp/code_references.h"

namespace qvfm_tool::lsp {

namespace {

std::optional<DocumentInput> RuntimeFor(const Workspace& workspace,
                                        const OpenDocument& document) {
  if (KindOf(document.path, document.text) == DocumentKind::kFeatures) {
    // The text comes from the open document, so edits not yet saved count in the answer.
    return DocumentInput{document.path, document.text};
  }
  const std::vector<std::string> paths = workspace.RuntimePaths();
  if (paths.empty()) return std::nullopt;
  return workspace.Read(paths.front());
}

// "3 code references", from a scan of the workspace's sources; nothing
// without a workspace folder.
std::string ReferenceCount(const Workspace& workspace,
                           const std::string& name) {
  if (workspace.root.empty()) return "";
  const std::size_t count = CodeReferences(workspace, name).size();
  return "\n" + std::to_string(count) + " code reference" +
         (count == 1 ? "" : "s") + " in the workspace\n";
}

}  // namespace

std::string HoverText(const Workspace& workspace, const OpenDocument& document,
                      const std::string& name) {
  CommonOptions options;
  options.platform = workspace.Platform();
  options.platformGiven = true;
  try {
    LoadedManager loaded =
        LoadManager(RuntimeFor(workspace, document), options);
    const Explanation explanation = Explain(loaded, name);
    std::ostringstream text;
    // The output lands in a markdown code block, where colour codes would show up as stray
    // characters.
    PrintExplanation(text, explanation, Style(ColorMode::kNever, stdout));
    return "**" + name + "** on " + loaded.platform +
           " (runtime document: " + loaded.RuntimeLabel() + ")\n\n```text\n" +
           text.str() + "```\n" + ReferenceCount(workspace, name);
  } catch (const ToolError& error) {
    return "**" + name + "**: " + error.what() + "\n" +
           ReferenceCount(workspace, name);
  }
}

}  // namespace qvfm_tool::lsp
