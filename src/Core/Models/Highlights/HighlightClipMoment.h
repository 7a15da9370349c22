#pragma once

#include <QString>

namespace oryn {

/// A scored stretch of one source clip, as the reel maker lists it.
struct HighlightClipMoment {
    QString id;
    QString sourceClipName;
    double startSeconds = 0;
    double endSeconds = 0;
    double score = 0;
    double emotionPeak = 0;
    double actionIntensity = 0;
    double audioEnergy = 0;
    bool isSelected = false;
    QString reason;

    bool operator==(const HighlightClipMoment&) const = default;
};

} // namespace oryn
