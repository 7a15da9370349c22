#pragma once

#include "AI/Learning/DatasetEntry.h"
#include "AI/Learning/DatasetExportManifest.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The curated dataset's entries (oldest first, at most kMaxEntries) and the
/// manifests of applied exports, kept under "oryn.dataset.entries.v1" and
/// "oryn.dataset.exports.v1". A record that does not read is logged and kept as
/// stored. Main thread only; every change emits changed().
class DatasetStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxEntries = 50'000;

    explicit DatasetStore(UserDefaults& defaults, std::function<QDateTime()> now = {}, QObject* parent = nullptr);
    ~DatasetStore() override;

    static DatasetStore& shared();

    const QList<DatasetEntry>& entries() const;
    const QList<DatasetExportManifest>& exports() const;
    /// Appends unless the store is full; false when it was not added.
    bool add(const DatasetEntry& entry);
    void approve(const QString& entryID);
    void recordExport(const DatasetExportManifest& manifest);
    qint64 counts(DatasetKind kind) const;
    DatasetSummary summary() const;
    bool usesApproval(const QString& approvalRecordID) const;

    QDateTime now() const { return m_now(); }

Q_SIGNALS:
    void changed();

private:
    std::function<QDateTime()> m_now;
    std::unique_ptr<PersistedList<DatasetEntry>> m_entries;
    std::unique_ptr<PersistedList<DatasetExportManifest>> m_exports;
};

} // namespace oryn
