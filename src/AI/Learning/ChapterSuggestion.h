#pragma once

#include <QString>

namespace oryn {

/// A chapter point where the tension of the cut dips.
struct ChapterSuggestion {
    QString id;
    qint64 frame = 0;
    /// "m:ss".
    QString timecode;
    QString suggestedTitle;
    double confidence = 0;
    bool operator==(const ChapterSuggestion&) const = default;
};

/// The best stretch of the cut for a vertical short of one requested length.
struct ShortSegment {
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    qint64 durationSecs = 0;
    double score = 0;
    QString hook;
    bool operator==(const ShortSegment&) const = default;
};

} // namespace oryn
