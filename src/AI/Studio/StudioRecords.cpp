// JSON forms of the workflow templates and the security centre's records, and
// their small stores.

#include "AI/Studio/PremiumWorkflowComposer.h"
#include "AI/Studio/SecurityCenterStore.h"

#include "Platform/Foundation/IsoDateMilliseconds.h"
#include "Platform/Foundation/RecordJson.h"

#include <QHashFunctions>

namespace oryn {

// Hashes whether aiAction is present beside its text, since value_or turns an absent action into
// an empty string while operator== keeps the two apart.
size_t qHash(const WorkflowStep& s, size_t seed)
{
    return qHashMulti(seed, s.id, s.order, s.title, s.instruction, s.aiAction.has_value(),
                      s.aiAction.value_or(QString()), s.isOptional);
}

// One table serves both directions: toJson and fromJson go through RecordJson, and a member not
// listed here takes no part in the JSON. The argument is an empty tag that picks the table by
// type, so no record is needed.
constexpr auto recordFields(std::type_identity<WorkflowStep>)
{
    using W = WorkflowStep;
    return std::tuple{field("id", &W::id),
                      field("order", &W::order),
                      field("title", &W::title),
                      field("instruction", &W::instruction),
                      field("aiAction", &W::aiAction),
                      field("isOptional", &W::isOptional)};
}

Json toJson(const WorkflowStep& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, WorkflowStep& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const PremiumWorkflowTemplate& t, size_t seed)
{
    // The date is hashed as its instant, because QDateTime equality also compares instants: the
    // same moment written in two time zones is equal and must hash alike.
    seed = qHashMulti(seed, t.id, t.name, t.description, int(t.category), t.estimatedMinutes, t.localOnly,
                      t.cloudMetadataEndpoint.value_or(QString()), t.cloudMetadataEndpoint.has_value(), t.version,
                      t.fetchedAt.has_value(), t.fetchedAt ? t.fetchedAt->toMSecsSinceEpoch() : 0);
    // Each step's hash seeds the next, so the same steps in another order generally give another
    // hash, in line with the ordered list comparison.
    for (const WorkflowStep& step : t.steps)
        seed = qHash(step, seed);
    return seed;
}

constexpr auto recordFields(std::type_identity<PremiumWorkflowTemplate>)
{
    using P = PremiumWorkflowTemplate;
    // The quoted names are the JSON keys and stand apart from the C++ members: renaming a member
    // leaves the format alone, while changing a key does not.
    return std::tuple{field("id", &P::id),
                      field("name", &P::name),
                      field("description", &P::description),
                      field("category", &P::category),
                      field("steps", &P::steps),
                      field("estimatedMinutes", &P::estimatedMinutes),
                      field("localOnly", &P::localOnly),
                      field("cloudMetadataEndpoint", &P::cloudMetadataEndpoint),
                      field("version", &P::version),
                      fieldAs<IsoDateMilliseconds>("fetchedAt", &P::fetchedAt)};
}

Json toJson(const PremiumWorkflowTemplate& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, PremiumWorkflowTemplate& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<SecurityCheckResult>)
{
    using S = SecurityCheckResult;
    return std::tuple{field("id", &S::id),
                      field("area", &S::area),
                      field("title", &S::title),
                      field("detail", &S::detail),
                      field("status", &S::status),
                      field("recommendation", &S::recommendation),
                      fieldAs<IsoDateMilliseconds>("checkedAt", &S::checkedAt)};
}

Json toJson(const SecurityCheckResult& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, SecurityCheckResult& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<SecurityReport>)
{
    using S = SecurityReport;
    // The verdict and the three counts are written as they stand, not worked out from checks, so
    // whoever builds a report has to keep them in step.
    return std::tuple{field("id", &S::id),
                      fieldAs<IsoDateMilliseconds>("generatedAt", &S::generatedAt),
                      field("overallStatus", &S::overallStatus),
                      field("checks", &S::checks),
                      field("criticalCount", &S::criticalCount),
                      field("warningCount", &S::warningCount),
                      field("passCount", &S::passCount),
                      field("threatSummary", &S::threatSummary),
                      field("recommendedActions", &S::recommendedActions)};
}

Json toJson(const SecurityReport& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, SecurityReport& out)
{
    return RecordJson::read(j, out);
}

PremiumWorkflowComposer::PremiumWorkflowComposer(QObject* parent)
    : QObject(parent)
{
}

// Ignores a list equal to the current one, so a listener that writes the same value back from
// changed() causes no further signal. Order counts: the same templates rearranged are a change.
void PremiumWorkflowComposer::setTemplates(QList<PremiumWorkflowTemplate> templates)
{
    if (templates == m_templates)
        return;
    // Stored before the signal, so a slot that calls templates() reads the new list.
    m_templates = std::move(templates);
    Q_EMIT changed();
}

void PremiumWorkflowComposer::setPendingCloudFetchIDs(QSet<QString> ids)
{
    // Sets compare without regard to order, so only a different membership gets past this test.
    if (ids == m_pending)
        return;
    m_pending = std::move(ids);
    Q_EMIT changed();
}

SecurityCenterStore::SecurityCenterStore(QObject* parent)
    : QObject(parent)
{
}

// Stores and announces on every call, even for an equal report: SecurityReport declares no
// operator== to test with. The history is left untouched; adding the report there is a separate
// call to setReportHistory.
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
