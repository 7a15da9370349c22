#pragma once

#include "Core/Models/Workspace/RoadmapFeatureKey.h"

#include <QColor>
#include <QStringList>

namespace oryn {

/// What the milestone sheet shows for one roadmap feature: fixed text built into
/// the editor, one pure function of the key.
struct RoadmapFeatureMeta {
    QString title;
    /// "MONTH 3 · Q1": the month, a middle dot, the quarter.
    QString month;
    QString icon;
    QString description;
    /// Exactly three for every feature.
    QStringList bullets;
    QString status;
    QString statusIcon;
    /// The primary colour for features live in the closed beta, the warning colour otherwise.
    QColor statusColor;

    /// The catalogue row of `key`; total over the twenty keys.
    static RoadmapFeatureMeta lookup(RoadmapFeatureKey key);
    /// The status line every feature in the closed beta carries.
    static QString liveStatus();
};

} // namespace oryn
