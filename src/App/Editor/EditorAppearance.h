#pragma once

#include "Core/Style/EditorColorScheme.h"

#include <QString>

#include <optional>

namespace oryn {

class EditorSession;
class UserDefaults;

/// The look of every editor window, kept in the user defaults and shared by all
/// windows: the chrome variant, the theme mode and the workspace preset.
namespace EditorAppearance {

/// "studio" unless set.
QString chromeRaw(const UserDefaults& defaults);
void setChromeRaw(UserDefaults& defaults, const QString& value);
/// "system" unless set.
QString themeModeRaw(const UserDefaults& defaults);
void setThemeModeRaw(UserDefaults& defaults, const QString& value);
/// "dark" and "light" force that scheme; anything else follows the system.
std::optional<EditorColorScheme> resolvedColorScheme(const UserDefaults& defaults);

/// "editing" unless set.
QString activeWorkspacePreset(const UserDefaults& defaults);
/// Writes the setting and applies the preset to the session's window (an unknown
/// key changes nothing in the window).
void setActiveWorkspacePreset(EditorSession& session, const QString& key);
/// Sets the zone sizes, inspector tab and scopes of "editing", "coloring", "audio"
/// or "review"; any other key (case matters) does nothing.
void applyWorkspacePreset(EditorSession& session, const QString& key);

} // namespace EditorAppearance

} // namespace oryn
