#pragma once

#include <QList>
#include <QString>

namespace oryn {

struct TrendingFormat {
    QString id;
    QString name;
    QString avgViews;
    QString characteristics;
    double matchLevel = 0;
    bool operator==(const TrendingFormat&) const = default;
};

struct TrendAlignment {
    double overallScore = 0;
    double formatScore = 0;
    double pacingScore = 0;
    double lengthScore = 0;
    double hookScore = 0;
    QList<QString> suggestions;
    /// Best match first.
    QList<TrendingFormat> trendingFormats;
    bool operator==(const TrendAlignment&) const = default;
};

struct CompetitiveGap {
    QString id;
    QString metric;
    double yourValue = 0;
    double competitorAvg = 0;
    double gap = 0;
    QString recommendation;
    /// 1 is the most urgent.
    qint64 priority = 3;
    bool operator==(const CompetitiveGap&) const = default;
};

struct CompetitorBenchmark {
    QList<CompetitiveGap> gaps;
    double competitivenessScore = 0;
    QString strongestMetric;
    QString weakestMetric;
    bool operator==(const CompetitorBenchmark&) const = default;
};

} // namespace oryn
