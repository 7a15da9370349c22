#pragma once

#include "Core/Models/Workspace/SettingsCategory.h"

#include <QObject>

namespace oryn {

/// Which category the settings window shows, kept by the editor window.
///
/// The window opens at `initialCategory`: Account, unless the command palette or
/// universal search asked for another (`openAt`). Every dismissal, by any way,
/// puts the initial category back to Account, so Ctrl+, after a palette opening
/// at About opens at Account again. While open, sidebar clicks change `category`.
///
/// Main thread only; `changed` after every change.
class SettingsWindowModel : public QObject {
    Q_OBJECT
public:
    explicit SettingsWindowModel(QObject* parent = nullptr);

    bool isOpen() const { return m_open; }
    SettingsCategory category() const { return m_category; }
    SettingsCategory initialCategory() const { return m_initial; }

    /// The Settings menu item and Ctrl+,: opens at the initial category.
    void open();
    /// A palette or search choice: opens at `category`.
    void openAt(SettingsCategory category);
    /// A sidebar click.
    void select(SettingsCategory category);
    /// Any dismissal: the close button, Sign Out, the creator style link, Escape.
    void dismissed();

Q_SIGNALS:
    void changed();

private:
    bool m_open = false;
    SettingsCategory m_category = SettingsCategory::account;
    SettingsCategory m_initial = SettingsCategory::account;
};

} // namespace oryn
