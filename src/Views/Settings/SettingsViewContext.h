#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class AccountStore;
class ActivityCenter;
class AILearningEventLog;
class LearningModuleStore;
class ORYNAppearance;
class PerformanceHUD;
class SettingsWindowModel;
class UserDefaults;

/// Everything the settings window reads and writes: the shared stores, the
/// editor window's four timeline switches and the editor's actions. The window
/// keeps no state of its own beyond the category in `window`.
struct SettingsViewContext {
    SettingsWindowModel* window = nullptr;
    AccountStore* accounts = nullptr;
    LearningModuleStore* learning = nullptr;
    UserDefaults* defaults = nullptr;
    ORYNAppearance* appearance = nullptr;
    PerformanceHUD* hud = nullptr;
    ActivityCenter* activity = nullptr;
    AILearningEventLog* learningEvents = nullptr;

    Binding<bool> snappingEnabled;
    Binding<bool> skimmingEnabled;
    Binding<bool> audioSkimmingEnabled;
    Binding<bool> fixedPlayheadEnabled;

    /// Closes the sheet (the close button, Sign Out).
    std::function<void()> dismiss;
    /// Closes the sheet, then opens the creator style library.
    std::function<void()> openCreatorStyleLibrary;
    /// Stores the theme mode ("dark", "light" or "system") and puts it into effect;
    /// empty: the section stores the mode alone.
    std::function<void(const QString& mode)> chooseThemeMode;
    /// Stores the preset key and lets the editor window apply it.
    std::function<void(const QString& key)> chooseWorkspacePreset;
    /// Shows a message in the editor's status banner (a failed sign-out).
    std::function<void(const QString& message)> showError;
    /// Starts the diagnostics bundle; empty when it cannot be made here (the button is then off).
    std::function<void()> generateDiagnostics;
    /// Asks where to save a file, offering `suggestedName`; none when the user cancels.
    std::function<std::optional<QString>(const QString& suggestedName)> chooseExportPath;
    /// The crash-safe undo log's file; none when there is nowhere to keep one.
    std::function<std::optional<QString>()> undoLogPath;
    /// Deletes the crash-safe undo log.
    std::function<void()> purgeUndoLog;
    /// The key the window's shortcut router gives a command now ("Ctrl+Shift+Z"),
    /// none when no key runs it; empty: no key is known to run anything.
    std::function<std::optional<QString>(const QString& command)> shortcutKeyOf;
    /// The curated and the user's creator style profiles.
    std::function<std::pair<qsizetype, qsizetype>()> styleProfileCounts;
};

} // namespace oryn
