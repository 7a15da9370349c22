#!/usr/bin/env bash
# Builds the libFuzzer targets in their own clang build (build/fuzz) and runs
# each for a share of a short while on its committed seed corpus:
#   timeline-xml       the interchange reader
#   project-document   the project document reader
#   http-content       the decoding of compressed HTTP replies
#   json-reader        the fast JSON reader against the JSON library
#   mp4-head           the movie header reader that cuts MP4 sample tables; its
#                      seeds are short MP4 / MOV / M4A files made here with ffmpeg
#   lut-file           the LUT readers: cube and 3dl read here and every format
#                      the LUT transform opens (the first byte picks the extension:
#                      cube, 3dl, csp, spi, clf/ctf, cdl …), written beside files a
#                      process list's <Reference path=…> may name (LUTs, a list
#                      that refers to itself, NaN, a FIFO, a link out of the folder)
#   captions           the caption file readers (SubRip, WebVTT, SCC, TTML/iTT,
#                      ASS/SSA), and the writers on what they read; its seeds hold
#                      hostile files too (an entity bomb, a line of unclosed braces)
#   media-decode       the media readers' decoding: a file opened as local media,
#                      its first picture track decoded into the frame pool's
#                      planes and its first sound track's frames placed as a seek
#                      places them; its seeds are tiny movies and sound files made
#                      here with ffmpeg, whole and cut short
#   outside-input      one target for several small readers, the first byte picks:
#                      caption burn-in (what the caption readers accept, laid out
#                      as import does and drawn by libass on a small picture), the
#                      plugin manifest (installed from a bundle folder), the render
#                      queue's journal (its recovery at start, then read again) and
#                      the reply decoders of the outside services (analysis, media
#                      generation, channel reference, account, review, publishing,
#                      the language model's completions)
#
#   scripts/fuzz-smoke.sh [seconds]      default 30, split evenly between the targets
#
# Needs clang 16 or later with its libFuzzer runtime (Debian: clang-16 and
# libclang-rt-16-dev, listed in scripts/setup.sh) and ffmpeg. FUZZ_CXX picks another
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

# -O1 with line tables: what libFuzzer's own guide builds with; against -O2 -g the
# build takes a third less CPU, and a report still names every file and line.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_COMPILER="$cxx" \
  -DORYN_FUZZ=ON -DORYN_BUILD_TESTS=OFF -DORYN_BUILD_BENCH=OFF >/dev/null
targets=(timeline-xml project-document http-content json-reader mp4-head lut-file captions outside-input media-decode)
cmake --build "$build" -j "$jobs" --target oryn_fuzz_timeline_xml oryn_fuzz_project_document oryn_fuzz_http_content \
  oryn_fuzz_json_reader oryn_fuzz_mp4_head oryn_fuzz_lut_file oryn_fuzz_captions oryn_fuzz_outside_input \
  oryn_fuzz_media_decode

# Seeds of the movie header reader: a few seconds each, the header at the end and
# at the front, sound alone and with a picture, in each of the movie flavours.
seeds="$build/seeds/mp4-head"
if [[ ! -f "$seeds/.made" ]]; then
  rm -rf "$seeds"
  mkdir -p "$seeds"
  tone=(-f lavfi -i "sine=frequency=440:sample_rate=16000:duration=3")
  # Two sound tracks: the muxer lays them in many chunks, as it does a long one.
  tones=("${tone[@]}" -f lavfi -i "sine=frequency=660:sample_rate=16000:duration=3" -map 0:a -map 1:a)
  picture=(-f lavfi -i "testsrc=size=32x24:rate=10:duration=3")
  sound=(-c:a aac -b:a 24k -ac 1)
  make_seed() { ffmpeg -nostdin -v error -y "$@"; }
  make_seed "${tone[@]}" "${sound[@]}" "$seeds/sound-one-chunk.m4a"
  make_seed "${tones[@]}" "${sound[@]}" "$seeds/sound-end.m4a"
  make_seed "${tones[@]}" "${sound[@]}" -movflags +faststart "$seeds/sound-front.m4a"
  make_seed "${tones[@]}" "${sound[@]}" -f mov "$seeds/sound.mov"
  make_seed "${picture[@]}" "${tone[@]}" -c:v mpeg4 -q:v 31 "${sound[@]}" -shortest "$seeds/both-end.mp4"
  make_seed "${picture[@]}" "${tone[@]}" -c:v mpeg4 -q:v 31 "${sound[@]}" -shortest -movflags +faststart \
    "$seeds/both-front.mp4"
  make_seed "${picture[@]}" "${tone[@]}" -c:v mpeg4 -q:v 31 -c:a pcm_s16le -ar 8000 -ac 1 -shortest \
    "$seeds/both-pcm.mov"
  touch "$seeds/.made"
