#pragma once

#include <QList>
#include <QString>

namespace oryn {

struct UploadWindow {
    QString id;
    QString dayOfWeek;
    qint64 hourUTC = 0;
    /// Fixed display text of the hour in US Pacific and Eastern time.
    QString localHour;
    double score = 0;
    QString reasoning;
    QString competitionLevel;
    bool operator==(const UploadWindow&) const = default;
};

struct UploadStrategy {
    QList<UploadWindow> bestWindows;
    QList<UploadWindow> avoidWindows;
    QString nichePattern;
    QString frequencyRecommendation;
    QString seasonalNote;
    bool operator==(const UploadStrategy&) const = default;
};

struct RevenueEstimate {
    struct CPMRange {
        double low = 0;
        double high = 0;
        bool operator==(const CPMRange&) const = default;
    };
    double estimatedCPM = 0;
    double projectedMonthlyViews = 0;
    double projectedMonthlyRevenue = 0;
    double revenuePerVideo = 0;
    CPMRange nicheCPMRange;
    QList<QString> optimizationTips;
    double sponsorshipEstimate = 0;
    bool operator==(const RevenueEstimate&) const = default;
};

} // namespace oryn
