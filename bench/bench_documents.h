// Feature documents the benchmarks read, generated in memory.
#ifndef QVFM_BENCH_BENCH_DOCUMENTS_H_
#define QVFM_BENCH_BENCH_DOCUMENTS_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace qv::bench {

// A runtime document of `features` features shaped like a host's: groups of
// a parent and its options one level down, some with a platform list, some
// marked configurable in release, a few with properties. The count is exact.
std::string GeneratedDocument(std::size_t features);

// GeneratedDocument(features), made once per size and kept for the
// process's life, so that no benchmark run pays for making it.
const std::string& KeptGeneratedDocument(std::int64_t features);

// The runtime document of the realistic manager: a generated list of a few
// hundred features plus the features the query shapes name (see
// query_setup.h).
std::string RealisticRuntimeDocument();

}  // namespace qv::bench

#endif  // QVFM_BENCH_BENCH_DOCUMENTS_H_
