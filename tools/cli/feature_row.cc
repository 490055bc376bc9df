#include "cli/feature_row.h"

#include <algorithm>
#include <array>

#include "cli/names.h"
#include "cli/resolution_recorder.h"
#include "cli/terminal_text.h"

namespace qvfm_tool {

FeatureRow BuildFeatureRow(qv::FeatureManagerImpl& manager,
                           const std::string& name) {
  FeatureRow row;
  row.name = name;
  // The answer is the host's call; the recorder, run over the same rules,
  // tells which source gave it.
  row.enabled = manager.IsFeatureEnabled(name);
  ResolutionRecorder recorder;
  qv::detail::ResolveFeature(manager, name, recorder);
  row.source = recorder.source();
  row.stage = manager.GetFeatureStage(name);
  row.configurable = manager.ConfigurableInRelease().count(name) != 0;
  manager.GetFeatureProperties(name, row.properties);
  row.runtimeNotConfigurable = row.source == qv::detail::FeatureSource::kNone &&
                               !row.configurable &&
                               manager.RuntimeFeatures().count(name) != 0;
  return row;
}

std::string SourceText(const FeatureRow& row) {
  return SourceName(row.source) +
         (row.runtimeNotConfigurable ? " (runtime: not configurable)" : "");
}

std::string PropertiesText(const std::vector<qv::FeatureProperty>& properties) {
  std::string text;
  for (const auto& [name, value] : properties) {
    if (!text.empty()) text += ", ";
    text.append(name).append("=").append(value);
  }
  return text;
}

nlohmann::json RowJson(const FeatureRow& row) {
  nlohmann::json properties = nlohmann::json::array();
  for (const auto& [name, value] : row.properties) {
    properties.push_back({{"name", name}, {"value", value}});
  }
  return {{"name", row.name},
          {"enabled", row.enabled},
          {"stage", StageName(row.stage)},
          {"source", SourceName(row.source)},
          {"configurableInRelease", row.configurable},
          {"properties", std::move(properties)}};
}

namespace {

constexpr std::size_t kColumns = 6;
using Cells = std::array<std::string, kColumns>;

// Each column as wide as its widest cell, the heading's included.
// A column is as wide as its widest cell up to this; a wider cell pushes
// the rest of its own row to the right instead, so that one long name does
// not pad every other row (a thousand rows and a name of a megabyte would
// print a gigabyte).
constexpr std::size_t kMaxColumnWidth = 120;

std::array<std::size_t, kColumns> ColumnWidths(
    const Cells& heading, const std::vector<Cells>& table) {
  std::array<std::size_t, kColumns> widths{};
  for (std::size_t c = 0; c < kColumns; ++c) {
    std::size_t width = heading[c].size();
    for (const Cells& cells : table) {
      if (cells[c].size() <= kMaxColumnWidth) {
        width = std::max(width, cells[c].size());
      }
    }
    widths[c] = width;
  }
  return widths;
}

}  // namespace

void PrintRowTable(std::ostream& out, const std::vector<FeatureRow>& rows,
                   const Style& style) {
  const Cells heading = {"FEATURE", "ANSWER",       "STAGE",
                         "SOURCE",  "CONFIGURABLE", "PROPERTIES"};
  std::vector<Cells> table;
  table.reserve(rows.size());
  for (const FeatureRow& row : rows) {
    table.push_back(
        {EscapedText(row.name), AnswerName(row.enabled), StageName(row.stage),
         SourceText(row), row.configurable ? "yes" : "-",
         row.properties.empty() ? "-"
                                : EscapedText(PropertiesText(row.properties))});
  }
  const std::array<std::size_t, kColumns> widths = ColumnWidths(heading, table);
  // Pads before painting, so escape sequences do not upset the columns.
  const auto print = [&](const Cells& cells, bool isHeading) {
    std::string line;
    for (std::size_t c = 0; c < kColumns; ++c) {
      std::string cell = cells[c];
      if (c + 1 < kColumns) {
        cell.resize(std::max(widths[c], cell.size()) + 2, ' ');
      }
      Tone tone = isHeading ? Tone::kEmphasis : Tone::kPlain;
      if (!isHeading && c == 1) {
        tone = cells[c] == "enabled" ? Tone::kGood : Tone::kBad;
      }
      line += style.Paint(cell, tone);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  };
  print(heading, true);
  for (const Cells& cells : table) print(cells, false);
}

}  // namespace qvfm_tool
