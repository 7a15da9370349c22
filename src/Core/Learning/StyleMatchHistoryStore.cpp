#include "Core/Learning/StyleMatchHistoryStore.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"
#include "Core/Models/PersistedKeys.h"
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

Json toJson(const StyleMatchSnapshot& v)
{
    return JsonObjectWriter()
        .put("dateISO8601", v.dateISO8601)
        .put("moduleKey", v.moduleKey)
        .put("matchScore", v.matchScore)
        .put("closestCreatorId", v.closestCreatorId)
        .put("cutsPerMin", v.cutsPerMin)
        .put("loudnessDB", v.loudnessDB)
        .take();
}

JsonStatus fromJson(const Json& j, StyleMatchSnapshot& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, StyleMatchSnapshot& v) {
        r.required("dateISO8601", v.dateISO8601)
            .required("moduleKey", v.moduleKey)
            .required("matchScore", v.matchScore)
            .required("closestCreatorId", v.closestCreatorId)
            .required("cutsPerMin", v.cutsPerMin)
            .required("loudnessDB", v.loudnessDB);
    });
}

StyleMatchHistoryStore::StyleMatchHistoryStore(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_snapshots(defaults ? *defaults : UserDefaults::shared(), PersistedKeys::styleMatchHistory(), lcStyleMatch())
{
    connect(&m_snapshots, &PersistedStore::changed, this, &StyleMatchHistoryStore::snapshotsChanged);
}

StyleMatchHistoryStore& StyleMatchHistoryStore::shared()
{
    static QPointer<StyleMatchHistoryStore> store;
    if (!store)
        store = new StyleMatchHistoryStore(nullptr, QCoreApplication::instance());
    return *store;
}

void StyleMatchHistoryStore::record(const StyleMatchSnapshot& snapshot)
{
    const QString day = snapshot.dateISO8601.left(10);
    QList<StyleMatchSnapshot> snapshots = m_snapshots.items();
    if (!snapshots.isEmpty()) {
        const StyleMatchSnapshot& last = snapshots.last();
        if (last.dateISO8601.left(10) == day && last.moduleKey == snapshot.moduleKey)
            return;
    }
    snapshots.append(snapshot);
    if (snapshots.size() > kMaxSnapshots)
        snapshots.removeFirst();
    m_snapshots.set(std::move(snapshots));
}

} // namespace oryn
