/*
 * Holds the backup list in a PersistedList and forwards to it, so reading, saving and change
 * reporting all go through that one object.
 */
#include "App/BackupRestoreAssistant/BackupStore.h"

#include "App/HubFeatures/HubLogging.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"

namespace oryn {

BackupStore::BackupStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_items(std::make_unique<PersistedList<BackupArchiveRecord>>(defaults, PersistedKeys::backupArchives(),
                                                                   lcHubFeatures()))
{
    connect(m_items.get(), &PersistedStore::changed, this, &BackupStore::changed);
}

// Defined here, where PersistedList is complete; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
BackupStore::~BackupStore() = default;

const QList<BackupArchiveRecord>& BackupStore::records() const
{
    return m_items->items();
}

bool BackupStore::setRecords(QList<BackupArchiveRecord> items)
{
    return m_items->set(std::move(items));
}

} // namespace oryn
