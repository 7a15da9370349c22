/*
 * Keeps the version records in a persisted list and switches which version of a kind is active.
 * Reads go straight to the list; activation, rollback and quarantine copy it, edit the copy and
 * set it back in one step. No approval or fingerprint is checked here, so callers must do that
 * before they activate or roll back.
 */
#include "AI/Learning/ModelVersionStore.h"

#include "Core/Models/ModelLifecycleKeys.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <algorithm>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcModelVersions, "oryn.modelversions")

} // namespace

Json toJson(const ModelVersion& version)
{
    return RecordJson::write(version);
}

JsonStatus fromJson(const Json& j, ModelVersion& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const ModelVersionRecord& record)
{
    return RecordJson::write(record);
}

JsonStatus fromJson(const Json& j, ModelVersionRecord& out)
{
    return RecordJson::read(j, out);
}

ModelVersionStore::ModelVersionStore(UserDefaults& defaults, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
    , m_list(std::make_unique<PersistedList<ModelVersionRecord>>(defaults, ModelLifecycleKeys::modelVersions(),
                                                                 lcModelVersions()))
{
    connect(m_list.get(), &PersistedStore::changed, this, &ModelVersionStore::changed);
}

// Needs the complete PersistedList type, which the header only forward-declares.
ModelVersionStore::~ModelVersionStore() = default;

ModelVersionStore& ModelVersionStore::shared()
{
    static ModelVersionStore store(UserDefaults::shared());
    return store;
}

const QList<ModelVersionRecord>& ModelVersionStore::records() const
{
    return m_list->items();
}

void ModelVersionStore::addRecord(const ModelVersionRecord& record)
{
    // Appends without looking for an equal version id. If an id is added twice, record() and the
    // changing methods act on the older entry.
    m_list->append(record);
}

std::optional<ModelVersionRecord> ModelVersionStore::record(const QString& versionID) const
{
    for (const ModelVersionRecord& r : m_list->items())
        if (r.version.id == versionID)
            return r;
    return std::nullopt;
}

bool ModelVersionStore::usesApproval(const QString& approvalRecordID) const
{
    // A record without an approval holds no value and so equals no id, not even an empty one.
    return std::ranges::any_of(m_list->items(),
                               [&](const ModelVersionRecord& r) { return r.approvalRecordID == approvalRecordID; });
}

// Shared by activation and rollback, which differ only in the time they stamp: a rollback sets
// rolledBackAt and leaves the earlier activatedAt in place.
void ModelVersionStore::makeActive(const QString& versionID, const QString& approvalRecordID, bool rollingBack)
{
    QList<ModelVersionRecord> items = m_list->items();
    const auto found =
        std::ranges::find_if(items, [&](const ModelVersionRecord& r) { return r.version.id == versionID; });
    if (found == items.end())
        return;
    const ModelKind kind = found->version.kind;
    // Clears the flag on the whole kind, the target included, and only then sets it on the target.
    // With A active and B chosen, both are off after the loop and B alone is on afterwards; the
    // reverse order would leave none active. Other kinds are untouched.
    for (ModelVersionRecord& r : items)
        if (r.version.kind == kind)
            r.version.isActive = false;
    found->version.isActive = true;
    (rollingBack ? found->rolledBackAt : found->activatedAt) = IsoDate::toString(m_now());
    found->approvalRecordID = approvalRecordID;
    // A single set() stores the switch as a whole, so no list with both versions off, or both on,
    // is saved in between.
    m_list->set(std::move(items));
}

void ModelVersionStore::activate(const QString& versionID, const QString& approvalRecordID)
{
    makeActive(versionID, approvalRecordID, false);
}

void ModelVersionStore::rollback(const QString& versionID, const QString& approvalRecordID)
{
    makeActive(versionID, approvalRecordID, true);
}

void ModelVersionStore::quarantine(const QString& versionID)
{
    // A quarantined version also stops being active, and no other version takes its place, so its
    // kind may be left without an active one.
    QList<ModelVersionRecord> items = m_list->items();
    for (ModelVersionRecord& r : items) {
        if (r.version.id == versionID) {
            r.version.isQuarantined = true;
            r.version.isActive = false;
            m_list->set(std::move(items));
            return;
        }
    }
}

} // namespace oryn
