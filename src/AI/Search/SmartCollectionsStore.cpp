/*
 * Keeps the list of smart collections in the user defaults, seeds the built-in ones, and refreshes
 * each collection's stored match count. Edits to the list go through m_list, whose change signal
 * is passed on as this object's own; the selection and editor state live only in memory and emit
 * the same signal. Counting happens either directly on a given asset list or as a host job that
 * works on copies and hands its result to a callback, which stores it through saveCounted.
 */
#include "AI/Search/SmartCollectionsStore.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SmartCollectionRules.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/OversizedStoredValue.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcSmartCollections, "oryn.smartCollections")

CollectionRule rule(CollectionRuleField field, CollectionRuleOperator op, const char* value)
{
    CollectionRule r = CollectionRule::make();
    r.field = field;
    r.op = op;
    r.value = QString::fromUtf8(value);
    return r;
}

} // namespace

const QString& SmartCollectionsStore::storageKey()
{
    return PersistedKeys::smartCollections().name;
}

SmartCollectionsStore::SmartCollectionsStore(UserDefaults* defaults, std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now))
    , m_count(std::make_unique<JobSlot<qint64>>(MediaSearchHost::worker()))
    , m_recount(std::make_unique<JobSlot<QList<std::pair<QString, qint64>>>>(MediaSearchHost::worker()))
{
    UserDefaults& store = defaults ? *defaults : UserDefaults::shared();
    // Has to run before the list is built over the same key, so that an oversized value is moved
    // out of the way before anything reads it.
    OversizedStoredValue::keepAside(store, storageKey(), kStoredSizeCap, lcSmartCollections());
    m_list = std::make_unique<PersistedList<SmartCollection>>(store, PersistedKeys::smartCollections(),
                                                              lcSmartCollections());
    // A list holding only unreadable elements also looks empty, so their count is checked too;
    // otherwise seeding would treat stored data as a first start. `this->now()` is spelled out
    // because the parameter hides the method.
    if (m_list->items().isEmpty() && m_list->unreadableCount() == 0)
        m_list->set(builtIns(this->now()));
    // Connected after the seeding, so writing the built-ins emits no signal from this object.
    connect(m_list.get(), &PersistedStore::changed, this, &SmartCollectionsStore::changed);
}

// Defaulted here, where JobSlot and PersistedList are complete types, as unique_ptr needs to
// delete them. Both job slots are declared after m_list and so are destroyed before it.
SmartCollectionsStore::~SmartCollectionsStore() = default;

QDateTime SmartCollectionsStore::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

const QList<SmartCollection>& SmartCollectionsStore::collections() const
{
    return m_list->items();
}

qsizetype SmartCollectionsStore::unreadableCount() const
{
    return m_list->unreadableCount();
}

// The selection is held by value: saving or removing the collection in the list leaves this copy
// as it is.
void SmartCollectionsStore::setSelectedCollection(std::optional<SmartCollection> collection)
{
    if (collection == m_selected)
        return;
    m_selected = std::move(collection);
    Q_EMIT changed();
}

void SmartCollectionsStore::setEditingCollection(std::optional<SmartCollection> collection)
{
    if (collection == m_editing)
        return;
    m_editing = std::move(collection);
    Q_EMIT changed();
}

void SmartCollectionsStore::setShowEditor(bool show)
{
    if (show == m_showEditor)
        return;
    m_showEditor = show;
    Q_EMIT changed();
}

// The result is not in the list until it is passed to one of the save methods.
SmartCollection SmartCollectionsStore::newCollection() const
{
    SmartCollection c;
    c.id = newUuidString();
    c.name = QStringLiteral("New Smart Collection");
    c.icon = QStringLiteral("folder.badge.gearshape");
    c.rules = {CollectionRule::make()};
    c.matchAll = true;
    c.createdAt = now();
    return c;
}

void SmartCollectionsStore::saveCounted(SmartCollection collection, qint64 count)
{
    collection.clipCount = count;
    // The id is copied first because `collection` is moved into the same call whose predicate
    // compares ids.
    const QString id = collection.id;
    m_list->replaceOrAppend(std::move(collection), [&](const SmartCollection& c) { return c.id == id; });
}

