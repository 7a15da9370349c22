#pragma once

#include <QString>

namespace oryn {

/// The edit decision list of one lane of connected pictures. A CMX 3600 list has
/// one picture channel, so each lane above the storyline is a list of its own on
/// channel V, with the storyline's record times, written beside the main list.
struct EDLLaneList {
    /// The lane as editors name tracks: "V2" for the lowest lane above the storyline.
    QString track;
    QString text;
    qint64 eventCount = 0;
    /// The file it was written to (its name only); empty until saved.
    QString fileName;

    bool operator==(const EDLLaneList&) const = default;
};

} // namespace oryn
