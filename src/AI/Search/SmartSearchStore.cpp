/*
 * Holds the panel's search collections and quick search text in memory and works out which media
 * assets they match. Edits change the state and emit changed() but start no search; refresh() does
 * that, copying the state into a host job and publishing the results, the per-collection counts
 * and the total together with resultsChanged(). filteredAssets() applies the same conditions
 * directly to a given list. Both routes rest on matches(), which joins the criteria of one
 * collection.
 */
#include "AI/Search/SmartSearchStore.h"

#include "AI/Search/MediaSearchCorpus.h"
#include "AI/Search/MediaSearchHost.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn {
namespace {

// Empty test text is found nowhere. So "Name Does Not Contain" with no text holds for every asset,
// and callers must check for an empty quick search themselves.
bool containsText(const QString& text, const QString& test)
{
    return !test.isEmpty() && text.toLower().contains(test.toLower());
}

double secondsOf(const MediaAsset& asset, double fps)
{
    // NaN needs its own test because std::max(fps, 1.0) would return the NaN.
    const double passed = std::isnan(fps) ? 1.0 : std::max(fps, 1.0);
    // The asset's own rate wins when it is positive and finite. Otherwise 240 frames last 10 s
    // with `fps` at 24, and 240 s with `fps` at 0, which is raised to 1.
    const double rate = asset.frameRate > 0 && std::isfinite(asset.frameRate) ? asset.frameRate : passed;
    return double(asset.durationFrames) / rate;
}

bool criterionHolds(const SmartCriterion& c, const MediaAsset& a, double fps)
{
    // Only two scores exist: 5 for a favorite, 0 for the rest, rejected assets included. "Rating ≥
    // 1" thus means favorites, and "Rating = 3" matches nothing.
    const qint64 stars = a.assetRating == AssetRangeRating::favorite ? 5 : 0;
    switch (c.type) {
    case SmartCriterionType::nameContains: return containsText(a.name, c.textValue);
    case SmartCriterionType::nameDoesNotContain: return !containsText(a.name, c.textValue);
    case SmartCriterionType::durationGreater: return secondsOf(a, fps) > c.numericValue;
    case SmartCriterionType::durationLess: return secondsOf(a, fps) < c.numericValue;
    case SmartCriterionType::ratingEquals: return stars == c.intValue;
    case SmartCriterionType::ratingAtLeast: return stars >= c.intValue;
    case SmartCriterionType::flagColor:
        // Media assets carry no flag colour.
        return false;
    // An exact, case-sensitive comparison with the type's raw value, unlike the text criteria,
    // which accept a part in any case.
    case SmartCriterionType::clipType: return c.textValue == rawValue(a.type);
    case SmartCriterionType::keyword:
        return std::any_of(a.assetKeywords.begin(), a.assetKeywords.end(),
                           [&](const QString& k) { return containsText(k, c.textValue); });
    case SmartCriterionType::isRejected: return a.assetRating == AssetRangeRating::rejected;
    // Notes that are present but empty count as none.
    case SmartCriterionType::hasNotes: return a.assetNotes && !a.assetNotes->isEmpty();
    }
    return false;
}

} // namespace

// What one job brings back. `results` obeys the quick search and the selection, while `counts` and
// `all` cover the whole corpus regardless of both.
struct SmartSearchStore::Refresh {
    QList<MediaAsset> results;
    QList<QPair<QString, qint64>> counts;
    qint64 all = 0;
};

SmartSearchStore::SmartSearchStore(QObject* parent)
    : QObject(parent)
    , m_job(std::make_unique<JobSlot<Refresh>>(MediaSearchHost::worker()))
{
}

// Defaulted here, where JobSlot and Refresh are complete types, as deleting the slot requires.
SmartSearchStore::~SmartSearchStore() = default;

void SmartSearchStore::setSelectedCollectionID(std::optional<QString> id)
{
    if (id == m_selectedCollectionID)
        return;
    m_selectedCollectionID = std::move(id);
    Q_EMIT changed();
}

void SmartSearchStore::setQuickSearch(const QString& text)
{
    if (text == m_quickSearch)
        return;
    m_quickSearch = text;
    Q_EMIT changed();
}

// Returns a copy, or nothing when no collection is selected or the selected id is not in the list;
// the filters read nothing as "no collection condition".
std::optional<SmartSearchCollection> SmartSearchStore::selectedCollection() const
{
    if (!m_selectedCollectionID)
        return std::nullopt;
    for (const SmartSearchCollection& c : m_collections)
        if (c.id == *m_selectedCollectionID)
            return c;
    return std::nullopt;
}

