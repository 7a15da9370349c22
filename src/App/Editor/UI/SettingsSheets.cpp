/*
 * Installs the settings sheet on an editor window and supplies what its view needs. A model
 * object, kept as a child of the layout, follows the window's showSettingsPanel flag through the
 * sheetsChanged notice. Opening at a category sets the model first and then the flag, while
 * closing only clears the flag and lets the notice update the model. The view is built on demand
 * from a context of pointers and callbacks, which read the session, window or shared stores when
 * they are called. `install` has to run before `openAt` can have an effect.
 */
#include "App/Editor/UI/SettingsSheets.h"

#include "AI/Provider/AILearningEventLog.h"
#include "App/DiagnosticsBundle/DiagnosticsBundle.h"
#include "App/DiagnosticsBundle/DiagnosticsSnapshot.h"
#include "App/Editor/EditorAppearance.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/Settings/SettingsWindowModel.h"
#include "Core/Style/ORYNAppearance.h"
#include "Core/Style/PerformanceHUD.h"
#include "Platform/Foundation/ProposedFileName.h"
#include "Theme/EditorTheme.h"
#include "Views/Settings/SettingsView.h"

#include <QFileDialog>
#include <QPointer>

namespace oryn {

namespace {

// Both sides of the lookup use this name: `install` sets it on the model and `model()` searches
// for it. Changing only one side would make `openAt` do nothing.
const QString kModelName = QStringLiteral("settingsWindowModel");

// Makes a two-way switch for one boolean of the window state, chosen by member pointer. Reads go
// to the live state and writes go through updateWindowState, so the settings view keeps no copy of
// its own. The session must outlive the binding.
Binding<bool> windowSwitch(EditorSession* s, bool EditorWindowState::*field)
{
    return {[s, field] { return s->windowState().*field; },
            [s, field](const bool& on) { s->updateWindowState([&](EditorWindowState& w) { w.*field = on; }); }};
}

std::optional<QString> saveDialog(QWidget* parent, const QString& title, const QString& suggested,
                                  const QString& filter)
{
    const QString path = QFileDialog::getSaveFileName(parent, title, ProposedFileName::of(suggested), filter);
    // A cancelled dialog returns an empty path, which becomes nullopt so that callers can tell it
    // from a chosen file.
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

} // namespace

SettingsWindowModel* SettingsSheets::model(const ORYNEditorLayout& layout)
{
    // The model is a direct child of the layout, so the search need not descend through the whole
    // widget tree. The result is null when `install` has not run.
    return layout.findChild<SettingsWindowModel*>(kModelName, Qt::FindDirectChildrenOnly);
}

void SettingsSheets::openAt(ORYNEditorLayout& layout, SettingsCategory category)
{
    SettingsWindowModel* m = model(layout);
    if (!m)
        return;
    // The model takes the category before the flag goes up, so it is already in place when the
    // flag change leads to the sheet being shown.
    m->openAt(category);
    layout.session().updateWindowState([](EditorWindowState& w) { w.showSettingsPanel = true; });
}

void SettingsSheets::install(ORYNEditorLayout& layout)
{
    EditorSession* s = &layout.session();
    auto* windowModel = new SettingsWindowModel(&layout);
    windowModel->setObjectName(kModelName);
    // The window flag is the truth of whether the sheet shows; the model follows it,
    // so a dismissal by any way (Escape, the dim layer, Sign Out) resets the category.
    QObject::connect(&s->windowNotices(), &EditorWindowNotices::sheetsChanged, windowModel, [s, windowModel] {
        // Acts only when the flag and the model disagree. Notices caused by other sheets, or
        // repeated ones, therefore change nothing here.
        const bool shown = s->windowState().showSettingsPanel;
        if (shown && !windowModel->isOpen())
            windowModel->open();
        else if (!shown && windowModel->isOpen())
            windowModel->dismissed();
    });

    const EditorLayoutServices& services = layout.services();
    // Each service falls back to its shared instance on its own, so a window may supply just some
    // of them.
    AccountStore* accounts = services.accounts ? services.accounts : &AccountStore::shared();
    LearningModuleStore* learning = services.learning ? services.learning : &LearningModuleStore::shared();
    PerformanceHUD* hud = services.performanceHUD ? services.performanceHUD : &PerformanceHUD::shared();
    // Made once per window and owned by the layout, not by the settings view. A run can thus
    // continue after the sheet closes, and its outcome is still logged through the connection
    // below.
    auto* diagnostics = new DiagnosticsBundle({DiagnosticsBundle::defaultStagingArea()}, &layout);
    QObject::connect(diagnostics, &DiagnosticsBundle::finished, &layout,
                     [](const std::expected<DiagnosticsBundleResult, DiagnosticsBundleError>& outcome) {
                         DiagnosticsBundle::logOutcome(ActivityCenter::shared(), outcome);
                     });
    // Callbacks that need the window hold this guarded pointer, which turns null when the layout
    // is destroyed.
    QPointer<ORYNEditorLayout> window(&layout);

    // Runs later than `install`, so it captures by value: the pointers worked out above are copied
    // and no reference to a local is kept.
    layout.setSheetContent(QStringLiteral("showSettingsPanel"), [=](QWidget* host) -> QWidget* {
        SettingsViewContext c;
        c.window = windowModel;
        c.accounts = accounts;
        c.learning = learning;
        c.defaults = &s->defaults();
        c.appearance = &ORYNAppearance::shared();
        c.hud = hud;
        c.activity = &ActivityCenter::shared();
        c.learningEvents = &AILearningEventLog::shared();
        c.snappingEnabled = windowSwitch(s, &EditorWindowState::snappingEnabled);
        c.skimmingEnabled = windowSwitch(s, &EditorWindowState::skimmingEnabled);
        c.audioSkimmingEnabled = windowSwitch(s, &EditorWindowState::audioSkimmingEnabled);
        c.fixedPlayheadEnabled = windowSwitch(s, &EditorWindowState::fixedPlayheadEnabled);
        c.dismiss = [s] { s->updateWindowState([](EditorWindowState& w) { w.showSettingsPanel = false; }); };
        // Asked when the view is built, not at install time, so the style library's sheet may be
        // registered after this one. Without that sheet the callback stays empty.
        if (window && window->hasSheetContent(QStringLiteral("showCreatorStyleLibrary")))
            c.openCreatorStyleLibrary = [s] {
                // Settings closes before the library opens, in two separate updates, so this path
                // never has both flags on together.
                s->updateWindowState([](EditorWindowState& w) { w.showSettingsPanel = false; });
                s->updateWindowState([](EditorWindowState& w) { w.showCreatorStyleLibrary = true; });
            };
        c.chooseThemeMode = [s](const QString& mode) { EditorTheme::shared().setMode(s->defaults(), mode); };
        c.chooseWorkspacePreset = [s](const QString& key) { EditorAppearance::setActiveWorkspacePreset(*s, key); };
        c.showError = [s](const QString& message) { s->showStatus(message, WorkspaceActionTone::warning); };
        c.generateDiagnostics = [diagnostics, window, accounts] {
            // A second request during a run is dropped, so one bundle is made at a time.
            if (diagnostics->isRunning())
                return;
            diagnostics->startWithChooser(DiagnosticsSnapshot::current(std::nullopt, accounts),
                                          [window](const QString& proposed) {
                                              return saveDialog(window, QStringLiteral("Save ORYN Diagnostics"),
                                                                proposed, QStringLiteral("Zip archives (*.zip)"));
                                          });
        };
        c.chooseExportPath = [window](const QString& suggested) {
            return saveDialog(window, QStringLiteral("Export ORYN Activity Log"), suggested,
                              QStringLiteral("JSON (*.json)"));
        };
        c.undoLogPath = [] { return CrashSafeUndoLog::logFilePath(); };
        c.purgeUndoLog = [] { CrashSafeUndoLog::purge(); };
        // Finds the key to display for a command, trying three sources in order: the key it was
        // moved to, the key it was installed with, and finally each bound combination whose action
        // id matches. The router is looked up on each call, so a change of keys shows the next
        // time the view asks. Without a window or router there is no key.
        c.shortcutKeyOf = [window](const QString& command) -> std::optional<QString> {
            const ShortcutRouter* router = window ? window->window()->findChild<ShortcutRouter*>() : nullptr;
            if (!router)
                return std::nullopt;
            // A moved command whose key is Key_unknown has no shortcut. The search must end here,
            // or the installed key would be shown for a command that no longer answers to it.
            if (const std::optional<KeyCombo> moved = router->commandKey(command))
                return moved->key == Qt::Key_unknown ? std::nullopt : std::optional(moved->portableText());
            if (const std::optional<KeyCombo> installed = router->installedKey(command))
                return installed->portableText();
            // The application's own menu items go by their action ids.
            for (const KeyCombo& combo : router->combos())
                for (const ShortcutRouter::Binding& b : router->bindings(combo))
                    if (b.actionId == command)
                        return combo.portableText();
            return std::nullopt;
        };
        c.styleProfileCounts = [] {
            // Counted on each call; the first number is the curated profiles and the second the
            // user's own.
            const LocalCreatorStyleLibrary& library = LocalCreatorStyleLibrary::shared();
            return std::pair<qsizetype, qsizetype>(library.curatedProfiles().size(), library.userProfiles().size());
        };
        return new SettingsView(std::move(c), host);
    });
}

} // namespace oryn
