#pragma once

#include "Core/Style/EditorColorScheme.h"

#include <QObject>

#include <optional>

class QDBusMessage;

namespace oryn {

/// The desktop's light or dark preference, where the platform tells it: Qt's own
/// reading (Qt 6.5 and later), else the desktop portal's "color-scheme" setting over
/// the session bus, else the GTK settings (`GTK_THEME`, the GTK 3 settings file).
/// None while nothing says. The portal is asked without blocking and followed while
/// the program runs; `changed` fires whenever the answer changes.
class SystemColorScheme : public QObject {
    Q_OBJECT
public:
    explicit SystemColorScheme(QObject* parent = nullptr);

    std::optional<EditorColorScheme> current() const { return m_current; }

    /// The portal's "color-scheme" value: 1 prefers dark, 2 prefers light, 0 (and
    /// anything else) has no preference.
    static std::optional<EditorColorScheme> fromPortalValue(uint value);
    /// The GTK theme's name or `GTK_THEME` value ("Adwaita:dark", "Adwaita-dark")
    /// and the settings file's prefer-dark switch.
    static std::optional<EditorColorScheme> fromGtk(const QString& themeName, std::optional<bool> preferDark);

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void onPortalSettingChanged(const QDBusMessage& message);

private:
    void set(std::optional<EditorColorScheme> scheme);
    std::optional<EditorColorScheme> readGtk() const;
    void askPortal();

    std::optional<EditorColorScheme> m_current;
    std::optional<EditorColorScheme> m_gtk;
};

} // namespace oryn
