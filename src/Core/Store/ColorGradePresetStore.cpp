/*
 * Keeps the preset list and the favourite names as two persisted members over the same defaults,
 * and passes the change signal of both on as one changed(). The editing methods here emit nothing
 * themselves: they hand the new contents to a member and rely on its signal. A listener therefore
 * can't tell which of the two changed and has to read both again.
 */
#include "Core/Store/ColorGradePresetStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Store/SharedPerDefaults.h"
#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

ColorGradePresetStore::ColorGradePresetStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_presets(defaults, PersistedKeys::colorGradePresets(), lcEditorStore())
    , m_favorites(defaults, PersistedKeys::gradePresetFavorites(), FavoriteGradePresets{}, lcEditorStore())
{
    connect(&m_presets, &PersistedStore::changed, this, &ColorGradePresetStore::changed);
    connect(&m_favorites, &PersistedStore::changed, this, &ColorGradePresetStore::changed);
}

std::shared_ptr<ColorGradePresetStore> ColorGradePresetStore::forDefaults(UserDefaults& defaults)
{
    return SharedPerDefaults::of<ColorGradePresetStore>(defaults);
}

void ColorGradePresetStore::save(const QString& name, const GradeParams& grade)
{
    m_presets.append({newUuidString(), name, grade, QDateTime::currentDateTimeUtc()});
}

void ColorGradePresetStore::remove(const QString& id)
{
    m_presets.removeIf([&](const ColorGradePreset& p) { return p.id == id; });
}

void ColorGradePresetStore::setPresets(QList<ColorGradePreset> presets)
{
    m_presets.set(std::move(presets));
}

QList<ClipColorGradePreset> ColorGradePresetStore::looks() const
{
    QList<ClipColorGradePreset> out;
    for (const ColorGradePreset& p : presets())
        if (p.look)
            out.prepend(*p.look);
    return out;
}

// An entry with the same id is replaced where it stands, so saving a look again doesn't move it. A
// new one is appended, and since looks() prepends as it walks, stored A, B, C come out as C, B, A.
// The id, name, grade and date are copied out of the look beside the whole record, so the entry
// also works as an ordinary preset.
void ColorGradePresetStore::keepLook(const ClipColorGradePreset& look)
{
    QList<ColorGradePreset> list = presets();
    ColorGradePreset entry{look.id, look.name, look.gradeParams(), look.createdDate, look};
    const auto it = std::find_if(list.begin(), list.end(), [&](const ColorGradePreset& p) { return p.id == look.id; });
    if (it != list.end())
        *it = entry;
    else
        list.append(entry);
    m_presets.set(std::move(list));
}

void ColorGradePresetStore::setBuiltInFavorite(const QString& name, bool favorite)
{
    FavoriteGradePresets next = m_favorites.value();
    // Removing first keeps a name in the list at most once, even when it is marked twice.
    next.names.removeAll(name);
    if (favorite)
        next.names.append(name);
    m_favorites.set(next);
}

} // namespace oryn
