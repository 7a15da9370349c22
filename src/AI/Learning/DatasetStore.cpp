/*
 * Implements the dataset store on top of two persisted lists, one of entries and one of export
 * manifests, together with the JSON functions of the three dataset records. Changes go through
 * append() or set() on a list, whose changed signal is forwarded as the store's own. The queries
 * scan the lists on each call and cache nothing, so they follow the current contents. The clock
 * passed to the constructor stamps approvals, which lets a caller fix the time.
 */
#include "AI/Learning/DatasetStore.h"

#include "AI/Learning/DatasetCurationPolicy.h"

#include "Core/Models/ModelLifecycleKeys.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcDataset, "oryn.dataset")

} // namespace

// The approval and redaction flags and reviewedAt keep their defaults, so a new entry is not ready
// for export. The entry is only returned here; add() is what stores it.
DatasetEntry DatasetEntry::make(DatasetKind kind, DatasetEntryLanguage language, const QString& inputText,
                                const QString& targetOutput, const QString& creatorNotes, QStringList contextTags,
                                const QDateTime& now)
{
    DatasetEntry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    entry.kind = kind;
    entry.language = language;
    entry.inputText = inputText;
    entry.targetOutput = targetOutput;
    entry.creatorNotes = creatorNotes;
    entry.contextTags = std::move(contextTags);
    entry.addedAt = IsoDate::toString(now);
    return entry;
}

Json toJson(const DatasetEntry& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& j, DatasetEntry& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const DatasetCurationPolicy& policy)
{
    return RecordJson::write(policy);
}

JsonStatus fromJson(const Json& j, DatasetCurationPolicy& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const DatasetExportManifest& manifest)
{
    return RecordJson::write(manifest);
}

JsonStatus fromJson(const Json& j, DatasetExportManifest& out)
{
    return RecordJson::read(j, out);
}

// An empty `now` is replaced by the UTC system clock, because calling an empty std::function would
// throw.
DatasetStore::DatasetStore(UserDefaults& defaults, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_entries(
          std::make_unique<PersistedList<DatasetEntry>>(defaults, ModelLifecycleKeys::datasetEntries(), lcDataset()))
    , m_exports(std::make_unique<PersistedList<DatasetExportManifest>>(defaults, ModelLifecycleKeys::datasetExports(),
                                                                       lcDataset()))
{
    // Both lists feed the same signal, so a listener cannot tell entries from exports and has to
    // reread what it shows. The connections come after both lists are built.
    connect(m_entries.get(), &PersistedStore::changed, this, &DatasetStore::changed);
    connect(m_exports.get(), &PersistedStore::changed, this, &DatasetStore::changed);
}

// Defined here, where PersistedList is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
DatasetStore::~DatasetStore() = default;

DatasetStore& DatasetStore::shared()
{
    // Built on the first call, with the shared defaults, the system clock and no parent.
    static DatasetStore store(UserDefaults::shared());
    return store;
}

const QList<DatasetEntry>& DatasetStore::entries() const
{
    return m_entries->items();
}

const QList<DatasetExportManifest>& DatasetStore::exports() const
{
    return m_exports->items();
}

bool DatasetStore::add(const DatasetEntry& entry)
{
    // Entries kept as stored because they did not read count toward the bound too.
    if (m_entries->items().size() + m_entries->unreadableCount() >= kMaxEntries)
        return false;
    m_entries->append(entry);
    return true;
}

void DatasetStore::approve(const QString& entryID)
{
    // Works on a copy, since items() is read-only. The stored list stays as it was until set()
    // hands over the edited one, and an unknown id leaves without calling set().
    QList<DatasetEntry> items = m_entries->items();
    for (DatasetEntry& e : items) {
        if (e.id == entryID) {
            e.isApproved = true;
            e.reviewedAt = IsoDate::toString(m_now());
            m_entries->set(std::move(items));
            // Needed right after set(): `items` has been moved from, so the loop must not go on.
            // It also means that the first entry with this id is the one approved.
            return;
        }
    }
}

void DatasetStore::recordExport(const DatasetExportManifest& manifest)
{
    m_exports->append(manifest);
}

qint64 DatasetStore::counts(DatasetKind kind) const
{
    // Counts by kind alone, whatever the approval or redaction state.
    return std::ranges::count_if(m_entries->items(), [&](const DatasetEntry& e) { return e.kind == kind; });
}

DatasetSummary DatasetStore::summary() const
{
    DatasetSummary s;
    for (const DatasetEntry& e : m_entries->items()) {
        ++s.total;
        s.approved += e.isApproved ? 1 : 0;
        s.readyForExport += e.isReadyForExport() ? 1 : 0;
    }
    return s;
}

bool DatasetStore::usesApproval(const QString& approvalRecordID) const
{
    // An exact, case-sensitive comparison; with no exports recorded the answer is false.
    return std::ranges::any_of(m_exports->items(),
                               [&](const DatasetExportManifest& m) { return m.approvalRecordID == approvalRecordID; });
}

} // namespace oryn
