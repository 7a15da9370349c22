#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClosedFrameRange.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Scheduler.h"
#include "TimelineCanvas/CanvasGestures.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/ClipContextMenu.h"
#include "TimelineCanvas/ClipGeometry.h"
#include "Views/Editor/Timeline/NarrowClipLook.h"
#include "TimelineCanvas/TimelineCanvasHandlers.h"
#include "Views/Editor/Timeline/TimelineMarkerEditor.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <optional>

class QMimeData;

#include <QLineEdit>

namespace oryn {

class EditorStore;
class TimelineChange;
class PlaybackEngine;
class TimelineCommand;
class ThumbnailCache;
class WaveformCache;
struct CanvasPaintInputs;

/// Switches and facts the canvas shows that the store does not hold (the panel
/// around the canvas owns them).
struct TimelineCanvasAppearance {
    bool showWaveforms = true;
    bool showThumbnails = true;
    bool showClipNames = true;
    bool roleBasedAudioLanes = false;
    bool hasCopiedAttributes = false;
    QSet<QString> missingAssetIDs;
    /// The chrome's playhead colour (the studio chrome's by default).
    QColor playheadColor = ZODColor::aiPurple();
    /// Playback is running (when no playback engine is attached).
    bool isPlaying = false;
    /// Whether the skimmer line is drawn. The pointer still reports its frame to
    /// the store, so turning skimming back on shows it at the last frame.
    bool showSkimmer = true;
    /// Multiplies the lanes' heights: the panel's clip-height factor.
    double laneScale = 1.0;
    bool operator==(const TimelineCanvasAppearance&) const = default;
};

/// The scrolling timeline surface: ruler, lanes, clips with their filmstrips and
/// waveforms, markers, playhead and skimmer, and the pointer gestures on them.
///
/// It reads the editor store (current timeline, zoom, selection, playhead, tool,
/// trim mode, view switches) and follows its specific notices, repainting only
/// what changed: a clip edit repaints those clips, a playhead move the old and
/// new line. Every result goes back through the store as one named undo step or
/// a selection/playhead change, or through the injected handlers.
///
/// Painting covers only the exposed rectangle, in content coordinates (frame f
/// at x = f * zoom), touching only the clips near it through ClipGeometryIndex;
/// each clip's picture is cached until the clip, its size or its media changes.
/// Clips too narrow to show a name or media share one picture per look.
/// Filmstrips and waveforms are asked of the caches and appear when ready.
class TimelineCanvasView : public QAbstractScrollArea {
    Q_OBJECT

public:
    /// The caches may be null (no filmstrips or waveforms); none is owned.
    TimelineCanvasView(EditorStore& store, ThumbnailCache* thumbnails, WaveformCache* waveforms,
                       TimelineCanvasHandlers handlers = {}, QWidget* parent = nullptr);
    ~TimelineCanvasView() override;

    void setHandlers(TimelineCanvasHandlers handlers);
    const TimelineCanvasHandlers& handlers() const { return m_handlers; }
    void setAppearance(TimelineCanvasAppearance appearance);
    const TimelineCanvasAppearance& appearance() const { return m_appearance; }
    /// The transport to follow: while it plays the canvas scrolls with the playhead
    /// and the playhead glows; its loop range shows in the ruler. Not owned; null
    /// falls back to the appearance's playing flag and shows no loop.
    void setPlaybackEngine(PlaybackEngine* engine);
    /// The clock of the canvas's animations (the shared scheduler by default). Not
    /// owned; it must outlive the canvas.
    void setScheduler(Scheduler& scheduler);
    bool isPlaying() const;
    std::optional<ClosedFrameRange> loopRange() const;
    /// Whether an animation (scroll, glow, shimmer) has its next step scheduled.
    bool isAnimating() const { return m_tickTask != 0; }

