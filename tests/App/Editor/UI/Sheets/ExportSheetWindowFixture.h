#pragma once

#include "../EditorLayoutTestFixture.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ScriptedFileDialogs.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationSheet.h"
#include "App/EditorCommandCenter.h"

#include <QAbstractButton>

namespace oryn::test {

/// The editor window with the export road's sheets: the shell's slots bound as the
/// application binds them and scripted save panels.
class ExportSheetWindowTest : public EditorLayoutTest {
protected:
    ScriptedFileDialogs dialogs;
    EditorCommandCenter commands;

    /// Opens `project` in a window of `size` and binds the shell's slots.
    void openForExport(const Project& project, QSize size)
    {
        EditorSessionServices services;
        services.fileDialogs = &dialogs;
        openWindow(project, size, services);
        ASSERT_TRUE(waitForOpen());
        actions->shell().bindSlots(commands);
    }
    ExportEntryHandler& entry() const { return actions->shell().exportEntry(); }
    /// The window's sheet of type `Sheet` while it is on show, else null.
    template <class Sheet>
    Sheet* shown() const
    {
        Sheet* sheet = window->findChild<Sheet*>();
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }
    /// The destination sheet's card with the title `name`, else null.
    QAbstractButton* cardNamed(const QString& name) const
    {
        for (QAbstractButton* card : shown<ORYNExportDestinationSheet>()->picker()->cards())
            if (card->text() == name)
                return card;
        return nullptr;
    }
};

} // namespace oryn::test
