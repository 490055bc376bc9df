#include "bench_documents.h"

#include <cstdio>
#include <map>

namespace qv::bench {
namespace {

// How many options each generated group holds below its parent.
constexpr std::size_t kOptionsPerGroup = 4;

std::string Number(std::size_t value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*zu", width, value);
  return text;
}

// The attributes of the i-th generated feature: mostly enabled, every fifth
// disabled, every seventh limited to a platform list (every other one of
// those to one the host's platform does not match), every eleventh marked
// configurable in release.
std::string GeneratedAttributes(std::size_t i) {
  std::string attributes = i % 5 == 4 ? " enabled=\"0\"" : " enabled=\"1\"";
  if (i % 7 == 3) {
    attributes += i % 14 == 3 ? " platform=\"win,mac\"" : " platform=\"ios\"";
  }
  if (i % 11 == 6) attributes += " configurableInRelease=\"1\"";
  return attributes;
}

std::string GeneratedProperties(std::size_t i) {
  if (i % 13 != 9) return {};
  return "<Properties><Property name=\"Limit\" value=\"" + Number(i % 500, 1) +
         "\" /></Properties>";
}

}  // namespace

const std::string& KeptGeneratedDocument(std::int64_t features) {
  static std::map<std::int64_t, std::string> documents;
  auto it = documents.find(features);
  if (it == documents.end()) {
    it = documents
             .emplace(features,
                      GeneratedDocument(static_cast<std::size_t>(features)))
             .first;
  }
  return it->second;
}

std::string GeneratedDocument(std::size_t features) {
  std::string document =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Features>\r\n";
  std::size_t written = 0;
  for (std::size_t group = 0; written < features; ++group) {
    const std::string parent = "GeneratedArea" + Number(group, 6);
    document += "\t<Feature name=\"" + parent + "\"" +
                GeneratedAttributes(written) + ">" +
                GeneratedProperties(written);
    ++written;
    document += "<Features>\r\n";
    for (std::size_t option = 0;
         option < kOptionsPerGroup && written < features; ++option) {
      document += "\t\t<Feature name=\"Option" + Number(option, 2) + "\"" +
                  GeneratedAttributes(written) + ">" +
                  GeneratedProperties(written) + "</Feature>\r\n";
      ++written;
    }
    document += "\t</Features></Feature>\r\n";
  }
  document += "</Features>\r\n";
  return document;
}

std::string RealisticRuntimeDocument() {
  std::string document = GeneratedDocument(300);
  // The features the query shapes name, appended inside the root element.
  const std::string shapes =
      // Depth 5, configurable, every ancestor enabled.
      "\t<Feature name=\"Workspace\" enabled=\"1\"><Features>"
      "<Feature name=\"Panels\" enabled=\"1\"><Features>"
      "<Feature name=\"Layout\" enabled=\"1\"><Features>"
      "<Feature name=\"Docking\" enabled=\"1\"><Features>"
      "<Feature name=\"Snapping\" enabled=\"1\" configurableInRelease=\"1\" />"
      "</Features></Feature></Features></Feature></Features></Feature>"
      "</Features></Feature>\r\n"
      // Configurable, under a disabled parent.
      "\t<Feature name=\"LegacyImport\" enabled=\"0\"><Features>"
      "<Feature name=\"CsvReader\" enabled=\"1\" configurableInRelease=\"1\" />"
      "</Features></Feature>\r\n"
      // Top-level, configurable, with properties.
      "\t<Feature name=\"RemoteCanvas\" enabled=\"internal\" "
      "configurableInRelease=\"1\"><Properties>"
      "<Property name=\"Tiles\" value=\"64\" />"
      "<Property name=\"Mode\" value=\"fast\" />"
      "</Properties></Feature>\r\n";
  document.insert(document.rfind("</Features>"), shapes);
  return document;
}

}  // namespace qv::bench
