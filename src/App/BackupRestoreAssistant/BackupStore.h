#pragma once

#include "App/BackupRestoreAssistant/BackupArchiveRecord.h"

#include <QObject>

#include <memory>

namespace oryn {

class UserDefaults;
template <class T>
class PersistedList;

/// The known backup archives. Kept under "oryn.backupArchives.v1"; every change is saved at once and emits changed(). A
/// stored list that does not read is kept aside, never overwritten. Main thread only.
class BackupStore : public QObject {
    Q_OBJECT

public:
    explicit BackupStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~BackupStore() override;

    const QList<BackupArchiveRecord>& records() const;
    /// False (logged) when the list could not be written; it is still used for this run.
    bool setRecords(QList<BackupArchiveRecord> items);

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<PersistedList<BackupArchiveRecord>> m_items;
};

} // namespace oryn
