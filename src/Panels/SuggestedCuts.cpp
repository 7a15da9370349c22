/*
 * Cuts the primary storyline at a list of frames as one transaction, then reports and closes the
 * panel. `apply` relies on the result of `bladeLatestFirst` to tell whether there was a timeline
 * to work on.
 */
#include "Panels/SuggestedCuts.h"

#include "Core/Engine/BladeClipCommand.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Models/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Panels/PanelApply.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace oryn {

bool SuggestedCuts::bladeLatestFirst(EditorStore& store, QList<qint64> frames, const QString& name)
{
    if (!store.currentTimeline())
        return false;
    std::sort(frames.begin(), frames.end(), std::greater<>());
    store.beginTransaction();
    // The timeline is read anew for each frame, because the command before may have split a clip
    // and the pieces have to be found by their current ids. A repeated frame then lies on an edge
    // and cuts nothing.
    for (const qint64 frame : std::as_const(frames)) {
        const std::optional<Timeline> current = store.currentTimeline();
        // Skipping instead of returning makes sure the open transaction is still committed below.
        if (!current)
            continue;
        QSet<QString> inside;
        for (const Clip& clip : current->primaryStoryline) {
            if (clip.type != NLEClipType::gap && clip.timelineStartFrame < frame && frame < frames::endOf(clip))
                inside.insert(clip.id);
        }
        if (!inside.isEmpty())
            store.execute(std::make_shared<const BladeClipCommand>(*current, inside, frame));
    }
    store.commitTransaction(name, false);
    return true;
}

void SuggestedCuts::apply(const PanelApplyContext& context, const QList<qint64>& frames)
{
    // An empty list would otherwise open and commit a transaction without cuts.
    if (frames.isEmpty())
        return;
    if (!bladeLatestFirst(context.store, frames, QStringLiteral("Apply Suggested Cuts")))
        return;
    const qsizetype n = frames.size();
    if (context.showStatus)
        context.showStatus(QString::number(n) + QStringLiteral(" suggested cut")
                               + (n == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" applied."),
                           WorkspaceActionTone::success);
    PanelApply::close(context, QStringLiteral("showClipLabsPanel"));
}

} // namespace oryn
