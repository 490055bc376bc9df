// Building, freezing and patching the frozen answer table.
//
// Why the table is exact. A query's answer depends on the name only through
// these maps: the override map, the configurable set, and the runtime and
// built-in maps with their ancestor rule. For every name outside the runtime
// and built-in maps both document lookups find nothing, so the documents
// answer false, the stage is Disabled (the runtime map does not hold it) and
// there are no properties; only an override can change that, and the frozen
// table holds an entry for every override name. For a name a map holds, the
// table stores exactly what the two lookups give:
//  - the ancestor verdict within each map. For a plain name (no leading,
//    trailing or doubled "/") the ancestor paths are the prefixes of the
//    name that end before a "/". In key order every such prefix the map
//    holds comes before the name, and every key between a prefix and the
//    name starts with that prefix; so a stack of the keys that are prefixes
//    of the current key holds all of them, and the nearest one that ends
//    before a "/" carries the verdict of all the others (their answers
//    chain). No odd key is ever an ancestor of a plain one. For an odd name
//    the ancestor paths are joined components, and it is resolved alone by
//    the same walk the queries run (ForEachAncestorPath).
//  - the runtime answer counts only for a configurable name, else the
//    built-in answer, else false;
//  - the stage: the runtime map's stage of an enabled name, else Release
//    when an override enabled it, else Disabled;
//  - the properties of an enabled name.
// The empty name always answers false and is never in the table.
// SetFeatureEnabled() changes only runtime entries; the entries it can
// change are the names it wrote and the runtime names below them (the keys
// from P + "/" on that start with it) and odd runtime names, whose ancestors
// are checked apart; Patch() recomputes exactly those with the walk of the
// queries.
#include "manager/answer_table.h"

#include <algorithm>
#include <string>

#include "manager/feature_path.h"
#include "manager/name_hash.h"
#include "manager/recorded_answers.h"

namespace qv::detail {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         text.compare(0, prefix.size(), prefix) == 0;
}

std::size_t SlotCount(std::size_t capacity) {
  std::size_t slots = 16;
  while (slots < capacity * 2) slots *= 2;  // at most half full
  return slots;
}

// The answer of `map` for each of its keys, in key order: its stage test
// combined with the ancestor rule.
std::vector<bool> DocumentAnswers(const FeatureStageMap& map) {
  struct Prefix {
    std::string_view path;
    bool answer;
  };
  std::vector<bool> answers;
  answers.reserve(map.size());
  std::vector<Prefix> prefixes;  // keys that are prefixes of the current one
  for (const auto& [path, stage] : map) {
    while (!prefixes.empty() && !StartsWith(path, prefixes.back().path)) {
      prefixes.pop_back();
    }
    bool ancestorsEnabled = true;
    if (IsOddPath(path)) {
      ForEachAncestorPath(path, [&](std::string_view ancestor) {
        const auto it = map.find(ancestor);
        if (it != map.end() && !it->second) ancestorsEnabled = false;
        return ancestorsEnabled;
      });
    } else {
      for (auto it = prefixes.rbegin(); it != prefixes.rend(); ++it) {
        if (path[it->path.size()] == '/') {
          ancestorsEnabled = it->answer;  // the nearest ancestor
          break;
        }
      }
    }
    const bool answer = static_cast<bool>(stage) && ancestorsEnabled;
    answers.push_back(answer);
    prefixes.push_back({path, answer});
  }
  return answers;
}

// The key of an element of a sorted set or map of paths.
const std::string& KeyOf(const std::string& key) { return key; }

template <class Value>
const std::string& KeyOf(const std::pair<const std::string, Value>& item) {
  return item.first;
}

// Advances `it` past the keys below `name` in a sorted set or map; whether
// it then stands on `name`.
template <class Iterator>
bool SkipBelow(Iterator& it, Iterator end, std::string_view name) {
  for (; it != end; ++it) {
    const int order = std::string_view(KeyOf(*it)).compare(name);
    if (order >= 0) return order == 0;
  }
  return false;
}

