#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

enum class ThumbnailCategory { reaction, cinematic, textHeavy, actionShot, mystery };

template <>
struct EnumTraits<ThumbnailCategory> {
    using C = ThumbnailCategory;
    static constexpr std::array<EnumCase<C>, 5> cases{{
        {C::reaction, "Reaction Face"},
        {C::cinematic, "Cinematic Shot"},
        {C::textHeavy, "Text + Subject"},
        {C::actionShot, "Action Moment"},
        {C::mystery, "Mystery / Curiosity"},
    }};
};

/// One shot's middle frame rated as a thumbnail on five criteria.
struct ThumbnailScore {
    QString id;
    /// Seconds: the shot's middle frame divided by the frame rate.
    double frameTimestamp = 0;
    double overallScore = 0;
    double facePresence = 0;
    double textReadability = 0;
    double colorContrast = 0;
    double emotionalImpact = 0;
    double compositionScore = 0;
    QList<QString> suggestions;
    ThumbnailCategory category = ThumbnailCategory::mystery;
    bool operator==(const ThumbnailScore&) const = default;
};

struct ThumbnailAnalysis {
    /// Best first, at most ten.
    QList<ThumbnailScore> candidates;
    std::optional<ThumbnailScore> bestCandidate;
    QString nicheRecommendation;
    QString avgChannelThumbnailStyle;
    bool operator==(const ThumbnailAnalysis&) const = default;
};

struct ThumbnailCandidate {
    QString id;
    qint64 frame = 0;
    double score = 0;
    QString reason;
    bool operator==(const ThumbnailCandidate&) const = default;
};

/// What the picture of a shot's middle frame measures, in place of the guesses
/// from motion and subject density.
struct ThumbnailFrameMeasure {
    /// Luma contrast combined with colourfulness, 0…1.
    double colorContrast = 0;
    /// Room left for text: 1 − the share of edge pixels, 0…1.
    double textReadability = 0;
    bool operator==(const ThumbnailFrameMeasure&) const = default;
};

} // namespace oryn
