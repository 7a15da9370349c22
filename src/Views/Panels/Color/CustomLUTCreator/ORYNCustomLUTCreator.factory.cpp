/*
 * Attaches the function that builds the panel, gives it a store of its own and supplies the save
 * dialog its export asks for.
 */
#include "Views/Panels/Color/CustomLUTCreator/ORYNCustomLUTCreator.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/CustomLUTStore.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

ORYN_PANEL_FACTORY(ORYNCustomLUTCreator)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCustomLUTCreatorPanel"), [](const PanelContext&) -> QWidget* {
        // "Export LUT": a save dialog proposing the LUT's file name, for its extension.
        const auto choose = [](const QString& proposed) {
            // suffix() is the part after the last dot: "look.cube" gives the filter "LUT
            // (*.cube)".
            const QString extension = QFileInfo(proposed).suffix();
            return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Export LUT"),
                                                QDir::home().filePath(ProposedFileName::of(proposed)),
                                                QStringLiteral("LUT (*.%1)").arg(extension));
        };
        // Each call makes a new store, so curves and settings are not shared between two panels.
        return new ORYNCustomLUTCreator(std::make_shared<CustomLUTStore>(), choose);
    });
}
