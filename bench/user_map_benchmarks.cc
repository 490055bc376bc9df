// The table a host would otherwise write itself: every flag resolved once
// into a std::unordered_map<std::string, bool>, read under a
// std::shared_mutex. The comparison for the thread-scaling figures.
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include <benchmark/benchmark.h>

#include "query_setup.h"
#include "run_queries.h"

namespace qv::bench {
namespace {

class HostFlagTable {
 public:
  // Every name the realistic manager knows, with its answer.
  HostFlagTable() {
    IFeatureManager& manager = RealisticManager(Tracking::kEnded);
    std::set<std::string> names;
    manager.GetAllFeatureNames(names);
    for (const std::string& name : names) {
      flags_.emplace(name, manager.IsFeatureEnabled(name));
    }
  }

  bool IsEnabled(const std::string& name) const {
    const std::shared_lock<std::shared_mutex> lock(mutex_);
    const auto it = flags_.find(name);
    return it != flags_.end() && it->second;
  }

 private:
  mutable std::shared_mutex mutex_;
  std::unordered_map<std::string, bool> flags_;
};

const HostFlagTable& Table() {
  static const HostFlagTable* const table = new HostFlagTable();  // kept
  return *table;
}

void UserMapQuery(benchmark::State& state, const FeatureShape* shape) {
  const HostFlagTable& table = Table();
  const std::string name = shape->name;
  RunQueries(state, [&] { return table.IsEnabled(name); });
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const FeatureShape& shape : FeatureShapes()) {
    benchmark::RegisterBenchmark(
        (std::string("UserMap/IsFeatureEnabled/") + shape.label).c_str(),
        UserMapQuery, &shape)
        ->Apply(QueryThreads);
  }
  return true;
}();

}  // namespace
}  // namespace qv::bench
