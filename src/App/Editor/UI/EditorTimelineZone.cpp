/*
 * Stacks the command bar, an optional precision editor and the timeline panel, and keeps them
 * matched to the session. Changes in the window state or the store lead through the coalescer to
 * sync(), which sets the heights and hands the panel a complete new state. Separately, an opened
 * project is fitted to the canvas's width. Because that width may still change, an event filter
 * repeats the fit on each resize until the canvas has been painted and the window is no longer
 * being filled.
 */
#include "App/Editor/UI/EditorTimelineZone.h"

#include "App/Editor/AICommands/AICommandBarModel.h"
#include "App/Editor/EditorAppearance.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/UI/ORYNAICommandBar.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

EditorTimelineZone::EditorTimelineZone(EditorSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Typed AI commands, right above the timeline they edit.
    m_commandBar = new ORYNAICommandBar(AICommandBarModel::of(session), this);
    column->addWidget(m_commandBar);
    m_panel = new ORYNTimelinePanel(session.store(), &session.thumbnailCache(), &session.waveformCache(), {}, this);
    m_panel->canvas()->setPlaybackEngine(&session.playbackEngine());
    m_panel->canvas()->setScheduler(session.scheduler());
    column->addWidget(m_panel);
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&session.windowNotices(), &EditorWindowNotices::timelineViewChanged);
    m_sync->observe(&session.windowNotices(), &EditorWindowNotices::layoutChanged);
    m_sync->observe(&session.store(), &EditorStore::timelineChanged);
    m_sync->observe(&session.store(), &EditorStore::projectChanged);
    // A project opens with its whole timeline in view. One that opened before the
    // zone was made, or before its canvas was first drawn, is fitted again at every
    // width the canvas is given until then: the last is the width it is drawn at.
    canvas()->installEventFilter(this);
    // Resizes are watched on the canvas, whose width the fit uses, and the first paint on its
    // viewport; eventFilter() tells the two apart by the watched object.
    canvas()->viewport()->installEventFilter(this);
    connect(&session, &EditorSession::projectOpened, this, &EditorTimelineZone::fitWholeTimeline);
    // Catches a project whose projectOpened signal came before the connection above. One that is
    // still loading is left to that signal.
    if (session.isOpen() && !session.isProjectLoading())
        fitWholeTimeline();
    // The observers report only later changes, so the first heights and view options are set here.
    sync();
}

TimelineCanvasView* EditorTimelineZone::canvas() const
{
    return m_panel->canvas();
}

void EditorTimelineZone::setFilling(bool filling)
{
    m_filling = filling;
    // Ends the refitting only if the canvas has been painted. If filling stops earlier, the flag
    // stays set and the first paint clears it in eventFilter().
    if (!filling && m_drawn)
        m_fitUntilDrawn = false;
}

void EditorTimelineZone::fitWholeTimeline()
{
    // Opened before the first paint, a project is fitted at 800 and again at 1100 if the canvas
    // grows to that. Opened after it, with filling over, it is fitted once, and later resizes
    // leave the user's zoom alone.
    m_fitUntilDrawn = !m_drawn || m_filling;
    const int width = canvas()->width();
    // A canvas without a width yet has nothing to fit to; the resize that gives it one does the
    // fit if the flag is set.
    if (width > 0)
        m_session.store().fitTimelineToViewport(width);
}

bool EditorTimelineZone::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas() && event->type() == QEvent::Resize && m_fitUntilDrawn && canvas()->width() > 0)
        m_session.store().fitTimelineToViewport(canvas()->width());
    // Only the first paint matters, so the viewport's filter is removed after it. The canvas's
    // filter stays, because a project opened during filling can set the flag again.
    if (watched == canvas()->viewport() && event->type() == QEvent::Paint && !m_drawn) {
        m_drawn = true;
        if (!m_filling)
            m_fitUntilDrawn = false;
        canvas()->viewport()->removeEventFilter(this);
    }
    // Events are only observed here; passing them on lets the canvas handle its own resize and
    // paint.
    return QWidget::eventFilter(watched, event);
}

void EditorTimelineZone::setPrecisionEditor(QWidget* editor)
{
    // The zone owns the editor, so the previous one is destroyed here. Null just removes it.
    delete m_precision;
    m_precision = editor;
    // Index 1 is the place between the command bar at 0 and the panel. The cast relies on the
    // constructor having installed a QVBoxLayout.
    if (editor)
        static_cast<QVBoxLayout*>(layout())->insertWidget(1, editor);
    sync();
}

void EditorTimelineZone::sync()
{
    const EditorWindowState& w = m_session.windowState();
    const bool precision = m_precision && w.showPrecisionEditor;
    if (m_precision)
        m_precision->setVisible(precision);
    // The bar's height comes out of the timeline's, while the editor's is added on top. With a
    // timeline height of 300, a bar of 40 and an editor hint of 120, the panel gets 260 and the
    // zone 420, or 300 while the editor is hidden. The lower limit of 0 covers a bar taller than
    // the whole timeline height.
    m_panel->setFixedHeight(std::max(0, static_cast<int>(w.timelineHeight) - m_commandBar->height()));
    setFixedHeight(static_cast<int>(w.timelineHeight) + (precision ? m_precision->sizeHint().height() : 0));
    TimelinePanelState state;
    state.duration = SessionReadouts::projectDuration(m_session);
    state.snappingEnabled = w.snappingEnabled;
    state.snapOptions = w.snapOptions;
    state.destinationLanes = w.destinationLanes;
    state.skimmingEnabled = w.skimmingEnabled;
    state.audioSkimmingEnabled = w.audioSkimmingEnabled;
    state.fixedPlayheadEnabled = w.fixedPlayheadEnabled;
    state.revealedExtraLanes = w.revealedExtraLanes;
    state.showAudioLanes = w.showAudioLanes;
    state.showMonitor = w.showMonitor;
    state.showVideoScopes = w.showVideoScopes;
    state.clipHeightMode = w.clipHeightMode;
    state.showWaveforms = w.showTimelineWaveforms;
    state.showThumbnails = w.showTimelineThumbnails;
    state.showClipNames = w.showTimelineClipNames;
    state.showIndexPanel = w.showTimelineIndex;
    // The window state keeps the tab as lower-case text, so each tab's raw value is lowered before
    // comparing. Text that matches no tab leaves the selection at the panel state's default.
    for (const ORYNTimelineContentTab tab : allCases<ORYNTimelineContentTab>())
        if (rawValue(tab).toLower() == w.timelineIndexTab)
            state.selectedIndex = tab;
    m_panel->setState(state);
    TimelineCanvasView* canvas = m_panel->canvas();
    // Works on a copy and changes one colour, so the rest of the canvas's appearance is kept.
    TimelineCanvasAppearance look = canvas->appearance();
    look.playheadColor =
        EditorWindowRules::chromeVariant(EditorAppearance::chromeRaw(m_session.defaults())) == ChromeVariant::pro
        ? ZODColor::textPrimary()
        : ZODColor::aiPurple();
    canvas->setAppearance(look);
}

} // namespace oryn
