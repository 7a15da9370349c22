/*
 * Turns the analytics records into JSON and back, and replaces the lists held by
 * ProjectAnalyticsStore. Each record has a toJson() and a fromJson() that name the same keys, so a
 * key changed on one side must change on the other. Readers fill the caller's object member by
 * member and return a status, so the object should be used only after that status has been
 * checked. The store's setters compare before they assign, and signal only when the new list
 * differs.
 */
#include "App/Launch/ProjectAnalytics.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

namespace {

// A required ISO-8601 date member.
void readDate(JsonObjectReader& reader, const char* key, QDateTime& out)
{
    // The text goes into a local first, so `out` keeps its old value when the member cannot be
    // read or its text cannot be parsed.
    QString text;
    reader.required(key, text);
    // Tested before parsing, so that a member that could not be read is not also reported as a
    // malformed date.
    if (!reader.ok())
        return;
    const auto parsed = IsoDate::parse(text);
    if (!parsed) {
        reader.fail(key, jsonError(QStringLiteral("not an ISO-8601 date")));
        return;
    }
    out = *parsed;
}

} // namespace

Json toJson(const ProjectEvent& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("kind", v.kind)
        .put("projectID", v.projectID)
        .put("timestamp", IsoDate::toString(v.timestamp))
        .put("metadata", v.metadata)
        .take();
}

JsonStatus fromJson(const Json& j, ProjectEvent& out)
{
    // The reader is a named variable and not one long chain because readDate() needs it between
    // the other members; the status returned at the end then covers the date as well.
    JsonObjectReader r(j);
    r.required("id", out.id).required("kind", out.kind).required("projectID", out.projectID);
    readDate(r, "timestamp", out.timestamp);
    r.required("metadata", out.metadata);
    return r.status();
}

Json toJson(const ContentTypeSummary& v)
{
    return JsonObjectWriter()
        .put("platform", v.platform)
        .put("contentType", v.contentType)
        .put("estimatedDurationMinutes", v.estimatedDurationMinutes)
        .put("hasShortFormCuts", v.hasShortFormCuts)
        .put("hasCaption", v.hasCaption)
        .put("hasHook", v.hasHook)
        .put("hasThumbnail", v.hasThumbnail)
        .take();
}

JsonStatus fromJson(const Json& j, ContentTypeSummary& out)
{
    // The temporary reader lives until the end of the full expression, so status() can close the
    // chain.
    return JsonObjectReader(j)
        .required("platform", out.platform)
        .required("contentType", out.contentType)
        .required("estimatedDurationMinutes", out.estimatedDurationMinutes)
        .required("hasShortFormCuts", out.hasShortFormCuts)
        .required("hasCaption", out.hasCaption)
        .required("hasHook", out.hasHook)
        .required("hasThumbnail", out.hasThumbnail)
        .status();
}

Json toJson(const PublishingReadiness& v)
{
    return JsonObjectWriter()
        .put("isReady", v.isReady)
        .put("missingItems", QList<QString>(v.missingItems))
        .put("readinessPercent", v.readinessPercent)
        .take();
}

JsonStatus fromJson(const Json& j, PublishingReadiness& out)
{
    QList<QString> missing;
    auto status = JsonObjectReader(j)
                      .required("isReady", out.isReady)
                      .required("missingItems", missing)
                      .required("readinessPercent", out.readinessPercent)
                      .status();
    // Assigned whatever the status is, so a failed read also replaces the list that `out` held
    // before.
    out.missingItems = missing;
    return status;
}

Json toJson(const ImprovementSignal& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("area", v.area)
        .put("finding", v.finding)
        .put("recommendation", v.recommendation)
        .put("priority", v.priority)
        .take();
}

JsonStatus fromJson(const Json& j, ImprovementSignal& out)
{
    return JsonObjectReader(j)
        .required("id", out.id)
        .required("area", out.area)
        .required("finding", out.finding)
        .required("recommendation", out.recommendation)
        .required("priority", out.priority)
        .status();
}

Json toJson(const ProjectAnalyticsReport& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("projectID", v.projectID)
        .put("projectName", v.projectName)
        .put("generatedAt", IsoDate::toString(v.generatedAt))
        .put("completionPercent", v.completionPercent)
        .put("deliverySpeedDays", v.deliverySpeedDays)
        .put("isDelivered", v.isDelivered)
        .put("contentQualityScore", v.contentQualityScore)
        .put("revisionCount", v.revisionCount)
        .put("revisionRoundsIncluded", v.revisionRoundsIncluded)
        .put("usedExtraRevisions", v.usedExtraRevisions)
        .put("contentTypeSummary", v.contentTypeSummary)
        .put("publishingReadiness", v.publishingReadiness)
        .put("improvementSignals", v.improvementSignals)
        .put("qualityTrend", v.qualityTrend)
        .put("deliveryTrend", v.deliveryTrend)
        .take();
}

JsonStatus fromJson(const Json& j, ProjectAnalyticsReport& out)
{
    JsonObjectReader r(j);
    r.required("id", out.id).required("projectID", out.projectID).required("projectName", out.projectName);
    readDate(r, "generatedAt", out.generatedAt);
    // deliverySpeedDays and contentQualityScore are the two members read with optional(), matching
    // their std::optional fields; the other members are required.
    r.required("completionPercent", out.completionPercent)
        .optional("deliverySpeedDays", out.deliverySpeedDays)
        .required("isDelivered", out.isDelivered)
        .optional("contentQualityScore", out.contentQualityScore)
        .required("revisionCount", out.revisionCount)
        .required("revisionRoundsIncluded", out.revisionRoundsIncluded)
        .required("usedExtraRevisions", out.usedExtraRevisions)
        .required("contentTypeSummary", out.contentTypeSummary)
        .required("publishingReadiness", out.publishingReadiness)
        .required("improvementSignals", out.improvementSignals)
        .required("qualityTrend", out.qualityTrend)
        .required("deliveryTrend", out.deliveryTrend);
    return r.status();
}

// Lists are compared by value and in order, so the same events in another order count as a change.
// Setting an equal list emits nothing, which also keeps a listener that writes the same list back
// from looping.
void ProjectAnalyticsStore::setEvents(const QList<ProjectEvent>& events)
{
    if (events == m_events)
        return;
    m_events = events;
    // Emitted after the assignment, so a directly connected slot already reads the new list
    // through events().
    Q_EMIT changed();
}

// Whole reports are compared, nested signals and doubles included: a completionPercent going from
// 40 to 40.5 is enough to emit. The signal is the one setEvents() uses, so a listener cannot tell
// from it which list moved.
void ProjectAnalyticsStore::setReports(const QList<ProjectAnalyticsReport>& reports)
{
    if (reports == m_reports)
        return;
    m_reports = reports;
    Q_EMIT changed();
}

} // namespace oryn
