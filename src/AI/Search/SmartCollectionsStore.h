#pragma once

#include "AI/Search/SmartCollection.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class MediaSearchHost;
class UserDefaults;
template <class T>
class JobSlot;
template <class T>
class PersistedList;

/// The smart collections: six built-ins and the user's own, kept as one JSON list
/// under "oryn.smartCollections.v1", with the panel's selection and editor state.
///
/// The list is read element by element: a collection that does not read is kept as
/// stored and written back unchanged with every save, so one damaged element never
/// costs the others. The built-ins are seeded only when nothing (or an empty list)
/// is stored. A stored value over 8 MB is not read: it is kept aside under
/// "<key>.tooLarge" and the built-ins are seeded.
///
/// Storing a collection counts its matches first; `save(collection, host)` counts
/// on the search worker and stores on the main thread. Main thread only.
class SmartCollectionsStore : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kStoredSizeCap = 8 * 1024 * 1024;
    static const QString& storageKey();

    /// Reads the list from `defaults` (the shared defaults when null); `now` gives
    /// the clock for new collections and date rules (the system clock when empty).
    explicit SmartCollectionsStore(UserDefaults* defaults = nullptr, std::function<QDateTime()> now = {},
                                   QObject* parent = nullptr);
    ~SmartCollectionsStore() override;

    const QList<SmartCollection>& collections() const;
    /// Elements of the stored list this build could not read (kept as stored).
    qsizetype unreadableCount() const;

    const std::optional<SmartCollection>& selectedCollection() const { return m_selected; }
    void setSelectedCollection(std::optional<SmartCollection> collection);
    const std::optional<SmartCollection>& editingCollection() const { return m_editing; }
    void setEditingCollection(std::optional<SmartCollection> collection);
    bool showEditor() const { return m_showEditor; }
    void setShowEditor(bool show);

    SmartCollection newCollection() const;
    /// Stores a copy of `collection` with `count` as its clip count: it replaces the
    /// entry with its id in place, or is appended.
    void saveCounted(SmartCollection collection, qint64 count);
    /// Stores with a count of `assets` worked out here.
    void save(const SmartCollection& collection, const QList<MediaAsset>& assets);
    /// Counts on the search worker, then stores.
    void save(const SmartCollection& collection, MediaSearchHost& host);
    /// Counts every collection over the library on the search worker and stores the
    /// counts that changed (a newer recount replaces one still running).
    void recount(MediaSearchHost& host);
    /// Removes the user's collection with `id` (built-ins stay) and saves.
    void removeCustom(const QString& id);
    qint64 countMatchingClips(const QList<MediaAsset>& assets, const SmartCollection& collection) const;

    /// The six built-in collections with fresh ids, made at `now`.
    static QList<SmartCollection> builtIns(const QDateTime& now);

Q_SIGNALS:
    void changed();

private:
    QDateTime now() const;

    std::function<QDateTime()> m_now;
    std::unique_ptr<PersistedList<SmartCollection>> m_list;
    std::optional<SmartCollection> m_selected;
    std::optional<SmartCollection> m_editing;
    bool m_showEditor = false;
    std::unique_ptr<JobSlot<qint64>> m_count;
    std::unique_ptr<JobSlot<QList<std::pair<QString, qint64>>>> m_recount;
};

} // namespace oryn
