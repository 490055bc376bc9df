#include "tree/tree_output.h"

#include <functional>
#include <string>

#include "cli/names.h"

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

std::string ShownName(const std::string& name) {
  return name.empty() ? "\"\"" : name;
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
        line += "  " + style.Paint("(blocked by: " + node.blocker->text + ")",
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

// A dot string literal.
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

// Text inside a Mermaid "..." label: quotes and markup characters as
// entity codes, so no name can end the label or inject markup.
std::string MermaidText(const std::string& text) {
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
      case '\n':
      case '\r':
        escaped += ' ';
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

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
    if (node.blocker) label += "\n" + node.blocker->text;
    out << "  n" << self << " [label=" << DotQuoted(label)
        << ", tooltip=" << DotQuoted(node.path) << ", fillcolor=" << fill
        << "];\n";
    if (parent >= 0) out << "  n" << parent << " -> n" << self << ";\n";
  });
  out << "}\n";
}

void PrintTreeMermaid(std::ostream& out, const std::vector<TreeNode>& roots) {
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
    if (parent >= 0) out << "  n" << parent << " --> n" << self << '\n';
  });
}

}  // namespace qvfm_tool
