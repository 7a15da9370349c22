#include "Export/UserExportPresetStore.h"

#include "Export/ExportLogging.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

UserExportPresetStore::UserExportPresetStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    load();
}

UserExportPresetStore& UserExportPresetStore::shared()
{
    static UserExportPresetStore store(UserDefaults::shared());
    return store;
}

void UserExportPresetStore::load()
{
    const auto data = m_defaults.dataValue(QString::fromLatin1(kDefaultsKey));
    if (!data)
        return;
    const auto parsed = parseJson(*data);
    QList<UserExportPreset> presets;
    if (!parsed || !fromJson(*parsed, presets)) {
        qCWarning(lcExport) << "Stored export presets do not decode; starting with none";
        return;
    }
    m_presets = std::move(presets);
}

void UserExportPresetStore::persist()
{
    const auto encoded = encodeJson(toJson(m_presets));
    if (!encoded) {
        qCWarning(lcExport) << "Export presets could not be encoded; the stored list is kept";
        return;
    }
    m_defaults.setData(QString::fromLatin1(kDefaultsKey), *encoded);
}

void UserExportPresetStore::save(const UserExportPreset& preset)
{
    const auto it =
        std::find_if(m_presets.begin(), m_presets.end(), [&](const UserExportPreset& p) { return p.id == preset.id; });
    if (it != m_presets.end())
        *it = preset;
    else
        m_presets.append(preset);
    persist();
    Q_EMIT changed();
}

void UserExportPresetStore::remove(const QString& id)
{
    if (m_presets.removeIf([&](const UserExportPreset& p) { return p.id == id; }) == 0)
        return;
    persist();
    Q_EMIT changed();
}

} // namespace oryn
