/*
 * Keeps named effect stacks in one persisted list and passes that list's change signal on as its
 * own. Lookups walk from the front and save adds at the front, so position alone decides which of
 * several equal names is found.
 */
#include "Core/Store/EffectPresetStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Store/SharedPerDefaults.h"
#include "Core/Store/StoreLogging.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

Json toJson(const EffectPreset& preset)
{
    return RecordJson::write(preset);
}

JsonStatus fromJson(const Json& j, EffectPreset& out)
{
    return RecordJson::read(j, out);
}

EffectPresetStore::EffectPresetStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_presets(defaults, PersistedKeys::effectPresets(), lcEditorStore())
{
    connect(&m_presets, &PersistedStore::changed, this, &EffectPresetStore::changed);
}

std::shared_ptr<EffectPresetStore> EffectPresetStore::forDefaults(UserDefaults& defaults)
{
    return SharedPerDefaults::of<EffectPresetStore>(defaults);
}

QStringList EffectPresetStore::names() const
{
    QStringList result;
    for (const EffectPreset& preset : presets())
        result.append(preset.name);
    return result;
}

// The result points into the list that presets() returns: copy the preset if it must outlast a
// change of that list.
const EffectPreset* EffectPresetStore::named(const QString& name) const
{
    for (const EffectPreset& preset : presets()) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

void EffectPresetStore::save(const QString& name, const QList<Effect>& effects)
{
    QList<EffectPreset> list = presets();
    // Equal names are not merged: after saving "Glow" twice both presets stay, and named() stops
    // at the later one.
    list.prepend(EffectPreset{newUuidString(), name, effects});
    m_presets.set(std::move(list));
}

} // namespace oryn
