#!/usr/bin/env python3
"""Compiles, with another preset's flags, the translation units that needed the most
memory in this build, each held to the memory limit: a build that CI does not run
(the README's own `make run` and `make test` build the `dev` preset; CI builds `ci`)
still cannot grow a compile over the limit without CI going red.

  check-preset-peaks.py BUILD_DIR FROM TO [--top N] [--known FILE]

BUILD_DIR is a finished build of preset FROM. The two presets may differ only in the
build type's flags (CMAKE_CXX_FLAGS_RELWITHDEBINFO) and in settings that change no
compile's memory (warnings as errors, how the watch treats a compile over the limit);
otherwise the check refuses, since it could not say what TO compiles. A translation
unit whose effective optimisation and debug levels (the last -O and -g of its
command) are the same under both presets needs the same memory under both, and the
FROM build's own watch holds it. Of the others, the N that needed the most memory in
FROM (this build's compile-peaks.txt, and for objects this build took from the
compiler cache, the figures of the last whole build in --known) are compiled with TO's
flags, and then further ones while the next could still reach the limit at the
largest growth from FROM's memory to TO's seen so far (with a margin), over a precompiled header made with them, through scripts/compile-peak.py
with the limit enforced, and through the compiler cache when there is one, so an
unchanged file costs nothing the next time. Objects go to BUILD_DIR/preset-check/TO.

Exit status 1 when a compile fails or is over the limit.
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# CMake's own flags for the build type when a preset does not set them.
DEFAULT_FLAGS = "-O2 -g -DNDEBUG"
# When no file was compiled afresh, the growth from one preset's flags to the other's
# that the check assumes; measured from -O1 -g0 to -O2 -g1 it is at most 1.14.
DEFAULT_GROWTH = 1.25
# The margin over the largest growth seen before a file is left uncompiled.
MARGIN = 1.1
# Cache settings that change no compile's memory.
NEUTRAL = {"ORYN_WARNINGS_AS_ERRORS", "ORYN_COMPILE_PEAK_ENFORCE", "CMAKE_CXX_FLAGS_RELWITHDEBINFO"}


def preset_variables(presets, name):
    """A configure preset's cache variables, its parents' first."""
    by_name = {p["name"]: p for p in presets["configurePresets"]}
    if name not in by_name:
        raise SystemExit(f"check-preset-peaks: no configure preset named {name}")
    preset = by_name[name]
    parents = preset.get("inherits", [])
    merged = {}
    for parent in [parents] if isinstance(parents, str) else parents:
        merged.update(preset_variables(presets, parent))
    for key, value in preset.get("cacheVariables", {}).items():
        merged[key] = value["value"] if isinstance(value, dict) else value
    return merged


def build_flags(variables):
    return variables.get("CMAKE_CXX_FLAGS_RELWITHDEBINFO", DEFAULT_FLAGS)


def differing_settings(source, target):
    keys = (set(source) | set(target)) - NEUTRAL
    return sorted(k for k in keys if source.get(k) != target.get(k))


def effective_levels(words):
    """The optimisation and debug levels a compile line ends with."""
    opt, debug = "-O0", "-g0"
    for w in words:
        if w.startswith("-O"):
            opt = w
        elif w == "-g" or (w.startswith("-g") and w[2:].isdigit()):
            debug = "-g2" if w == "-g" else w
    return opt, debug


def swap_flags(words, old, new):
    """The compile line with FROM's build type flags (one run of words) put as TO's."""
    old_words, new_words = old.split(), new.split()
    for i in range(len(words) - len(old_words) + 1):
        if words[i:i + len(old_words)] == old_words:
            return words[:i] + new_words + words[i + len(old_words):]
    return None


def option_value(words, option):
    for i, w in enumerate(words[:-1]):
        if w == option:
            return words[i + 1]
    return None


def replace_option(words, option, value):
    out = list(words)
    for i, w in enumerate(out[:-1]):
        if w == option:
            out[i + 1] = value
    return out


def normalized(path, build_dir):
    """A compiled file's name that stays the same in another clone or build folder."""
    path = os.path.realpath(path)
    if path.startswith(build_dir + os.sep):
        return "<build>/" + os.path.relpath(path, build_dir)
    return os.path.relpath(path, ROOT)


