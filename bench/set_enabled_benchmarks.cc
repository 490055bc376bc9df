// SetFeatureEnabled() on a manager whose runtime document holds N features
// under one top-level name, "Area": enabling one feature whose ancestors are
// enabled already changes no other answer, so its cost must not grow with
// N (SetFeatureEnabled/unchanged_ancestors). Writing new names one after
// the other (SetFeatureEnabled/new_names) grows the answer table; the
// counter kept_table_ratio is the bytes of every table the manager keeps
// over the live table's.
#include <cstdint>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "manager/answer_table.h"
#include "manager/feature_manager_impl.h"

namespace qv::bench {
namespace {

std::string AreaDocument(std::int64_t features) {
  std::string document =
      "<Features><Feature name=\"Area\" enabled=\"1\">"
      "<Features>";
  for (std::int64_t i = 0; i < features; ++i) {
    document += "<Feature name=\"Option" + std::to_string(i) +
                "\" enabled=\"1\" configurableInRelease=\"1\"/>";
  }
  return document + "</Features></Feature></Features>";
}

void UnchangedAncestors(benchmark::State& state) {
  std::istringstream stream(AreaDocument(state.range(0)));
  FeatureManagerImpl manager(stream, "win", "");
  for (auto _ : state) manager.SetFeatureEnabled("Area/Option0", true);
}

void NewNames(benchmark::State& state) {
  std::istringstream stream(AreaDocument(100));
  FeatureManagerImpl manager(stream, "win", "");
  std::int64_t written = 0;
  for (auto _ : state) {
    manager.SetFeatureEnabled("Area/New" + std::to_string(written++), true);
  }
  state.counters["kept_table_ratio"] =
      static_cast<double>(manager.KeptAnswerTableBytes()) /
      static_cast<double>(manager.AnswerTable()->ByteSize());
}

BENCHMARK(UnchangedAncestors)
    ->Name("SetFeatureEnabled/unchanged_ancestors")
    ->ArgName("features")
    ->Arg(100)
    ->Arg(10000);
BENCHMARK(NewNames)->Name("SetFeatureEnabled/new_names")->Iterations(20000);

}  // namespace
}  // namespace qv::bench