// The pointer leads into m_collections, so use it at once: adding or deleting a collection can
// make it invalid.
SmartSearchCollection* SmartSearchStore::find(const QString& id)
{
    for (SmartSearchCollection& c : m_collections)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The new collection is selected straight away and has no criteria, so it matches every asset
// until one is added.
void SmartSearchStore::addCollection(const QString& name)
{
    SmartSearchCollection collection;
    collection.id = newUuidString();
    collection.name = name;
    m_collections.append(collection);
    m_selectedCollectionID = collection.id;
    Q_EMIT changed();
}

void SmartSearchStore::deleteCollection(const QString& id)
{
    const qsizetype removed = m_collections.removeIf([&](const SmartSearchCollection& c) { return c.id == id; });
    // Deleting the selected collection also clears the selection, so no id is left pointing at
    // nothing. The signal goes out if either the list or the selection changed.
    const bool wasSelected = m_selectedCollectionID == id;
    if (wasSelected)
        m_selectedCollectionID.reset();
    if (removed > 0 || wasSelected)
        Q_EMIT changed();
}

void SmartSearchStore::addCriterion(const SmartCriterion& criterion, const QString& collectionID)
{
    if (SmartSearchCollection* c = find(collectionID)) {
        c->criteria.append(criterion);
        Q_EMIT changed();
    }
}

void SmartSearchStore::removeCriterion(const QString& criterionID, const QString& collectionID)
{
    if (SmartSearchCollection* c = find(collectionID)) {
        if (c->criteria.removeIf([&](const SmartCriterion& x) { return x.id == criterionID; }) > 0)
            Q_EMIT changed();
    }
}

void SmartSearchStore::updateCriterion(const SmartCriterion& criterion, const QString& collectionID)
{
    if (SmartSearchCollection* c = find(collectionID)) {
        for (SmartCriterion& x : c->criteria) {
            // An identical criterion is passed over, so saving without a change emits nothing.
            if (x.id == criterion.id && x != criterion) {
                x = criterion;
                Q_EMIT changed();
                return;
            }
        }
    }
}

void SmartSearchStore::setMatchAll(const QString& collectionID, bool matchAll)
{
    if (SmartSearchCollection* c = find(collectionID); c && c->matchAll != matchAll) {
        c->matchAll = matchAll;
        Q_EMIT changed();
    }
}

// The default type is nameContains with empty text, which no asset satisfies. Added as it is to a
// matchAll collection, it brings the matches to zero until text is entered.
SmartCriterion SmartSearchStore::newCriterion()
{
    SmartCriterion criterion;
    criterion.id = newUuidString();
    return criterion;
}

bool SmartSearchStore::matches(const MediaAsset& asset, const SmartSearchCollection& collection, double fps)
{
    // Needed for the any_of branch, which is false on an empty list; without this, a collection
    // with no criteria would match all or nothing depending on matchAll.
    if (collection.criteria.isEmpty())
        return true;
    if (collection.matchAll)
        return std::all_of(collection.criteria.begin(), collection.criteria.end(),
                           [&](const SmartCriterion& c) { return criterionHolds(c, asset, fps); });
    return std::any_of(collection.criteria.begin(), collection.criteria.end(),
                       [&](const SmartCriterion& c) { return criterionHolds(c, asset, fps); });
}

// Returns ascending positions in `assets`. Quick search and collection must both hold; an empty
// search or a missing collection sets no condition.
QList<qsizetype> SmartSearchStore::filteredPositions(const QList<MediaAsset>& assets, const QString& quickSearch,
                                                     const std::optional<SmartSearchCollection>& collection, double fps)
{
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const MediaAsset& a = assets.at(i);
        if (!quickSearch.isEmpty() && !containsText(a.name, quickSearch))
            continue;
        if (collection && !matches(a, *collection, fps))
            continue;
        kept.append(i);
    }
    return kept;
}

QList<MediaAsset> SmartSearchStore::filteredAssets(const QList<MediaAsset>& assets, double fps) const
{
    QList<MediaAsset> out;
    for (const qsizetype i : filteredPositions(assets, m_quickSearch, selectedCollection(), fps))
        out.append(assets.at(i));
    return out;
}

void SmartSearchStore::refresh(MediaSearchHost& host, double fps)
{
    // The job gets copies of everything it needs. Naming a member inside the lambda would capture
    // `this` and read state that the panel may be changing at the same time.
    const QString quick = m_quickSearch;
    const std::optional<SmartSearchCollection> selected = selectedCollection();
    const QList<SmartSearchCollection> collections = m_collections;
    host.run(
        *m_job,
        [=](const MediaSearchCorpus& corpus) {
            Refresh out;
            const QList<MediaAsset>& assets = corpus.assets();
            out.all = assets.size();
            // The quick search narrows through the index; the collection is tested
            // on what is left.
            const QList<qsizetype> named =
                quick.isEmpty() ? QList<qsizetype>() : corpus.index().containing(MediaSearchField::assetName, quick);
            // With no quick search `named` is unused and k is itself the asset position. Otherwise
            // k runs over the hits: with `named` holding {2, 5}, k = 1 picks asset 5.
            const qsizetype n = quick.isEmpty() ? assets.size() : named.size();
            for (qsizetype k = 0; k < n; ++k) {
                const MediaAsset& a = assets.at(quick.isEmpty() ? k : named.at(k));
                if (!selected || matches(a, *selected, fps))
                    out.results.append(a);
            }
            // Counts run over all assets, not the narrowed results, so typing in the quick search
            // does not alter them.
            for (const SmartSearchCollection& c : collections) {
                qint64 count = 0;
                for (const MediaAsset& a : assets)
                    count += matches(a, c, fps) ? 1 : 0;
                out.counts.append({c.id, count});
            }
            return out;
        },
        [this](const Refresh& out) {
            // All three values come from the same job and are set before the signal, so a listener
            // never sees new results beside old counts.
            m_results = out.results;
            m_counts = out.counts;
            m_allCount = out.all;
            Q_EMIT resultsChanged();
        });
}

bool SmartSearchStore::isRefreshing() const
{
    return m_job->isRunning();
}

// Reads the counts of the last finished refresh. A collection added since then gives 0, the same
// as one that matches nothing.
qint64 SmartSearchStore::countFor(const QString& collectionID) const
{
    for (const auto& [id, count] : m_counts)
        if (id == collectionID)
            return count;
    return 0;
}

} // namespace oryn
