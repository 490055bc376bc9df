// Building, freezing and patching the frozen answer table.
//
// Why the table is exact. The answers of a name are decided by the rules of
// feature_rules.h: FeatureDecision() over the override verdict and
// DocumentDecision(), then AnswerOf() for the stage and the properties. The
// table runs the same functions; only the lookup they are given differs, so
// what has to be shown is that each lookup gives the facts a search of the
// maps gives (MapLookup, which the resolution over the maps uses):
//  - a name outside the runtime and built-in maps: both document lookups
//    find nothing, so the documents answer false, there is no runtime
//    stage, and only an override can enable it; the frozen table holds an
//    entry for every override name, and the recorded answers every other
//    name recorded while tracking is on.
//  - the build (WalkLookup) takes the entries, the configurable marks and
//    the properties from one merge of the sorted maps, which yields exactly
//    what a search for each key finds. Its ancestor verdict of a plain name
//    (no leading, trailing or doubled "/") comes from a stack: the ancestor
//    paths are the prefixes of the name that end before a "/"; in key order
//    every such prefix the map holds comes before the name, and every key
//    between a prefix and the name starts with that prefix, so a stack of
//    the keys that are prefixes of the current key holds all of them; the
//    nearest one that ends before a "/" carries the verdict of all the
//    others, since its own answer is its stage combined with theirs
//    (MapAnswer() of an ancestor is true exactly when none above it is
//    disabled and it is not either); it keeps the first disabled path among
//    its ancestors and itself, top-level first, which is the first disabled
//    ancestor the search would find. No odd key is ever an ancestor of a
//    plain one. An odd name's ancestor paths are joined components; it is
//    checked by the search (FirstDisabledAncestor()) the resolution runs.
//  - the entries' verdicts are kUnknown until the locked path finds them,
//    and then the verdict of the override map for a name that is recorded
//    (which no push changes); the freeze takes them all from the final
//    override map.
// The empty name always answers false and is never in the table.
// SetFeatureEnabled() changes only runtime entries; the entries it can
// change are the names it wrote, and, for each written path whose entry now
// blocks the names below it where it did not or the other way round, the
// runtime names below it (the keys from P + "/" on that start with it) and
// the odd runtime names that have it among their ancestor paths (joined
// components, checked apart). A written path that blocked nothing before
// and blocks nothing now (absent or enabled, then enabled) changes no
// answer but its own. Patch() recomputes exactly those with MapLookup.
#include "manager/answer_table.h"

#include <algorithm>
#include <string>

#include "manager/feature_path.h"
#include "manager/feature_rules.h"
#include "manager/frozen_answers.h"
#include "manager/name_hash.h"
#include "manager/resolution_observer.h"
#include "manager/slot_probe.h"

namespace qv::detail {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         text.compare(0, prefix.size(), prefix) == 0;
}

// The lookup of one key of a document map whose ancestor verdict is known.
struct KeyLookup {
  const QVFeatureEnableStage& stage;
  std::optional<std::string_view> disabledAncestor;

  const QVFeatureEnableStage* Entry(DocumentMap /*map*/,
                                    std::string_view /*name*/) const {
    return &stage;
  }
  std::optional<std::string_view> DisabledAncestor(
      DocumentMap /*map*/, std::string_view /*name*/) const {
    return disabledAncestor;
  }
};

// The ancestor verdicts of one document map's keys, given in key order:
// the first ancestor path of the key (top-level first) that the map holds
// disabled, as a view of the map's key, if any. The stack argument is at
// the top of this file.
class AncestorVerdicts {
 public:
  AncestorVerdicts(const FeatureStageMap& map, DocumentMap which)
      : map_(map), which_(which) {}

