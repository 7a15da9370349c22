#pragma once

#include "AI/Search/SmartSearchCollection.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class MediaSearchHost;
template <class T>
class JobSlot;

/// The smart search tool's state: in-memory collections of criteria, the
/// selected one ("All Media" when none) and the quick-search text, and the rules
/// that narrow a list of media assets with them.
///
/// Durations are an asset's frames over the asset's own rate when it has one above
/// 0, else over the rate passed in (at least 1; 1 for a rate that is not a number).
/// Text containment ignores case (both lower-cased); an empty text is in none.
///
/// `refresh()` works the list out through the search index off the main thread and
/// publishes `results` (the newest request wins). Main thread only.
class SmartSearchStore : public QObject {
    Q_OBJECT

public:
    explicit SmartSearchStore(QObject* parent = nullptr);
    ~SmartSearchStore() override;

    const QList<SmartSearchCollection>& collections() const { return m_collections; }
    const std::optional<QString>& selectedCollectionID() const { return m_selectedCollectionID; }
    void setSelectedCollectionID(std::optional<QString> id);
    const QString& quickSearch() const { return m_quickSearch; }
    void setQuickSearch(const QString& text);
    std::optional<SmartSearchCollection> selectedCollection() const;

    void addCollection(const QString& name);
    void deleteCollection(const QString& id);
    void addCriterion(const SmartCriterion& criterion, const QString& collectionID);
    void removeCriterion(const QString& criterionID, const QString& collectionID);
    /// Replaces the criterion with the same id in the collection (the row's edits).
    void updateCriterion(const SmartCriterion& criterion, const QString& collectionID);
    void setMatchAll(const QString& collectionID, bool matchAll);

    /// A new "Name Contains" criterion with empty values.
    static SmartCriterion newCriterion();

    static bool matches(const MediaAsset& asset, const SmartSearchCollection& collection, double fps);
    QList<MediaAsset> filteredAssets(const QList<MediaAsset>& assets, double fps) const;
    /// The positions of `filteredAssets(assets, fps)` in `assets`.
    static QList<qsizetype> filteredPositions(const QList<MediaAsset>& assets, const QString& quickSearch,
                                              const std::optional<SmartSearchCollection>& collection, double fps);

    /// Works the results out on the search worker; `results()` follows.
    void refresh(MediaSearchHost& host, double fps);
    const QList<MediaAsset>& results() const { return m_results; }
    /// True while a refresh works (its results are not published yet).
    bool isRefreshing() const;
    /// The per-collection counts of the last refresh (ignoring the quick search), by id.
    qint64 countFor(const QString& collectionID) const;
    qint64 allCount() const { return m_allCount; }

Q_SIGNALS:
    void changed();
    void resultsChanged();

private:
    SmartSearchCollection* find(const QString& id);

    QList<SmartSearchCollection> m_collections;
    std::optional<QString> m_selectedCollectionID;
    QString m_quickSearch;
    QList<MediaAsset> m_results;
    QList<QPair<QString, qint64>> m_counts;
    qint64 m_allCount = 0;
    struct Refresh;
    std::unique_ptr<JobSlot<Refresh>> m_job;
};

} // namespace oryn
