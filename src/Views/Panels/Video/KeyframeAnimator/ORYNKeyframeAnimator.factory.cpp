#include "Views/Panels/Video/KeyframeAnimator/ORYNKeyframeAnimator.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Motion/KeyframeAnimatorStore.h"
#include "Views/Panels/Video/KeyframeAnimator/KeyframeAnimatorEffectWriter.h"

// The animator's store lives with the editor session. The editor's command fills it
// from the selection before the panel opens; a panel restored with the window does
// the same here.
ORYN_PANEL_FACTORY(ORYNKeyframeAnimator)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showKeyframeEditor"), [](const PanelContext& c) -> QWidget* {
        KeyframeAnimatorStore* anim = c.session ? &KeyframeAnimatorStore::of(*c.session) : new KeyframeAnimatorStore;
        anim->openOn(c.store);
        const auto apply = c.apply;
        return new ORYNKeyframeAnimator(&c.store, anim, [apply](const QList<AnimCurve>& curves) {
            KeyframeAnimatorEffectWriter::write(apply(), curves);
        });
    });
}
