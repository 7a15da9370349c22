#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, run and test.
# Idempotent: only missing packages are installed. Runs as root or through sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config clang lld python3
  # llvm-objdump: the fused multiply-add check reads the libraries with it (scripts/check-fused-objects.py)
  llvm
  # fuzzing (scripts/fuzz-smoke.sh): clang 16 and its libFuzzer runtime
  clang-16 libclang-rt-16-dev
  # foundation and views
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev qt6-multimedia-dev
  # interface faces and symbols (Inter for the sans face, DejaVu Sans Mono, Breeze icons)
  fonts-inter fonts-dejavu-core breeze-icon-theme
  # title faces: metric-compatible free sans for the Helvetica family titles name
  fonts-urw-base35 fonts-liberation2
  nlohmann-json3-dev libfmt-dev
  # media
  ffmpeg libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  # subtitles and captions drawn on the picture (fonts through fontconfig)
  libass-dev libfontconfig-dev libfreetype-dev
  # object tracking (CSRT lives in the contrib modules)
  libopencv-dev libopencv-contrib-dev
  # stabilisation (camera motion detection and smoothing)
  libvidstab-dev
  # faces and people (OpenCV's Haar cascades)
  opencv-data
  # text in pictures (the English model)
  libtesseract-dev tesseract-ocr-eng
  # speech recognition (the en-us acoustic and language models)
  libpocketsphinx-dev pocketsphinx-en-us
  # loudness and spectra
  libebur128-dev libfftw3-dev
  # music library tags and fingerprints (fpcalc checks our fingerprints in tests)
  libtag1-dev libchromaprint-dev libchromaprint-tools
  # LUT files and colour-space transforms (the tools check our LUTs in tests)
  libopencolorio-dev opencolorio-tools
  # sample-rate conversion of the mix (sources at odd rates, retimed clips, mixdown rates)
  libsoxr-dev
  # pitch shifting and time stretching of clips
  librubberband-dev
  # voice-over synthesis
  libespeak-ng-dev
  # look-alike plugin names (ICU's spoof checker and its confusables data)
  libicu-dev
  # the project's local search index (SQLite with FTS5)
  libsqlite3-dev
  # secrets and password hashing
  libsecret-1-dev libsodium-dev zlib1g-dev dbus dbus-x11 gnome-keyring
  # the keyring prompt tests answer gnome-keyring's prompter protocol (its secret exchange)
  libgcrypt20-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # test speech (also the spoken phrases of the audio repair tests and the voices
  # of the café ambience, which the espeak-ng program speaks) and its peer
  # decoder, read-speech recordings, sample pictures and videos
  pocketsphinx flite espeak-ng pocketsphinx-testdata opencv-doc
  # peer readers of the beat detector (tempo) and of the XML chapter list
  aubio-tools libxml2-utils
  # the second peer of the export benchmarks (MLT)
  melt
  # the diagnostics bundle's archive tool, and its reader in the tests
  zip unzip
  # a screen reader's client on the accessibility bus (the bus and its registry,
  # a virtual display for the toolkit's bus bridge, and the client's D-Bus bindings)
  at-spi2-core xvfb xauth python3-dbus python3-gi
  # a walk of the real window on the virtual display: a window manager, keys and
  # clicks sent to it, and screenshots of it
  openbox xdotool x11-apps
  # a real sound server for the playback tests (a null sink recorded from its
  # monitor), started by the test itself
  pulseaudio pulseaudio-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "Missing packages (${missing[*]}) and neither root nor sudo is available." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
