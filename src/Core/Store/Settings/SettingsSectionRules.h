#pragma once

#include "Core/Models/Workspace/AppPerformanceMode.h"
#include "Core/Models/Workspace/ThemeMode.h"
#include "Core/Models/Workspace/WorkspacePreset.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct MacAccountSession;
class UserDefaults;

/// One line of a settings section: a label and its value, shown in the
/// monospaced design when `mono` is set.
struct SettingsRowText {
    QString label;
    QString value;
    bool mono = false;
    bool operator==(const SettingsRowText&) const = default;
};

/// What the settings sections show, worked out from stored values: the widgets
/// draw these and write back through the stores they name.
namespace SettingsSectionRules {

/// Display name, Email, User ID, Sync state and Linked at; a missing value is "—",
/// a present empty one stays empty.
QList<SettingsRowText> accountRows(const MacAccountSession& session);
/// Each white-space-separated word with its first letter upper case and the rest
/// lower case: "pending_verify" reads "Pending_verify".
QString capitalisedWords(const QString& text);

/// The selected performance row: what every consumer gets from the stored text,
/// so an unknown text shows Balanced, as the exporter uses it.
AppPerformanceMode selectedPerformanceMode(const UserDefaults& defaults);

/// The current theme-mode button: the stored text's mode, System for anything else.
ThemeMode currentThemeMode(const UserDefaults& defaults);
/// "Dark", "Bright", "System".
QString themeModeLabel(ThemeMode mode);

/// The stored preset text ("editing" when nothing is stored).
QString storedWorkspacePreset(const UserDefaults& defaults);
/// The preset named on the "Workspace preset:" line: the stored one, Editing when
/// the text names none.
WorkspacePreset workspacePresetShown(const QString& stored);
/// The emphasised button: only a stored text that is a raw value has one.
std::optional<WorkspacePreset> emphasisedWorkspacePreset(const QString& stored);

/// The lines of the crash-safe undo log at `path`: line feeds separate them and
/// empty pieces do not count; a missing, unreadable or non-UTF-8 file counts 0.
qint64 undoLogEntryCount(const std::optional<QString>& path);
/// "0 entries", "1 entry", "12 entries".
QString undoLogEntryText(qint64 count);

/// "0.16 — Closed Vave".
QString versionText();
/// The first ten characters of the current UTC time in ISO-8601: year-month-day.
QString buildText(const QDateTime& nowUtc);

} // namespace SettingsSectionRules

} // namespace oryn
