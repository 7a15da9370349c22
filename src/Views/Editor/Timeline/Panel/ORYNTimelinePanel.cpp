#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"

#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "TimelineCanvas/TimelinePanelMath.h"
#include "Views/Components/KitHelpers.h"
#include "Views/Components/ORYNAudioMonitorOverlay.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Timeline/Panel/ORYNActiveTimelineBadges.h"
#include "Views/Editor/Timeline/Panel/ORYNCompoundBreadcrumb.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineHeader.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineLaneGutter.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineMinimap.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineModeStrip.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineStatsStrip.h"
#include "Views/Editor/Timeline/Panel/ORYNTrimSubModeStrip.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "Views/Editor/Timeline/Panel/PanelLine.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

namespace oryn {

namespace M = TimelinePanelMath;

namespace {

/// Shown instead of the canvas while the timeline holds no clip: a dashed drop
/// outline with the import button and its hint.
class EmptyState : public QWidget {
public:
    explicit EmptyState(std::function<void()> onImport)
    {
        PanelKit::fill(this, ZODColor::bgDeep());
        auto* col = PanelKit::column(this, {}, 8);
        col->addStretch(1);
        PanelButtonLook plus;
        plus.symbol = QStringLiteral("plus");
        plus.symbolSize = 30;
        plus.symbolColor = ZODColor::withOpacity(ZODColor::textPrimary(), 0.28);
        plus.fixedSize = QSize(56, 56);
        plus.padding = {};
        m_import = new PanelButton(plus, std::move(onImport));
        m_import->setToolTip(QStringLiteral("Import Media"));
        col->addWidget(m_import, 0, Qt::AlignHCenter);
        auto* hint = PanelKit::label(QStringLiteral("Drag media here or click + to import"), 10,
                                     ORYNFontWeight::regular, ZODColor::withOpacity(ZODColor::textPrimary(), 0.2));
        col->addWidget(hint, 0, Qt::AlignHCenter);
        col->addStretch(1);
    }
    PanelButton* importButton() const { return m_import; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.14), 1.5);
        pen.setDashPattern({6 / 1.5, 4 / 1.5});
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(24.75, 24.75, -24.75, -24.75), 8, 8);
    }

private:
    PanelButton* m_import;
};

/// "Drop to timeline" over the whole panel while a drag with text hovers it.
class DropOverlay : public QWidget {
public:
    explicit DropOverlay(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        QPainterPath path;
        path.addRoundedRect(r, 8, 8);
        p.fillPath(path, ZODColor::withOpacity(ZODColor::accent(), 0.08));
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.9), 1.5));
        p.drawPath(path);
        const QFont f = ORYNType::systemFont(12, ORYNFontWeight::semibold);
        const QFontMetricsF fm(f);
        const QString text = QStringLiteral("Drop to timeline");
        const QSizeF size(fm.horizontalAdvance(text) + 24, fm.height() + 8);
        const QRectF pill(rect().center().x() - size.width() / 2, rect().center().y() - size.height() / 2, size.width(),
                          size.height());
        QPainterPath capsule;
        capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.fillPath(capsule, ZODColor::withOpacity(ZODColor::bgDeep(), 0.88));
        p.setFont(f);
        p.setPen(ZODColor::textPrimary());
        p.drawText(pill, Qt::AlignCenter, text);
    }
};

template <class F, class... Args>
void call(const F& f, Args&&... args)
{
    if (f)
        f(std::forward<Args>(args)...);
}

} // namespace

ORYNTimelinePanel::ORYNTimelinePanel(EditorStore& store, ThumbnailCache* thumbnails, WaveformCache* waveforms,
                                     TimelineCanvasHandlers handlers, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setAcceptDrops(true);
    PanelKit::fill(this, ZODColor::bgDeep());
    buildEffectiveActions();
    auto* col = PanelKit::column(this);

    m_modeStrip = new ORYNTimelineModeStrip(
        m_state.selectedTimelineMode, false,
        ORYNTimelineModeStrip::Actions{[this](ORYNTimelineModeTab tab) {
                                           m_state.selectedTimelineMode = tab;
                                           call(m_actions.onSelectedTimelineModeChange, tab);
                                       },
                                       [this](const QString& c) { call(m_actions.onAICommand, c); },
                                       [this] { call(m_actions.onApplyAIDraft); },
                                       [this] { call(m_actions.onRejectAIDraft); }});
    col->addWidget(m_modeStrip);
    col->addWidget(PanelLine::horizontal(ZODColor::borderSubtle()));
    m_header = new ORYNTimelineHeader(m_actions, [this] { openRoles(); });
    col->addWidget(m_header);
    col->addWidget(PanelLine::horizontal(ZODColor::borderSubtle()));

    addHiddenStrips(col);
    col->addWidget(makeMainRow(thumbnails, waveforms, std::move(handlers)), 1);
    makeCanvasOverlay();
    m_statsLine = PanelLine::horizontal(ZODColor::borderSubtle(), 0.5);
    m_stats = new ORYNTimelineStatsStrip;
    col->addWidget(m_statsLine);
    col->addWidget(m_stats);

    m_dropOverlay = new DropOverlay(this);

    observeStore();
    sync();
}

