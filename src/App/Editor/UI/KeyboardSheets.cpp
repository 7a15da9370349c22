#include "App/Editor/UI/KeyboardSheets.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/CommandPaletteDispatch.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "Core/Input/ShortcutStore.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Palette/CommandPaletteModel.h"
#include "Views/Sheets/CommandPalette/ORYNCommandPalette.h"
#include "Views/Sheets/KeyboardRemap/ORYNKeyboardRemapPanel.h"

#include <QPointer>

namespace oryn {

void KeyboardSheets::install(ORYNEditorLayout& layout)
{
    EditorSession* s = &layout.session();
    QPointer<ORYNEditorLayout> window(&layout);
    layout.setSheetContent(QStringLiteral("showCommandPalette"), [s, window](QWidget* host) -> QWidget* {
        const EditorLayoutServices& services = window->services();
        LearningModuleStore& learning = services.learning ? *services.learning : LearningModuleStore::shared();
        AccountStore* accounts = services.accounts ? services.accounts : &AccountStore::shared();
        auto close = [s] { s->updateWindowState([](EditorWindowState& w) { w.showCommandPalette = false; }); };
        auto run = [window, accounts](const CommandPaletteItem& item) {
            if (window)
                CommandPaletteDispatch::run(*window, *accounts, item);
        };
        auto* palette = new ORYNCommandPalette(learning, s->defaults(), run, close, host);
        // Text no row matches falls through to the window's AI command bar.
        palette->model().setOffersTypedCommand(true);
        return palette;
    });
    layout.setSheetContent(QStringLiteral("showKeyboardRemapper"), [s, window](QWidget* host) -> QWidget* {
        const EditorLayoutServices& services = window->services();
        ShortcutStore& store = services.shortcuts ? *services.shortcuts : ShortcutStore::shared();
        return new ORYNKeyboardRemapPanel(
            store, services.shortcutBinder,
            [s] { s->updateWindowState([](EditorWindowState& w) { w.showKeyboardRemapper = false; }); }, host);
    });
}

} // namespace oryn