// The lookup of one document map for one name, as the queries run it.
bool LookupAlone(const FeatureStageMap& map, std::string_view name,
                 bool& answer) {
  const auto it = map.find(name);
  if (it == map.end()) return false;
  answer = static_cast<bool>(it->second);
  if (answer) {
    ForEachAncestorPath(name, [&](std::string_view ancestor) {
      const auto found = map.find(ancestor);
      if (found != map.end() && !found->second) answer = false;
      return answer;
    });
  }
  return true;
}

// One name of the runtime or built-in map, with what the other sources hold
// for it.
struct DocumentName {
  std::string_view name;                          // a key of one of the maps
  const QVFeatureEnableStage* runtime = nullptr;  // null: not a runtime key
  std::size_t runtimeIndex = 0;                   // its key's place there
  bool inBuiltin = false;
  std::size_t builtinIndex = 0;
  bool configurable = false;
  const std::vector<FeatureProperty>* properties = nullptr;
};

// One merge over the four sorted containers: every name of the runtime and
// built-in maps once, in key order.
class DocumentNameWalk {
 public:
  explicit DocumentNameWalk(const AnswerSources& sources)
      : sources_(sources),
        runtime_(sources.runtime.begin()),
        builtin_(sources.builtin.begin()),
        configurable_(sources.configurable.begin()),
        properties_(sources.properties.begin()) {}

  bool Done() const {
    return runtime_ == sources_.runtime.end() &&
           builtin_ == sources_.builtin.end();
  }

  // The next name; only while !Done().
  DocumentName Next() {
    DocumentName found;
    // One comparison of the two keys tells which maps hold the next name.
    const int order = NextKeyOrder();
    found.name = order <= 0 ? std::string_view(runtime_->first)
                            : std::string_view(builtin_->first);
    if (order <= 0) {
      found.runtime = &runtime_->second;
      found.runtimeIndex = runtimeIndex_++;
      ++runtime_;
    }
    if (order >= 0) {
      found.inBuiltin = true;
      found.builtinIndex = builtinIndex_++;
      ++builtin_;
    }
    found.configurable =
        SkipBelow(configurable_, sources_.configurable.end(), found.name);
    if (SkipBelow(properties_, sources_.properties.end(), found.name)) {
      found.properties = &properties_->second;
    }
    return found;
  }

 private:
  // Below zero when the next name is the runtime map's alone, above zero
  // when it is the built-in map's alone, zero when both hold it.
  int NextKeyOrder() const {
    if (runtime_ == sources_.runtime.end()) return 1;
    if (builtin_ == sources_.builtin.end()) return -1;
    return runtime_->first.compare(builtin_->first);
  }

  const AnswerSources& sources_;
  FeatureStageMap::const_iterator runtime_;
  FeatureStageMap::const_iterator builtin_;
  FeaturePathSet::const_iterator configurable_;
  FeaturePropertyMap::const_iterator properties_;
  std::size_t runtimeIndex_ = 0;
  std::size_t builtinIndex_ = 0;
};

}  // namespace

bool IsOddPath(std::string_view name) {
  return name.empty() || name.front() == '/' || name.back() == '/' ||
         name.find("//") != std::string_view::npos;
}

FeatureAnswer AnswerEntry::Answer(OverrideVerdict known) const {
  FeatureAnswer answer;
  switch (known) {
    case OverrideVerdict::kTrue:
      answer.enabled = true;
      break;
    case OverrideVerdict::kFalse:
      answer.enabled = false;
      break;
    default:
      answer.enabled = documentAnswer;
      break;
  }
  if (!answer.enabled) return answer;
  if (runtimeStage != kNoRuntimeStage) {
    answer.stage =
        static_cast<QVFeatureEnableStage::LifeCycleStage>(runtimeStage);
  } else if (known == OverrideVerdict::kTrue) {
    answer.stage = QVFeatureEnableStage::Release;
  }
  answer.properties = properties;
  return answer;
}

FeatureAnswerTable::FeatureAnswerTable(std::size_t capacity, bool final)
    : entries_(new AnswerEntry[capacity]),
      slots_(new Slot[SlotCount(capacity)]),
      capacity_(capacity),
      mask_(SlotCount(capacity) - 1),
      final_(final) {}

