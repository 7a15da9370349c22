/*
 * Builds the keyboard customizer over a store made for it from the shared defaults and shortcuts,
 * with a save dialog as its path chooser.
 */
#include "Views/Panels/Keyboard/KeyboardCustomizer/ORYNKeyboardCustomizer.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Input/KeyboardCustomizerStore.h"
#include "Core/Input/ShortcutStore.h"
#include "Platform/Foundation/ProposedFileName.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFileDialog>

ORYN_PANEL_FACTORY(ORYNKeyboardCustomizer)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showKeyboardCustomizerPanel"), [](const PanelContext&) -> QWidget* {
        // Each panel gets its own store and owns it, so the search text and filter start afresh
        // with every new panel.
        auto store = std::make_unique<KeyboardCustomizerStore>(UserDefaults::shared(), &ShortcutStore::shared());
        auto choose = [](QWidget* dialogParent) {
            // A cancelled dialog returns an empty string, which exportJSON() takes as no export.
            return QFileDialog::getSaveFileName(
                dialogParent, QStringLiteral("Export Keyboard Shortcuts"),
                QDir::home().filePath(ProposedFileName::of(QStringLiteral("keyboard-shortcuts.json"))),
                QStringLiteral("JSON (*.json)"));
        };
        return new ORYNKeyboardCustomizer(std::move(store), choose);
    });
}
