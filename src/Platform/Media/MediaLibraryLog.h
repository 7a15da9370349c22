#pragma once

namespace oryn {

/// Keeps FFmpeg's libraries quiet on the terminal: only their errors are printed,
/// so a normal export or decode writes nothing to stderr (encoders otherwise
/// announce their settings and statistics there). Safe to call from any thread,
/// any number of times.
void quietMediaLibraryLog();

} // namespace oryn
