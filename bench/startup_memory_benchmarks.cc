// Peak memory of start-up: how far the resident set rises above where it
// stood while InitFeatureManager() reads a generated runtime document from a
// std::istringstream (made beforehand: the host's copy of the text is not
// the start-up's), beside the same rise for the pugixml floor
// (pugixml_floor.h) and for the reader's parser alone. Each start-up runs in a
// child process of its own (fork), with the allocator's free memory handed back
// and the peak reset just before it, so that neither earlier benchmarks nor the
// parent's heap hide or add to the rise. Linux only: the peak comes from
// /proc/self.
#if defined(__linux__)

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/property_tree/detail/rapidxml.hpp>

#include "bench_documents.h"
#include "documents/document_buffer.h"
#include "pugixml_floor.h"
#include "qv/feature_manager.h"

namespace qv::bench {
namespace {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
std::int64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0) {
      return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
  }
  return -1;
}

// The rise of the resident set's peak over `startUp`, measured in a child
// process; -1 when it cannot be measured.
template <class StartUp>
std::int64_t PeakRise(StartUp&& startUp) {
  int channel[2];
  if (pipe(channel) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    close(channel[0]);
    std::int64_t rise = -1;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    // Writing 5 to clear_refs resets the peak to the current resident set.
    if (std::ofstream("/proc/self/clear_refs") << "5") {
      const std::int64_t before = StatusBytes("VmRSS");
      if (startUp()) rise = StatusBytes("VmHWM") - before;
    }
    const ssize_t written = write(channel[1], &rise, sizeof rise);
    _exit(written == sizeof rise ? 0 : 1);
  }
  close(channel[1]);
  std::int64_t rise = -1;
  if (read(channel[0], &rise, sizeof rise) != sizeof rise) rise = -1;
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? rise : -1;
}

// Runs the measure once per iteration and reports the rise in bytes and per
// byte of the document.
template <class Read>
void MeasurePeak(benchmark::State& state, Read&& read) {
  const std::string& document = KeptGeneratedDocument(state.range(0));
  std::int64_t rise = -1;
  for (auto _ : state) {
    // Made before the child starts, and so before the peak is reset: the
    // host's copy of the text, which the start-up only reads.
    std::istringstream stream(document);
    rise = PeakRise([&] { return read(stream); });
    if (rise < 0) {
      state.SkipWithError("the peak could not be measured");
      return;
    }
  }
  state.counters["peak_rise_bytes"] = static_cast<double>(rise);
  state.counters["document_bytes"] = static_cast<double>(document.size());
  state.counters["peak_rise_per_byte"] =
      static_cast<double>(rise) / static_cast<double>(document.size());
}

void InitFeatureManagerPeak(benchmark::State& state) {
  MeasurePeak(state, [](std::istream& stream) {
    const int status = InitFeatureManager(stream, "win", "");
    DeinitFeatureManager();
    return status == kStatusSuccess;
  });
}

void PugixmlFloorPeak(benchmark::State& state) {
  MeasurePeak(state, [](std::istream& stream) {
    benchmark::DoNotOptimize(PugixmlReadAndWalk(stream));
    benchmark::DoNotOptimize(PugixmlInflateAndWalkBuiltin());
    return true;
  });
}

// The text read into one buffer and parsed in place with the reader's parser
// and flags, nothing walked or built: what any reader that parses the whole
// text with that parser holds at the end of its parse.
void ParserAlonePeak(benchmark::State& state) {
  namespace rapidxml = boost::property_tree::detail::rapidxml;
  MeasurePeak(state, [](std::istream& stream) {
    detail::DocumentBuffer buffer = detail::DocumentBuffer::Read(stream, "", 0);
    rapidxml::xml_document<char> parsed;
    parsed.parse<rapidxml::parse_normalize_whitespace |
                 rapidxml::parse_trim_whitespace>(buffer.data());
    benchmark::DoNotOptimize(parsed.first_node());
    return true;
  });
}

void PeakSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("features")
      ->Arg(1000)
      ->Arg(10000)
      ->Arg(100000)
      ->Arg(1000000)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(InitFeatureManagerPeak)
    ->Name("Startup/PeakMemory/InitDeinit")
    ->Apply(PeakSizes);
BENCHMARK(PugixmlFloorPeak)
    ->Name("Startup/PeakMemory/PugixmlFloor")
    ->Apply(PeakSizes);
BENCHMARK(ParserAlonePeak)
    ->Name("Startup/PeakMemory/ParserAlone")
    ->Apply(PeakSizes);

}  // namespace
}  // namespace qv::bench

#endif  // defined(__linux__)
