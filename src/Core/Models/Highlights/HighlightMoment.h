#pragma once

#include "Core/Models/Highlights/HighlightMetric.h"

#include <QString>

namespace oryn {

/// A moment of the reel panel, tagged with the one metric that scored it.
struct HighlightMoment {
    QString id;
    QString timecode;
    double timeSeconds = 0;
    HighlightMetric metric = HighlightMetric::emotion;
    double score = 0;
    double duration = 0;
    bool isSelected = false;
    QString note;

    bool operator==(const HighlightMoment&) const = default;
};

} // namespace oryn
