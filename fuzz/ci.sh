#!/usr/bin/env bash
# Builds the libFuzzer harnesses with the fuzz preset and runs each fuzzer
# from a copy of its seed corpus (plus its regression inputs, and for the
# decoder the built-in document) for FUZZ_SECONDS seconds (the fuzzers of
# the tool's C++ lexer, reference scanner, generate, lint, finding formats
# and usage-file reader, and of qvfm-prune's document edit, for
# FUZZ_TOOL_SECONDS), with
# the feature-document dictionary (C++ tokens for the lexer and the scanner,
# escape-prone bytes for generate and the finding formats, XML leniencies
# for lint, JSON members and escapes for usage files), and
# prints each fuzzer's executions a second.
# Fails when any fuzzer reports a crash, a leak, a sanitizer finding, a
# broken harness check or a timeout; the inputs are kept under
# <build>/fuzz-artifacts.
#
# Usage: fuzz/ci.sh            from the repository root (or anywhere)
# Environment:
#   FUZZ_SECONDS     run time of each fuzzer of the library (default 60)
#   FUZZ_TOOL_SECONDS  run time of each fuzzer of the tool's parsers
#                    (default 30)
#   FUZZ_PRESET      the configure preset of the build (default fuzz; the
#                    asan preset builds the same harnesses beside its tests,
#                    which is how scripts/run-tests builds them once)
#   FUZZ_BUILD_DIR   build directory (default build/<preset>, the preset's)
#   FUZZ_JOBS        parallel build jobs (default: all cores)
#   FUZZ_PARALLEL    fuzzers run at once, one a core (default: FUZZ_JOBS)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
library_seconds="${FUZZ_SECONDS:-60}"
tool_seconds="${FUZZ_TOOL_SECONDS:-30}"
preset="${FUZZ_PRESET:-fuzz}"
build="${FUZZ_BUILD_DIR:-$root/build/$preset}"
jobs="${FUZZ_JOBS:-$(nproc)}"
parallel="${FUZZ_PARALLEL:-$jobs}"

cmake --preset "$preset" -B "$build" >/dev/null
fuzzers=(documents decoder operations cpp_lexer refs_scan generate prune_document
         lint finding_formats usage_file lsp)
# The fuzzers alone: the preset builds the tool for the lint and
# finding-format harnesses, but neither its program nor its man pages.
cmake --build "$build" -j "$jobs" --target "${fuzzers[@]/#/qvfm_fuzz_}"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1:malloc_context_size=10"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
rm -rf "$artifacts"
mkdir -p "$artifacts"

# The seed corpus of one fuzzer, copied so that libFuzzer may add to it.
seed() {
  local name="$1" corpus="$work/$1"
  mkdir -p "$corpus"
  cp "fuzz/corpus/$name"/* "$corpus"/
  # Replayed by the tests in every build, not fuzzed from: every program
  # grown from it would read the shipped built-in document and run at a
  # fifth of the speed.
  rm -f "$corpus"/shipped_*
  if [ -d "fuzz/regressions/$name" ]; then
    find "fuzz/regressions/$name" -type f ! -name '*.md' -exec cp {} "$corpus"/ \;
  fi
  case "$name" in
    decoder)
      # The built-in document as the library carries it: raw DEFLATE.
      python3 - data/builtin_features.xml "$corpus/builtin_features.deflate" <<'PY'
import sys, zlib
data = open(sys.argv[1], 'rb').read()
packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
open(sys.argv[2], 'wb').write(packer.compress(data) + packer.flush())
PY
      ;;
  esac
  echo "$corpus"
}

# One fuzzer's run: its lines go to stdout, and its outcome to
# $work/<name>.result: the summary line, or nothing when it failed.
fuzz_one() {
  local name="$1" seconds="$library_seconds" dict=fuzz/feature_document.dict
  case "$name" in
    cpp_lexer|refs_scan)
      seconds="$tool_seconds"
      dict=fuzz/cpp_source.dict
      ;;
    generate)
      seconds="$tool_seconds"
      dict=fuzz/generate.dict
      ;;
    prune_document) seconds="$tool_seconds" ;;
    lint|finding_formats|usage_file)
      seconds="$tool_seconds"
      dict="fuzz/$name.dict"
      ;;
    # The language server: framing and dispatch, 20 s.
    lsp)
      seconds="${FUZZ_LSP_SECONDS:-20}"
      dict=fuzz/lsp_messages.dict
      ;;
  esac
  local corpus log="$artifacts/$name.log"
  corpus="$(seed "$name")"
  echo "== qvfm_fuzz_$name: ${seconds}s from $(ls "$corpus" | wc -l) seeds"
  # Documents past 4 KiB add little that smaller ones miss and slow every
  # execution down; the decoder's seeds hold the shipped document.
  local limits=()
  case "$name" in documents|cpp_lexer|refs_scan|generate|prune_document|lint|usage_file|lsp) limits=(-max_len=4096) ;; esac
  if "$build/fuzz/qvfm_fuzz_$name" "$corpus" "${limits[@]}" \
      -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -dict="$dict" \
      -artifact_prefix="$artifacts/$name-" -print_final_stats=1 \
      >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true
    local runs rate
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    printf '%-15s %8s exec/s  %10s runs in %ss\n' \
      "$name" "${rate:-?}" "${runs:-?}" "$seconds" >"$work/$name.result"
  else
    echo "qvfm_fuzz_$name FAILED; its log:"
    tail -n 60 "$log"
    : >"$work/$name.result"
  fi
}

# The fuzzers run side by side, one a core (each is a single process), so
# that every one gets its whole time on a core of its own; their lines are
# printed in the list's order.
running=0
for name in "${fuzzers[@]}"; do
  fuzz_one "$name" >"$work/$name.out" 2>&1 &
  running=$((running + 1))
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=()
summary=()
for name in "${fuzzers[@]}"; do
  cat "$work/$name.out"
  if [ -s "$work/$name.result" ]; then
    summary+=("$(cat "$work/$name.result")")
  else
    failed+=("$name")
  fi
done

echo "== summary (one core each)"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "fuzzers with findings: ${failed[*]} (inputs in $artifacts)"
  exit 1
fi
echo "fuzzers: no findings"
