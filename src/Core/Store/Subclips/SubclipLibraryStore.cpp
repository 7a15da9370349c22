#include "Core/Store/Subclips/SubclipLibraryStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcSubclipLibrary, "oryn.subclipLibrary")

double lengthOf(const SubclipEntry& e)
{
    const double length = e.outPointSeconds - e.inPointSeconds;
    return std::isfinite(length) ? length : 0.0;
}

double secondsOf(qint64 frame, double rate)
{
    return static_cast<double>(frame) / rate;
}

} // namespace

SubclipLibraryStore::SubclipLibraryStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_entries(
          std::make_unique<PersistedList<SubclipEntry>>(defaults, PersistedKeys::subclipLibrary(), lcSubclipLibrary()))
{
    connect(m_entries.get(), &PersistedStore::changed, this, &SubclipLibraryStore::changed);
}

SubclipLibraryStore::~SubclipLibraryStore() = default;

const QList<SubclipEntry>& SubclipLibraryStore::subclips() const
{
    return m_entries->items();
}

const QStringList& SubclipLibraryStore::bins()
{
    static const QStringList bins{QStringLiteral("Favorites"), QStringLiteral("Interviews"), QStringLiteral("B-Roll"),
                                  QStringLiteral("Transitions"), QStringLiteral("Unorganized")};
    return bins;
}

void SubclipLibraryStore::setSelectedBin(std::optional<QString> bin)
{
    if (bin == m_selectedBin)
        return;
    m_selectedBin = std::move(bin);
    Q_EMIT changed();
}

void SubclipLibraryStore::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void SubclipLibraryStore::setSortMode(SubclipLibrarySortMode mode)
{
    if (mode == m_sortMode)
        return;
    m_sortMode = mode;
    Q_EMIT changed();
}

void SubclipLibraryStore::setMinRating(qint64 rating)
{
    rating = std::clamp<qint64>(rating, 0, 5);
    if (rating == m_minRating)
        return;
    m_minRating = rating;
    Q_EMIT changed();
}

QList<SubclipEntry> SubclipLibraryStore::filteredSubclips() const
{
    QList<SubclipEntry> list;
    for (const SubclipEntry& e : subclips()) {
        if (m_selectedBin && e.binName != *m_selectedBin)
            continue;
        if (m_minRating > 0 && e.rating < m_minRating)
            continue;
        if (!m_searchText.isEmpty()) {
            const auto has = [&](const QString& s) { return s.contains(m_searchText, Qt::CaseInsensitive); };
            if (!has(e.name) && !has(e.sourceClipName) && std::none_of(e.tags.begin(), e.tags.end(), has))
                continue;
        }
        list.append(e);
    }
    const auto sortBy = [&](auto before) { std::stable_sort(list.begin(), list.end(), before); };
    switch (m_sortMode) {
    case SubclipLibrarySortMode::recent:
        sortBy([](const SubclipEntry& a, const SubclipEntry& b) { return a.createdAt > b.createdAt; });
        break;
    case SubclipLibrarySortMode::name:
        sortBy([](const SubclipEntry& a, const SubclipEntry& b) {
            return a.name.normalized(QString::NormalizationForm_C).toUcs4()
                < b.name.normalized(QString::NormalizationForm_C).toUcs4();
        });
        break;
    case SubclipLibrarySortMode::duration:
        sortBy([](const SubclipEntry& a, const SubclipEntry& b) { return lengthOf(a) > lengthOf(b); });
        break;
    case SubclipLibrarySortMode::rating:
        sortBy([](const SubclipEntry& a, const SubclipEntry& b) { return a.rating > b.rating; });
        break;
    case SubclipLibrarySortMode::usage:
        sortBy([](const SubclipEntry& a, const SubclipEntry& b) { return a.useCount > b.useCount; });
        break;
    }
    return list;
}

SubclipEntry SubclipLibraryStore::addFromClip(const Clip* clip, double frameRate)
{
    SubclipEntry entry;
    entry.id = newUuidString().toUpper();
    entry.name = QStringLiteral("New Subclip");
    entry.sourceClipName = QStringLiteral("Clip");
    entry.outPointSeconds = 5.0;
    entry.createdAt = QDateTime::currentDateTimeUtc();
    entry.binName = QStringLiteral("Unorganized");
    const double rate = std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 1.0;
    if (clip) {
        entry.sourceClipName = clip->name;
        entry.assetID = clip->assetId;
        entry.inPointSeconds = secondsOf(clip->sourceInFrame, rate);
        entry.outPointSeconds = secondsOf(clip->sourceOutFrame, rate);
    }
    prepend(entry);
    return entry;
}

void SubclipLibraryStore::prepend(SubclipEntry entry)
{
    QList<SubclipEntry> list = subclips();
    list.prepend(std::move(entry));
    m_entries->set(std::move(list));
}

void SubclipLibraryStore::remove(const QString& id)
{
    m_entries->removeIf([&](const SubclipEntry& e) { return e.id == id; });
}

template <class Change>
void SubclipLibraryStore::changeEntry(const QString& id, Change change)
{
    QList<SubclipEntry> list = subclips();
    for (SubclipEntry& e : list) {
        if (e.id == id) {
            change(e);
            m_entries->set(std::move(list));
            return;
        }
    }
}

void SubclipLibraryStore::incrementUsage(const QString& id)
{
    changeEntry(id, [](SubclipEntry& e) {
        if (e.useCount < std::numeric_limits<qint64>::max())
            ++e.useCount;
    });
}

void SubclipLibraryStore::setRating(const QString& id, qint64 rating)
{
    changeEntry(id, [rating](SubclipEntry& e) { e.rating = rating; });
}

void SubclipLibraryStore::toggleFavorite(const QString& id)
{
    changeEntry(id, [](SubclipEntry& e) { e.isFavorite = !e.isFavorite; });
}

} // namespace oryn
