#include "Actions/Handlers/SuggestedCuts.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/WordCuts.h"
#include "Platform/Foundation/CountText.h"

namespace oryn {

void SuggestedCuts::apply(const PanelApplyContext& context, const QList<qint64>& frames)
{
    if (frames.isEmpty())
        return;
    if (!WordCuts::bladeFrames(context.store, frames, QStringLiteral("Apply Suggested Cuts")))
        return;
    const qsizetype n = frames.size();
    if (context.showStatus)
        context.showStatus(CountText::of(n, u"suggested cut") + QStringLiteral(" applied."),
                           WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showClipLabsPanel"));
}

} // namespace oryn
