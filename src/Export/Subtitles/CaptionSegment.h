#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// One caption of the subtitles panel: its text over [startFrame, endFrame) of the
/// timeline the transcript belongs to. `frameRate` is the whole-number rate the
/// caption's stored form carries; timecodes are written at the store's exact rate.
struct CaptionSegment {
    QString id;
    QString text;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    bool isEditing = false;
    double confidence = 1.0;
    qint64 frameRate = 30;

    bool operator==(const CaptionSegment&) const = default;
};

/// All seven keys, in field order.
Json toJson(const CaptionSegment& segment);
/// Every key is required.
JsonStatus fromJson(const Json& j, CaptionSegment& out);

} // namespace oryn
