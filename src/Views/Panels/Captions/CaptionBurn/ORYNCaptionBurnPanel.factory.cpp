/*
 * Attaches the factory that builds the caption burn panel, giving it a callback that applies the
 * style and captions and closes the panel when that succeeds.
 */
#include "Views/Panels/Captions/CaptionBurn/ORYNCaptionBurnPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/CaptionBurnHandler.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNCaptionBurnPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showCaptionBurnPanel"), [](const PanelContext& c) -> QWidget* {
        // The callback runs after this factory has returned, when the reference c may no longer be
        // valid, so it captures copies of what it needs.
        const auto apply = c.apply;
        const QString flag = c.flag;
        return new ORYNCaptionBurnPanel(&c.store,
                                        [apply, flag](const BurnStyle& style, const QList<BurnCaption>& captions) {
                                            const PanelApplyContext context = apply();
                                            // The panel stays open when nothing could be burned.
                                            if (CaptionBurnHandler::apply(context, style, captions))
                                                PanelApply::close(context, flag);
                                        });
    });
}