  // The verdict of the key `path` of the map, with its stage; the keys come
  // in the map's order.
  std::optional<std::string_view> Next(std::string_view path,
                                       const QVFeatureEnableStage& stage) {
    while (!prefixes_.empty() && !StartsWith(path, prefixes_.back().path)) {
      prefixes_.pop_back();
    }
    std::optional<std::string_view> ancestor;
    if (IsOddPath(path)) {
      ancestor = FirstDisabledAncestor(path, [&](std::string_view at) {
        const auto it = map_.find(at);
        return it == map_.end() ? nullptr : &*it;
      });
    } else {
      for (auto it = prefixes_.rbegin(); it != prefixes_.rend(); ++it) {
        if (path[it->path.size()] == '/') {
          ancestor = it->disabled;  // the nearest ancestor
          break;
        }
      }
    }
    // The ancestors come first, top-level first; then the key itself when
    // its own stage is Disabled.
    const KeyLookup key{stage, ancestor};
    std::optional<std::string_view> disabled = ancestor;
    if (!disabled && !MapAnswer(key, which_, path)->enabled) disabled = path;
    prefixes_.push_back({path, disabled});
    return ancestor;
  }

 private:
  struct Prefix {
    std::string_view path;
    // The first disabled path among the key's ancestors and itself:
    // nothing exactly when MapAnswer() of the key is true.
    std::optional<std::string_view> disabled;
  };

  const FeatureStageMap& map_;
  DocumentMap which_;
  std::vector<Prefix> prefixes_;  // keys that are prefixes of the current one
};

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

// One name of the runtime or built-in map, with what the other sources hold
// for it.
struct DocumentName {
  std::string_view name;                          // a key of one of the maps
  const QVFeatureEnableStage* runtime = nullptr;  // null: not a runtime key
  // Its first disabled ancestor there, when a key (AncestorVerdicts).
  std::optional<std::string_view> runtimeAncestor;
  const QVFeatureEnableStage* builtin = nullptr;  // null: not a built-in key
  std::optional<std::string_view> builtinAncestor;
  bool configurable = false;
  const std::vector<FeatureProperty>* properties = nullptr;
};

// One merge over the four sorted containers: every name of the runtime and
// built-in maps once, in key order, with its ancestor verdicts.
class DocumentNameWalk {
 public:
  explicit DocumentNameWalk(const AnswerSources& sources)
      : sources_(sources),
        runtime_(sources.runtime.begin()),
        builtin_(sources.builtin.begin()),
        configurable_(sources.configurable.begin()),
        properties_(sources.properties.begin()),
        runtimeVerdicts_(sources.runtime, DocumentMap::kRuntime),
        builtinVerdicts_(sources.builtin, DocumentMap::kBuiltin) {}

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
      found.runtimeAncestor = runtimeVerdicts_.Next(found.name, *found.runtime);
      ++runtime_;
    }
    if (order >= 0) {
      found.builtin = &builtin_->second;
      found.builtinAncestor = builtinVerdicts_.Next(found.name, *found.builtin);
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
  AncestorVerdicts runtimeVerdicts_;
  AncestorVerdicts builtinVerdicts_;
};

// The lookup of one name of the walk: every fact comes from the merge.
struct WalkLookup {
  const DocumentName& found;

  bool Configurable(std::string_view /*name*/) const {
    return found.configurable;
  }
  const QVFeatureEnableStage* Entry(DocumentMap map,
                                    std::string_view /*name*/) const {
    return map == DocumentMap::kRuntime ? found.runtime : found.builtin;
  }
  std::optional<std::string_view> DisabledAncestor(
      DocumentMap map, std::string_view /*name*/) const {
    return map == DocumentMap::kRuntime ? found.runtimeAncestor
                                        : found.builtinAncestor;
  }
};

}  // namespace

bool IsOddPath(std::string_view name) {
  return name.empty() || name.front() == '/' || name.back() == '/' ||
         name.find("//") != std::string_view::npos;
}

FeatureAnswerTable::FeatureAnswerTable(std::size_t capacity, bool final)
    : entries_(new AnswerEntry[capacity]),
      slots_(new IndexSlot[SlotCount(capacity)]),
      capacity_(capacity),
      mask_(SlotCount(capacity) - 1),
      final_(final) {}

FeatureAnswerTable::~FeatureAnswerTable() = default;

std::size_t FeatureAnswerTable::ByteSize() const {
  return sizeof(*this) + capacity_ * sizeof(AnswerEntry) +
         (mask_ + 1) * sizeof(IndexSlot) +
         oddRuntimeNames_.capacity() * sizeof(std::string_view);
}

