#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Inspector/BatchValue.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// Good / fair / poor counts of the selected clips that have a quality report.
struct BatchQualityTiers {
    qint64 good = 0;
    qint64 fair = 0;
    qint64 poor = 0;
    bool operator==(const BatchQualityTiers&) const = default;
};

/// What the batch inspector shows about several selected clips: counts and
/// durations, the role breakdown and quality tiers, and for each attribute the
/// batch edits change, whether the clips share one value or differ ("mixed").
struct BatchSelectionSummary {
    QList<Clip> clips;
    qint64 count = 0;
    double totalSeconds = 0;
    double averageSeconds = 0;
    qint64 lanes = 0;
    QList<QPair<QString, qint64>> roleBreakdown;
    BatchQualityTiers qualityTiers;

    BatchValue<std::optional<qint64>> rating;
    BatchValue<std::optional<QString>> colorLabel;
    BatchValue<std::optional<QString>> role;
    BatchValue<double> volume;
    BatchValue<double> speed;
    BatchValue<bool> disabled;

    /// The built-in roles the role grid offers, before the custom ones.
    static const QStringList& builtInRoles();
    /// The selected clips of `timeline` (storyline first, then connected clips), in that order.
    static QList<Clip> selectedClips(const Timeline& timeline, const QSet<QString>& ids);
    static BatchSelectionSummary make(const QList<Clip>& clips, double frameRate,
                                      const QMap<QString, ClipQualityReport>& reports, const QStringList& customRoles);
    /// (e + sharpness + stability) / 3, e = 1 for normal exposure and 0.45 otherwise.
    static double qualityScore(const ClipQualityReport& report);
    /// "1:05.50" for 65.5 s.
    static QString durationText(double seconds);
    /// "+0", "+12", "-7".
    static QString gradeValueText(double value);
    /// "Rate all 1 star", "Rate all 3 stars".
    static QString rateAllTooltip(int stars);
};

} // namespace oryn