def read_peaks(path, build_dir, peaks):
    if not os.path.exists(path):
        return
    with open(path, errors="replace") as f:
        for line in f:
            fields = line.split()
            if len(fields) < 3 or fields[1] != "MB" or fields[0].startswith("#"):
                continue
            name = fields[2] if fields[2].startswith("<build>/") else normalized(fields[2], build_dir)
            try:
                peaks[name] = max(peaks.get(name, 0.0), float(fields[0]))
            except ValueError:
                continue


def cache_value(build_dir, name, default):
    cache = os.path.join(build_dir, "CMakeCache.txt")
    if os.path.exists(cache):
        with open(cache) as f:
            for line in f:
                if line.startswith(name + ":"):
                    return line.split("=", 1)[1].strip()
    return default


def launcher(check_dir, log, limit_mb, use_cache):
    """The words put before a compile: the watch, under the compiler cache when there is one."""
    watch = [sys.executable, os.path.join(HERE, "compile-peak.py"), log, str(limit_mb), "--"]
    ccache = shutil.which("ccache") if use_cache else None
    if not ccache:
        return watch
    prefix = os.path.join(check_dir, "compile-peak-prefix")
    with open(prefix, "w") as f:
        f.write("#!/bin/sh\nexec " + " ".join(shlex.quote(w) for w in watch) + ' "$@"\n')
    os.chmod(prefix, 0o755)
    env = ["env", "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime",
           f"CCACHE_BASEDIR={ROOT}", "CCACHE_NOHASHDIR=1", "CCACHE_DEPEND=1", "CCACHE_INODECACHE=1",
           f"CCACHE_PREFIX={prefix}"]
    return env + [ccache]


