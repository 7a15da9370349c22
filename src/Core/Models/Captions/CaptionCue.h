#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>

namespace oryn {

/// One timed caption read from a caption file: its text (the caption's lines
/// joined with one space) and when it shows, in seconds from the file's zero.
struct CaptionCue {
    QString text;
    double start = 0.0;
    double end = 0.0;
    /// The file line the cue's timing is on (1 for the first), so a message can
    /// point at it; 0 when the cue did not come from a file.
    qsizetype line = 0;

    /// The end of a cue whose file gives it none and no end of anything that holds
    /// it: it shows until the programme it captions ends, which only the importer
    /// knows (CaptionClipLayout::withProgrammeEnd).
    static constexpr double kUntilProgrammeEnd = std::numeric_limits<double>::infinity();
    bool endsWithProgramme() const { return end == kUntilProgrammeEnd; }

    bool operator==(const CaptionCue&) const = default;
};

} // namespace oryn
