#pragma once

#include "Media/Viewer/ViewerLayerFade.h"
#include "Media/Viewer/ViewerPanelInputs.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Scheduler.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <memory>

class QFrame;
class QTimer;

namespace oryn {

class ClipPreviewPictures;
struct RenderCacheSegment;
class EditorStore;
class ORYNTransportControls;
class ORYNViewerHeader;
class ORYNViewerScopesStrip;
class PlaybackEngine;
class Scheduler;
class SyncCoalescer;
class TimelinePlayerCache;
class TransportFadeVeil;
struct RenderGraph;
class UserDefaults;
class ViewerOSCEditor;
class ViewerPanelState;
class ViewerPictureArea;
class ViewerPlayer;

/// The editor's viewer: header, picture area, transport and the optional
/// scopes strip, over the window's store, playback engine and player caches.
///
/// What it plays: the timeline player cache's item, else the clip grade
/// preview's, else the selected asset's file, else the placeholder. Pictures
/// come from a ViewerPlayer that follows the engine's playhead (the one clock)
/// and decodes on its own thread. On-screen control drags are written to the
/// selected clip through the store, one "OSC Transform" undo step per drag.
///
/// Ranges of the timeline rendered ahead into the render cache play from their
/// movies while their content is what the timeline shows: after every new build
/// of the player item, and whenever the cache gains or loses renders, the panel
/// asks which renders are current (the digest on a worker) and hands them to the
/// player; until it has the answer for a new build, every frame is drawn.
///
/// The panel keeps the player cache current itself (rebuild on the store's
/// mutation count; the cache ignores a count it has already seen, so a window
/// that also calls it does no double work) and configures the engine with the
/// current timeline's rate and length.
///
/// Main thread only. Everything the editor window owns comes in through
/// setInputs() and setCallbacks(); empty required callbacks fall back to the
/// engine's own transport actions.
class ORYNViewerPanel : public QWidget {
    Q_OBJECT
public:
    ORYNViewerPanel(EditorStore& store, PlaybackEngine& engine, TimelinePlayerCache& playerCache,
                    ClipPreviewPictures* clipPreview = nullptr, UserDefaults* defaults = nullptr,
                    Scheduler& scheduler = Scheduler::shared(), QWidget* parent = nullptr);
    ~ORYNViewerPanel() override;

    void setInputs(ViewerPanelInputs inputs);
    const ViewerPanelInputs& inputs() const { return m_inputs; }
    void setCallbacks(ViewerPanelCallbacks callbacks);
    /// The render cache whose current renders play (the application's by default).
    void setRenderCacheFolder(const QString& folder);

    /// Pushes the current state into the children now (tests; otherwise once per event-loop turn).
    void syncNow();
    /// Moves the panel's running transitions to their end (renders for review, tests).
    void finishAnimations();

    ViewerPanelState& state() const { return *m_state; }
    ViewerPlayer& player() const { return *m_player; }
    ViewerPictureArea* pictureArea() const { return m_picture; }
    ORYNTransportControls* transport() const { return m_transport; }
    ORYNViewerHeader* header() const { return m_header; }
    ORYNViewerScopesStrip* scopesStrip() const { return m_scopes; }

    QSize sizeHint() const override { return {900, 560}; }

private:
    // The panel's parts from top to bottom.
    ViewerPictureArea* makePicture();
    ORYNTransportControls* makeTransport(Scheduler& scheduler);
    QWidget* makeScopesDrawer();
    /// Plays the sound with the window's mixers and the output monitor's delay, and
    /// follows their changes.
    void playWithTheMixers();
    void sync();
    void updateSource();
    /// Starts drawing the store's `ViewerPreview`, or stops when it has none.
    void followPreview();
    /// Asks which renders of the cache show the timeline as it is now; with
    /// `newBuild` the renders known so far are dropped until the answer comes.
    void refreshRenderedSegments(bool newBuild);
    ViewerPanelCallbacks effectiveCallbacks();
    QString formattedPlayhead() const;
    /// Applies the transport's dimming and the scopes drawer at the animation's current point.
    void animate();

    EditorStore& m_store;
    PlaybackEngine& m_engine;
    TimelinePlayerCache& m_cache;
    /// The build of the preview a panel shows (`ViewerPreview`), one per preview,
    /// apart from the window's shared cache; null while none is shown.
    std::unique_ptr<TimelinePlayerCache> m_previewCache;
    ClipPreviewPictures* m_clipPreview;
    Scheduler& m_scheduler;
    ViewerPanelInputs m_inputs;
    ViewerPanelCallbacks m_callbacks;
    quint64 m_callbacksVersion = 1;
    bool m_inputsSet = false;
    std::unique_ptr<ViewerPlayer> m_player;
    /// The player item's pictures at the project's size (positions count in project
    /// pixels, as in the export), made once per item.
    std::shared_ptr<const RenderGraph> m_itemPictures;
    std::shared_ptr<const RenderGraph> m_sizedPictures;
    QString m_renderCacheFolder;
    /// The player item the rendered ranges were last asked for, and the newest ask.
    const void* m_segmentsItem = nullptr;
    quint64 m_segmentsAsk = 0;
    /// Lists the render cache's folder, then compares the listed renders' keys.
    JobSlot<QList<RenderCacheSegment>> m_segmentsListing{JobRegistry::media()};
    JobSlot<QList<RenderCacheSegment>> m_segmentsCheck;
    std::unique_ptr<ViewerOSCEditor> m_oscEditor;
    ViewerPanelState* m_state = nullptr;
    ORYNViewerHeader* m_header = nullptr;
    ViewerPictureArea* m_picture = nullptr;
    ORYNTransportControls* m_transport = nullptr;
    /// The transport's dimmed look while the viewer is neither hovered nor playing.
    TransportFadeVeil* m_transportVeil = nullptr;
    QWidget* m_scopesDrawer = nullptr;
    QFrame* m_scopesDivider = nullptr;
    ORYNViewerScopesStrip* m_scopes = nullptr;
    SyncCoalescer* m_sync = nullptr;
    // The transport dims from full opacity to 0.65; the scopes drawer opens and closes.
    ViewerLayerFade m_transportFull{0.2};
    ViewerLayerFade m_scopesOpen{0.2};
    bool m_animationStarted = false;
    QElapsedTimer m_clock;
    double m_clockOffset = 0;
    QTimer* m_animation = nullptr;
};

} // namespace oryn
