#pragma once

#include "Core/Models/Captions/CaptionCue.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// Where a caption file's times count from. Broadcast files time their captions
/// from the programme's start on the tape or server, 01:00:00:00 or 10:00:00:00,
/// so read as they stand they land hours into a timeline that starts at zero.
///
/// The programme start is the file's own where it gives one (an EBU-TT document's
/// start of programme; the hour an SCC file or an SMPTE-timed TTML document counts
/// its time codes from, in its own frames), else the hour of the earliest caption
/// when that is 1 to 23 (time code hours stop at 23; a time past them is no
/// programme start). Placing the file at the timeline's start takes that much off
/// every cue; the user may keep the file's times instead.
struct CaptionProgrammeStart {
    /// Seconds taken off every cue.
    double seconds = 0;
    /// Whether the file gives it (else it is the earliest caption's hour).
    bool fromFile = false;

    /// The start of the file's programme, or none when its cues count from zero
    /// (or from before the start it names, which would put them before the
    /// timeline's start).
    static std::optional<CaptionProgrammeStart> of(const QList<CaptionCue>& cues, std::optional<double> fileStart);

    /// The cues with `seconds` taken off their starts and ends (an end with the
    /// programme stays so).
    QList<CaptionCue> placedAtStart(QList<CaptionCue> cues) const;

    /// The sentence for the import's status, naming the start as time code at
    /// `frameRate` ("Its times count from 10:00:00:00, the file's programme start:
    /// they were placed from the timeline's start.").
    QString text(double frameRate) const;

    bool operator==(const CaptionProgrammeStart&) const = default;
};

} // namespace oryn
