#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build (build/fuzz) and runs
# each for a share of a short while on its committed seed corpus:
#   timeline-xml       the interchange reader
#   project-document   the project document reader
#   http-content       the decoding of compressed HTTP replies
#   json-reader        the fast JSON reader against the JSON library
#
#   scripts/fuzz-smoke.sh [seconds]      default 30, split between the targets
#
# Needs clang 16 or later with its libFuzzer runtime (Debian: clang-16 and
# libclang-rt-16-dev, listed in scripts/setup.sh). FUZZ_CXX picks another
# compiler, JOBS the build parallelism. Exits non-zero when the build fails or the
# fuzzer finds a crash, a leak or a sanitizer report; the failing input is left in
# build/fuzz/artifacts/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-30}"
cxx="${FUZZ_CXX:-clang++-16}"
jobs="${JOBS:-3}"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz-smoke: $cxx not found (run scripts/setup.sh)" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$cxx" \
  -DORYN_FUZZ=ON -DORYN_BUILD_TESTS=OFF -DORYN_BUILD_BENCH=OFF >/dev/null
targets=(timeline-xml project-document http-content json-reader)
cmake --build "$build" -j "$jobs" --target oryn_fuzz_timeline_xml oryn_fuzz_project_document oryn_fuzz_http_content oryn_fuzz_json_reader

artifacts="$build/artifacts"
mkdir -p "$artifacts"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
# Readable stacks in reports: any llvm-symbolizer will do.
for symbolizer in llvm-symbolizer-16 llvm-symbolizer llvm-symbolizer-14; do
  if command -v "$symbolizer" >/dev/null 2>&1; then
    export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v "$symbolizer")}"
    break
  fi
done

share=$(( seconds / ${#targets[@]} ))
(( share < 1 )) && share=1
for target in "${targets[@]}"; do
  # libFuzzer adds the inputs it finds to the first corpus folder; keep the
  # committed seeds untouched by working on a copy.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  cp "$root/fuzz/corpus/$target"/* "$corpus"/
  dict=()
  [[ -f "$root/fuzz/$target.dict" ]] && dict=(-dict="$root/fuzz/$target.dict")
  echo "fuzz-smoke: $target for ${share} s"
  "$build/fuzz/oryn_fuzz_${target//-/_}" \
    -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    "${dict[@]}" -artifact_prefix="$artifacts/$target-" -print_final_stats=1 \
    "$corpus"
done
