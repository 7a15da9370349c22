#include "Core/Store/Layout/SafeAreaStore.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <cmath>

#include <nlohmann/json.hpp>

namespace oryn {

Q_LOGGING_CATEGORY(lcSafeArea, "oryn.viewer.safeArea")

namespace {
SafeAreaStore* g_substitute = nullptr;
} // namespace

SafeAreaStore::SafeAreaStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    const auto bytes = m_defaults.dataValue(QLatin1String(kDefaultsKey));
    if (!bytes)
        return;
    const auto tree = parseJson(*bytes);
    SafeAreaConfig config;
    const bool readable = tree && tree->is_object() && tree->contains("config") && tree->contains("isVisible")
        && tree->at("isVisible").is_boolean() && fromJson(tree->at("config"), config);
    if (!readable) {
        qCWarning(lcSafeArea) << "the stored safe-area guides do not read; the broadcast guides are used";
        return;
    }
    m_config = config;
    m_visible = tree->at("isVisible").get<bool>();
}

SafeAreaStore& SafeAreaStore::shared()
{
    if (g_substitute)
        return *g_substitute;
    static SafeAreaStore* store = new SafeAreaStore(UserDefaults::shared());
    return *store;
}

void SafeAreaStore::setShared(SafeAreaStore* store)
{
    g_substitute = store;
}

void SafeAreaStore::save()
{
    Json object = Json::object();
    object["config"] = toJson(m_config);
    object["isVisible"] = m_visible;
    const auto bytes = encodeJson(object);
    if (!bytes || !m_defaults.setData(QLatin1String(kDefaultsKey), *bytes))
        qCWarning(lcSafeArea) << "the safe-area guides could not be saved";
}

void SafeAreaStore::setConfig(const SafeAreaConfig& config)
{
    if (config == m_config)
        return;
    const CodableColor& c = config.guideColor;
    for (const double value :
         {config.titleSafePercent, config.actionSafePercent, config.overlayOpacity, c.r, c.g, c.b, c.a}) {
        if (!std::isfinite(value)) {
            qCWarning(lcSafeArea) << "a safe-area value that is not a finite number was refused";
            return;
        }
    }
    m_config = config;
    save();
    Q_EMIT changed();
}

void SafeAreaStore::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    save();
    Q_EMIT changed();
}

void SafeAreaStore::applyPreset(SafeAreaPreset preset)
{
    setConfig(m_config.withPreset(preset));
}

} // namespace oryn
