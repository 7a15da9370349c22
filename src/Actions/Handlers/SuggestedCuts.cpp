#include "Actions/Handlers/SuggestedCuts.h"

#include "Actions/Apply/PanelApply.h"
#include "Actions/Handlers/WordCuts.h"

namespace oryn {

void SuggestedCuts::apply(const PanelApplyContext& context, const QList<qint64>& frames)
{
    if (frames.isEmpty())
        return;
    if (!WordCuts::bladeFrames(context.store, frames, QStringLiteral("Apply Suggested Cuts")))
        return;
    const qsizetype n = frames.size();
    if (context.showStatus)
        context.showStatus(QString::number(n) + QStringLiteral(" suggested cut")
                               + (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" applied."),
                           WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showClipLabsPanel"));
}

} // namespace oryn
