// Start-up: InitFeatureManager() with DeinitFeatureManager(), with no
// runtime document and with generated ones of 10^3 to 10^6 features, against
// two baselines: the floor (pugixml_floor.h: the runtime text read, the
// built-in bytes inflated, each parsed in place with pugixml and walked
// once), and the property-tree reader the library used before (read_xml on
// both documents), up to 10^5 features. A runtime document comes in a
// std::istringstream, as a host's would; the baselines read the same kind of
// stream, so the copy into it weighs alike on every side.
#if defined(__linux__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstdint>
#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "allocation_counter.h"
#include "bench_documents.h"
#include "documents/builtin_document.h"
#include "documents/inflate.h"
#include "pugixml_floor.h"
#include "qv/feature_manager.h"

namespace qv::bench {
namespace {

namespace xml = boost::property_tree::xml_parser;

// The flags the library reads documents with.
constexpr int kReadFlags =
    xml::no_concat_text | xml::no_comments | xml::trim_whitespace;

// Parses the document the way the library's reader does, and drops the
// tree.
void ReadXml(std::istream& stream) {
  boost::property_tree::ptree tree;
  xml::read_xml(stream, tree, kReadFlags);
  benchmark::DoNotOptimize(tree);
}

// The built-in bytes inflated and parsed in place.
void InflateAndReadBuiltin() {
  const std::vector<char> bytes = detail::InflateRawDeflate(
      detail::kBuiltinFeatureDocument, detail::kBuiltinFeatureDocumentSize);
  boost::iostreams::stream<boost::iostreams::array_source> stream(bytes.data(),
                                                                  bytes.size());
  ReadXml(stream);
}

// Runs `startUp` as the timed loop, with allocations per start-up.
template <class StartUp>
void RunStartUps(benchmark::State& state, StartUp&& startUp) {
  const AllocationMeter meter;
  for (auto _ : state) {
    if (!startUp()) {
      state.SkipWithError("InitFeatureManager failed");
      return;
    }
  }
  meter.Report(state);
}

void InitDeinitEmpty(benchmark::State& state) {
  RunStartUps(state, [] {
    std::istringstream empty;
    const int status = InitFeatureManager(empty, "win", "");
    DeinitFeatureManager();
    return status == kStatusSuccess;
  });
}

void InflateReadXmlBuiltin(benchmark::State& state) {
  RunStartUps(state, [] {
    InflateAndReadBuiltin();
    return true;
  });
}

void InitDeinitRuntime(benchmark::State& state) {
  const std::string& document = KeptGeneratedDocument(state.range(0));
  RunStartUps(state, [&] {
    std::istringstream stream(document);
    const int status = InitFeatureManager(stream, "win", "");
    DeinitFeatureManager();
    return status == kStatusSuccess;
  });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadXmlRuntime(benchmark::State& state) {
  const std::string& document = KeptGeneratedDocument(state.range(0));
  RunStartUps(state, [&] {
    std::istringstream stream(document);
    ReadXml(stream);
    InflateAndReadBuiltin();
    return true;
  });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Times `startUp(stream)` alone, on a fresh std::istringstream of the
// generated document of state.range(0) features made before the clock
// starts; `after` runs untimed after each start-up. The allocator's free
// memory is then handed back, untimed too: glibc defers part of the work
// of the frees of a tear-down (the small chunks it keeps aside and merges
// at the next large request), which would otherwise land in the next timed
// start-up. Every start-up then begins as a host's first one does, on
// memory the process has yet to fault in.
template <class StartUp, class After>
void RunSeries(benchmark::State& state, StartUp&& startUp, After&& after) {
  const std::string& document = KeptGeneratedDocument(state.range(0));
  const AllocationMeter meter;
  for (auto _ : state) {
    std::istringstream stream(document);
    const auto start = std::chrono::steady_clock::now();
    const bool started = startUp(stream);
    const auto stop = std::chrono::steady_clock::now();
    after();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    if (!started) {
      state.SkipWithError("the start-up failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
  meter.Report(state);
  state.counters["document_bytes"] = static_cast<double>(document.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// InitFeatureManager() alone; the tear-down is not timed.
void InitRuntime(benchmark::State& state) {
  RunSeries(
      state,
      [](std::istream& stream) {
        return InitFeatureManager(stream, "win", "") == kStatusSuccess;
      },
      [] { DeinitFeatureManager(); });
}

void PugixmlFloorRuntime(benchmark::State& state) {
  RunSeries(
      state,
      [](std::istream& stream) {
        benchmark::DoNotOptimize(PugixmlReadAndWalk(stream));
        benchmark::DoNotOptimize(PugixmlInflateAndWalkBuiltin());
        return true;
      },
      [] {});
}

// The start-up series, from a document with no feature (the built-in
// document's cost alone) to 10^6 features. Read_xml's tree of 10^6 features
// would take 2 GB: the property-tree rows stop at 10^5.
void SeriesSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("features")
      ->Arg(0)
      ->Arg(1000)
      ->Arg(10000)
      ->Arg(100000)
      ->Arg(1000000)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

void RuntimeSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("features")
      ->Arg(1000)
      ->Arg(10000)
      ->Arg(100000)
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(InitDeinitEmpty)
    ->Name("Startup/InitDeinit/empty")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(InflateReadXmlBuiltin)
    ->Name("Startup/InflateReadXml/builtin")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(InitDeinitRuntime)
    ->Name("Startup/InitDeinit/runtime")
    ->Apply(RuntimeSizes);
BENCHMARK(ReadXmlRuntime)
    ->Name("Startup/InflateReadXml/runtime")
    ->Apply(RuntimeSizes);
BENCHMARK(InitRuntime)->Name("Startup/Init/runtime")->Apply(SeriesSizes);
BENCHMARK(PugixmlFloorRuntime)
    ->Name("Startup/PugixmlFloor/runtime")
    ->Apply(SeriesSizes);

}  // namespace
}  // namespace qv::bench
