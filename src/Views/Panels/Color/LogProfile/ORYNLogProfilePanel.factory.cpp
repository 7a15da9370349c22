/*
 * Builds the log profile panel over the shared model, and supplies the LUT file dialog and the
 * explanation shown when Convert changes no clip.
 */
#include "Views/Panels/Color/LogProfile/ORYNLogProfilePanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Store/Color/LogProfileModel.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

ORYN_PANEL_FACTORY(ORYNLogProfilePanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLogProfilePanel"), [](const PanelContext& c) -> QWidget* {
        // Prepared once per panel and moved into it; the panel calls it on each press of Convert,
        // not here.
        auto whyKept = PanelApply::whyNoClipChangedLater(
            c.apply, {NLEClipType::video, NLEClipType::compound, NLEClipType::multicam},
            QStringLiteral("log footage comes from camera clips"),
            QStringLiteral("no conversion is drawn from these settings"));
        return new ORYNLogProfilePanel(LogProfileModel::shared(), [] {
            // The LUT library's folder; the user may go elsewhere, only the name is kept.
            const QString library = LutLocator::libraryFolder();
            // mkpath() creates missing parent folders as well and succeeds if the folder is
            // already there, so the dialog can start in it even on first use.
            QDir().mkpath(library);
            return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Choose a LUT"), library,
                                                QStringLiteral("LUT files (*.cube *.3dl *.csp *.spi3d *.clf *.mga)"));
        }, std::move(whyKept));
    });
}
