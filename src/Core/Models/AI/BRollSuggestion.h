#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QString>

#include <optional>

namespace oryn {

/// A place the B-roll search suggests covering, in seconds of the timeline, with
/// the asset it found for it.
struct BRollSuggestion {
    QString id;
    QString keyword;
    double timelinePosition = 0;
    double insertDurationSeconds = 0;
    std::optional<MediaAsset> suggestedClip;
    double relevanceScore = 0;
    QString reason;
    bool confirmed = false;
    bool skipped = false;

    bool operator==(const BRollSuggestion&) const = default;
};

} // namespace oryn
