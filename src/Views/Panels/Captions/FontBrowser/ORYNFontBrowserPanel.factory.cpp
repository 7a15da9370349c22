/*
 * Attaches the function that builds the font browser to its panel flag. The panel gets the shared
 * user defaults, the installed families and a callback for a clicked row. The callback applies the
 * family and closes the panel only if applyFont reports success.
 */
#include "Views/Panels/Captions/FontBrowser/ORYNFontBrowserPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/SubtitleStyleHandler.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Platform/Foundation/UserDefaults.h"

ORYN_PANEL_FACTORY(ORYNFontBrowserPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showFontBrowserPanel"), [](const PanelContext& c) -> QWidget* {
        // Copied out of the context because the callback runs on later clicks, after this function
        // has returned.
        const auto apply = c.apply;
        const QString flag = c.flag;
        return new ORYNFontBrowserPanel(UserDefaults::shared(), InstalledFontFamily::installed(),
                                        [apply, flag](const QString& family) {
                                            // Asked for on each click, so the font is applied to
                                            // the context of that moment.
                                            const PanelApplyContext context = apply();
                                            if (SubtitleStyleHandler::applyFont(context, family))
                                                PanelApply::close(context, flag);
                                        });
    });
}