AnswerEntry& FeatureAnswerTable::Append(std::string_view name,
                                        std::uint32_t hash) {
  AnswerEntry& entry = entries_[count_];
  entry.name = name;
  entry.hash = hash;
  PlaceIndexed(slots_.get(), mask_, hash, count_);
  ++count_;
  return entry;
}

void FeatureAnswerTable::CopyEntry(const AnswerEntry& from, AnswerEntry& to) {
  to.properties = from.properties;
  to.documentDecidedBy = from.documentDecidedBy;
  to.documentAnswer = from.documentAnswer;
  to.documentReason = from.documentReason;
  to.runtimeStage = from.runtimeStage;
  // Relaxed: `to` is not published yet, and no verdict store races with
  // the copy (the freeze and SetFeatureEnabled(); see frozen_answers.h).
  to.verdict.store(from.verdict.load(std::memory_order_relaxed),
                   std::memory_order_relaxed);
  // A freeze copies the marks again under the ledger's lock, where first
  // answers are claimed (first_answers.cc); SetFeatureEnabled() runs alone.
  to.answered.store(from.answered.load(std::memory_order_relaxed),
                    std::memory_order_relaxed);
}

std::unique_ptr<FeatureAnswerTable> FeatureAnswerTable::Build(
    const AnswerSources& sources) {
  const std::size_t most = sources.runtime.size() + sources.builtin.size();
  std::unique_ptr<FeatureAnswerTable> table(
      new FeatureAnswerTable(most + most / 8 + 8, false));
  DocumentNameWalk walk(sources);
  while (!walk.Done()) {
    const DocumentName found = walk.Next();
    if (found.name.empty()) continue;
    // Placed in the slots once all are in (PlaceAll()).
    AnswerEntry& entry = table->entries_[table->count_++];
    entry.name = found.name;
    entry.hash = HashName(found.name);
    entry.properties = found.properties;
    if (found.runtime != nullptr) {
      entry.runtimeStage = static_cast<std::int8_t>(found.runtime->getStage());
      if (IsOddPath(found.name)) table->oddRuntimeNames_.push_back(found.name);
    }
    WalkLookup lookup{found};
    entry.SetDocumentDecision(DocumentDecision(lookup, found.name));
  }
  table->PlaceAll();
  return table;
}

void FeatureAnswerTable::PlaceAll() {
  // A large table's slots lie far apart in memory: each entry's first slot
  // is fetched a few entries ahead, so that the misses overlap.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < count_; ++i) {
#if defined(__GNUC__)
    if (i + kAhead < count_) {
      __builtin_prefetch(&slots_[entries_[i + kAhead].hash & mask_], 1);
    }
#endif
    PlaceIndexed(slots_.get(), mask_, entries_[i].hash, i);
  }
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
    // Relaxed, here and below: the table is published only once complete.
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
    const std::vector<std::string_view>& changed,
    const std::vector<std::string_view>& flipped, const AnswerSources& sources,
    const FeatureOverrideMap* overrides, const RecordedAnswers* recorded) {
  // The names to recompute: each written name, and the runtime names below
  // each written path whose blocking changed.
  std::vector<std::string_view> names(changed.begin(), changed.end());
  std::string below;
  for (const std::string_view name : flipped) {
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
  if (flipped.empty()) return grown;
  const std::vector<std::string_view> odd = target->oddRuntimeNames_;
  for (const std::string_view name : odd) {
    bool involved = false;
    ForEachAncestorPath(name, [&](std::string_view ancestor) {
      involved =
          std::find(flipped.begin(), flipped.end(), ancestor) != flipped.end();
      return !involved;
    });
    if (involved) target->Refresh(name, sources, overrides, recorded);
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
  NoResolutionObserver quiet;
  MapLookup lookup{sources, quiet};
  entry.SetDocumentDecision(DocumentDecision(lookup, name));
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
  // Relaxed: SetFeatureEnabled() runs alone, and a grown table is published
  // only once patched.
  entry.verdict.store(verdict, std::memory_order_relaxed);
  return entry;
}

}  // namespace qv::detail
