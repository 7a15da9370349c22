#pragma once

#include <QDateTime>
#include <QString>

namespace oryn {

/// The agent's last quality report on a cut: why it scored as it did on pacing,
/// sound, colour and framing, the overall score and when it was made.
struct AIQualityReport {
    QString pacingRationale;
    QString audioRationale;
    QString colorRationale;
    QString framingRationale;
    double overallScore = 0;
    QDateTime generatedAt;

    bool operator==(const AIQualityReport&) const = default;
};

} // namespace oryn
