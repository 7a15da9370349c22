#pragma once

#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace oryn {

/// A production brief assembled from a few creative inputs: deliverables, a
/// two-day shooting schedule, technical specifications and a distribution plan.
/// Lives in memory only.
///
/// JSON: each structure as an object keyed by its field names, every key required;
/// `generatedAt` as seconds since 2001-01-01 UTC.
struct ProductionBrief {
    struct ScheduleDay {
        /// A day label such as "Day 1", not a calendar date.
        QString date;
        QString location;
        QList<QString> shots;
        /// Roles, not people.
        QList<QString> crew;
        bool operator==(const ScheduleDay&) const = default;
    };
    struct TechnicalSpecs {
        QString camera;
        QString resolution;
        QString frameRate;
        QString audio;
        QString lighting;
        bool operator==(const TechnicalSpecs&) const = default;
    };

    QString projectName;
    QString logline;
    QString targetAudience;
    QString tone;
    QString platform;
    /// Already formatted for reading: "10 minutes".
    QString duration;
    QString budget;
    QList<QString> deliverables;
    QList<ScheduleDay> shootingSchedule;
    TechnicalSpecs technicalSpecs;
    QList<QString> distributionPlan;
    QDateTime generatedAt;

    /// The brief as Markdown for copying: title, logline, audience, tone line,
    /// deliverables, three technical lines and the distribution plan. Field texts
    /// pass through unchanged.
    QString markdown() const;

    bool operator==(const ProductionBrief&) const = default;
};

Json toJson(const ProductionBrief::ScheduleDay& day);
JsonStatus fromJson(const Json& j, ProductionBrief::ScheduleDay& out);
Json toJson(const ProductionBrief::TechnicalSpecs& specs);
JsonStatus fromJson(const Json& j, ProductionBrief::TechnicalSpecs& out);
Json toJson(const ProductionBrief& brief);
JsonStatus fromJson(const Json& j, ProductionBrief& out);

} // namespace oryn
