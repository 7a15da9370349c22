#pragma once

// libvidstab's C headers, which declare no C linkage of their own.
extern "C" {
#include <vid.stab/libvidstab.h>
#include <vid.stab/transformtype_operations.h>
}

namespace oryn::VidStabLibrary {

/// Sends the library's messages to our log (errors and warnings only) instead of
/// standard error. Safe to call from any thread, any number of times.
void quietenLog();

} // namespace oryn::VidStabLibrary
