#pragma once

#include "AI/Learning/ModelVersionRecord.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// Every registered model version, oldest first, kept under "oryn.model.versions.v1"
/// as one compact JSON array; at most one version per kind is active. A record that
/// does not read is logged and kept as stored, so a later save never drops it.
/// Main thread only; every change emits changed().
class ModelVersionStore : public QObject {
    Q_OBJECT

public:
    explicit ModelVersionStore(UserDefaults& defaults, std::function<QDateTime()> now = {}, QObject* parent = nullptr);
    ~ModelVersionStore() override;

    static ModelVersionStore& shared();

    const QList<ModelVersionRecord>& records() const;
    void addRecord(const ModelVersionRecord& record);
    /// The first record whose version id equals `versionID` exactly.
    std::optional<ModelVersionRecord> record(const QString& versionID) const;
    /// Whether any record carries `approvalRecordID` (an approval applies once).
    bool usesApproval(const QString& approvalRecordID) const;
    /// Makes the first record of `versionID` the only active one of its kind.
    void activate(const QString& versionID, const QString& approvalRecordID);
    void rollback(const QString& versionID, const QString& approvalRecordID);
    void quarantine(const QString& versionID);

    QDateTime now() const { return m_now(); }

Q_SIGNALS:
    void changed();

private:
    void makeActive(const QString& versionID, const QString& approvalRecordID, bool rollingBack);

    std::function<QDateTime()> m_now;
    std::unique_ptr<PersistedList<ModelVersionRecord>> m_list;
};

} // namespace oryn
