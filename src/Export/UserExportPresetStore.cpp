/*
 * Keeps export presets in a persisted list keyed by id, where saving and removing go straight to
 * the list and its change signal is passed on to listeners.
 */
#include "Export/UserExportPresetStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Export/ExportLogging.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

UserExportPresetStore::UserExportPresetStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_presets(defaults, PersistedKeys::userExportPresets(), lcExport())
{
    // `save` and `remove` emit nothing themselves; listeners hear of changes only through this
    // connection.
    connect(&m_presets, &PersistedStore::changed, this, &UserExportPresetStore::changed);
}

UserExportPresetStore& UserExportPresetStore::shared()
{
    // Built on the first call, without a parent object.
    static UserExportPresetStore store(UserDefaults::shared());
    return store;
}

void UserExportPresetStore::save(const UserExportPreset& preset)
{
    m_presets.replaceOrAppend(preset, [&](const UserExportPreset& p) { return p.id == preset.id; });
}

void UserExportPresetStore::remove(const QString& id)
{
    m_presets.removeIf([&](const UserExportPreset& p) { return p.id == id; });
}

} // namespace oryn