    const TLCanvasLayout& canvasLayout() const { return m_layout; }
    /// The clip boxes, laid out when first needed after a change of zoom or lanes.
    const ClipGeometryIndex& geometry() const
    {
        if (m_geometryStale)
            layOutClips();
        return m_geometry;
    }
    /// Content point to viewport point and back.
    QPointF toViewport(QPointF content) const;
    QPointF toContent(QPointF viewportPoint) const;
    /// The context menu model of a clip, with entries nobody can carry out disabled.
    QList<ClipMenuEntry> contextMenuModel(const QString& clipID) const;
    /// Carries out one context-menu choice as the menu would.
    void performContextAction(const QString& clipID, const ClipContextAction& action);
    /// Whether the canvas (or a handler) can carry the action out.
    bool canPerform(const ClipContextAction& action) const;
    /// Clips drawn by the last paint (for tests and benchmarks).
    qsizetype lastPaintedClipCount() const { return m_lastPaintedClips; }
    /// Of those, the clips whose picture was drawn anew rather than taken from the cache.
    qsizetype lastRedrawnPictureCount() const { return m_lastRedrawnPictures; }
    /// The icon beside a menu row for a symbol name; empty when the icon theme has none.
    static QIcon menuIcon(const QString& symbol);
    /// The clip context menu while it is open (for tests).
    QMenu* openContextMenu() const { return m_openMenu; }
    /// Whether a clip's inline rename field is open.
    QLineEdit* renameField() const { return m_renameField; }
    /// The open marker editor, if any.
    TimelineMarkerEditor* markerEditor() const { return m_markerEditor; }
    /// The help text for a viewport point: a keywords badge lists the keywords, a
    /// narrow clip gives its name and length; empty elsewhere.
    QString toolTipAt(QPointF viewportPoint) const;
    /// Scrolls so that a content x is at the viewport's left edge.
    void scrollToContentX(double x);

Q_SIGNALS:
    /// The lanes moved up or down in the view without a scroll: the space above them
    /// changed (a new height of the view, lanes added or removed). Anything drawn level
    /// with the lanes beside the canvas follows this and the vertical scroll bar.
    void lanesMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    /// Escape clears the clip selection; other keys go on to the window.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Drag { none, ruler, playhead, clipBody, clipEdge, fade, volume, rubberBand, transition };
    struct PictureEntry {
        size_t stamp = 0;
        QPixmap pixmap;
    };

    void rebuild();
    /// Lays the same lanes out for the viewport's height.
    void fitToViewportHeight();
    void rebuildAssets();
    void updateScrollBars();
    /// Keeps the index of the entries by clip id when `previous` held the same clips
    /// in the same places, else lets it be made anew when first asked for; notes
    /// whether any clip is soloed.
    void indexEntries(const Timeline& previous);
    /// The entries by clip id, made on the first look after a layout that moved them.
    const QHash<QString, qsizetype>& entryIndex() const;
    void layOutClips() const;
    void keepPrimaryLaneInPlace(double primaryTopBefore);
    const Clip* clipByID(const QString& id) const;
    const Clip* clipAt(qsizetype entry) const;
    /// Whether a clip in view is wide enough to show its filmstrip or waveform (or the
    /// skimmer shows a clip's frame): media arriving changes nothing drawn otherwise.
    bool showsMediaInView() const;
    /// Tells the thumbnail cache which assets' filmstrips this view shows now.
    void reportVisibleFilmstrips();
    QRectF clipRectViewport(const QString& clipID) const;
    void updateClips(const QSet<QString>& ids);
    void updatePlayheadLine(qint64 frame);
    void onTimelineChanged(const QString& timelineID, const TimelineChange& change);
    void onSelectionChanged();
    void onPlayheadChanged(qint64 frame);
    void onViewStateChanged();
    void zoomBy(double request, double pointerX);
    void publishVisibleRange();
    QRectF verticalLine(double contentX, double halfWidth) const;
    size_t overlayStamp() const;
    void hover(QPointF content);
    void finishGesture(QPointF content, Qt::KeyboardModifiers modifiers);
    void dispatch(const CanvasGestureResult& result);
    void execute(const std::shared_ptr<const TimelineCommand>& command);
    void startRename(const QString& clipID);
    void commitRename();
    void cancelRename();
    std::optional<QString> audioStripClipAt(QPointF content) const;
    /// The clip whose transition-duration handle is under a point (only with a context-action handler).
    std::optional<QString> transitionHandleAt(QPointF content) const;
    void fillPaintInputs(CanvasPaintInputs& in) const;
    void onPlaybackChanged();
    void playingChanged();
    void updateRulerBand();
    /// Schedules the next animation step when something moves and none is due.
    void updateAnimation();
    void animationStep();
    void noteAIClips();
    /// What a drag's text asks for, when the canvas takes it.
    std::optional<TimelineDropPayload> dropPayload(const QMimeData* mime) const;

