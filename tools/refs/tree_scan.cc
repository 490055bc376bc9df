#include "refs/tree_scan.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace qvfm_tool::refs {

namespace {

// Below this many files one thread scans faster than starting more.
constexpr std::size_t kFilesPerThread = 32;
constexpr unsigned kMostThreads = 8;

// Larger sources are no hand-written C++; reading them would only cost
// time and memory (a sparse file of gigabytes reads as NUL bytes).
constexpr std::size_t kMostSourceBytes = std::size_t{256} << 20;
constexpr const char* kTooLarge =
    "larger than 256 MiB, not read (--exclude skips it)";

// Reads `stream` into `text`, at most kMostSourceBytes; the error, or "".
std::string ReadBounded(std::istream& stream, std::string& text) {
  std::vector<char> chunk(1 << 16);
  while (
      stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
      stream.gcount() > 0) {
    const auto got = static_cast<std::size_t>(stream.gcount());
    if (text.size() + got > kMostSourceBytes) {
      return kTooLarge;
    }
    if (std::memchr(chunk.data(), '\0', got) != nullptr) {
      return "binary data (a NUL byte), not C++ source";
    }
    text.append(chunk.data(), got);  // std::bad_alloc when memory runs out
  }
  return stream.bad() ? "cannot read" : "";
}

void ScanOne(const SourceFile& file, std::istream* given,
             const ScanSettings& settings, ScannedFile& result) {
  result.label = file.label;
  try {
    std::string text;
    std::string error;
    if (given != nullptr) {
      error = ReadBounded(*given, text);
    } else {
      std::error_code sizeError;
      const std::uintmax_t size =
          std::filesystem::file_size(file.path, sizeError);
      std::ifstream in(file.path, std::ios::binary);
      if (!sizeError && size > kMostSourceBytes) {
        error = kTooLarge;
      } else if (!in) {
        // A file deleted while the tree was walked is no longer part of it.
        result.vanished = file.walked && errno == ENOENT;
        error = std::string("cannot read: ") + std::strerror(errno);
      } else {
        error = ReadBounded(in, text);
      }
    }
    if (!error.empty()) {
      result.error = file.label + ": error: " + error;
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
                                   const ScanSettings& settings,
                                   const AfterFile& afterFile) {
  std::vector<ScannedFile> results(files.size());
  // Standard input is read here, before the workers start.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files[i].path == "-") {
      ScanOne(files[i], &std::cin, settings, results[i]);
    }
  }
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> scanned{0};
  std::atomic<bool> stopped{false};
  const auto work = [&] {
    for (std::size_t i = next++; i < files.size() && !stopped; i = next++) {
      if (files[i].path != "-") {
        ScanOne(files[i], nullptr, settings, results[i]);
      }
      if (afterFile && !afterFile(++scanned)) stopped = true;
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