void SmartCollectionsStore::save(const SmartCollection& collection, const QList<MediaAsset>& assets)
{
    saveCounted(collection, countMatchingClips(assets, collection));
}

void SmartCollectionsStore::save(const SmartCollection& collection, MediaSearchHost& host)
{
    // The clock is read here, on the calling thread, and captured by value together with the
    // collection, so the job never touches this object.
    const QDateTime at = now();
    host.run(
        *m_count,
        [collection, at](const MediaSearchCorpus& corpus) {
            return SmartCollectionRules::countMatching(corpus, collection, at);
        },
        [this, collection](qint64 count) { saveCounted(collection, count); });
}

void SmartCollectionsStore::recount(MediaSearchHost& host)
{
    // The job counts this copy of the list, so edits made meanwhile do not disturb it.
    const QList<SmartCollection> collections = m_list->items();
    const QDateTime at = now();
    host.run(
        *m_recount,
        [collections, at](const MediaSearchCorpus& corpus) {
            QList<std::pair<QString, qint64>> counts;
            counts.reserve(collections.size());
            for (const SmartCollection& c : collections)
                counts.append({c.id, SmartCollectionRules::countMatching(corpus, c, at)});
            return counts;
        },
        [this](const QList<std::pair<QString, qint64>>& counts) {
            for (const auto& [id, count] : counts) {
                // The list may have changed while the job ran, so each id is looked up again; a
                // collection removed since then is skipped, not added back. Fetching the items
                // inside the loop matters too, as saveCounted changes the list between rounds.
                const QList<SmartCollection>& items = m_list->items();
                const auto found =
                    std::find_if(items.cbegin(), items.cend(), [&](const SmartCollection& c) { return c.id == id; });
                // Unchanged counts are not stored, which spares a write and a signal. saveCounted
                // takes its own copy of `*found` before the list is altered.
                if (found != items.cend() && found->clipCount != count)
                    saveCounted(*found, count);
            }
        });
}

void SmartCollectionsStore::removeCustom(const QString& id)
{
    m_list->removeIf([&](const SmartCollection& c) { return c.id == id && !c.isBuiltIn; });
}

qint64 SmartCollectionsStore::countMatchingClips(const QList<MediaAsset>& assets,
                                                 const SmartCollection& collection) const
{
    return SmartCollectionRules::countMatching(assets, collection, now());
}

// Each call makes new ids, so a second call cannot be used to find the stored built-ins.
QList<SmartCollection> SmartCollectionsStore::builtIns(const QDateTime& now)
{
    using F = CollectionRuleField;
    using O = CollectionRuleOperator;
    const auto make = [&](const char* name, const char* icon, bool matchAll, QList<CollectionRule> rules) {
        SmartCollection c;
        c.id = newUuidString();
        c.name = QString::fromUtf8(name);
        c.icon = QString::fromUtf8(icon);
        c.rules = std::move(rules);
        c.matchAll = matchAll;
        c.isBuiltIn = true;
        c.createdAt = now;
        return c;
    };
    // The values rely on how the rules are tested: a favorite scores 5 and passes "greater than
    // 4", and "30" means seconds, so 720 frames at 24 fps (exactly 30 s) is not a long take but
    // 721 is. "Interview Footage" passes matchAll as false, so either of its two rules is enough.
    return {
        make("5-Star Clips", "star.fill", true, {rule(F::rating, O::greaterThan, "4")}),
        make("Interview Footage", "person.fill", false,
             {rule(F::keyword, O::contains, "interview"), rule(F::aiTag, O::contains, "person")}),
        make("B-Roll Only", "film", true, {rule(F::role, O::equals, "B-Roll")}),
        make("Long Takes (>30s)", "timer", true, {rule(F::duration, O::greaterThan, "30")}),
        make("Recent (This Week)", "calendar", true, {rule(F::dateAdded, O::inRange, "7days")}),
        make("Needs Audio Work", "waveform.badge.exclamationmark", true, {rule(F::aiTag, O::contains, "audio-issue")}),
    };
}

} // namespace oryn
