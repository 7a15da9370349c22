/*
 * Keeps a capped history of style match snapshots in user defaults and relays the persisted list's
 * change signal as its own. A new snapshot is dropped when the newest entry has the same day and
 * module; otherwise it is appended and the list is written back.
 */
#include "Core/Learning/StyleMatchHistoryStore.h"

#include "Core/Models/ModelHash.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

namespace oryn {

Q_LOGGING_CATEGORY(lcStyleMatch, "oryn.learning.stylematch")

size_t qHash(const StyleMatchSnapshot& v, size_t seed)
{
    return hashFields(seed, v.dateISO8601, v.moduleKey, v.matchScore, v.closestCreatorId, v.cutsPerMin, v.loudnessDB);
}

constexpr auto recordFields(std::type_identity<StyleMatchSnapshot>)
{
    using S = StyleMatchSnapshot;
    return std::tuple{field("dateISO8601", &S::dateISO8601), field("moduleKey", &S::moduleKey),
                      field("matchScore", &S::matchScore),   field("closestCreatorId", &S::closestCreatorId),
                      field("cutsPerMin", &S::cutsPerMin),   field("loudnessDB", &S::loudnessDB)};
}

Json toJson(const StyleMatchSnapshot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, StyleMatchSnapshot& out)
{
    return RecordJson::read(j, out);
}

// A null defaults falls back to the shared instance.
StyleMatchHistoryStore::StyleMatchHistoryStore(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_snapshots(defaults ? *defaults : UserDefaults::shared(), PersistedKeys::styleMatchHistory(), lcStyleMatch())
{
    connect(&m_snapshots, &PersistedStore::changed, this, &StyleMatchHistoryStore::snapshotsChanged);
}

StyleMatchHistoryStore& StyleMatchHistoryStore::shared()
{
    // QPointer turns null when the application deletes its child store, so a later call builds a
    // new one instead of returning a dangling reference.
    static QPointer<StyleMatchHistoryStore> store;
    if (!store)
        store = new StyleMatchHistoryStore(nullptr, QCoreApplication::instance());
    return *store;
}

void StyleMatchHistoryStore::record(const StyleMatchSnapshot& snapshot)
{
    // The first ten characters of an ISO 8601 date and time are YYYY-MM-DD, so the time of day is
    // ignored.
    const QString day = snapshot.dateISO8601.left(10);
    QList<StyleMatchSnapshot> snapshots = m_snapshots.items();
    if (!snapshots.isEmpty()) {
        // Only the newest entry is checked, and the earlier one wins. Modules A, A, B, A on one
        // day leave A, B, A.
        const StyleMatchSnapshot& last = snapshots.last();
        if (last.dateISO8601.left(10) == day && last.moduleKey == snapshot.moduleKey)
            return;
    }
    snapshots.append(snapshot);
    // One append adds one entry, so dropping the oldest is enough to bring a full list back to
    // kMaxSnapshots.
    if (snapshots.size() > kMaxSnapshots)
        snapshots.removeFirst();
    m_snapshots.set(std::move(snapshots));
}

} // namespace oryn
