#!/usr/bin/env bash
# CI's run of the benchmark suite: every benchmark once, briefly, so that
# neither the suite nor bench/report can rot. Judges no timing: a shared CI
# machine gives no figures worth comparing (docs/performance.md has those).
#
# Builds the benchmark target of the release preset (a no-op when it is up to
# date), runs it with a tiny minimum time and a single iteration per push,
# and has bench/report check that every benchmark of the suite produced a
# result and that its charts can be drawn.
#
# Usage: bench/ci.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
cmake --preset release >/dev/null
cmake --build --preset release --target qvfm_benchmarks

# The charts need Debian's matplotlib, which only Debian's own interpreter
# sees; a python3 earlier on PATH (a version manager's) may lack it.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

results=$build/bench/ci-benchmarks.json
QVFM_BENCH_QUICK=1 "$build/bench/qvfm_benchmarks" \
  --benchmark_min_time=0.001 \
  --benchmark_out="$results" --benchmark_out_format=json >/dev/null
"$python" bench/report --no-judge --require-all --plot "$build/bench/plots" "$results"
for chart in query-cost throughput startup; do
  grep -q '<svg' "$build/bench/plots/$chart.svg"
done

# The refs scanner's benchmark, once briefly, so that it cannot rot either.
cmake --build --preset release --target qvfm_refs_benchmarks
"$build/bench/qvfm_refs_benchmarks" --benchmark_min_time=0.001 >/dev/null

# refs stays linear on the inputs that once blew it up: 10x the input may
# cost at most 15x the time and memory (a few seconds).
cmake --build --preset release --target qvfm_tool
"$python" bench/refs_linearity --qvfm "$build/tools/qvfm" >/dev/null

# The language server answering while it scans the Boost headers in the
# background, once (about a second); judged on a quiet machine, not here.
"$python" bench/lsp_responsiveness --qvfm "$build/tools/qvfm" --no-judge >/dev/null
