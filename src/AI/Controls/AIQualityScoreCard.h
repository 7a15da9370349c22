#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace oryn {

struct AILearningEvent;

/// The AI quality score card: one score out of 100 from the share of accepted
/// drafts among the last 50 decisions, a trend against the older events, two
/// counters over every given event and one line of advice.
struct AIQualityScoreCard {
    double acceptRate = 0;
    double olderRate = 0;
    qint64 score = 60;
    double trend = 0;
    qsizetype exportCount = 0;
    qsizetype sessionCount = 0;

    QString arrow;
    QColor arrowColor;
    QColor scoreColor;
    QString advice;

    static AIQualityScoreCard from(const QList<AILearningEvent>& events);
    /// True for an event logged by "Learn from Timeline".
    static bool isLearningSession(const AILearningEvent& event);
};

} // namespace oryn
