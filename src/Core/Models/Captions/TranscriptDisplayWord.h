#pragma once

#include <QString>

namespace oryn {

/// One recognised word as the transcript panel shows it, times in seconds.
struct TranscriptDisplayWord {
    QString id;
    QString text;
    double startSeconds = 0;
    double endSeconds = 0;
    float confidence = 0;
    QString speakerLabel;
    /// A filler word or phrase ("um", "uh", "you know", "like", "actually",
    /// "basically"), drawn as one.
    bool isFiller = false;
    bool isPause = false;
    bool isHighlighted = false;
    /// Marked for the cut. "um", "uh" and a "you know" pair start struck; the
    /// fillers that are often real words start only marked for review.
    bool isStruck = false;

    bool operator==(const TranscriptDisplayWord&) const = default;
};

} // namespace oryn
