#include "refs/usage_file.h"

#include <algorithm>
#include <array>
#include <new>

#include <nlohmann/json.hpp>

#include "cli/document_input.h"
#include "cli/json_input.h"
#include "cli/names.h"
#include "cli/tool_error.h"

namespace qvfm_tool::refs {

namespace {

using Json = nlohmann::json;

// A usage file is three levels deep; members this version does not know
// may nest a little deeper.
constexpr std::size_t kMaxDepth = 32;

// The reasons qv::FeatureReason names, as a usage file spells them.
constexpr std::array<std::string_view, 9> kReasons = {
    "override",         "runtimeDocument", "builtinDocument",
    "ancestorDisabled", "stageDisabled",   "notConfigurable",
    "unknownName",      "emptyName",       "noManager"};

bool KnownStage(const std::string& stage) {
  for (const auto value :
       {qv::QVFeatureEnableStage::Disabled, qv::QVFeatureEnableStage::Internal,
        qv::QVFeatureEnableStage::PublicBeta,
        qv::QVFeatureEnableStage::Release}) {
    if (StageName(value) == stage) return true;
  }
  return false;
}

bool KnownReason(const std::string& reason) {
  return std::find(kReasons.begin(), kReasons.end(), reason) != kReasons.end();
}

class Reader {
 public:
  explicit Reader(const std::string& label) : label_(label) {}

  ToolError Refuse(const std::string& why) const {
    return ToolError(label_ + ": error: not a qvfm usage file: " + why);
  }

  const Json& Member(const Json& object, const char* name,
                     const std::string& where = "") const {
    const auto found = object.find(name);
    if (found == object.end()) {
      throw Refuse(where + "no \"" + name + "\" member");
    }
    return *found;
  }

  std::string String(const Json& object, const char* name,
                     const std::string& where = "") const {
    const Json& value = Member(object, name, where);
    if (!value.is_string()) {
      throw Refuse(where + "\"" + name + "\" is not a string");
    }
    return value.get<std::string>();
  }

  std::vector<std::string> Names(const Json& document, const char* name) const {
    const Json& list = Member(document, name);
    if (!list.is_array())
      throw Refuse("\"" + std::string(name) + "\" is not an array");
    std::vector<std::string> names;
    names.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_string()) {
        throw Refuse("\"" + std::string(name) + "\"[" + std::to_string(i) +
                     "] is not a string");
      }
      names.push_back(list[i].get<std::string>());
    }
    return names;
  }

  QueriedFeature Queried(const Json& entry, std::size_t index) const {
    const std::string where = "\"queried\"[" + std::to_string(index) + "]: ";
    if (!entry.is_object()) throw Refuse(where + "not an object");
    QueriedFeature feature;
    feature.name = String(entry, "name", where);
    const Json& enabled = Member(entry, "enabled", where);
    if (!enabled.is_boolean()) {
      throw Refuse(where + "\"enabled\" is not true or false");
    }
    feature.enabled = enabled.get<bool>();
    feature.stage = String(entry, "stage", where);
    if (!KnownStage(feature.stage)) {
      throw Refuse(where + "stage " + Quoted(feature.stage) +
                   " is not Disabled, Internal, PublicBeta or Release");
    }
    feature.reason = String(entry, "reason", where);
    if (!KnownReason(feature.reason)) {
      throw Refuse(where + "reason " + Quoted(feature.reason) +
                   " is none this version knows");
    }
    if (entry.contains("decidedBy")) {
      feature.decidedBy = String(entry, "decidedBy", where);
    }
    return feature;
  }

  UsageFile Read(const Json& document) const {
    if (!document.is_object()) throw Refuse("not a JSON object");
    const Json& format = Member(document, "format");
    if (!format.is_number_integer()) {
      throw Refuse("\"format\" is not an integer");
    }
    if (format.get<std::int64_t>() != kUsageFormat) {
      throw Refuse("format " + format.dump() +
                   ", where this version reads format 1 (written by a newer "
                   "qvfm?)");
    }
    UsageFile file;
    file.label = label_;
    file.platform = String(document, "platform");
    const Json& queried = Member(document, "queried");
    if (!queried.is_array()) throw Refuse("\"queried\" is not an array");
    file.queried.reserve(queried.size());
    for (std::size_t i = 0; i < queried.size(); ++i) {
      file.queried.push_back(Queried(queried[i], i));
    }
    file.unknown = Names(document, "unknown");
    const Json& dropped = Member(document, "unknownDropped");
    if (!dropped.is_number_unsigned()) {
      throw Refuse("\"unknownDropped\" is not a count");
    }
    file.unknownDropped = dropped.get<std::uint64_t>();
    file.neverQueried = Names(document, "neverQueried");
    return file;
  }

 private:
  const std::string& label_;
};

}  // namespace

UsageFile ParseUsageFile(const std::string& label, std::string_view text) {
  const Reader reader(label);
  Json document;
  try {
    document = ParseJsonKeepingBytes(text, kMaxDepth);
  } catch (const JsonInputError& error) {
    throw reader.Refuse(error.what());
  }
  return reader.Read(document);
}

UsageFile ReadUsageFile(const std::string& path) {
  const DocumentInput input =
      ReadDocumentInput(path, InputKind{"usage file", kMaxUsageFileBytes});
  try {
    return ParseUsageFile(input.label, input.text);
  } catch (const std::bad_alloc&) {
    throw ToolError(input.label + ": error: out of memory");
  }
}

}  // namespace qvfm_tool::refs
