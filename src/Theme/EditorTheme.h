#pragma once

#include "Core/Style/EditorColorScheme.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace oryn {

class SystemColorScheme;
class UserDefaults;

/// Puts the theme setting ("oryn.theme.mode") into effect for the whole program:
/// "dark" and "light" force that scheme, anything else follows the desktop's
/// preference (dark when the desktop says nothing). A change applies at once to
/// every open window: the kit's tokens answer in the new scheme, the application
/// palette is rebuilt, colours that widgets were given while they were built are
/// carried over to the new scheme, and everything repaints. A window may keep a
/// scheme of its own (`keepScheme`), as the settings sheet keeps the dark one.
/// GUI thread only.
class EditorTheme : public QObject {
    Q_OBJECT
public:
    /// The program's theme, made on first use as a child of the application.
    static EditorTheme& shared();

    /// Reads the setting from `defaults`, starts following the desktop and applies
    /// the scheme. Calling it again rereads the setting.
    void attach(const UserDefaults& defaults);
    /// Stores `mode` ("dark", "light" or "system") in `defaults` and applies it.
    void setMode(UserDefaults& defaults, const QString& mode);
    /// The mode in force, as stored.
    const QString& mode() const { return m_mode; }

    /// The scheme in force for the program.
    EditorColorScheme scheme() const;

    /// The scheme for a stored mode and the desktop's preference.
    static EditorColorScheme resolve(const QString& mode, std::optional<EditorColorScheme> desktop);

    /// `widget` and everything in it build and paint in `scheme` whatever the theme.
    /// Build its content inside a `ZODColor::SchemeScope` of the same scheme.
    static void keepScheme(QWidget* widget, EditorColorScheme scheme);
    /// The scheme `widget` keeps through itself or an ancestor; none follows the theme.
    static std::optional<EditorColorScheme> keptScheme(const QWidget* widget);

    /// Switches the program to `scheme` at once (the stored setting is not touched).
    void apply(EditorColorScheme scheme);

Q_SIGNALS:
    void schemeChanged(EditorColorScheme scheme);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EditorTheme(QObject* parent);
    void follow(const QString& mode);

    QString m_mode = QStringLiteral("system");
    SystemColorScheme* m_desktop = nullptr;
    bool m_inKeptPaint = false;
    int m_keptWidgets = 0;
};

} // namespace oryn
