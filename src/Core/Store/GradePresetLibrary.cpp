/*
 * Joins the store's user looks and the built-in looks into one list and filters it for display.
 * User looks and favourite marks live in the store, whose changed signal is forwarded as this
 * class's own, so keeping a look or marking a favourite emits nothing here directly. The filters,
 * the selection and the save name live in this object, and their setters emit only on a real
 * change. The lists are built afresh on each call, so there is no cached result to refresh.
 */
#include "Core/Store/GradePresetLibrary.h"

#include "Core/Store/ColorGradePresetStore.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

GradePresetLibrary::GradePresetLibrary(std::shared_ptr<ColorGradePresetStore> store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_builtIns(ClipColorGradePreset::builtIns())
{
    connect(m_store.get(), &ColorGradePresetStore::changed, this, &GradePresetLibrary::changed);
}

GradePresetLibrary::~GradePresetLibrary() = default;

QList<ClipColorGradePreset> GradePresetLibrary::presets() const
{
    QList<ClipColorGradePreset> out = m_store->looks();
    const QStringList& favorites = m_store->favoriteBuiltIns();
    for (ClipColorGradePreset p : m_builtIns) {
        // Set on the loop's copy: the stored names decide the mark, and m_builtIns itself stays
        // unchanged.
        p.isFavorite = favorites.contains(p.name);
        out.append(p);
    }
    return out;
}

// A preset must pass all three filters, and an unset filter lets everything through. The text may
// match the name or any one tag, ignoring case: "war" finds a look named "Warm Dusk" and also one
// tagged "warm".
QList<ClipColorGradePreset> GradePresetLibrary::filteredPresets() const
{
    QList<ClipColorGradePreset> out;
    for (const ClipColorGradePreset& p : presets()) {
        if (m_category && p.category != *m_category)
            continue;
        if (m_favoritesOnly && !p.isFavorite)
            continue;
        if (!m_search.isEmpty() && !p.name.contains(m_search, Qt::CaseInsensitive)
            && std::none_of(p.tags.cbegin(), p.tags.cend(),
                            [&](const QString& t) { return t.contains(m_search, Qt::CaseInsensitive); }))
            continue;
        out.append(p);
    }
    return out;
}

std::optional<ClipColorGradePreset> GradePresetLibrary::preset(const QString& id) const
{
    for (const ClipColorGradePreset& p : presets())
        if (p.id == id)
            return p;
    return std::nullopt;
}

void GradePresetLibrary::setSelectedCategory(std::optional<Category> category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void GradePresetLibrary::setSearchText(const QString& text)
{
    if (text == m_search)
        return;
    m_search = text;
    Q_EMIT changed();
}

void GradePresetLibrary::setFavoritesOnly(bool on)
{
    if (on == m_favoritesOnly)
        return;
    m_favoritesOnly = on;
    Q_EMIT changed();
}

void GradePresetLibrary::setSelectedID(const std::optional<QString>& id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT changed();
}

void GradePresetLibrary::setSavePresetName(const QString& name)
{
    if (name == m_saveName)
        return;
    m_saveName = name;
    Q_EMIT changed();
}

void GradePresetLibrary::toggleFavorite(const QString& id)
{
    for (const ClipColorGradePreset& p : m_store->looks()) {
        if (p.id == id) {
            // The change is made on a copy, and the loop ends right after keepLook, because that
            // call changes the looks being walked.
            ClipColorGradePreset flipped = p;
            flipped.isFavorite = !p.isFavorite;
            m_store->keepLook(flipped);
            return;
        }
    }
    for (const ClipColorGradePreset& p : m_builtIns)
        if (p.id == id) {
            // A built-in is marked by name, and the new mark is the opposite of whether the name
            // is listed now.
            m_store->setBuiltInFavorite(p.name, !m_store->favoriteBuiltIns().contains(p.name));
            return;
        }
}

void GradePresetLibrary::saveCurrentGrade(const QString& name, const ClipColorGradePreset& grade)
{
    ClipColorGradePreset p = grade;
    p.name = name;
    // A fresh id makes this a separate look; keepLook with an id already held is how
    // toggleFavorite updates one. Fields not set here, such as tags and the favourite mark, come
    // over from `grade`.
    p.id = newUuidString();
    p.category = Category::myPresets;
    p.createdDate = QDateTime::currentDateTimeUtc();
    m_store->keepLook(p);
}

// An empty result means success; a value is the error text, and then nothing was kept.
std::optional<QString> GradePresetLibrary::importFile(const QString& path)
{
    auto read = ClipColorGradePreset::readFile(path);
    if (!read)
        return read.error();
    read->id = newUuidString();
    read->category = Category::myPresets;
    read->createdDate = QDateTime::currentDateTimeUtc();
    m_store->keepLook(*read);
    return std::nullopt;
}

void GradePresetLibrary::remove(const QString& id)
{
    // Only user looks are searched, so a built-in or unknown id returns before the store or the
    // selection is touched.
    const QList<ClipColorGradePreset> looks = m_store->looks();
    if (std::none_of(looks.cbegin(), looks.cend(), [&](const ClipColorGradePreset& p) { return p.id == id; }))
        return;
    m_store->remove(id);
    // Cleared after the removal, so a listener that runs during the store call can still see the
    // old id selected.
    if (m_selected == id)
        setSelectedID(std::nullopt);
}

} // namespace oryn
