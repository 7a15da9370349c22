#pragma once

#include "TimelineCanvas/PinchZoomTracker.h"
#include "TimelineCanvas/TimelinePanelActions.h"
#include "TimelineCanvas/TimelinePanelState.h"
#include "TimelineCanvas/TimelineCanvasHandlers.h"

#include <QPointer>
#include <QWidget>

class QMimeData;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ORYNActiveTimelineBadges;
class ORYNAudioMonitorOverlay;
class ORYNCompoundBreadcrumb;
class ORYNTimelineHeader;
class ORYNTimelineLaneGutter;
class ORYNTimelineMinimap;
class ORYNTimelineModeStrip;
class ORYNTimelineStatsStrip;
class ORYNTrimSubModeStrip;
class PanelLine;
class SyncCoalescer;
class ThumbnailCache;
class TimelineCanvasView;
class WaveformCache;

/// The timeline zone of the editor window: mode strip, header, the compound
/// breadcrumb and trim sub-mode strip when they apply, the minimap, the main row
/// (optional timeline index, lane gutter, canvas or empty state) and the stats
/// strip. It is the only place that creates the canvas and these strips.
///
/// Store state (timeline, zoom, viewport, playhead, selection, tool, trim mode,
/// in/out points, compound crumbs, AI draft) is read from the store on every
/// change, once per event-loop turn. The editor window's own view state comes in
/// through setState() and leaves through the actions (see TimelinePanelActions
/// for what an absent action means). The panel also takes drops of media
/// identifiers and turns a pinch over the canvas into relative zoom steps.
class ORYNTimelinePanel : public QWidget {
    Q_OBJECT
public:
    /// The same inputs as the canvas it creates; the caches may be null, none is owned.
    ORYNTimelinePanel(EditorStore& store, ThumbnailCache* thumbnails, WaveformCache* waveforms,
                      TimelineCanvasHandlers handlers = {}, QWidget* parent = nullptr);
    ~ORYNTimelinePanel() override;

    TimelineCanvasView* canvas() const { return m_canvas; }
    void setState(const TimelinePanelState& state);
    const TimelinePanelState& state() const { return m_state; }
    void setActions(TimelinePanelActions actions);
    /// Installs the timeline index shown left of the gutter while the index is
    /// shown (230 wide); the panel takes ownership. Without one the header's
    /// Index and Roles buttons are disabled.
    void setIndexPanel(QWidget* index);
    /// The widget an index is best made in: set in place it keeps the style, font
    /// and palette it was built with, where a finished tree moved under a new
    /// parent has them resolved again for every child.
    QWidget* indexHost() const;

    /// Runs a pending update now (tests, renders).
    void syncNow();

    /// The pinch over the canvas: the gesture's cumulative magnification, and its end.
    void pinchChanged(double magnification);
    void pinchEnded();
    /// The drop rule for a drag's data: the text it would hand on, if any.
    static std::optional<QString> droppedText(const QMimeData* mime);
    bool isDropTargeted() const { return m_dropTargeted; }

    ORYNTimelineHeader* header() const { return m_header; }
    ORYNTimelineModeStrip* modeStrip() const { return m_modeStrip; }
    ORYNTimelineLaneGutter* gutter() const { return m_gutter; }
    ORYNTimelineMinimap* minimap() const { return m_minimap; }
    ORYNTimelineStatsStrip* statsStrip() const { return m_stats; }
    ORYNCompoundBreadcrumb* breadcrumb() const { return m_breadcrumb; }
    ORYNTrimSubModeStrip* trimStrip() const { return m_trimStrip; }
    ORYNActiveTimelineBadges* badges() const { return m_badges; }
    ORYNAudioMonitorOverlay* monitorOverlay() const { return m_monitor; }
    QWidget* emptyState() const { return m_empty; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void buildEffectiveActions();
    // The strips shown only in their modes (compound breadcrumb, trim modes, minimap),
    // the lane gutter beside the canvas, what floats over the canvas, and the store's
    // notices that resync the panel.
    void addHiddenStrips(QVBoxLayout* col);
    QWidget* makeMainRow(ThumbnailCache* thumbnails, WaveformCache* waveforms, TimelineCanvasHandlers handlers);
    void makeCanvasOverlay();
    void observeStore();
    void openRoles();
    void placeOverlay();
    void alignGutter();
    void setDropTargeted(bool targeted);

    EditorStore& m_store;
    TimelinePanelState m_state;
    TimelinePanelActions m_given;
    TimelinePanelActions m_actions;
    PinchZoomTracker m_pinch;
    bool m_dropTargeted = false;
    std::optional<qint64> m_skimmer;

    SyncCoalescer* m_sync = nullptr;
    ORYNTimelineModeStrip* m_modeStrip = nullptr;
    ORYNTimelineHeader* m_header = nullptr;
    ORYNCompoundBreadcrumb* m_breadcrumb = nullptr;
    PanelLine* m_breadcrumbLine = nullptr;
    ORYNTrimSubModeStrip* m_trimStrip = nullptr;
    PanelLine* m_trimLine = nullptr;
    ORYNTimelineMinimap* m_minimap = nullptr;
    PanelLine* m_minimapLine = nullptr;
    QPointer<QWidget> m_index;
    QWidget* m_indexDivider = nullptr;
    ORYNTimelineLaneGutter* m_gutter = nullptr;
    QWidget* m_canvasArea = nullptr;
    TimelineCanvasView* m_canvas = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_overlay = nullptr;
    ORYNActiveTimelineBadges* m_badges = nullptr;
    ORYNAudioMonitorOverlay* m_monitor = nullptr;
    PanelLine* m_statsLine = nullptr;
    ORYNTimelineStatsStrip* m_stats = nullptr;
    QWidget* m_dropOverlay = nullptr;
};

} // namespace oryn
