/*
 * Builds the LUT browser over the shared LUT library and supplies its callbacks: applying a LUT
 * through the "lut" effect row, choosing files to import, and showing errors.
 */
#include "Views/Panels/Color/LUTBrowser/ORYNLUTBrowserPanel.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/CustomLUTLibrary.h"
#include "Platform/Foundation/Json.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

#include <nlohmann/json.hpp>

ORYN_PANEL_FACTORY(ORYNLUTBrowserPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showLUTBrowserPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context because the callbacks live on in the panel after this call
        // returns.
        const auto apply = c.apply;
        ORYNLUTBrowserPanel::LUTBrowserActions actions;
        // The context is fetched by apply() at each use, not once when the panel is built.
        actions.onApplyLUT = [apply](const QString& id, const QString& name, double strength) {
            if (!apply)
                return;
            EffectWriterRows::apply(
                apply(), QStringLiteral("lut"),
                Json{{"lutID", id.toStdString()}, {"lutName", name.toStdString()}, {"lutStrength", strength}});
        };
        actions.chooseFiles = [] {
            return QFileDialog::getOpenFileNames(QApplication::activeWindow(), QStringLiteral("Import LUT"),
                                                 QDir::homePath(),
                                                 QStringLiteral("LUT files (*.cube *.3dl *.csp *.spi3d *.clf *.mga)"));
        };
        // With no apply function, or a context without showStatus, the message is dropped.
        actions.onError = [apply](const QString& message) {
            if (apply)
                if (const PanelApplyContext context = apply(); context.showStatus)
                    context.showStatus(message, WorkspaceActionTone::blocked);
        };
        return new ORYNLUTBrowserPanel(CustomLUTLibrary::shared(), std::move(actions));
    });
}
