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
{
    connect(&m_presets, &PersistedStore::changed, this, &ColorGradePresetStore::changed);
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

} // namespace oryn
