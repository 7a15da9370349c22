// Selection stepping, timeline zoom and proxy settings: view state and media
// settings, outside the undo history.

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <algorithm>
#include <limits>

namespace oryn {

// Steps through the storyline's clips in time order; gaps and connected clips are never selected
// by it. The step stops at either end and does not wrap around.
void EditorStore::selectAdjacentClip(qint64 delta)
{
    const auto timeline = currentTimeline();
    if (!timeline)
        return;
    QList<Clip> candidates;
    for (const Clip& clip : timeline->primaryStoryline) {
        if (!ClipKind::isGap(clip.type))
            candidates.append(clip);
    }
    if (candidates.isEmpty())
        return;
    // Stable, so clips that start on the same frame keep their storyline order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    // Used when nothing is selected or the selected clip is not a candidate, such as a connected
    // one: forward starts at the first clip, while backward or zero starts at the last.
    qsizetype target = delta > 0 ? 0 : candidates.size() - 1;
    if (!m_selectedClipIDs.isEmpty()) {
        // With several clips selected, the step starts from whichever id the container yields
        // first.
        const QString anchor = *m_selectedClipIDs.cbegin();
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            if (candidates[i].id != anchor)
                continue;
            // Clamp in 64 bits without overflowing on extreme deltas.
            const qint64 last = candidates.size() - 1;
            // Compares delta with the room left instead of adding first. With 5 clips and i = 3, a
            // delta of 4 exceeds the 1 left and gives 4, while -2 gives 1.
            if (delta >= 0)
                target = delta >= last - i ? last : i + delta;
            else
                target = delta <= -i ? 0 : i + delta;
            break;
        }
    }
    setSelectedClipIDs({candidates[target].id});
}

void EditorStore::zoomToSelection(double viewportWidth)
{
    const auto timeline = currentTimeline();
    // Written as a negated comparison so that NaN is rejected along with zero and negative widths.
    if (!timeline || m_selectedClipIDs.isEmpty() || !(viewportWidth > 0))
        return;
    bool any = false;
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (!m_selectedClipIDs.contains(clip.id))
                continue;
            any = true;
            first = std::min(first, clip.timelineStartFrame);
            // The end is exclusive: clips at 100 lasting 50 and at 300 lasting 20 give the span
            // 100 to 320.
            last = std::max(last, clip.timelineStartFrame + clip.durationFrames);
        }
    }
    // Selected ids may match no clip in this timeline; first and last would then still hold their
    // extreme starting values.
    if (!any)
        return;
    m_viewState->zoomToSpan(first, last, TimelineEngine::timelineDurationFrames(*timeline), viewportWidth);
}

void EditorStore::fitTimelineToViewport(double width)
{
    const auto timeline = currentTimeline();
    if (!timeline || !(width > 0))
        return;
    m_viewState->fitToLength(TimelineEngine::timelineDurationFrames(*timeline), width);
}

void EditorStore::updateAssetProxyPath(const QString& assetID, const QString& proxyPath)
{
    if (!m_project)
        return;
    for (MediaAsset& asset : m_project->mediaAssets) {
        if (asset.id == assetID) {
            // Setting the same path again neither publishes the project nor marks it dirty.
            if (asset.proxyFilePath == proxyPath)
                return;
            asset.proxyFilePath = proxyPath;
            publishProject();
            setDirtyOutsideHistory();
            return;
        }
    }
}

void EditorStore::updateAssetUseProxy(const QString& assetID, std::optional<bool> useProxy)
{
    if (!m_project)
        return;
    for (MediaAsset& asset : m_project->mediaAssets) {
        if (asset.id == assetID) {
            // Compares optionals, so unset and false are different settings, and going from one to
            // the other is a change.
            if (asset.useProxy == useProxy)
                return;
            asset.useProxy = useProxy;
            publishProject();
            setDirtyOutsideHistory();
            return;
        }
    }
}

} // namespace oryn
