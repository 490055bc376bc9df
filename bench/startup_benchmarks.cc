// Start-up: InitFeatureManager() with DeinitFeatureManager(), with no
// runtime document and with generated ones of growing size, against the
// work no implementation of the design can skip: inflating the built-in
// bytes and running read_xml on them (and on the runtime document). A
// runtime document comes in a std::istringstream, as a host's would; the
// baseline reads the same kind of stream, so the copy into it weighs alike
// on both sides.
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
#include "qv/feature_manager.h"

namespace qv::bench {
namespace {

namespace xml = boost::property_tree::xml_parser;

// The flags the library reads documents with.
constexpr int kReadFlags =
    xml::no_concat_text | xml::no_comments | xml::trim_whitespace;

// Generated once per size and kept, so that no run pays for it.
const std::string& Document(std::int64_t features) {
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
  const std::string& document = Document(state.range(0));
  RunStartUps(state, [&] {
    std::istringstream stream(document);
    const int status = InitFeatureManager(stream, "win", "");
    DeinitFeatureManager();
    return status == kStatusSuccess;
  });
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadXmlRuntime(benchmark::State& state) {
  const std::string& document = Document(state.range(0));
  RunStartUps(state, [&] {
    std::istringstream stream(document);
    ReadXml(stream);
    InflateAndReadBuiltin();
    return true;
  });
  state.SetItemsProcessed(state.iterations() * state.range(0));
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

}  // namespace
}  // namespace qv::bench
