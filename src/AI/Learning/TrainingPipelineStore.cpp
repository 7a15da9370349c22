#include "AI/Learning/TrainingPipelineStore.h"

#include "Core/Models/ModelLifecycleKeys.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcTrainingJobs, "oryn.trainingjobs")

} // namespace

QString TrainingConfig::learningRateText(double rate)
{
    char buffer[64];
    const double magnitude = std::abs(rate);
    constexpr double kPlainUpTo = 9007199254740992.0; // 2^53
    if (!std::isfinite(rate))
        return QString::number(rate);
    if (rate != 0 && (magnitude < 0.0001 || magnitude > kPlainUpTo)) {
        // Shortest round trip in exponent form: "2e-05", "2.5e-05".
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::scientific);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

Json toJson(const TrainingConfig& config)
{
    return RecordJson::write(config);
}

JsonStatus fromJson(const Json& j, TrainingConfig& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const TrainingJob& job)
{
    return RecordJson::write(job);
}

JsonStatus fromJson(const Json& j, TrainingJob& out)
{
    return RecordJson::read(j, out);
}

TrainingPipelineStore::TrainingPipelineStore(UserDefaults& defaults, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_list(
          std::make_unique<PersistedList<TrainingJob>>(defaults, ModelLifecycleKeys::trainingJobs(), lcTrainingJobs()))
{
    connect(m_list.get(), &PersistedStore::changed, this, &TrainingPipelineStore::changed);
}

TrainingPipelineStore::~TrainingPipelineStore() = default;

TrainingPipelineStore& TrainingPipelineStore::shared()
{
    static TrainingPipelineStore store(UserDefaults::shared());
    return store;
}

const QList<TrainingJob>& TrainingPipelineStore::jobs() const
{
    return m_list->items();
}

void TrainingPipelineStore::add(const TrainingJob& job)
{
    QList<TrainingJob> items = m_list->items();
    items.prepend(job);
    while (items.size() > kMaxJobs)
        items.removeLast();
    m_list->set(std::move(items));
}

void TrainingPipelineStore::updateStatus(const TrainingJobStatusUpdate& update)
{
    QList<TrainingJob> items = m_list->items();
    const auto found = std::ranges::find_if(items, [&](const TrainingJob& j) { return j.id == update.jobID; });
    if (found == items.end())
        return;
    found->status = update.status;
    found->evalMetrics = update.evalMetrics;
    switch (update.status) {
    case TrainingJobStatus::running: found->startedAt = IsoDate::toString(m_now()); break;
    case TrainingJobStatus::completed:
    case TrainingJobStatus::failed:
        found->completedAt = IsoDate::toString(m_now());
        found->outputModelVersionID = update.outputModelVersionID;
        break;
    case TrainingJobStatus::pending:
    case TrainingJobStatus::cancelled: break;
    }
    m_list->set(std::move(items));
}

void TrainingPipelineStore::cancel(const QString& jobID)
{
    QList<TrainingJob> items = m_list->items();
    const auto found = std::ranges::find_if(items, [&](const TrainingJob& j) { return j.id == jobID; });
    if (found == items.end()
        || (found->status != TrainingJobStatus::pending && found->status != TrainingJobStatus::running))
        return;
    found->status = TrainingJobStatus::cancelled;
    found->completedAt = IsoDate::toString(m_now());
    m_list->set(std::move(items));
}

std::optional<TrainingJob> TrainingPipelineStore::job(const QString& jobID) const
{
    for (const TrainingJob& j : m_list->items())
        if (j.id == jobID)
            return j;
    return std::nullopt;
}

bool TrainingPipelineStore::usesApproval(const QString& approvalRecordID) const
{
    return std::ranges::any_of(m_list->items(),
                               [&](const TrainingJob& j) { return j.approvalRecordID == approvalRecordID; });
}

} // namespace oryn
