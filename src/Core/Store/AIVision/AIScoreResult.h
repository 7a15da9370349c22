#pragma once

#include "Core/Store/AIVision/QualityDimension.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

/// The quality rating of one clip: the weighted sum of its six dimensions, the
/// dimensions themselves and their recommendations in text order.
struct AIScoreResult {
    QString id;
    QString clipName;
    double overallScore = 0;
    QList<QualityDimension> dimensions;
    QStringList topRecommendations;
    QDateTime analyzedAt;

    bool operator==(const AIScoreResult&) const = default;

    /// "A" from 90, "B" from 80, "C" from 70, "D" from 60, else "F".
    static QString grade(double score);
    /// The colour of the overall grade by name: "systemGreen" (A), "green" (B),
    /// "accent" (C), "orange" (D), "red" (F).
    QString gradeColor() const;
};

} // namespace oryn
