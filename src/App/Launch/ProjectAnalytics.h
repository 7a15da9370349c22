/*
 * Declares the records of a project's event log and analytics report, the label tables of their
 * enums, and the store that hands both lists to views. A ProjectAnalyticsReport holds its content
 * summary, publishing readiness and improvement signals by value, and names its project by
 * projectID, as a ProjectEvent does. The records have defaulted equality, which the store uses to
 * tell a new list from an equal one, and a toJson()/fromJson() pair for their JSON form.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// What happened to a project along its delivery. The raw value is the display label.
enum class ProjectEventKind {
    briefCreated,
    footageReviewed,
    draftCompleted,
    qualityChecked,
    revisionRequested,
    revisionCompleted,
    deliveryPacked,
    publishingPacked,
    clientApproved,
    exported,
    archived,
};

template <>
struct EnumTraits<ProjectEventKind> {
    // The array size is written by hand: a new enumerator needs both a row and a higher count. Too
    // many rows fail to compile, but too few leave a value-initialized entry at the end without an
    // error.
    static constexpr std::array<EnumCase<ProjectEventKind>, 11> cases{{
        {ProjectEventKind::briefCreated, "Brief Created"},
        {ProjectEventKind::footageReviewed, "Footage Reviewed"},
        {ProjectEventKind::draftCompleted, "Draft Completed"},
        {ProjectEventKind::qualityChecked, "Quality Checked"},
        {ProjectEventKind::revisionRequested, "Revision Requested"},
        {ProjectEventKind::revisionCompleted, "Revision Completed"},
        {ProjectEventKind::deliveryPacked, "Delivery Pack Created"},
        {ProjectEventKind::publishingPacked, "Publishing Pack Created"},
        {ProjectEventKind::clientApproved, "Client Approved"},
        {ProjectEventKind::exported, "Exported"},
        {ProjectEventKind::archived, "Archived"},
    }};
};

// Declared from most to least urgent, so high compares less than low and an ascending sort by
// value puts high first.
enum class SignalPriority { high, medium, low };
template <>
struct EnumTraits<SignalPriority> {
    static constexpr std::array<EnumCase<SignalPriority>, 3> cases{
        {{SignalPriority::high, "High"}, {SignalPriority::medium, "Medium"}, {SignalPriority::low, "Low"}}};
};

// noData is a state apart from stable, and both trends of a new report start with it.
enum class AnalyticsTrend { improving, stable, declining, noData };
template <>
struct EnumTraits<AnalyticsTrend> {
    static constexpr std::array<EnumCase<AnalyticsTrend>, 4> cases{{{AnalyticsTrend::improving, "Improving"},
                                                                    {AnalyticsTrend::stable, "Stable"},
                                                                    {AnalyticsTrend::declining, "Declining"},
                                                                    {AnalyticsTrend::noData, "No Data"}}};
};

/// One entry of a project's event log. Dates are written as ISO-8601 UTC.
struct ProjectEvent {
    QString id;
    ProjectEventKind kind = ProjectEventKind::briefCreated;
    QString projectID;
    QDateTime timestamp;
    // QMap holds one value for each key and iterates in key order, so the order of insertion is
    // lost.
    QMap<QString, QString> metadata;
    // Compares member by member, so a new field joins the store's change check by itself; toJson()
    // and fromJson() have to be extended by hand.
    bool operator==(const ProjectEvent&) const = default;
};

struct ContentTypeSummary {
    QString platform;
    QString contentType;
    double estimatedDurationMinutes = 0;
    bool hasShortFormCuts = false;
    bool hasCaption = false;
    bool hasHook = false;
    bool hasThumbnail = false;
    bool operator==(const ContentTypeSummary&) const = default;
};

struct PublishingReadiness {
    // A stored flag: nothing in this struct ties it to missingItems or readinessPercent, so
    // whoever fills the struct has to keep the three in step.
    bool isReady = false;
    QStringList missingItems;
    double readinessPercent = 0;
    bool operator==(const PublishingReadiness&) const = default;
};

struct ImprovementSignal {
    QString id;
    QString area;
    QString finding;
    QString recommendation;
    SignalPriority priority = SignalPriority::medium;
    bool operator==(const ImprovementSignal&) const = default;
};

struct ProjectAnalyticsReport {
    QString id;
    QString projectID;
    QString projectName;
    QDateTime generatedAt;
    double completionPercent = 0;
    // Empty means there is no value, which is different from a speed of 0 days.
    std::optional<double> deliverySpeedDays;
    bool isDelivered = false;
    std::optional<double> contentQualityScore;
    qint64 revisionCount = 0;
    qint64 revisionRoundsIncluded = 0;
    // Stored, not computed from the two counts above: with revisionCount 3 and
    // revisionRoundsIncluded 2 it stays false until it is set.
    bool usedExtraRevisions = false;
    ContentTypeSummary contentTypeSummary;
    PublishingReadiness publishingReadiness;
    QList<ImprovementSignal> improvementSignals;
    AnalyticsTrend qualityTrend = AnalyticsTrend::noData;
    AnalyticsTrend deliveryTrend = AnalyticsTrend::noData;
    bool operator==(const ProjectAnalyticsReport&) const = default;
};

Json toJson(const ProjectEvent& value);
JsonStatus fromJson(const Json& j, ProjectEvent& out);
Json toJson(const ContentTypeSummary& value);
JsonStatus fromJson(const Json& j, ContentTypeSummary& out);
Json toJson(const PublishingReadiness& value);
JsonStatus fromJson(const Json& j, PublishingReadiness& out);
Json toJson(const ImprovementSignal& value);
JsonStatus fromJson(const Json& j, ImprovementSignal& out);
Json toJson(const ProjectAnalyticsReport& value);
JsonStatus fromJson(const Json& j, ProjectAnalyticsReport& out);

/// Holds the event log and the reports; views observe `changed`. Nothing records
/// events or derives reports yet, so the lists live in memory only.
class ProjectAnalyticsStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Refers to the live list, whose contents change with the next setEvents(). Copy it to keep a
    // snapshot; Qt's implicit sharing makes the copy cheap.
    const QList<ProjectEvent>& events() const { return m_events; }
    const QList<ProjectAnalyticsReport>& reports() const { return m_reports; }
    void setEvents(const QList<ProjectEvent>& events);
    void setReports(const QList<ProjectAnalyticsReport>& reports);

Q_SIGNALS:
    // Covers both lists and carries no data, so a listener reads events() or reports() again.
    void changed();

private:
    QList<ProjectEvent> m_events;
    QList<ProjectAnalyticsReport> m_reports;
};

} // namespace oryn