fi

# Seeds of the decoding target: tiny pictures in the codecs whose decoders leave
# damaged rows unwritten and in the usual ones, and the sound files placed by a
# packet count, each whole and cut short.
seeds="$build/seeds/media-decode"
if [[ ! -f "$seeds/.made" ]]; then
  rm -rf "$seeds"
  mkdir -p "$seeds"
  picture=(-f lavfi -i "testsrc=size=32x24:rate=10:duration=0.5")
  tone=(-f lavfi -i "sine=frequency=440:sample_rate=16000:duration=1")
  make_seed() { ffmpeg -nostdin -v error -y "$@"; }
  make_seed "${picture[@]}" -c:v mjpeg -f mov "$seeds/mjpeg.mov"
  make_seed "${picture[@]}" -c:v png -f mov "$seeds/png.mov"
  make_seed "${picture[@]}" -c:v ffv1 "$seeds/ffv1.mkv"
  make_seed "${picture[@]}" -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$seeds/h264.mkv"
  make_seed "${picture[@]}" -c:v mpeg2video "$seeds/mpeg2.ts"
  make_seed "${tone[@]}" -c:a flac "$seeds/sound.flac"
  make_seed "${tone[@]}" -c:a flac "$seeds/flac.mkv"
  make_seed "${tone[@]}" -c:a libopus -b:a 16k "$seeds/opus.webm"
  make_seed "${tone[@]}" -c:a libopus -b:a 16k "$seeds/opus.ogg"
  for whole in "$seeds"/*; do
    size=$(stat -c %s "$whole")
    head -c $(( size * 2 / 3 )) "$whole" > "${whole%.*}-cut.${whole##*.}"
  done
  touch "$seeds/.made"
fi

artifacts="$build/artifacts"
logs="$build/logs"
mkdir -p "$artifacts" "$logs"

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
  if [[ -d "$root/fuzz/corpus/$target" ]]; then
    cp "$root/fuzz/corpus/$target"/* "$corpus"/
  else
    cp "$build/seeds/$target"/* "$corpus"/
  fi
  dict=()
  [[ -f "$root/fuzz/$target.dict" ]] && dict=(-dict="$root/fuzz/$target.dict")
  # Readers of outside text must stay bounded by what they read: an input of at
  # most 64 KB that makes one of them ask for 128 MB at once (an XML entity used
  # thousands of times, say) is a finding, not a slow run.
  memory=(-rss_limit_mb=2048)
  case "$target" in
    captions | timeline-xml | lut-file | outside-input) memory+=(-malloc_limit_mb=128) ;;
  esac
  # Each run's own output goes to its log: libFuzzer prints a line per input it
  # keeps, thousands in all, which would push what the tests said before this step
  # out of a CI log's tail. A failing run prints its log's end here.
  log="$logs/$target.log"
  status=0
  "$build/fuzz/oryn_fuzz_${target//-/_}" \
    -max_total_time="$share" -timeout=10 "${memory[@]}" -max_len=65536 \
    "${dict[@]}" -artifact_prefix="$artifacts/$target-" -print_final_stats=1 \
    "$corpus" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  if (( status != 0 )); then
    echo "fuzz-smoke: $target FAILED (exit $status) after ${runs:-?} runs; the end of $log:"
    tail -n 80 "$log"
    exit "$status"
  fi
  echo "fuzz-smoke: $target held for ${share} s: ${runs:-?} runs, peak ${peak:-?} MB"
done
