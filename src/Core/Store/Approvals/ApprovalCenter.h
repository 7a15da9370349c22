#pragma once

#include "Core/Store/Approvals/ApprovalRecord.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class ActivityCenter;
class UserDefaults;
template <class T>
class PersistedValue;

/// What the approval register talks to, so tests can use a temporary defaults
/// file, a fixed clock, a log of their own and a chosen signed-in user.
struct ApprovalCenterDependencies {
    UserDefaults* defaults = nullptr;
    /// The system clock when empty.
    std::function<QDateTime()> now;
    /// The user id of the signed-in account, none when nobody is signed in.
    std::function<std::optional<QString>()> signedInUserId;
    /// ActivityCenter::shared() when null.
    ActivityCenter* activity = nullptr;
};

/// The application-wide register of sensitive actions waiting for a person's
/// sign-off. A feature requests an approval; a person approves or rejects it in
/// the inbox; the register only records the decision. Newest request first, at
/// most kCap records, kept under "oryn.approvals.v1" as one compact JSON array.
///
/// A pending record whose expiry has passed is marked expired when the register
/// loads and again before every decision, and an expired record cannot be
/// approved or rejected. A stored register that does not read is kept aside under
/// "oryn.approvals.v1.unreadable" and the register starts empty.
///
/// Main thread only; every change of the records emits changed().
class ApprovalCenter : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kCap = 1000;
    /// The number of records the inbox's audit list asks for.
    static constexpr qsizetype kAuditLimit = 200;

    explicit ApprovalCenter(ApprovalCenterDependencies dependencies, QObject* parent = nullptr);
    ~ApprovalCenter() override;

    /// The process-wide register: the substitute when one is set, otherwise one
    /// made on first use with the application's defaults, clock and account.
    static ApprovalCenter& shared();
    /// Substitutes `center` (not owned; it must outlive its use), for tests;
    /// nullptr restores the default one.
    static void setShared(ApprovalCenter* center);

    /// Newest request first.
    const QList<ApprovalRecord>& records() const;

    /// Stores `record` as given at the front, saves, logs it; returns its id.
    QString request(ApprovalRecord record);
    /// Records the decision on the first record with `id` (the signed-in user's id
    /// when `userID` is none). False, with nothing changed, when there is no such
    /// record or it has expired.
    bool approve(const QString& id, std::optional<QString> userID = std::nullopt);
    bool reject(const QString& id, std::optional<QString> userID = std::nullopt);

    std::optional<ApprovalRecord> record(const QString& id) const;
    qsizetype pendingCount() const;
    /// Pending records, latest request first (equal times keep register order).
    QList<ApprovalRecord> pendingRecords() const;
    /// All records sorted like pendingRecords(), at most `limit` (0 or more).
    QList<ApprovalRecord> auditLog(qsizetype limit) const;
    /// Marks overdue pending records expired; saves when any changed. True when any did.
    bool sweepExpired();

    /// The name the stored register was (or will be) kept aside under, when it could not be read.
    std::optional<QString> unreadableAsideName() const;

Q_SIGNALS:
    void changed();

private:
    bool decide(const QString& id, std::optional<QString> userID, ApprovalStatus status);
    void persist(QList<ApprovalRecord> records);
    ActivityCenter& activity() const;

    ApprovalCenterDependencies m_deps;
    std::unique_ptr<PersistedValue<QList<ApprovalRecord>>> m_store;
};

} // namespace oryn
