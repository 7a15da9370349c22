#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace oryn {

struct LearningThresholds;

/// One row of the threshold-drift block: how far the override has moved one
/// threshold from the active module's own value.
struct ThresholdDriftRow {
    QString label;
    QString baseText;
    QString currentText;
    QString symbol;
    QColor symbolColor;
    bool changed = false;
    /// "%+.2f" of the change; empty when unchanged.
    QString deltaText;
    QColor deltaColor;

    static ThresholdDriftRow make(const QString& label, double base, double current, const QString& unit);
    /// Pacing, Loudness, Silence, B-Roll (in percentage points) and Warmth.
    static QList<ThresholdDriftRow> rows(const LearningThresholds& module, const LearningThresholds& override);
};

} // namespace oryn
