#include "App/Editor/PlayheadEditHandlers.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"

#include <algorithm>
#include <limits>

namespace oryn {
namespace {

qint64 endOf(const Clip& clip)
{
    return clip.timelineStartFrame + clip.durationFrames;
}

qint64 distance(qint64 a, qint64 b)
{
    return a > b ? a - b : b - a;
}

} // namespace

PlayheadEditHandlers::PlayheadEditHandlers(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void PlayheadEditHandlers::performExtendEdit()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    const qint64 p = store.playheadFrame();
    QList<Clip> candidates;
    for (const Clip& clip : timeline->primaryStoryline) {
        if (!ClipKind::isGap(clip.type))
            candidates.append(clip);
    }
    if (candidates.isEmpty())
        return;
    const QSet<QString>& selected = store.selectedClipIDs();
    const Clip* target = nullptr;
    for (const Clip& clip : candidates) {
        if (selected.contains(clip.id)) {
            target = &clip;
            break;
        }
    }
    if (!target) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (const Clip& clip : candidates) {
            const qint64 d = std::min(distance(clip.timelineStartFrame, p), distance(endOf(clip), p));
            if (d < best) {
                best = d;
                target = &clip;
            }
        }
    }
    const qint64 s = target->timelineStartFrame;
    const qint64 e = endOf(*target);
    TimelineTrimEdge edge = TimelineTrimEdge::end;
    qint64 n = p;
    if (p >= e) {
        n = std::max(p, s + 1);
    } else if (p <= s) {
        edge = TimelineTrimEdge::start;
    } else if (p < s + (e - s) / 2) {
        edge = TimelineTrimEdge::start;
    }
    const qint64 current = edge == TimelineTrimEdge::start ? s : e;
    if (n == current) {
        m_session.showStatus(QStringLiteral("Edit point already at playhead."), WorkspaceActionTone::blocked);
        return;
    }
    const bool extended = edge == TimelineTrimEdge::start ? n < s : n > e;
    store.execute(std::make_shared<TrimClipCommand>(*timeline, target->id, edge, n, true));
    m_session.showStatus(QStringLiteral("Edit %1 to playhead.").arg(extended ? u"extended" : u"trimmed"),
                         WorkspaceActionTone::success);
}

void PlayheadEditHandlers::performMatchFrame()
{
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    if (!timeline)
        return;
    const qint64 p = m_session.store().playheadFrame();
    QList<Clip> candidates;
    const auto consider = [&](const Clip& clip) {
        if ((ClipKind::isVideo(clip.type) || ClipKind::isAudio(clip.type)) && !clip.disabled
            && clip.timelineStartFrame <= p && p < endOf(clip))
            candidates.append(clip);
    };
    for (const Clip& clip : timeline->primaryStoryline)
        consider(clip);
    for (const Clip& clip : timeline->connectedClips)
        consider(clip);
    if (candidates.isEmpty()) {
        m_session.showStatus(QStringLiteral("No clip at playhead."), WorkspaceActionTone::blocked);
        return;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Clip& a, const Clip& b) { return a.layerIndex > b.layerIndex; });
    const Clip& match = candidates.first();
    if (match.assetId)
        m_session.updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = *match.assetId; });
    m_session.showStatus(QStringLiteral("Match frame: ") + match.name, WorkspaceActionTone::success);
}

void PlayheadEditHandlers::revealSelectionInBrowser()
{
    const std::optional<Clip> clip =
        SessionReadouts::selectedClipID(m_session).isEmpty() ? std::nullopt : SessionReadouts::selectedClip(m_session);
    if (!clip || !clip->assetId) {
        m_session.showStatus(QStringLiteral("Select a clip to reveal its source in the browser."),
                             WorkspaceActionTone::blocked);
        return;
    }
    m_session.updateWindowState([&](EditorWindowState& w) {
        w.selectedBrowserAssetID = *clip->assetId;
        w.showSidebar = true;
        w.sidebarSection = ORYNSidebarSection::libraries;
    });
    m_session.showStatus(QStringLiteral("Source revealed in browser."), WorkspaceActionTone::success);
}

void PlayheadEditHandlers::goToEnd()
{
    PlaybackEngine& engine = m_session.playbackEngine();
    engine.pause();
    const std::optional<Timeline> timeline = m_session.store().currentTimeline();
    const qint64 end = timeline ? std::max<qint64>(timeline->durationFrames, 0) : 0;
    engine.setPlayheadFrame(std::min(engine.timelineDurationFrames(), end));
    m_session.store().seek(end);
}

} // namespace oryn