FeatureAnswerTable::~FeatureAnswerTable() = default;

std::size_t FeatureAnswerTable::ByteSize() const {
  return sizeof(*this) + capacity_ * sizeof(AnswerEntry) +
         (mask_ + 1) * sizeof(Slot) +
         oddRuntimeNames_.capacity() * sizeof(std::string_view);
}

AnswerEntry& FeatureAnswerTable::Append(std::string_view name,
                                        std::uint32_t hash) {
  AnswerEntry& entry = entries_[count_];
  entry.name = name;
  entry.hash = hash;
  std::size_t slot = hash & mask_;
  while (slots_[slot].hash != 0) slot = (slot + 1) & mask_;
  slots_[slot].hash = hash;
  slots_[slot].index = static_cast<std::uint32_t>(count_);
  ++count_;
  return entry;
}

void FeatureAnswerTable::CopyEntry(const AnswerEntry& from, AnswerEntry& to) {
  to.properties = from.properties;
  to.documentAnswer = from.documentAnswer;
  to.runtimeStage = from.runtimeStage;
  to.verdict.store(from.verdict.load(std::memory_order_relaxed),
                   std::memory_order_relaxed);
}

std::unique_ptr<FeatureAnswerTable> FeatureAnswerTable::Build(
    const AnswerSources& sources) {
  const std::vector<bool> runtimeAnswers = DocumentAnswers(sources.runtime);
  const std::vector<bool> builtinAnswers = DocumentAnswers(sources.builtin);
  const std::size_t most = sources.runtime.size() + sources.builtin.size();
  std::unique_ptr<FeatureAnswerTable> table(
      new FeatureAnswerTable(most + most / 8 + 8, false));
  DocumentNameWalk walk(sources);
  while (!walk.Done()) {
    const DocumentName found = walk.Next();
    if (found.name.empty()) continue;
    AnswerEntry& entry = table->Append(found.name, HashName(found.name));
    entry.properties = found.properties;
    if (found.runtime != nullptr) {
      entry.runtimeStage = static_cast<std::int8_t>(found.runtime->getStage());
      if (IsOddPath(found.name)) table->oddRuntimeNames_.push_back(found.name);
    }
    if (found.runtime != nullptr && found.configurable) {
      entry.documentAnswer = runtimeAnswers[found.runtimeIndex];
    } else if (found.inBuiltin) {
      entry.documentAnswer = builtinAnswers[found.builtinIndex];
    }
  }
  return table;
}

std::unique_ptr<FeatureAnswerTable> FeatureAnswerTable::Freeze(
    const FeatureAnswerTable& base, const FeatureOverrideMap& overrides,
    const FeaturePropertyMap& properties) {
  std::unique_ptr<FeatureAnswerTable> table(new FeatureAnswerTable(
      base.count_ + overrides.size() + base.count_ / 8 + 8, true));
  table->oddRuntimeNames_ = base.oddRuntimeNames_;
  for (std::size_t i = 0; i < base.count_; ++i) {
    const AnswerEntry& from = base.entries_[i];
    AnswerEntry& to = table->Append(from.name, from.hash);
    CopyEntry(from, to);
    to.verdict.store(OverrideVerdict::kNone, std::memory_order_relaxed);
  }
  for (const auto& [name, value] : overrides) {
    if (name.empty()) continue;
    const std::uint32_t hash = HashName(name);
    AnswerEntry* found = table->FindForWriter(name, hash);
    if (found == nullptr) {
      found = &table->Append(name, hash);  // only an override
      const auto listed = properties.find(name);
      if (listed != properties.end()) found->properties = &listed->second;
    }
    found->verdict.store(VerdictOf(&value), std::memory_order_relaxed);
  }
  return table;
}

std::unique_ptr<FeatureAnswerTable> FeatureAnswerTable::Grown(
    std::size_t extra) const {
  std::unique_ptr<FeatureAnswerTable> table(
      new FeatureAnswerTable(capacity_ * 2 + extra, final_));
  table->oddRuntimeNames_ = oddRuntimeNames_;
  for (std::size_t i = 0; i < count_; ++i) {
    const AnswerEntry& from = entries_[i];
    CopyEntry(from, table->Append(from.name, from.hash));
  }
  return table;
}