void ORYNTimelinePanel::addHiddenStrips(QVBoxLayout* col)
{
    m_breadcrumb = new ORYNCompoundBreadcrumb(
        {}, [this](const QString& id) { call(m_actions.onBreadcrumbTap, id); },
        [this] { call(m_actions.onExitCompound); });
    m_breadcrumbLine = PanelLine::horizontal(ZODColor::borderSubtle(), 0.6);
    m_trimStrip = new ORYNTrimSubModeStrip(m_store.viewState().trimSubMode(),
                                           [this](TrimSubMode mode) { call(m_actions.onTrimSubModeChange, mode); });
    m_trimLine = PanelLine::horizontal(ZODColor::borderSubtle(), 0.6);
    m_minimap = new ORYNTimelineMinimap([this](qint64 f) { call(m_actions.onPlayheadDrag, f); },
                                        [this](qint64 f) { call(m_actions.onViewportScroll, f); });
    m_minimapLine = PanelLine::horizontal(ZODColor::borderSubtle(), 0.5);
    for (QWidget* w : std::initializer_list<QWidget*>{m_breadcrumb, m_breadcrumbLine, m_trimStrip, m_trimLine,
                                                      m_minimap, m_minimapLine}) {
        col->addWidget(w);
        w->hide();
    }
}

QWidget* ORYNTimelinePanel::makeMainRow(ThumbnailCache* thumbnails, WaveformCache* waveforms,
                                        TimelineCanvasHandlers handlers)
{
    auto* mainRow = new QWidget;
    auto* row = PanelKit::row(mainRow);
    m_indexDivider = new PanelLine(Qt::Vertical, ZODColor::borderSubtle(), 1);
    m_indexDivider->setFixedWidth(1);
    m_indexDivider->setMinimumHeight(1);
    m_indexDivider->setMaximumHeight(QWIDGETSIZE_MAX);
    m_indexDivider->hide();
    row->addWidget(m_indexDivider);
    m_gutter = new ORYNTimelineLaneGutter();
    m_gutter->setViewState(&m_store.viewState());
    row->addWidget(m_gutter);
    auto* gutterLine = new PanelLine(Qt::Vertical, ZODColor::borderSubtle(), 1);
    gutterLine->setMinimumHeight(1);
    gutterLine->setMaximumHeight(QWIDGETSIZE_MAX);
    row->addWidget(gutterLine);
    m_canvasArea = new QWidget;
    PanelKit::fill(m_canvasArea, ZODColor::bgDeep());
    auto* area = PanelKit::column(m_canvasArea);
    m_canvas = new TimelineCanvasView(m_store, thumbnails, waveforms, std::move(handlers));
    area->addWidget(m_canvas);
    m_empty = new EmptyState([this] { call(m_actions.onImport); });
    area->addWidget(m_empty);
    m_empty->hide();
    row->addWidget(m_canvasArea, 1);
    return mainRow;
}

void ORYNTimelinePanel::makeCanvasOverlay()
{
    m_overlay = new QWidget(m_canvasArea);
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* overlay = PanelKit::column(m_overlay, {}, 4);
    m_badges = new ORYNActiveTimelineBadges;
    overlay->addWidget(m_badges, 0, Qt::AlignRight);
    m_monitor = new ORYNAudioMonitorOverlay(false);
    overlay->addWidget(m_monitor, 0, Qt::AlignRight);
    m_monitor->hide();
    m_canvasArea->installEventFilter(this);
    m_canvas->viewport()->installEventFilter(this);
    connect(m_canvas->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { alignGutter(); });
    connect(m_canvas, &TimelineCanvasView::lanesMoved, this, [this] { alignGutter(); });
}