def run(words, directory):
    done = subprocess.run(words, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("build_dir")
    ap.add_argument("source_preset")
    ap.add_argument("target_preset")
    ap.add_argument("--top", type=int, default=6)
    ap.add_argument("--known", default=os.path.join(ROOT, "cmake", "compile-peaks-ci.txt"))
    ap.add_argument("--jobs", type=int, default=0)
    ap.add_argument("--presets", default=os.path.join(ROOT, "CMakePresets.json"))
    ap.add_argument("--no-cache", action="store_true", help="compile without the compiler cache")
    args = ap.parse_args(argv[1:])
    build_dir = os.path.realpath(args.build_dir)

    with open(args.presets) as f:
        presets = json.load(f)
    source = preset_variables(presets, args.source_preset)
    target = preset_variables(presets, args.target_preset)
    differing = differing_settings(source, target)
    if differing:
        print(f"FAIL check-preset-peaks: {args.target_preset} differs from {args.source_preset} in "
              f"{', '.join(differing)}, which this check cannot carry over to {args.source_preset}'s compiles")
        return 1
    old, new = build_flags(source), build_flags(target)

    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    peaks = {}
    read_peaks(args.known, build_dir, peaks)
    read_peaks(os.path.join(build_dir, "compile-peaks.txt"), build_dir, peaks)

    check_dir = os.path.join(build_dir, "preset-check", args.target_preset)
    os.makedirs(check_dir, exist_ok=True)
    limit_mb = int(cache_value(build_dir, "ORYN_COMPILE_PEAK_LIMIT_MB", "1536"))
    log = os.path.join(check_dir, "compile-peaks.txt")
    prefix = launcher(check_dir, log, limit_mb, not args.no_cache)

    headers, candidates, same = {}, [], 0
    for e in entries:
        words = shlex.split(e["command"])
        swapped = swap_flags(words, old, new)
        if swapped is None:
            print(f"FAIL check-preset-peaks: {e['file']} is not compiled with {args.source_preset}'s flags "
                  f"({old})")
            return 1
        if e["file"].endswith("cmake_pch.hxx.cxx"):
            headers[os.path.dirname(os.path.realpath(e["file"]))] = (e, swapped)
            continue
        if effective_levels(words) == effective_levels(swapped):
            same += 1
            continue
        candidates.append((peaks.get(normalized(e["file"], build_dir), 0.0), e, swapped))
    candidates.sort(key=lambda c: -c[0])
    chosen = candidates[:args.top]
    unmeasured = sum(1 for c in candidates if c[0] == 0.0)

    # The precompiled headers the chosen files read, made again with TO's flags.
    jobs = args.jobs or len(os.sched_getaffinity(0))
    needed = {}
    for _, e, swapped in chosen:
        include = option_value(swapped, "-include")
        if include and include.endswith("cmake_pch.hxx"):
            needed[os.path.dirname(os.path.realpath(include))] = include
    moved = {}
    for folder, include in needed.items():
        if folder not in headers:
            print(f"FAIL check-preset-peaks: no compile of the precompiled header {include}")
            return 1
        e, swapped = headers[folder]
        target_folder = os.path.join(check_dir, os.path.relpath(folder, build_dir))
        os.makedirs(target_folder, exist_ok=True)
        shutil.copyfile(include, os.path.join(target_folder, "cmake_pch.hxx"))
        moved[include] = os.path.join(target_folder, "cmake_pch.hxx")
        words = replace_option(swapped, "-include", moved[include])
        words = replace_option(words, "-o", moved[include] + ".gch")
        status, output = run(prefix + words + ["-MD", "-MF", moved[include] + ".gch.d"], e["directory"])
        if status != 0:
            print(output)
            print(f"FAIL check-preset-peaks: the precompiled header {include} with {args.target_preset}'s flags")
            return 1

    def compile_one(item):
        peak, e, swapped = item
        words = replace_option(swapped, "-include", moved.get(option_value(swapped, "-include"), ""))
        obj = os.path.join(check_dir, os.path.relpath(os.path.realpath(e["file"]), build_dir) + ".o")
        os.makedirs(os.path.dirname(obj), exist_ok=True)
        words = replace_option(words, "-o", obj)
        status, output = run(prefix + words + ["-MD", "-MF", obj + ".d"], e["directory"])
        return item, status, output

    failed = 0
    theirs = {}

    def compile_all(items):
        nonlocal failed
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            for (peak, e, _), status, output in pool.map(compile_one, items):
                name = normalized(e["file"], build_dir)
                if status != 0:
                    failed += 1
                    print(output.strip())
                    print(f"FAIL check-preset-peaks: {name} with {args.target_preset}'s flags")
                else:
                    print(f"ok {name} ({peak:.0f} MB with {args.source_preset}'s flags)")
        read_peaks(log, build_dir, theirs)

    def growth():
        """The largest ratio of a file's memory under TO to its memory under FROM seen
        so far (a file taken from the cache gives none)."""
        ratios = [theirs[normalized(e["file"], build_dir)] / peak for peak, e, _ in chosen
                  if peak > 0 and normalized(e["file"], build_dir) in theirs]
        return max(ratios) if ratios else DEFAULT_GROWTH

    compile_all(chosen)
    # Go on down the list while the next file could still reach the limit at the
    # largest growth seen, with a margin.
    while len(chosen) < len(candidates) and candidates[len(chosen)][0] * growth() * MARGIN >= limit_mb:
        more = candidates[len(chosen):len(chosen) + max(1, jobs)]
        chosen += more
        compile_all(more)
    rest = candidates[len(chosen)][0] if len(chosen) < len(candidates) else 0.0
    print(f"check-preset-peaks: the files not compiled needed at most {rest:.0f} MB with "
          f"{args.source_preset}'s flags: at the largest growth seen ({growth():.2f}x), "
          f"{rest * growth():.0f} MB with {args.target_preset}'s, under the {limit_mb} MB limit")
    print(f"check-preset-peaks: {len(chosen)} of {len(candidates)} translation units whose flags differ in "
          f"{args.target_preset} compiled with them ({same} compile alike in both presets; {unmeasured} "
          f"without a measured peak); largest with {args.target_preset}'s flags this run: "
          + (", ".join(f"{v:.0f} MB {k}" for k, v in sorted(theirs.items(), key=lambda kv: -kv[1])[:5])
             or "none (all from the compiler cache)"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
