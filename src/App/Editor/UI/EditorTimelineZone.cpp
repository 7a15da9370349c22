#include "App/Editor/UI/EditorTimelineZone.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowRules.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QVBoxLayout>

namespace oryn {

EditorTimelineZone::EditorTimelineZone(EditorSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_canvas = new TimelineCanvasView(session.store(), &session.thumbnailCache(), &session.waveformCache(), {}, this);
    m_canvas->setPlaybackEngine(&session.playbackEngine());
    m_canvas->setScheduler(session.scheduler());
    column->addWidget(m_canvas);
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&session, &EditorSession::windowStateChanged);
    sync();
}

void EditorTimelineZone::sync()
{
    const EditorWindowState& w = m_session.windowState();
    setFixedHeight(static_cast<int>(w.timelineHeight));
    TimelineCanvasAppearance look = m_canvas->appearance();
    look.showWaveforms = w.showTimelineWaveforms;
    look.showThumbnails = w.showTimelineThumbnails;
    look.showClipNames = w.showTimelineClipNames;
    look.playheadColor = EditorWindowRules::chromeVariant(m_session.chromeRaw()) == ChromeVariant::pro
        ? ZODColor::textPrimary()
        : ZODColor::aiPurple();
    m_canvas->setAppearance(look);
}

} // namespace oryn
