/*
 * Holds the look choices in memory and emits changed() on each set, even when the value stays the
 * same. Only the design system is saved to the defaults, and the constructor reads it back.
 */
#include "Core/Style/ORYNAppearance.h"

#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

ORYNAppearance::ORYNAppearance(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
{
    // A missing or unknown id leaves the member's default in place. The palette is not loaded here
    // but on first use.
    if (const auto stored = m_defaults.stringValue(kDesignSystemKey))
        m_designSystem = enumFromRaw<ORYNDesignSystemId>(QStringView(*stored)).value_or(m_designSystem);
}

ORYNAppearance& ORYNAppearance::shared()
{
    static ORYNAppearance appearance;
    return appearance;
}

ORYNAppearance::~ORYNAppearance() = default;

void ORYNAppearance::setTheme(Theme theme)
{
    m_theme = theme;
    Q_EMIT changed();
}

void ORYNAppearance::setDensity(Density density)
{
    m_density = density;
    Q_EMIT changed();
}

void ORYNAppearance::setChrome(ORYNChrome chrome)
{
    m_chrome = chrome;
    Q_EMIT changed();
}

void ORYNAppearance::setDesignSystem(ORYNDesignSystemId id)
{
    m_designSystem = id;
    // Refreshed before changed() is emitted, so a slot that calls cachedPalette() gets the new
    // palette.
    m_cachedPalette = ORYNDesignSystems::system(id).palette;
    m_defaults.setString(kDesignSystemKey, rawValue(id));
    Q_EMIT changed();
}

const ORYNDesignSystemPalette& ORYNAppearance::cachedPalette()
{
    if (!m_cachedPalette)
        m_cachedPalette = ORYNDesignSystems::system(m_designSystem).palette;
    return *m_cachedPalette;
}

} // namespace oryn
