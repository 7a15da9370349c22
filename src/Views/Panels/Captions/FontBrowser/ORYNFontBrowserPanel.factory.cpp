#include "Views/Panels/Captions/FontBrowser/ORYNFontBrowserPanel.h"
#include "Panels/PanelApply.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"
#include "Panels/SubtitleStyleHandler.h"
#include "Platform/Foundation/UserDefaults.h"

ORYN_PANEL_FACTORY(ORYNFontBrowserPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showFontBrowserPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        const QString flag = c.flag;
        return new ORYNFontBrowserPanel(UserDefaults::shared(), InstalledFontFamily::installed(),
                                        [apply, flag](const QString& family) {
                                            const PanelApplyContext context = apply();
                                            if (SubtitleStyleHandler::applyFont(context, family))
                                                PanelApply::close(context, flag);
                                        });
    });
}
