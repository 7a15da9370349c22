#include "Core/Store/Approvals/ApprovalCenter.h"

#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/PersistedKeys.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedValue.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcApprovals, "oryn.approvals")

ApprovalCenter* g_substitute = nullptr;

/// Latest request first; a stable sort keeps register order for equal times.
QList<ApprovalRecord> sortedByRequest(QList<ApprovalRecord> records)
{
    std::stable_sort(records.begin(), records.end(), [](const ApprovalRecord& a, const ApprovalRecord& b) {
        return a.requestedAtISO8601 > b.requestedAtISO8601;
    });
    return records;
}

} // namespace

ApprovalCenter::ApprovalCenter(ApprovalCenterDependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
{
    if (!m_deps.now)
        m_deps.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_deps.signedInUserId)
        m_deps.signedInUserId = [] { return std::optional<QString>(); };
    UserDefaults& defaults = m_deps.defaults ? *m_deps.defaults : UserDefaults::shared();
    m_store = std::make_unique<PersistedValue<QList<ApprovalRecord>>>(defaults, PersistedKeys::approvals(),
                                                                      QList<ApprovalRecord>{}, lcApprovals());
    connect(m_store.get(), &PersistedStore::changed, this, &ApprovalCenter::changed);
    // An overdue request must not wait in the inbox as if it could still be approved.
    sweepExpired();
}

ApprovalCenter::~ApprovalCenter() = default;

ApprovalCenter& ApprovalCenter::shared()
{
    if (g_substitute)
        return *g_substitute;
    static QPointer<ApprovalCenter> center;
    if (!center) {
        ApprovalCenterDependencies deps;
        deps.signedInUserId = [] { return AccountStore::shared().session().userId; };
        center = new ApprovalCenter(std::move(deps), QCoreApplication::instance());
    }
    return *center;
}

void ApprovalCenter::setShared(ApprovalCenter* center)
{
    g_substitute = center;
}

const QList<ApprovalRecord>& ApprovalCenter::records() const
{
    return m_store->value();
}

QString ApprovalCenter::request(ApprovalRecord record)
{
    const QString id = record.id;
    const ApprovalKind kind = record.kind;
    const QString summary = record.summary;
    QList<ApprovalRecord> next = records();
    next.prepend(std::move(record));
    persist(std::move(next));
    const auto activityKind = ApprovalKinds::severity(kind) == ApprovalSeverity::high ? ActivityEntry::Kind::error
                                                                                      : ActivityEntry::Kind::aiAction;
    activity().log(activityKind, QStringLiteral("Approval requested — ") + ApprovalKinds::displayLabel(kind), summary);
    return id;
}

bool ApprovalCenter::approve(const QString& id, std::optional<QString> userID)
{
    return decide(id, std::move(userID), ApprovalStatus::approved);
}

bool ApprovalCenter::reject(const QString& id, std::optional<QString> userID)
{
    return decide(id, std::move(userID), ApprovalStatus::rejected);
}

bool ApprovalCenter::decide(const QString& id, std::optional<QString> userID, ApprovalStatus status)
{
    sweepExpired();
    QList<ApprovalRecord> next = records();
    const auto found =
        std::find_if(next.begin(), next.end(), [&](const ApprovalRecord& record) { return record.id == id; });
    if (found == next.end())
        return false;
    if (found->status == ApprovalStatus::expired) {
        qCWarning(lcApprovals).noquote() << "ORYN/ApprovalCenter: Refused a decision on the expired request" << id;
        return false;
    }
    found->status = status;
    found->decidedAtISO8601 = IsoDate::toString(m_deps.now());
    found->decidedByUserID = userID ? std::move(userID) : m_deps.signedInUserId();
    const ApprovalKind kind = found->kind;
    const QString summary = found->summary;
    persist(std::move(next));
    const bool approved = status == ApprovalStatus::approved;
    activity().log(approved ? ActivityEntry::Kind::aiAction : ActivityEntry::Kind::timelineEdit,
                   (approved ? QStringLiteral("Approved — ") : QStringLiteral("Rejected — "))
                       + ApprovalKinds::displayLabel(kind),
                   summary);
    return true;
}

std::optional<ApprovalRecord> ApprovalCenter::record(const QString& id) const
{
    for (const ApprovalRecord& record : records()) {
        if (record.id == id)
            return record;
    }
    return std::nullopt;
}

qsizetype ApprovalCenter::pendingCount() const
{
    return std::ranges::count_if(records(),
                                 [](const ApprovalRecord& r) { return r.status == ApprovalStatus::pending; });
}

QList<ApprovalRecord> ApprovalCenter::pendingRecords() const
{
    QList<ApprovalRecord> pending;
    for (const ApprovalRecord& record : records()) {
        if (record.status == ApprovalStatus::pending)
            pending.append(record);
    }
    return sortedByRequest(std::move(pending));
}

QList<ApprovalRecord> ApprovalCenter::auditLog(qsizetype limit) const
{
    QList<ApprovalRecord> all = sortedByRequest(records());
    if (all.size() > std::max<qsizetype>(limit, 0))
        all.resize(std::max<qsizetype>(limit, 0));
    return all;
}

bool ApprovalCenter::sweepExpired()
{
    const QDateTime now = m_deps.now();
    QList<ApprovalRecord> next = records();
    bool changedAny = false;
    for (ApprovalRecord& record : next) {
        if (record.status != ApprovalStatus::pending || !record.expiresAtISO8601)
            continue;
        const auto expiry = IsoDate::parse(*record.expiresAtISO8601, IsoDate::Form::wholeSeconds);
        if (expiry && *expiry < now) {
            record.status = ApprovalStatus::expired;
            changedAny = true;
        }
    }
    if (changedAny)
        persist(std::move(next));
    return changedAny;
}

std::optional<QString> ApprovalCenter::unreadableAsideName() const
{
    return m_store->asideName();
}

void ApprovalCenter::persist(QList<ApprovalRecord> next)
{
    if (next.size() > kCap)
        next.resize(kCap);
    m_store->set(std::move(next));
}

ActivityCenter& ApprovalCenter::activity() const
{
    return m_deps.activity ? *m_deps.activity : ActivityCenter::shared();
}

} // namespace oryn
