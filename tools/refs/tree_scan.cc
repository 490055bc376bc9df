#include "refs/tree_scan.h"

#include "cli/document_input.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>

namespace qvfm_tool::refs {

namespace {

// Below this many files one thread scans faster than starting more.
constexpr std::size_t kFilesPerThread = 32;
constexpr unsigned kMostThreads = 8;

bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text = ReadStream(file);  // std::bad_alloc when memory runs out
  return !file.bad();
}

void ScanOne(const SourceFile& file, const std::string* given,
             const ScanSettings& settings, ScannedFile& result) {
  try {
    std::string text;
    if (given != nullptr) {
      text = *given;
    } else if (!ReadWhole(file.path, text)) {
      result.label = file.label;
      result.error =
          file.label + ": error: cannot read: " + std::strerror(errno);
      return;
    }
    result = ScanText(file.label, text, settings);
  } catch (const std::bad_alloc&) {
    result = ScannedFile{};
    result.label = file.label;
    result.error = file.label + ": error: out of memory";
  }
}

}  // namespace

ScannedFile ScanText(std::string label, const std::string& text,
                     const ScanSettings& settings) {
  ScannedFile result;
  result.label = std::move(label);
  result.bytes = text.size();
  result.scan = ScanSource(text, settings);
  if (!result.scan.references.empty()) {
    const located::SourcePositions positions(text);
    for (const SourceReference& reference : result.scan.references) {
      result.positions.push_back(positions.At(reference.offset));
    }
  }
  return result;
}

std::vector<ScannedFile> ScanFiles(const std::vector<SourceFile>& files,
                                   const ScanSettings& settings) {
  std::vector<ScannedFile> results(files.size());
  std::string input;
  bool inputRead = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].path != "-") continue;
    try {
      input = ReadStream(std::cin);
    } catch (const std::bad_alloc&) {
      results[i].label = files[i].label;
      results[i].error = files[i].label + ": error: out of memory";
      inputRead = true;
      continue;
    }
    inputRead = true;
    ScanOne(files[i], &input, settings, results[i]);
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      if (files[i].path == "-" && inputRead) continue;
      ScanOne(files[i], nullptr, settings, results[i]);
    }
  };
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const auto wanted = static_cast<unsigned>(
      std::min<std::size_t>(files.size() / kFilesPerThread, kMostThreads));
  const unsigned threads = std::min(hardware, std::max(1u, wanted));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads: the others take the work
    }
  }
  work();
  for (std::thread& thread : pool) thread.join();
  return results;
}

}  // namespace qvfm_tool::refs
