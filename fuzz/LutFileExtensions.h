#pragma once
// The LUT file fuzzer's suffixes: its input's first byte picks one (modulo their
// count), so a seed names its format. Shared with the test that keeps the seeds of
// its cases in the fuzzer's corpus. Only ever appended to: a seed's format is
// its first byte's place here.

#include <array>

namespace oryn::fuzz {

inline constexpr std::array kLutFileExtensions{"cube", "3dl", "csp", "spi1d", "spi3d", "spimtx", "clf", "ctf", "cc",
                                               "ccc",  "cdl", "mga", "m3d",   "lut",   "vf",     "hdl", "cub", "look"};

} // namespace oryn::fuzz
