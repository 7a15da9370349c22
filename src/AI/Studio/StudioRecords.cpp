// JSON forms of the workflow templates and the security centre's records, and
// their small stores.

#include "AI/Studio/PremiumWorkflowComposer.h"
#include "AI/Studio/SecurityCenterStore.h"

#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QHashFunctions>

namespace oryn {

namespace {

JsonStatus readDate(const Json& value, const char* key, QDateTime& out)
{
    if (!value.is_string())
        return std::unexpected(jsonTypeMismatch("string", value).within(QString::fromLatin1(key)));
    const auto parsed = IsoDate::parse(QString::fromStdString(value.get<std::string>()));
    if (!parsed)
        return std::unexpected(jsonError(QStringLiteral("not an ISO-8601 date")).within(QString::fromLatin1(key)));
    out = *parsed;
    return {};
}

JsonStatus requiredDate(JsonObjectReader& reader, const char* key, QDateTime& out)
{
    if (!reader.ok())
        return reader.status();
    const Json* value = reader.find(key);
    if (!value)
        return std::unexpected(jsonError(QStringLiteral("missing key")).within(QString::fromLatin1(key)));
    return readDate(*value, key, out);
}

} // namespace

size_t qHash(const WorkflowStep& s, size_t seed)
{
    return qHashMulti(seed, s.id, s.order, s.title, s.instruction, s.aiAction.has_value(),
                      s.aiAction.value_or(QString()), s.isOptional);
}

Json toJson(const WorkflowStep& s)
{
    JsonObjectWriter writer;
    writer.put("id", s.id)
        .put("order", s.order)
        .put("title", s.title)
        .put("instruction", s.instruction)
        .put("aiAction", s.aiAction)
        .put("isOptional", s.isOptional);
    return writer.take();
}

JsonStatus fromJson(const Json& j, WorkflowStep& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    WorkflowStep s;
    JsonObjectReader reader(j);
    reader.required("id", s.id)
        .required("order", s.order)
        .required("title", s.title)
        .required("instruction", s.instruction)
        .optional("aiAction", s.aiAction)
        .required("isOptional", s.isOptional);
    if (!reader.ok())
        return reader.status();
    out = std::move(s);
    return {};
}

size_t qHash(const PremiumWorkflowTemplate& t, size_t seed)
{
    seed = qHashMulti(seed, t.id, t.name, t.description, int(t.category), t.estimatedMinutes, t.localOnly,
                      t.cloudMetadataEndpoint.value_or(QString()), t.cloudMetadataEndpoint.has_value(), t.version,
                      t.fetchedAt.has_value(), t.fetchedAt ? t.fetchedAt->toMSecsSinceEpoch() : 0);
    for (const WorkflowStep& step : t.steps)
        seed = qHash(step, seed);
    return seed;
}

Json toJson(const PremiumWorkflowTemplate& t)
{
    JsonObjectWriter writer;
    writer.put("id", t.id)
        .put("name", t.name)
        .put("description", t.description)
        .put("category", t.category)
        .put("steps", t.steps)
        .put("estimatedMinutes", t.estimatedMinutes)
        .put("localOnly", t.localOnly)
        .put("cloudMetadataEndpoint", t.cloudMetadataEndpoint)
        .put("version", t.version);
    if (t.fetchedAt)
        writer.put("fetchedAt", IsoDate::toString(*t.fetchedAt, IsoDate::Form::milliseconds));
    return writer.take();
}

JsonStatus fromJson(const Json& j, PremiumWorkflowTemplate& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    PremiumWorkflowTemplate t;
    JsonObjectReader reader(j);
    reader.required("id", t.id)
        .required("name", t.name)
        .required("description", t.description)
        .required("category", t.category)
        .required("steps", t.steps)
        .required("estimatedMinutes", t.estimatedMinutes)
        .required("localOnly", t.localOnly)
        .optional("cloudMetadataEndpoint", t.cloudMetadataEndpoint)
        .required("version", t.version);
    if (!reader.ok())
        return reader.status();
    if (const Json* fetched = reader.find("fetchedAt"); fetched && !fetched->is_null()) {
        QDateTime at;
        if (auto status = readDate(*fetched, "fetchedAt", at); !status)
            return status;
        t.fetchedAt = at;
    }
    out = std::move(t);
    return {};
}

Json toJson(const SecurityCheckResult& r)
{
    JsonObjectWriter writer;
    writer.put("id", r.id)
        .put("area", r.area)
        .put("title", r.title)
        .put("detail", r.detail)
        .put("status", r.status)
        .put("recommendation", r.recommendation)
        .put("checkedAt", IsoDate::toString(r.checkedAt, IsoDate::Form::milliseconds));
    return writer.take();
}

JsonStatus fromJson(const Json& j, SecurityCheckResult& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    SecurityCheckResult r;
    JsonObjectReader reader(j);
    reader.required("id", r.id)
        .required("area", r.area)
        .required("title", r.title)
        .required("detail", r.detail)
        .required("status", r.status)
        .required("recommendation", r.recommendation);
    if (auto status = requiredDate(reader, "checkedAt", r.checkedAt); !status)
        return status;
    out = std::move(r);
    return {};
}

Json toJson(const SecurityReport& r)
{
    JsonObjectWriter writer;
    writer.put("id", r.id)
        .put("generatedAt", IsoDate::toString(r.generatedAt, IsoDate::Form::milliseconds))
        .put("overallStatus", r.overallStatus)
        .put("checks", r.checks)
        .put("criticalCount", r.criticalCount)
        .put("warningCount", r.warningCount)
        .put("passCount", r.passCount)
        .put("threatSummary", r.threatSummary)
        .put("recommendedActions", r.recommendedActions);
    return writer.take();
}

JsonStatus fromJson(const Json& j, SecurityReport& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    SecurityReport r;
    JsonObjectReader reader(j);
    reader.required("id", r.id);
    if (auto status = requiredDate(reader, "generatedAt", r.generatedAt); !status)
        return status;
    reader.required("overallStatus", r.overallStatus)
        .required("checks", r.checks)
        .required("criticalCount", r.criticalCount)
        .required("warningCount", r.warningCount)
        .required("passCount", r.passCount)
        .required("threatSummary", r.threatSummary)
        .required("recommendedActions", r.recommendedActions);
    if (!reader.ok())
        return reader.status();
    out = std::move(r);
    return {};
}

PremiumWorkflowComposer::PremiumWorkflowComposer(QObject* parent)
    : QObject(parent)
{
}

void PremiumWorkflowComposer::setTemplates(QList<PremiumWorkflowTemplate> templates)
{
    if (templates == m_templates)
        return;
    m_templates = std::move(templates);
    Q_EMIT changed();
}

void PremiumWorkflowComposer::setPendingCloudFetchIDs(QSet<QString> ids)
{
    if (ids == m_pending)
        return;
    m_pending = std::move(ids);
    Q_EMIT changed();
}

SecurityCenterStore::SecurityCenterStore(QObject* parent)
    : QObject(parent)
{
}

void SecurityCenterStore::setLatestReport(std::optional<SecurityReport> report)
{
    m_latest = std::move(report);
    Q_EMIT changed();
}

void SecurityCenterStore::setReportHistory(QList<SecurityReport> history)
{
    m_history = std::move(history);
    Q_EMIT changed();
}

} // namespace oryn