std::unique_ptr<FeatureAnswerTable> FeatureAnswerTable::Patch(
    const std::vector<std::string_view>& changed, const AnswerSources& sources,
    const FeatureOverrideMap* overrides, const RecordedAnswers* recorded) {
  // The names to recompute: each written name and the runtime names below it.
  std::vector<std::string_view> names;
  std::string below;
  for (const std::string_view name : changed) {
    names.push_back(name);
    below.assign(name);
    below.push_back('/');
    for (auto it = sources.runtime.lower_bound(std::string_view(below));
         it != sources.runtime.end() && StartsWith(it->first, below); ++it) {
      names.push_back(it->first);
    }
  }
  std::size_t added = 0;
  for (const std::string_view name : names) {
    if (!name.empty() && Find(name, HashName(name)) == nullptr) ++added;
  }
  std::unique_ptr<FeatureAnswerTable> grown;
  FeatureAnswerTable* target = this;
  if (count_ + added > capacity_) {
    grown = Grown(added);
    target = grown.get();
  }
  target->oddRuntimeNames_.reserve(target->oddRuntimeNames_.size() + added);
  for (const std::string_view name : names) {
    target->Refresh(name, sources, overrides, recorded);
  }
  const std::vector<std::string_view> odd = target->oddRuntimeNames_;
  for (const std::string_view name : odd) {
    target->Refresh(name, sources, overrides, recorded);
  }
  return grown;
}

void FeatureAnswerTable::Refresh(std::string_view name,
                                 const AnswerSources& sources,
                                 const FeatureOverrideMap* overrides,
                                 const RecordedAnswers* recorded) {
  if (name.empty()) return;
  const std::uint32_t hash = HashName(name);
  AnswerEntry* found = FindForWriter(name, hash);
  const auto runtime = sources.runtime.find(name);
  if (found == nullptr) {
    // A name new to the maps: SetFeatureEnabled() wrote it, so the runtime
    // map holds it and its key stays in place.
    if (runtime == sources.runtime.end()) return;
    found = &AppendWritten(runtime->first, hash, sources, overrides, recorded);
  }
  AnswerEntry& entry = *found;
  entry.runtimeStage =
      runtime == sources.runtime.end()
          ? AnswerEntry::kNoRuntimeStage
          : static_cast<std::int8_t>(runtime->second.getStage());
  bool answer = false;
  const bool configurable = sources.configurable.count(name) != 0;
  if (!(configurable && LookupAlone(sources.runtime, name, answer)) &&
      !LookupAlone(sources.builtin, name, answer)) {
    answer = false;
  }
  entry.documentAnswer = answer;
}

AnswerEntry& FeatureAnswerTable::AppendWritten(
    std::string_view key, std::uint32_t hash, const AnswerSources& sources,
    const FeatureOverrideMap* overrides, const RecordedAnswers* recorded) {
  AnswerEntry& entry = Append(key, hash);
  if (IsOddPath(key)) oddRuntimeNames_.push_back(key);
  const auto properties = sources.properties.find(key);
  if (properties != sources.properties.end()) {
    entry.properties = &properties->second;
  }
  OverrideVerdict verdict = OverrideVerdict::kUnknown;
  if (overrides != nullptr) {
    const auto it = overrides->find(std::string(key));
    verdict = VerdictOf(it == overrides->end() ? nullptr : &it->second);
  } else if (recorded != nullptr) {
    if (const RecordedName* known = recorded->Find(key, hash)) {
      verdict = known->verdict;
    }
  }
  entry.verdict.store(verdict, std::memory_order_relaxed);
  return entry;
}

FrozenTables::~FrozenTables() = default;

void FrozenTables::Publish(std::unique_ptr<FeatureAnswerTable> table) {
  kept_.reserve(kept_.size() + 1);
  current_.store(table.get(), std::memory_order_release);
  if (table != nullptr) kept_.push_back(std::move(table));
}

}  // namespace qv::detail
