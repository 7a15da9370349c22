#pragma once

namespace oryn {

/// A stretch of a file's sound that stays below a level, in seconds of the file.
struct SilenceStretch {
    double startSeconds = 0;
    double endSeconds = 0;
    bool operator==(const SilenceStretch&) const = default;
};

} // namespace oryn
