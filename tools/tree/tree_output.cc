#include "tree/tree_output.h"

#include <functional>
#include <sstream>
#include <string>

#include "cli/names.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"

namespace qvfm_tool {

namespace {

// Visits every node depth-first with a number unique in the graph.
void ForEachNode(
    const std::vector<TreeNode>& roots,
    const std::function<void(const TreeNode&, int self, int parent)>& visit) {
  int next = 0;
  const std::function<void(const std::vector<TreeNode>&, int)> walk =
      [&](const std::vector<TreeNode>& nodes, int parent) {
        for (const TreeNode& node : nodes) {
          const int self = next++;
          visit(node, self, parent);
          walk(node.children, self);
        }
      };
  walk(roots, -1);
}

// A name as every format shows it: control characters and bytes that are
// not UTF-8 as visible escapes, so that a name cannot forge a line of text,
// drive the terminal or break a diagram's syntax.
std::string ShownName(const std::string& name) {
  return name.empty() ? "\"\"" : EscapedText(name);
}

void PrintTextLevel(std::ostream& out, const std::vector<TreeNode>& nodes,
                    const std::string& indent, bool top, const Style& style) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const TreeNode& node = nodes[i];
    const bool last = i + 1 == nodes.size();
    std::string line = indent;
    if (!top) line += last ? "└── " : "├── ";
    line += ShownName(node.name);
    if (node.row) {
      line += "  " + style.Paint(AnswerName(node.row->enabled),
                                 node.row->enabled ? Tone::kGood : Tone::kBad);
      line += "  " + StageName(node.row->stage);
      if (node.blocker) {
        line +=
            "  " +
            style.Paint("(blocked by: " + EscapedText(node.blocker->text) + ")",
                        Tone::kQuiet);
      }
    } else {
      line += "  " + style.Paint("(no feature of this name)", Tone::kQuiet);
    }
    out << line << '\n';
    const std::string childIndent =
        top ? indent : indent + (last ? "    " : "│   ");
    PrintTextLevel(out, node.children, childIndent, false, style);
  }
}

// A dot string literal of escaped text, in which "\n" (a real line end)
// separates the lines of a label.
std::string DotQuoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

// Text inside a Mermaid "..." label: quotes, markup characters, backticks
// (which start Markdown text) and "%" (which starts a directive, "%%{...}%%")
// as entity codes, so no name can end the label, inject markup or configure
// the renderer; control characters and bytes that are not UTF-8 as visible
// escapes.
std::string MermaidText(const std::string& raw) {
  const std::string text = EscapedText(raw);
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '"':
        escaped += "#quot;";
        break;
      case '<':
        escaped += "#lt;";
        break;
      case '>':
        escaped += "#gt;";
        break;
      case '#':
        escaped += "#35;";
        break;
      case '&':
        escaped += "#amp;";
        break;
      case '`':
        escaped += "#96;";
        break;
      case '%':
        escaped += "#37;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Mermaid's default limits (maxEdges, maxTextSize): a renderer refuses a
// larger diagram unless its page raises them.
constexpr std::size_t kMermaidMaxEdges = 500;
constexpr std::size_t kMermaidMaxTextSize = 50000;

std::string NodeState(const TreeNode& node) {
  if (!node.row) return "none";
  return node.row->enabled ? "enabled" : "disabled";
}

}  // namespace

void PrintTreeText(std::ostream& out, const std::vector<TreeNode>& roots,
                   const Style& style) {
  PrintTextLevel(out, roots, "", true, style);
}

nlohmann::json TreeJson(const std::vector<TreeNode>& roots) {
  nlohmann::json nodes = nlohmann::json::array();
  for (const TreeNode& node : roots) {
    nlohmann::json json = {{"name", node.name},
                           {"path", node.path},
                           {"feature", node.row.has_value()}};
    if (node.row) {
      const nlohmann::json row = RowJson(*node.row);
      for (const char* key : {"enabled", "stage", "source",
                              "configurableInRelease", "properties"}) {
        json[key] = row[key];
      }
    }
    json["blockedBy"] = nullptr;
    if (node.blocker) {
      json["blockedBy"] = {{"reason", node.blocker->reason},
                           {"path", node.blocker->path},
                           {"text", node.blocker->text}};
    }
    json["children"] = TreeJson(node.children);
    nodes.push_back(std::move(json));
  }
  return nodes;
}

void PrintTreeDot(std::ostream& out, const std::vector<TreeNode>& roots) {
  out << "digraph features {\n"
         "  rankdir=LR;\n"
         "  node [shape=box, style=\"rounded,filled\", fontname=\"sans\"];\n";
  ForEachNode(roots, [&](const TreeNode& node, int self, int parent) {
    std::string label = ShownName(node.name);
    std::string fill = "\"#eeeeee\"";
    if (node.row) {
      label += "\n" + AnswerName(node.row->enabled) + ", " +
               StageName(node.row->stage);
      fill = node.row->enabled ? "\"#c8e6c9\"" : "\"#ffcdd2\"";
    }
    if (node.blocker) label += "\n" + EscapedText(node.blocker->text);
    out << "  n" << self << " [label=" << DotQuoted(label)
        << ", tooltip=" << DotQuoted(EscapedText(node.path))
        << ", fillcolor=" << fill << "];\n";
    if (parent >= 0) out << "  n" << parent << " -> n" << self << ";\n";
  });
  out << "}\n";
}

void PrintTreeMermaid(std::ostream& destination,
                      const std::vector<TreeNode>& roots) {
  std::ostringstream out;
  std::size_t edges = 0;
  out << "flowchart LR\n"
         "  classDef enabled fill:#c8e6c9,stroke:#2e7d32\n"
         "  classDef disabled fill:#ffcdd2,stroke:#c62828\n"
         "  classDef none fill:#eeeeee,stroke:#757575\n";
  ForEachNode(roots, [&](const TreeNode& node, int self, int parent) {
    std::string label = MermaidText(ShownName(node.name));
    if (node.row) {
      label += "<br/>" + AnswerName(node.row->enabled) + ", " +
               StageName(node.row->stage);
    }
    if (node.blocker) label += "<br/>" + MermaidText(node.blocker->text);
    out << "  n" << self << "[\"" << label << "\"]:::" << NodeState(node)
        << '\n';
    if (parent >= 0) {
      out << "  n" << parent << " --> n" << self << '\n';
      ++edges;
    }
  });
  const std::string diagram = out.str();
  if (edges > kMermaidMaxEdges || diagram.size() > kMermaidMaxTextSize) {
    throw ToolError(
        "qvfm tree: error: the Mermaid diagram would have " +
        std::to_string(edges) + " edges and " + std::to_string(diagram.size()) +
        " characters, more than Mermaid renders by default (" +
        std::to_string(kMermaidMaxEdges) + " edges, " +
        std::to_string(kMermaidMaxTextSize) +
        " characters): show part of the tree with --prefix or --depth");
  }
  destination << diagram;
}

}  // namespace qvfm_tool
