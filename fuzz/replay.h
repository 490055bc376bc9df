// Replaying fuzz inputs through a harness outside libFuzzer: the seed
// corpora and checked-in regression inputs, in every build, by the replay
// tests of the library (tests/reliability) and of the tool (tools/tests).
#ifndef QVFM_FUZZ_REPLAY_H_
#define QVFM_FUZZ_REPLAY_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>

namespace qv::fuzz {

using Harness = void (*)(const std::uint8_t*, std::size_t);

// One file through `harness`, its name on standard error first, so that a
// failed check names the input.
inline void Replay(Harness harness, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)),
                          std::istreambuf_iterator<char>());
  std::cerr << "replaying " << path << "\n";
  harness(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Every file under `fuzzDir`/`folder` but the notes (*.md); returns how
// many there were (0 when the folder does not exist).
inline std::size_t ReplayFolder(Harness harness, const std::string& fuzzDir,
                                const std::string& folder) {
  const std::filesystem::path root = std::filesystem::path(fuzzDir) / folder;
  std::size_t replayed = 0;
  if (!std::filesystem::exists(root)) return replayed;
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    Replay(harness, entry.path().string());
    ++replayed;
  }
  return replayed;
}

// A fuzzer of a parameterised replay test: its folder name and harness.
struct FuzzerCase {
  const char* name;
  Harness harness;
};

inline void PrintTo(const FuzzerCase& fuzzer, std::ostream* out) {
  *out << fuzzer.name;
}

}  // namespace qv::fuzz

#endif  // QVFM_FUZZ_REPLAY_H_
