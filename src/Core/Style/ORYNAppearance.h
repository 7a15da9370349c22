#pragma once

#include "Core/Models/PersistedKeys.h"
#include "Core/Style/ORYNConstants.h"
#include "Core/Style/ORYNDesignSystem.h"

#include <QObject>

#include <optional>

namespace oryn {

class UserDefaults;

/// The user's look choices. Only the settings view observes it; choosing another design
/// system restyles no other view. The design system is written to the user defaults on every
/// write (never read back: the one instance starts from "one").
class ORYNAppearance : public QObject {
    Q_OBJECT
public:
    enum class Theme { dark, light };
    enum class Density { comfy, compact };

    static inline const QString kDesignSystemKey = QString::fromLatin1(PersistedKeys::kDesignSystem);

    /// `defaults` is where the choice is written (not owned); null means the shared user defaults.
    /// Starts from the design system stored there, when it names one.
    explicit ORYNAppearance(UserDefaults* defaults = nullptr, QObject* parent = nullptr);
    ~ORYNAppearance() override;

    /// The application's appearance over the shared defaults, made on first use.
    static ORYNAppearance& shared();

    Theme theme() const { return m_theme; }
    Density density() const { return m_density; }
    ORYNChrome chrome() const { return m_chrome; }
    ORYNDesignSystemId designSystem() const { return m_designSystem; }

    void setTheme(Theme theme);
    void setDensity(Density density);
    void setChrome(ORYNChrome chrome);
    /// Stores the choice, refreshes the palette cache and writes the raw id to the defaults,
    /// also when the value does not change.
    void setDesignSystem(ORYNDesignSystemId id);

    /// The palette of the current design system, cached on first read.
    const ORYNDesignSystemPalette& cachedPalette();

Q_SIGNALS:
    void changed();

private:
    UserDefaults& m_defaults;
    Theme m_theme = Theme::dark;
    Density m_density = Density::comfy;
    ORYNChrome m_chrome = ORYNChrome::studio;
    ORYNDesignSystemId m_designSystem = ORYNDesignSystemId::one;
    std::optional<ORYNDesignSystemPalette> m_cachedPalette;
};

template <>
struct EnumTraits<ORYNAppearance::Theme> {
    static constexpr std::array<EnumCase<ORYNAppearance::Theme>, 2> cases{
        {{ORYNAppearance::Theme::dark, "dark"}, {ORYNAppearance::Theme::light, "light"}}};
};

template <>
struct EnumTraits<ORYNAppearance::Density> {
    static constexpr std::array<EnumCase<ORYNAppearance::Density>, 2> cases{
        {{ORYNAppearance::Density::comfy, "comfy"}, {ORYNAppearance::Density::compact, "compact"}}};
};

} // namespace oryn
