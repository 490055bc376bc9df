#include "refs/usage_file.h"

#include <algorithm>
#include <array>
#include <new>
#include <set>

#include <nlohmann/json.hpp>

#include "cli/document_input.h"
#include "cli/json_input.h"
#include "cli/names.h"
#include "cli/tool_error.h"

namespace qvfm_tool::refs {

namespace {

// The reasons qv::FeatureReason names, as a usage file spells them.
constexpr std::array<std::string_view, 9> kReasons = {
    "override",         "runtimeDocument", "builtinDocument",
    "ancestorDisabled", "stageDisabled",   "notConfigurable",
    "unknownName",      "emptyName",       "noManager"};

// The members every usage file has, in the order a missing one is named.
constexpr std::array<std::string_view, 6> kRequired = {
    "format",  "platform",       "queried",
    "unknown", "unknownDropped", "neverQueried"};

bool KnownStage(const std::string& stage) {
  using Stage = qv::QVFeatureEnableStage;
  constexpr std::array<Stage::LifeCycleStage, 4> kStages = {
      Stage::Disabled, Stage::Internal, Stage::PublicBeta, Stage::Release};
  return std::ranges::any_of(
      kStages, [&](auto value) { return StageName(value) == stage; });
}

bool KnownReason(const std::string& reason) {
  return std::find(kReasons.begin(), kReasons.end(), reason) != kReasons.end();
}

std::string Member(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// Reads the parser's events straight into a UsageFile, keeping nothing of
// the members it does not know (so memory stays near the names' size). The
// first error is kept and the rest of the text is still read, so that a file
// of another format is named as such whatever comes first.
class UsageReader : public nlohmann::json::json_sax_t {
 public:
  explicit UsageReader(const std::string& label) { file_.label = label; }

  bool null() override { return Value(Kind::kOther); }
  bool boolean(bool value) override {
    boolean_ = value;
    return Value(Kind::kBoolean);
  }
  bool number_integer(number_integer_t value) override {
    number_ = std::to_string(value);
    if (value < 0) return Value(Kind::kInteger);
    count_ = static_cast<std::uint64_t>(value);
    return Value(Kind::kCount);
  }
  bool number_unsigned(number_unsigned_t value) override {
    number_ = std::to_string(value);
    count_ = value;
    return Value(Kind::kCount);
  }
  bool number_float(number_float_t, const string_t&) override {
    return Value(Kind::kOther);
  }
  bool string(string_t& value) override {
    string_ = &value;
    return Value(Kind::kString);
  }
  bool binary(binary_t&) override { return Value(Kind::kOther); }
  bool start_object(std::size_t) override { return Value(Kind::kObject); }
  bool start_array(std::size_t) override { return Value(Kind::kArray); }
  bool end_object() override { return End(); }
  bool end_array() override { return End(); }
  bool key(string_t& name) override {
    if (skipped_ == 0) key_ = name;
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    throw JsonInputError(error.what());  // not reached: see json_input.cc
  }

  // The file read, or the first reason it is no usage file of format 1.
  UsageFile Finish(const std::string& label) {
    const auto refuse = [&](const std::string& why) {
      return ToolError(label + ": error: not a qvfm usage file: " + why);
    };
    if (!format_.empty()) throw refuse(format_);
    if (!error_.empty()) throw refuse(error_);
    for (const std::string_view name : kRequired) {
      if (seen_.count(std::string(name)) == 0) {
        throw refuse("no " + Member(name) + " member");
      }
    }
    return std::move(file_);
  }

 private:
  enum class Kind {
    kBoolean,
    kCount,    // an integer from 0
    kInteger,  // a negative integer
    kString,
    kObject,
    kArray,
    kOther
  };
  // The containers of a usage file.
  enum class Frame { kTop, kQueried, kEntry, kNames };

  static bool Container(Kind kind) {
    return kind == Kind::kObject || kind == Kind::kArray;
  }

  // Keeps the first error; a container in error is skipped whole.
  bool Fail(Kind kind, const std::string& why) {
    if (error_.empty()) error_ = why;
    return Skip(kind);
  }

  bool Skip(Kind kind) {
    if (Container(kind)) skipped_ = 1;
    return true;
  }

  bool Value(Kind kind) {
    if (skipped_ > 0) {
      if (Container(kind)) ++skipped_;
      return true;
    }
    if (frames_.empty()) {
      if (kind != Kind::kObject) return Fail(kind, "not a JSON object");
      frames_.push_back(Frame::kTop);
      return true;
    }
    switch (frames_.back()) {
      case Frame::kTop:
        return TopValue(kind);
      case Frame::kQueried:
        if (kind != Kind::kObject) return Fail(kind, Entry() + "not an object");
        entry_ = {};
        entrySeen_.clear();
        frames_.push_back(Frame::kEntry);
        return true;
      case Frame::kEntry:
        return EntryValue(kind);
      case Frame::kNames:
        if (!error_.empty()) return Skip(kind);  // refused: keep no more
        if (names_ == &file_.unknown && names_->size() == kMaxUnknownNames) {
          return Fail(kind, "\"unknown\" lists more than " +
                                std::to_string(kMaxUnknownNames) +
                                " names, which no run keeps");
        }
        if (kind != Kind::kString) {
          return Fail(kind, Member(list_) + "[" +
                                std::to_string(names_->size()) +
                                "] is not a string");
        }
        names_->push_back(std::move(*string_));
        return true;
    }
    return true;
  }

  bool End() {
    if (skipped_ > 0) {
      --skipped_;
      return true;
    }
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame == Frame::kEntry) {
      for (const char* name : {"name", "enabled", "stage", "reason"}) {
        if (entrySeen_.count(name) == 0 && error_.empty()) {
          error_ = Entry() + "no " + Member(name) + " member";
        }
      }
      file_.queried.push_back(std::move(entry_));
    }
    return true;
  }

  // The members of the file itself.
  bool TopValue(Kind kind) {
    const std::string name = key_;
    const bool known =
        std::find(kRequired.begin(), kRequired.end(), name) != kRequired.end();
    if (!known) return Skip(kind);  // a later version's member
    if (!seen_.insert(name).second) {
      return Fail(kind, Member(name) + " is given twice");
    }
    if (name == "format") {
      if (kind != Kind::kCount && kind != Kind::kInteger) {
        return Fail(kind, "\"format\" is not an integer");
      }
      if (number_ != std::to_string(kUsageFormat)) {
        format_ = "format " + number_ +
                  ", where this version reads format 1 (written by a newer "
                  "qvfm?)";
      }
    } else if (name == "platform") {
      if (kind != Kind::kString)
        return Fail(kind, "\"platform\" is not a string");
      file_.platform = std::move(*string_);
    } else if (name == "unknownDropped") {
      if (kind != Kind::kCount) {
        return Fail(kind, "\"unknownDropped\" is not a count");
      }
      file_.unknownDropped = count_;
    } else if (kind != Kind::kArray) {
      return Fail(kind, Member(name) + " is not an array");
    } else if (name == "queried") {
      frames_.push_back(Frame::kQueried);
    } else {
      list_ = name;
      names_ = name == "unknown" ? &file_.unknown : &file_.neverQueried;
      frames_.push_back(Frame::kNames);
    }
    return true;
  }

  // The members of one entry of "queried".
  bool EntryValue(Kind kind) {
    const std::string name = key_;
    std::string* text = name == "name"        ? &entry_.name
                        : name == "stage"     ? &entry_.stage
                        : name == "reason"    ? &entry_.reason
                        : name == "decidedBy" ? &entry_.decidedBy
                                              : nullptr;
    if (text == nullptr && name != "enabled") return Skip(kind);
    if (!entrySeen_.insert(name).second) {
      return Fail(kind, Entry() + Member(name) + " is given twice");
    }
    if (text == nullptr) {
      if (kind != Kind::kBoolean) {
        return Fail(kind, Entry() + "\"enabled\" is not true or false");
      }
      entry_.enabled = boolean_;
      return true;
    }
    if (kind != Kind::kString) {
      return Fail(kind, Entry() + Member(name) + " is not a string");
    }
    *text = std::move(*string_);
    if (name == "stage" && !KnownStage(*text)) {
      return Fail(kind,
                  Entry() + "stage " + Quoted(*text) +
                      " is not Disabled, Internal, PublicBeta or Release");
    }
    if (name == "reason" && !KnownReason(*text)) {
      return Fail(kind, Entry() + "reason " + Quoted(*text) +
                            " is none this version knows");
    }
    return true;
  }

  // "\"queried\"[N]: ", N the entry's index.
  std::string Entry() const {
    return "\"queried\"[" + std::to_string(file_.queried.size()) + "]: ";
  }

  UsageFile file_;
  std::vector<Frame> frames_;   // at most three deep
  std::size_t skipped_ = 0;     // depth inside a value that is skipped
  std::string key_;             // the member whose value comes next
  std::set<std::string> seen_;  // the file's members read
  QueriedFeature entry_;
  std::set<std::string> entrySeen_;
  std::string list_;  // "unknown" or "neverQueried", being read into names_
  std::vector<std::string>* names_ = nullptr;
  // The last value's payload.
  bool boolean_ = false;
  std::uint64_t count_ = 0;
  std::string number_;
  std::string* string_ = nullptr;
  std::string error_;
  std::string format_;  // why the format is not 1: the first thing to say
};

}  // namespace

UsageFile ParseUsageFile(const std::string& label, std::string_view text) {
  UsageReader reader(label);
  try {
    SaxParseKeepingBytes(text, reader);
  } catch (const JsonInputError& error) {
    throw ToolError(label + ": error: not a qvfm usage file: " + error.what());
  }
  return reader.Finish(label);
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
