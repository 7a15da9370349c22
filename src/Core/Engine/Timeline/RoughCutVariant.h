#pragma once

#include "Core/Engine/Timeline/RoughCutStrategy.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace oryn {

/// One proposed rough cut: which clips it keeps and why. Not stored in files.
struct RoughCutVariant {
    QString id;
    QString name;
    RoughCutStrategy strategy = RoughCutStrategy::tightSocial;
    QList<QString> selectedClipIDs;
    qint64 estimatedDurationFrames = 0;
    /// 0 to 1.
    double qualityScore = 0;
    QString rationale;
    QDateTime createdAt;

    bool operator==(const RoughCutVariant&) const = default;
};

} // namespace oryn