void ORYNTimelinePanel::observeStore()
{
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_store, &EditorStore::projectChanged);
    m_sync->observe(&m_store, &EditorStore::timelineChanged);
    m_sync->observe(&m_store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&m_store, &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&m_store, &EditorStore::playheadFrameChanged);
    m_sync->observe(&m_store.viewState(), &TimelineViewState::changed);
    m_sync->observe(&m_store, &EditorStore::marksChanged);
    m_sync->observe(&m_store, &EditorStore::compoundBreadcrumbChanged);
    m_sync->observe(&m_store.analysis(), &AnalysisResults::pendingAIDraftChanged);
    m_sync->observe(&m_store.analysis(), &AnalysisResults::transcriptWordsChanged);
    // The canvas stores the skimmer frame; the editor hears of it afterwards.
    m_skimmer = m_store.viewState().skimmerFrame();
    connect(&m_store.viewState(), &TimelineViewState::changed, this, [this] {
        if (m_store.viewState().skimmerFrame() == m_skimmer)
            return;
        m_skimmer = m_store.viewState().skimmerFrame();
        call(m_actions.onSkimmerMove, m_skimmer);
    });
}

ORYNTimelinePanel::~ORYNTimelinePanel() = default;

void ORYNTimelinePanel::buildEffectiveActions()
{
    m_actions = m_given;
    EditorStore& s = m_store;
    // Store-backed controls fall back to the plain store call.
    if (!m_actions.onToolChange)
        m_actions.onToolChange = [&s](EditorTool tool) { s.viewState().setActiveTool(tool); };
    if (!m_actions.onTrimSubModeChange)
        m_actions.onTrimSubModeChange = [&s](TrimSubMode mode) { s.viewState().setTrimSubMode(mode); };
    if (!m_actions.onPlayheadDrag)
        m_actions.onPlayheadDrag = [&s](qint64 frame) { s.seek(frame); };
    if (!m_actions.onViewportScroll)
        m_actions.onViewportScroll = [this](qint64 frame) {
            const TimelineViewport v = m_store.viewState().visibleFrameRange();
            m_store.viewState().setVisibleFrameRange({frame, frame + (v.endFrame - v.startFrame)});
            m_canvas->scrollToContentX(double(frame) * m_store.viewState().timelinePixelsPerFrame());
        };
    if (!m_actions.onExitCompound)
        m_actions.onExitCompound = [&s] { s.exitCompoundClip(); };
    if (!m_actions.onBreadcrumbTap)
        m_actions.onBreadcrumbTap = [&s](const QString& id) {
            // Pop crumbs until the named timeline is on screen or none is left.
            while (s.selectedTimelineID() != id && !s.compoundBreadcrumb().isEmpty())
                s.exitCompoundClip();
        };
    if (!m_actions.onToggleVideoAnimation)
        m_actions.onToggleVideoAnimation = [&s] {
            s.viewState().setShowVideoAnimation(!s.viewState().showVideoAnimation());
        };
    if (!m_actions.onToggleAudioAnimation)
        m_actions.onToggleAudioAnimation = [&s] {
            s.viewState().setShowAudioAnimation(!s.viewState().showAudioAnimation());
        };
    if (!m_actions.onFitTimeline)
        m_actions.onFitTimeline = [this] { m_store.fitTimelineToViewport(m_canvas->viewport()->width()); };
    if (!m_actions.onZoomPreset)
        m_actions.onZoomPreset = [this](double value) {
            if (value == 0)
                m_store.fitTimelineToViewport(m_canvas->viewport()->width());
            else
                m_store.viewState().setTimelinePixelsPerFrame(value);
        };
    // The bindings always change the panel's copy first.
    m_actions.onShowIndexPanelChange = [this](bool show) {
        m_state.showIndexPanel = show;
        call(m_given.onShowIndexPanelChange, show);
        m_sync->request();
    };
    m_actions.onSelectedIndexChange = [this](ORYNTimelineContentTab tab) {
        m_state.selectedIndex = tab;
        call(m_given.onSelectedIndexChange, tab);
        m_sync->request();
    };
}

void ORYNTimelinePanel::setActions(TimelinePanelActions actions)
{
    m_given = std::move(actions);
    buildEffectiveActions();
    // The header and its popovers hold their actions by value: rebuild it.
    auto* col = static_cast<QVBoxLayout*>(layout());
    const int at = col->indexOf(m_header);
    auto* header = new ORYNTimelineHeader(m_actions, [this] { openRoles(); });
    col->insertWidget(at, header);
    m_header->hide();
    m_header->deleteLater();
    m_header = header;
    sync();
}

