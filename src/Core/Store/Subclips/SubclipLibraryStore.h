#pragma once

#include "Core/Models/Timeline/SubclipEntry.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace oryn {

class UserDefaults;
struct Clip;
template <class T>
class PersistedList;

/// How the subclip library lists its entries; the raw value is the picker's label.
enum class SubclipLibrarySortMode { recent, name, duration, rating, usage };

template <>
struct EnumTraits<SubclipLibrarySortMode> {
    static constexpr std::array<EnumCase<SubclipLibrarySortMode>, 5> cases{{
        {SubclipLibrarySortMode::recent, "Recent"},
        {SubclipLibrarySortMode::name, "Name"},
        {SubclipLibrarySortMode::duration, "Duration"},
        {SubclipLibrarySortMode::rating, "Rating"},
        {SubclipLibrarySortMode::usage, "Usage"},
    }};
};

/// The subclip library: named ranges of media kept under "oryn.subclipLibrary.v1",
/// newest first, with the panel's filters (bin, minimum stars, search) and sort.
///
/// The entries go through a PersistedList, so a stored library this build cannot
/// read is set aside before the first save instead of being overwritten, and an
/// entry it cannot read is kept and written back. Every change saves at once. The
/// filters are view state and are not saved. Main thread only.
class SubclipLibraryStore : public QObject {
    Q_OBJECT

public:
    explicit SubclipLibraryStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~SubclipLibraryStore() override;

    const QList<SubclipEntry>& subclips() const;
    static const QStringList& bins();

    const std::optional<QString>& selectedBin() const { return m_selectedBin; }
    void setSelectedBin(std::optional<QString> bin);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    SubclipLibrarySortMode sortMode() const { return m_sortMode; }
    void setSortMode(SubclipLibrarySortMode mode);
    qint64 minRating() const { return m_minRating; }
    /// Kept within 0…5.
    void setMinRating(qint64 rating);

    /// The entries that pass the bin, rating and search filters, in the sort order
    /// (stable: ties keep the stored, newest-first order).
    QList<SubclipEntry> filteredSubclips() const;

    /// A new "New Subclip" entry at the front: the clip's asset and source range
    /// (frames at `frameRate`) when a clip is given (not null), else "Clip" over 0 … 5 s.
    /// Returns the new entry.
    SubclipEntry addFromClip(const Clip* clip, double frameRate);
    /// Puts `entry` at the front as it is (for imports and tests).
    void prepend(SubclipEntry entry);
    void remove(const QString& id);
    void incrementUsage(const QString& id);
    void setRating(const QString& id, qint64 rating);
    void toggleFavorite(const QString& id);

Q_SIGNALS:
    void changed();

private:
    template <class Change>
    void changeEntry(const QString& id, Change change);

    std::unique_ptr<PersistedList<SubclipEntry>> m_entries;
    std::optional<QString> m_selectedBin;
    QString m_searchText;
    SubclipLibrarySortMode m_sortMode = SubclipLibrarySortMode::recent;
    qint64 m_minRating = 0;
};

} // namespace oryn
