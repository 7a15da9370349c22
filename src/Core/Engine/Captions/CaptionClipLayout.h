#pragma once

#include "Core/Models/Captions/CaptionCue.h"
#include "Core/Models/Timeline/Clip.h"

#include <QList>
#include <QString>

namespace oryn {

struct Timeline;

/// Where caption cues go on a timeline: one title clip per cue, on the caption
/// lanes. Used by caption import and by the caption burn-in panel alike.
namespace CaptionClipLayout {

/// The caption title clips for `cues` on a timeline of `frameRate`: cues whose
/// start is not before their end are left out; so are cues whose times are not
/// frames a timeline can hold (not finite, negative, or ending beyond
/// InterchangeLimits::kMaxFrames), and their file lines go to `refusedLines`.
///
/// Captions go on lane `firstLane` (3 and up); one that would overlap a clip already there (from the
/// timeline's `connected` clips or an earlier cue) goes on the next lane up that
/// is free at its time, so overlapping captions keep their timing instead of
/// being pushed apart by the lane's no-overlap rule.
inline constexpr qint64 kCaptionLane = 3;

QList<Clip> clips(const QList<CaptionCue>& cues, double frameRate, const QList<Clip>& connected = {},
                  QList<qsizetype>* refusedLines = nullptr, qint64 firstLane = kCaptionLane);

/// Captions spread over at most this many lanes; beyond, they share the last.
inline constexpr qint64 kMaxCaptionLanes = 32;

/// How long a caption whose file gives it no end shows when it begins where the
/// programme has already ended (or on an empty timeline).
inline constexpr double kPastProgrammeSeconds = 2.0;

/// How the cues that end with the programme (CaptionCue::kUntilProgrammeEnd) were
/// given an end.
struct ProgrammeEnds {
    qsizetype atProgrammeEnd = 0; ///< ending where the timeline ends
    qsizetype pastProgrammeEnd = 0; ///< beginning at or after it: kPastProgrammeSeconds long

    /// The sentence for the import's status (ending in a full stop); empty when no
    /// cue was without an end.
    QString text() const;
    bool operator==(const ProgrammeEnds&) const = default;
};

/// The cues with each that ends with the programme ending where `timeline` ends
/// (its length: every clip end and marker); one beginning at or after that shows
/// for kPastProgrammeSeconds. The other cues are as they were.
QList<CaptionCue> withProgrammeEnd(QList<CaptionCue> cues, const Timeline& timeline, ProgrammeEnds* ends = nullptr);

} // namespace CaptionClipLayout

} // namespace oryn
