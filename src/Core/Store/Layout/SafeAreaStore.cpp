/*
 * Keeps the safe-area configuration and its visibility as one persisted record. Each setter
 * compares with the stored half it changes, writes the whole record with the other half carried
 * over, then emits changed(). Presets go through setConfig() and so meet the same checks.
 */
#include "Core/Store/Layout/SafeAreaStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <cmath>

namespace oryn {

Q_LOGGING_CATEGORY(lcSafeArea, "oryn.viewer.safeArea")

namespace {
// Not owned here: whoever installs a substitute keeps it alive until setShared() replaces it or
// clears it with null.
SafeAreaStore* g_substitute = nullptr;
} // namespace

constexpr auto recordFields(std::type_identity<SafeAreaGuides>)
{
    using S = SafeAreaGuides;
    return std::tuple{field("config", &S::config), field("isVisible", &S::isVisible)};
}

Json toJson(const SafeAreaGuides& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, SafeAreaGuides& out)
{
    return RecordJson::read(j, out);
}

SafeAreaStore::SafeAreaStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_stored(defaults, PersistedKeys::safeAreaGuides(), SafeAreaGuides{}, lcSafeArea())
{
}

SafeAreaStore& SafeAreaStore::shared()
{
    if (g_substitute)
        return *g_substitute;
    // Created on the first call made without a substitute and never deleted, so no destructor runs
    // at exit.
    static SafeAreaStore* store = new SafeAreaStore(UserDefaults::shared());
    return *store;
}

void SafeAreaStore::setShared(SafeAreaStore* store)
{
    g_substitute = store;
}

void SafeAreaStore::setConfig(const SafeAreaConfig& config)
{
    if (config == this->config())
        return;
    const CodableColor& c = config.guideColor;
    for (const double value :
         {config.titleSafePercent, config.actionSafePercent, config.overlayOpacity, c.r, c.g, c.b, c.a}) {
        // JSON has no form for NaN or infinity, so one such number refuses the whole configuration
        // and the stored one stays.
        if (!std::isfinite(value)) {
            qCWarning(lcSafeArea) << "a safe-area value that is not a finite number was refused";
            return;
        }
    }
    m_stored.set({config, isVisible()});
    Q_EMIT changed();
}

void SafeAreaStore::setVisible(bool visible)
{
    if (visible == isVisible())
        return;
    m_stored.set({config(), visible});
    Q_EMIT changed();
}

void SafeAreaStore::applyPreset(SafeAreaPreset preset)
{
    setConfig(config().withPreset(preset));
}

} // namespace oryn
