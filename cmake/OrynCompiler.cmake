# Compiler settings shared by every target: warnings, ccache, the linker, Qt string hygiene.

# No translation unit may need more compiler memory than this: a two-core machine
# with 24 GB builds two at once beside a test run. Each compile's peak is logged to
# compile-peaks.txt in the build folder (scripts/compile-peak.py). In CI
# (ORYN_COMPILE_PEAK_ENFORCE) one over the limit fails, and since under ccache the
# watch runs as its prefix command, such a compile is not stored and a later build
# cannot pass it from the cache. Elsewhere a compile over the limit is named on the
# build's output and kept: a compile that succeeded never fails a user's build (the
# Makefile runs no more compiles at once than the free memory holds, at the largest
# compile measured for the preset: cmake/compile-peaks-measured.txt). 0 turns the
# watch off.
set(ORYN_COMPILE_PEAK_LIMIT_MB 1536 CACHE STRING "Largest compiler memory one file may need, in MB (0: not watched)")
option(ORYN_COMPILE_PEAK_ENFORCE "A compile over ORYN_COMPILE_PEAK_LIMIT_MB fails the build (CI) instead of being reported" OFF)
find_program(ORYN_PYTHON3 python3)
set(ORYN_COMPILE_PEAK "")
if(ORYN_COMPILE_PEAK_LIMIT_MB GREATER 0 AND ORYN_PYTHON3)
  set(peak_mode "--report")
  if(ORYN_COMPILE_PEAK_ENFORCE)
    set(peak_mode "")
  endif()
  set(ORYN_COMPILE_PEAK "${ORYN_PYTHON3};${CMAKE_SOURCE_DIR}/scripts/compile-peak.py;${CMAKE_BINARY_DIR}/compile-peaks.txt;${ORYN_COMPILE_PEAK_LIMIT_MB};${peak_mode};--")
  list(REMOVE_ITEM ORYN_COMPILE_PEAK "")
endif()

find_program(ORYN_CCACHE ccache)
if(ORYN_CCACHE)
  # Precompiled headers need these sloppiness settings to be cacheable, and a base
  # folder lets a fresh clone in another path reuse the objects of the last one.
  set(ORYN_CCACHE_ENV
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
      # Debug info records the compile folder; without this ccache hashes it and
      # never reuses an object built in another clone or worktree.
      "CCACHE_NOHASHDIR=1"
      # On a miss, hash the compiler's own list of the headers it read instead of
      # running the preprocessor a second time: a cold build then costs about a
      # tenth less CPU (the preprocessor pass is ~0.5 s of each ~9 s unity batch).
      "CCACHE_DEPEND=1"
      # Keep each header's hash by its inode and times, so the ~190 MB precompiled
      # header and the thousand headers of a file are not hashed again for every
      # file that reads them (a tenth of a second or more a file, hit or miss).
      "CCACHE_INODECACHE=1")
  if(ORYN_COMPILE_PEAK)
    # ccache runs its prefix as one program, so the watch and its arguments go in a script.
    set(peak_prefix "${CMAKE_BINARY_DIR}/compile-peak-prefix")
    list(JOIN ORYN_COMPILE_PEAK "\" \"" peak_words)
    file(CONFIGURE OUTPUT "${peak_prefix}" CONTENT "#!/bin/sh\nexec \"${peak_words}\" \"$@\"\n" @ONLY)
    file(CHMOD "${peak_prefix}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
    list(APPEND ORYN_CCACHE_ENV "CCACHE_PREFIX=${peak_prefix}")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;${ORYN_CCACHE_ENV};${ORYN_CCACHE}")
elseif(ORYN_COMPILE_PEAK)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${ORYN_COMPILE_PEAK}")
endif()

# LLVM's linker links the test programs four to five times faster than the GNU one
# (13 s to 3 s of CPU for the largest): the links are the serial end of every build.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" ORYN_HAS_LLD)
if(ORYN_HAS_LLD)
  add_link_options("-fuse-ld=lld")
endif()

add_library(oryn_options INTERFACE)
target_compile_options(oryn_options INTERFACE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)
if(ORYN_WARNINGS_AS_ERRORS)
  target_compile_options(oryn_options INTERFACE -Werror)
endif()
target_compile_definitions(oryn_options INTERFACE
  QT_NO_KEYWORDS
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER)