    EditorStore& m_store;
    QPointer<ThumbnailCache> m_thumbnails;
    QPointer<WaveformCache> m_waveforms;
    TimelineCanvasHandlers m_handlers;
    TimelineCanvasAppearance m_appearance;

    Timeline m_timeline;
    /// TimelineEngine::timelineDurationFrames(m_timeline), kept with it: every
    /// paint and scroll-bar update needs it, and it walks every clip.
    qint64 m_timelineFrames = 0;
    bool m_hasTimeline = false;
    TLCanvasLayout m_layout;
    // While the view is hidden, laid out when first read (geometry()), not at each
    // rebuild: opening a project sets its timeline, the view's looks and the zoom,
    // each a rebuild, and at 10,000 clips every layout is milliseconds of which the
    // view, once shown, needs only the last.
    mutable ClipGeometryIndex m_geometry;
    mutable bool m_geometryStale = false;
    // Made when first needed (a click, a hover, a small edit), not with the layout:
    // at 10,000 clips it is a millisecond that opening a project need not wait for.
    mutable QHash<QString, qsizetype> m_entryByID;
    mutable bool m_entryIndexStale = true;
    QHash<QString, MediaAsset> m_assets;
    double m_ppf = 1;
    qint64 m_playhead = 0;
    QSet<QString> m_selected;
    bool m_anySolo = false;
    std::optional<qint64> m_skimmer;
    EditorTool m_tool = EditorTool::select;
    TrimSubMode m_subMode = TrimSubMode::ripple;
    QString m_timelineID;
    size_t m_overlayStamp = 0;
    bool m_followPrimaryLane = true;

    // Gesture state; lives from press to release only.
    Drag m_drag = Drag::none;
    bool m_dragActive = false;
    QPointF m_pressContent;
    QPointF m_currentContent;
    QString m_dragClipID;
    TimelineTrimEdge m_dragEdge = TimelineTrimEdge::start;
    bool m_dragFadeIn = true;
    qint64 m_transitionInitialFrames = 0;
    // Hover state.
    std::optional<double> m_bladeCursorX;
    std::optional<double> m_rulerHoverX;
    std::optional<std::pair<QString, TimelineTrimEdge>> m_trimHover;
    bool m_cursorOverridden = false;

    QPointer<QLineEdit> m_renameField;
    QPointer<TimelineMarkerEditor> m_markerEditor;
    QPointer<QMenu> m_openMenu;
    QString m_renamingClipID;

    // Playback and animation.
    QPointer<PlaybackEngine> m_engine;
    Scheduler* m_scheduler = &Scheduler::shared();
    Scheduler::TaskId m_tickTask = 0;
    bool m_playingSeen = false;
    std::optional<ClosedFrameRange> m_loopSeen;
    bool m_hasAIClips = false;
    bool m_hasStoryGroups = false;
    bool m_hasDetachedAudio = false;
    qint64 m_glowStart = 0;
    qint64 m_shimmerStart = 0;
    bool m_scrolling = false;
    bool m_tinting = false;
    qint64 m_scrollStart = 0;
    QPointF m_scrollFrom;
    QPointF m_scrollTo;

    QHash<QString, PictureEntry> m_pictures;
    QHash<NarrowClipLook, QPixmap> m_narrowPictures;
    qsizetype m_lastPaintedClips = 0;
    qsizetype m_lastRedrawnPictures = 0;
    /// The lane options the layout was made with.
    bool m_layoutRoleLanes = false;
    double m_layoutLaneScale = 1.0;
};

} // namespace oryn