void ORYNTimelinePanel::setState(const TimelinePanelState& state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_sync->request();
}

void ORYNTimelinePanel::setIndexPanel(QWidget* index)
{
    if (m_index)
        m_index->deleteLater();
    m_index = index;
    if (index) {
        index->setFixedWidth(230);
        // Hidden until the sync shows it: put into a shown layout as it stands, it
        // would show itself on the next turn (and list every clip of the timeline)
        // only for the sync to hide it again when the index is closed.
        index->hide();
        // Nor is it styled before then: its tabs' many widgets are polished when it
        // first shows, not on the turn it comes, while the window may still be filling.
        for (QWidget* part : index->findChildren<QWidget*>())
            QCoreApplication::removePostedEvents(part, QEvent::PolishRequest);
        QCoreApplication::removePostedEvents(index, QEvent::PolishRequest);
        static_cast<QHBoxLayout*>(m_indexDivider->parentWidget()->layout())->insertWidget(0, index);
    }
    m_sync->request();
}

QWidget* ORYNTimelinePanel::indexHost() const
{
    return m_indexDivider->parentWidget();
}

void ORYNTimelinePanel::syncNow()
{
    m_sync->flush();
    if (m_sync->isPending())
        m_sync->flush();
}

void ORYNTimelinePanel::openRoles()
{
    m_actions.onSelectedIndexChange(ORYNTimelineContentTab::roles);
    if (!m_state.showIndexPanel)
        m_actions.onShowIndexPanelChange(true);
}

void ORYNTimelinePanel::sync()
{
    const std::optional<Timeline> current = m_store.currentTimeline();
    const Timeline* t = current ? &*current : nullptr;
    const double fps = t ? t->frameRate : 30.0;

    m_modeStrip->setInputs(m_state.selectedTimelineMode, m_store.analysis().pendingAIDraft().has_value());

    TimelineHeaderFacts facts;
    // The document's name, shown as data in the header and its tooltip.
    facts.projectName = m_store.project() ? ShownText::escaped(m_store.project()->name) : QString();
    facts.activeTool = m_store.viewState().activeTool();
    facts.inPoint = m_store.inPoint();
    facts.outPoint = m_store.outPoint();
    facts.frameRate = fps;
    facts.pixelsPerFrame = m_store.viewState().timelinePixelsPerFrame();
    facts.clipCount = M::derivedClipCount(t);
    facts.timelineBPM = t ? t->bpm : std::nullopt;
    facts.indexBadgeCounts = M::indexBadgeCounts(t, m_store.analysis().transcriptWords().size());
    facts.showVideoAnimation = m_store.viewState().showVideoAnimation();
    facts.showAudioAnimation = m_store.viewState().showAudioAnimation();
    facts.indexAvailable = !m_index.isNull();
    m_header->setInputs(m_state, facts);

    const auto& crumbs = m_store.compoundBreadcrumb();
    m_breadcrumb->setCrumbs(crumbs);
    m_breadcrumb->setVisible(!crumbs.isEmpty());
    m_breadcrumbLine->setVisible(!crumbs.isEmpty());
    const bool trim = m_store.viewState().activeTool() == EditorTool::trim;
    m_trimStrip->setActiveMode(m_store.viewState().trimSubMode());
    m_trimStrip->setVisible(trim);
    m_trimLine->setVisible(trim);
    const bool minimap = M::showsMinimap(t);
    if (minimap)
        m_minimap->setInputs(*t, m_store.playheadFrame(), m_store.viewState().visibleFrameRange());
    m_minimap->setVisible(minimap);
    m_minimapLine->setVisible(minimap);

    const bool index = m_index && m_state.showIndexPanel;
    if (auto* panel = qobject_cast<ORYNTimelineIndexPanel*>(m_index.data()))
        panel->setSelectedTab(m_state.selectedIndex);
    if (m_index)
        m_index->setVisible(index);
    m_indexDivider->setVisible(index);
    m_gutter->setInputs(t, m_state.showAudioLanes, m_state.clipHeightMode);
    const bool canvas = M::showsCanvas(t);
    m_canvas->setVisible(canvas);
    m_empty->setVisible(!canvas);
    TimelineCanvasAppearance look = m_canvas->appearance();
    look.showWaveforms = m_state.showWaveforms;
    look.showThumbnails = m_state.showThumbnails;
    look.showClipNames = m_state.showClipNames;
    look.roleBasedAudioLanes = m_state.showAudioLanes;
    look.showSkimmer = m_state.skimmingEnabled;
    // Compact and tall lanes: the canvas lays its lanes out at the factor, so
    // clips keep their text crisp and the gutter rows stay level with them.
    look.laneScale = clipHeightFactor(m_state.clipHeightMode);
    m_canvas->setAppearance(look);
    alignGutter(); // after the canvas has laid its lanes out anew

    m_badges->setInputs(m_state.fixedPlayheadEnabled, m_state.showMonitor, m_state.showVideoScopes,
                        m_state.revealedExtraLanes);
    m_monitor->setVisible(m_state.showMonitor);
    m_monitor->setPlaying(m_store.playheadFrame() > 0);
    placeOverlay();

    m_statsLine->setVisible(t != nullptr);
    m_stats->setVisible(t != nullptr);
    m_stats->setInputs(t, m_store.inPoint(), m_store.outPoint(), m_store.selectedClipIDs().size(), fps);
}

