#pragma once

#include <QString>

namespace oryn {

/// One timed caption read from a caption file: its text (the caption's lines
/// joined with one space) and when it shows, in seconds from the file's zero.
struct CaptionCue {
    QString text;
    double start = 0.0;
    double end = 0.0;

    bool operator==(const CaptionCue&) const = default;
};

} // namespace oryn