void ORYNTimelinePanel::alignGutter()
{
    // Shown yet or not: a canvas laid out before the window shows keeps that layout
    // then, and nothing else would place the rows again.
    const double top =
        m_canvas->isHidden() ? 0 : m_canvas->canvasLayout().topOffset - double(m_canvas->verticalScrollBar()->value());
    m_gutter->setTopOffset(top);
}

void ORYNTimelinePanel::placeOverlay()
{
    m_overlay->adjustSize();
    const QSize s = m_overlay->sizeHint();
    // Inset from the canvas's visible area, not over its scroll bar.
    const QScrollBar* bar = m_canvas->verticalScrollBar();
    const int right = m_canvasArea->width() - (m_canvas->isVisible() && bar->isVisible() ? bar->width() : 0);
    m_overlay->setGeometry(right - s.width() - 8, 8, s.width(), s.height());
    m_overlay->raise();
}

void ORYNTimelinePanel::pinchChanged(double magnification)
{
    const double ratio = m_pinch.change(magnification);
    call(m_actions.onPinchZoom, ratio);
}

void ORYNTimelinePanel::pinchEnded()
{
    m_pinch.end();
}

bool ORYNTimelinePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_canvasArea && event->type() == QEvent::Resize) {
        placeOverlay();
        // The canvas lays its lanes out for the new height in its own resize handling.
        m_sync->request();
    }
    // The rows are placed against the canvas's view, wherever it comes to lie.
    if (watched == m_canvas->viewport() && (event->type() == QEvent::Move || event->type() == QEvent::Show))
        alignGutter();
    if (event->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(event);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            // The platform reports each step's change; the tracker wants the pinch's total.
            pinchChanged(m_pinch.lastScale() * (1.0 + g->value()));
            return true;
        }
        if (g->gestureType() == Qt::EndNativeGesture)
            pinchEnded();
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<QString> ORYNTimelinePanel::droppedText(const QMimeData* mime)
{
    if (!mime)
        return std::nullopt;
    QList<std::optional<QString>> items;
    // The media browser drags asset identifiers; each is one item, in order.
    for (const QString& id : DragIdentifiers::decode(mime, QStringLiteral("asset")))
        items.append(id);
    // Plain text only: a file's URL list is not a media identifier.
    const QString plain = QStringLiteral("text/plain");
    items.append(mime->hasFormat(plain) ? std::optional(QString::fromUtf8(mime->data(plain))) : std::nullopt);
    return M::firstDroppedText(items);
}

void ORYNTimelinePanel::setDropTargeted(bool targeted)
{
    m_dropTargeted = targeted;
    m_dropOverlay->setGeometry(rect());
    m_dropOverlay->setVisible(targeted);
    m_dropOverlay->raise();
}

void ORYNTimelinePanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedText(event->mimeData()))
        return event->ignore();
    event->acceptProposedAction();
    setDropTargeted(true);
}

void ORYNTimelinePanel::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropTargeted(false);
}

void ORYNTimelinePanel::dropEvent(QDropEvent* event)
{
    setDropTargeted(false);
    const auto text = droppedText(event->mimeData());
    if (!text)
        return event->ignore();
    event->acceptProposedAction();
    // Handed on after the drop has returned, on the next turn of the main loop.
    QMetaObject::invokeMethod(
        this, [this, value = *text] { call(m_actions.onDropAsset, value); }, Qt::QueuedConnection);
}

} // namespace oryn
