/*
 * Joins the editor's store, the playback engine and the player caches to the viewer's widgets.
 * Changes take two paths: updateSource decides what the player shows, while sync copies the
 * present state into the header, picture, transport and scopes. Most signals and setters merely
 * request a sync from m_sync; where the source may have changed, updateSource runs first, so that
 * sync sees the new source. Frames come back through frameReady and go to the picture and to the
 * shared shown frame. Rendered ranges are looked up in the background, and a running ask number
 * discards answers that come too late.
 */
#include "Views/Editor/Viewer/ORYNViewerPanel.h"

#include "Core/Engine/Picture/ClipMotion.h"

#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/Annotations/AnnotationDrawing.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/Compositing/ViewerColorSample.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Core/Style/ZODColor.h"
#include "Export/RenderCache.h"
#include "Export/RenderCacheNotifier.h"
#include "Media/ClipPreviewPictures.h"
#include "Media/Output/OutputMonitorModel.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Media/Viewer/ViewerOSCEditor.h"
#include "Media/Viewer/ViewerPanelState.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Media/Viewer/ViewerPresentation.h"
#include "Media/Viewer/ViewerPreview.h"
#include "Media/Viewer/ViewerShownFrame.h"
#include "Platform/Foundation/OffThreadRelease.h"
#include "Platform/Foundation/ShownText.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Viewer/AnnotationCanvas.h"
#include "Views/Editor/Viewer/ORYNTransportControls.h"
#include "Views/Editor/Viewer/ORYNViewerHeader.h"
#include "Views/Editor/Viewer/ORYNViewerScopesStrip.h"
#include "Views/Editor/Viewer/TransportFadeVeil.h"
#include "Views/Editor/Viewer/ViewerColorSampleOverlay.h"
#include "Views/Editor/Viewer/ViewerPictureArea.h"

#include <QDir>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {
namespace {

// The height of the strip alone; the divider adds 1, so the open drawer is 91 high.
constexpr int kScopesHeight = 90;

/// Holds the divider and the scopes strip at their full height against its bottom
/// edge; while it grows from nothing the strip rises into view, and it clips them.
class ScopesDrawer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Children are stacked from a top edge that may lie above the drawer. At a height of 40, y
    // starts at 40 - 91 = -51: the divider is out of sight and the strip spans -50 to 40, showing
    // its lower part. The divider must be created before the strip to land on top, and a child's
    // height tells the two apart: more than 1 means the strip.
    void resizeEvent(QResizeEvent*) override
    {
        const auto kids = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        int y = height() - (kScopesHeight + 1);
        for (QWidget* kid : kids) {
            const int h = kid->height() > 1 ? kScopesHeight : 1;
            kid->setGeometry(0, y, width(), h);
            y += h;
        }
    }
};

} // namespace

// The order matters. The child widgets exist before the first sync fills them, and m_sync exists
// before followPreview and the cache handlers, which request through it. The closing updateSource
// and sync give the panel its first state without waiting for a signal.
ORYNViewerPanel::ORYNViewerPanel(EditorStore& store, PlaybackEngine& engine, TimelinePlayerCache& playerCache,
                                 ClipPreviewPictures* clipPreview, UserDefaults* defaults, Scheduler& scheduler,
                                 QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_engine(engine)
    , m_cache(playerCache)
    , m_clipPreview(clipPreview)
    , m_scheduler(scheduler)
    , m_player(std::make_unique<ViewerPlayer>(engine))
    , m_renderCacheFolder(RenderCache::defaultFolder())
    , m_oscEditor(std::make_unique<ViewerOSCEditor>(store))
    , m_state(new ViewerPanelState(this))
{
    // A null pointer selects the shared user defaults.
    UserDefaults& settings = defaults ? *defaults : UserDefaults::shared();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ZODColor::bgDeep());
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new ORYNViewerHeader(settings);
    column->addWidget(m_header);
    column->addWidget(makePicture(), 1);
    column->addWidget(makeTransport(scheduler));
    // The bar lies on the panel's plain ground: fading toward it is its dimmed look.
    m_transportVeil = new TransportFadeVeil(m_transport, [] { return ZODColor::bgDeep(); });
    column->addWidget(makeScopesDrawer());
    // The clock has to run before the first sync, which takes its animation time from it.
    m_clock.start();
    m_animation = new QTimer(this);
    m_animation->setInterval(16);
    connect(m_animation, &QTimer::timeout, this, &ORYNViewerPanel::animate);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&store, &EditorStore::projectChanged);
    m_sync->observe(&store, &EditorStore::timelineChanged);
    m_sync->observe(&store, &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&store.viewState(), &TimelineViewState::changed);
    m_sync->observe(&store, &EditorStore::mutationCountChanged);
    m_sync->observe(&engine, &PlaybackEngine::changed);
    m_sync->observe(m_state, &ViewerPanelState::changed);
    m_sync->observe(&LearningModuleStore::shared(), &LearningModuleStore::thresholdOverrideLabelChanged);
    // The source is replaced before the sync is requested because sync asks the player whether it
    // has one.
    connect(&playerCache, &TimelinePlayerCache::changed, this, [this] {
        updateSource();
        m_sync->request();
    });
    if (clipPreview)
        connect(clipPreview, &ClipPreviewPictures::changed, this, [this] {
            updateSource();
            m_sync->request();
        });
    // What this viewer shows is the picture the scopes measure.
    ViewerShownFrame::of(store).setPublisher(this);
    // The frame goes to the picture directly, without a sync. The scopes get their values in sync,
    // so one is requested per frame while they are shown.
    connect(m_player.get(), &ViewerPlayer::frameReady, this, [this] {
        m_picture->setFrame(m_player->currentFrame());
        ViewerShownFrame::of(m_store).show(this, m_player->currentFrame());
        if (m_inputs.showVideoScopes)
            m_sync->request();
    });
    playWithTheMixers();
    // Both paths are cleaned before comparison, so a trailing slash or a redundant part does not
    // hide a match. The timeline build is unchanged here, so false keeps the present ranges in use
    // until the new list has been checked.
    connect(&RenderCacheNotifier::shared(), &RenderCacheNotifier::segmentsChanged, this, [this](const QString& folder) {
        if (!m_renderCacheFolder.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(m_renderCacheFolder))
            refreshRenderedSegments(false);
    });
    // The edit count goes along with the timeline as the mark of this build. A project without
    // compound timelines passes an empty map.
    connect(&store, &EditorStore::mutationCountChanged, this, [this](qint64 count) {
        if (m_store.project() && m_store.currentTimeline())
            m_cache.rebuild(*m_store.currentTimeline(), m_store.project()->mediaAssets, count,
                            m_store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{}));
    });
    // A project that was open before the panel was made sends no change signal for it, so the
    // first build is requested here.
    if (store.project() && store.currentTimeline())
        m_cache.rebuild(*store.currentTimeline(), store.project()->mediaAssets, store.mutationCount(),
                        store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{}));
    connect(&ViewerPreview::of(store), &ViewerPreview::changed, this, &ORYNViewerPanel::followPreview);
    followPreview();
    updateSource();
    sync();
}

ViewerPictureArea* ORYNViewerPanel::makePicture()
{
    ViewerPictureArea::Callbacks pictureCallbacks;
    pictureCallbacks.onOSCTransformChange = [this](const Transform& t) { m_oscEditor->apply(t); };
    pictureCallbacks.onOSCGestureEnd = [this] { m_oscEditor->endGesture(); };
    // Going through effectiveCallbacks makes dismissal work without a host callback too: the
    // fallback then sets the mode in m_inputs.
    pictureCallbacks.onOSCDismiss = [this] {
        if (const auto f = effectiveCallbacks().onOSCModeChange)
            f(ViewerOSCMode::none);
    };
    pictureCallbacks.onStopAI = [this] {
        if (m_callbacks.onStopAI)
            m_callbacks.onStopAI();
    };
    m_picture = new ViewerPictureArea(*m_state, std::move(pictureCallbacks));
    // Notes are drawn over the picture while the annotation tool is open.
    new AnnotationCanvas(AnnotationDrawing::of(m_store), m_picture);
    // A tool waiting for a colour (the chroma key's Sample) takes the next click.
    new ViewerColorSampleOverlay(ViewerColorSample::of(m_store), m_picture);
    return m_picture;
}

ORYNTransportControls* ORYNViewerPanel::makeTransport(Scheduler& scheduler)
{
    // The level meter shows the sample peaks of the sound that was played since it
    // last looked; between two buffers it keeps the last level.
    struct LevelTap {
        // The listener is held by a unique pointer and so cannot be copied. Wrapping the tap in a
        // shared pointer lets the lambda be copied, with all copies sharing one listener and one
        // last level.
        std::unique_ptr<AudioMeterTap::Listener> listener = AudioMeterTap::shared().listen(false);
        std::optional<StereoLevel> last;
    };
    m_transport = new ORYNTransportControls(
        *m_state,
        [tap = std::make_shared<LevelTap>()]() -> std::optional<StereoLevel> {
            const MeterReading reading = tap->listener->take();
            // A reading without frames leaves the last level alone, and before the first sound
            // there is none at all. Mono sound shows its one peak on both sides.
            if (reading.frames > 0)
                tap->last = StereoLevel{reading.peak[0], reading.channels > 1 ? reading.peak[1] : reading.peak[0]};
            return tap->last;
        },
        scheduler);
    return m_transport;
}

QWidget* ORYNViewerPanel::makeScopesDrawer()
{
    m_scopesDrawer = new ScopesDrawer;
    m_scopesDivider = new QFrame(m_scopesDrawer);
    // These starting heights are what ScopesDrawer::resizeEvent goes by: 1 marks the divider, and
    // the strip is given its full height below.
    m_scopesDivider->resize(1, 1);
    PanelKit::styleBox(m_scopesDivider, {.fill = PanelKit::SheetColour::hexArgb(ZODColor::borderSubtle())});
    m_scopes = new ORYNViewerScopesStrip(m_scopesDrawer);
    m_scopes->resize(1, kScopesHeight);
    m_scopes->setGraphicsEffect(new QGraphicsOpacityEffect(m_scopes));
    // The drawer starts closed and hidden; animate opens it once the scopes are wanted.
    m_scopesDrawer->setFixedHeight(0);
    m_scopesDrawer->hide();
    return m_scopesDrawer;
}

void ORYNViewerPanel::playWithTheMixers()
{
    // The sound plays with the window's mixer; its levels reach the playing mix at once.
    // The role mixer's master fader is heard here too, in playback only.
    AudioMixStore& mixers = AudioMixStore::of(m_store);
    EditorOverlayStore& overlay = EditorOverlayStore::of(m_store);
    // The master fader is multiplied into a local copy, so the stored mix keeps its own volume. A
    // bus volume of 0.8 with the fader at 0.5 plays at 0.4. It is computed afresh from the store
    // on each change, so the factors do not pile up.
    const auto playMixer = [this, &mixers, &overlay] {
        AudioPostModel mixer = mixers.mixer();
        mixer.masterBus.volume *= overlay.masterVolume();
        m_player->audio().setMixer(mixer);
    };
    playMixer();
    connect(&mixers, &AudioMixStore::changed, this, playMixer);
    connect(&overlay, &EditorOverlayStore::changed, this, playMixer);
    connect(&m_player->audio(), &ViewerAudio::unreadableSources, &mixers, &AudioMixStore::reportUnreadable);
    // While the output monitor is on, the sound waits for the monitor's picture.
    OutputMonitorModel& monitor = OutputMonitorModel::shared();
    const auto followMonitor = [this, &monitor] { m_player->audio().setOutputDelay(monitor.activeDelayMs()); };
    followMonitor();
    connect(&monitor, &OutputMonitorModel::changed, this, followMonitor);
}

void ORYNViewerPanel::followPreview()
{
    const ViewerPreview& preview = ViewerPreview::of(m_store);
    // Without a preview or a project, the preview's cache is dropped and updateSource returns to
    // the timeline. If there was no such cache, the source is already right and nothing is done.
    if (!preview.timeline() || !m_store.project()) {
        if (m_previewCache) {
            m_previewCache.reset();
            updateSource();
            m_sync->request();
        }
        return;
    }
    // A build of its own per preview, so a moment's gap shows the timeline itself
    // and never the preview before.
    m_previewCache = std::make_unique<TimelinePlayerCache>();
    connect(m_previewCache.get(), &TimelinePlayerCache::changed, this, [this] {
        updateSource();
        m_sync->request();
    });
    m_previewCache->rebuild(*preview.timeline(), m_store.project()->mediaAssets, 0);
    updateSource();
}

ORYNViewerPanel::~ORYNViewerPanel()
{
    // A large timeline's picture graphs take a frame to free: a worker frees them.
    OffThreadRelease::release(std::move(m_itemPictures), std::move(m_sizedPictures));
}

// The old and new values are compared before the move overwrites m_inputs. Only a changed asset
// path touches the source here; the rest reaches the widgets through sync.
void ORYNViewerPanel::setInputs(ViewerPanelInputs inputs)
{
    // The first inputs are what the panel is shown with: their grade split request is
    // only remembered, later changes take effect.
    const bool externalChanged = !m_inputsSet || inputs.externalGradeSplit != m_inputs.externalGradeSplit;
    m_inputsSet = true;
    const bool pathChanged = inputs.viewerAssetPath != m_inputs.viewerAssetPath;
    m_inputs = std::move(inputs);
    if (externalChanged)
        m_state->setExternalGradeSplit(m_inputs.externalGradeSplit);
    if (pathChanged)
        updateSource();
    m_sync->request();
}

void ORYNViewerPanel::setCallbacks(ViewerPanelCallbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    // Function objects cannot be compared with one another, so this count tells the transport bar
    // that its buttons need the new callbacks.
    ++m_callbacksVersion;
    m_sync->request();
}

void ORYNViewerPanel::syncNow()
{
    m_sync->flush();
}

// Picks the source in a fixed order: a finished preview, the timeline's own build, the selected
// clip, and last the asset's file. It may be called at any time and as often as needed, since the
// costly steps are skipped when the item has not changed.
void ORYNViewerPanel::updateSource()
{
    // A preview counts once its item is built; until then the timeline's item stays in the player.
    const bool previewing = m_previewCache && m_previewCache->playerItem();
    const TimelinePlayerItemPtr& shown = previewing ? m_previewCache->playerItem() : m_cache.playerItem();
    // The cast also yields null when there is no item yet, which leads on to the clip or the file
    // below.
    if (const auto* item = dynamic_cast<const TimelineCompositionPlayerItem*>(shown.get())) {
        // The item is immutable and lives as long as the cache holds it; share its lifetime.
        m_player->setSource(std::shared_ptr<const Composition>(shown, &item->composition()), item->sound());
        // The graph is copied only when the item brings new pictures. m_itemPictures remembers
        // which ones the sized copy was made from.
        if (item->pictures() != m_itemPictures) {
            m_itemPictures = item->pictures();
            m_sizedPictures = m_itemPictures;
            const auto& project = m_store.project();
            if (m_itemPictures && project && project->width > 0 && project->height > 0 && project->width <= 16384
                && project->height <= 16384) {
                // The item's graph is shared, so the project size is set on a copy. The limit of
                // 16384 checked above also keeps the conversion to int in range; a project outside
                // it plays with the item's graph as it is.
                auto sized = std::make_shared<RenderGraph>(*m_itemPictures);
                sized->projectSize = QSize(int(project->width), int(project->height));
                m_sizedPictures = std::move(sized);
            }
        }
        m_player->setPictures(m_sizedPictures);
        if (previewing) {
            // Rendered ranges show the timeline itself, not the preview.
            m_segmentsItem = nullptr;
            // Raising the number makes a lookup still under way discard its answer, which would
            // otherwise bring the timeline's ranges back over the preview.
            ++m_segmentsAsk;
            m_player->setRenderedSegments({});
        } else if (m_cache.playerItem().get() != m_segmentsItem) {
            refreshRenderedSegments(true);
        }
        return;
    }
    // No timeline item is shown from here on, so the ranges are cleared and late answers are made
    // void. The null item ensures a new lookup as soon as a build comes in.
    m_segmentsItem = nullptr;
    ++m_segmentsAsk;
    m_player->setRenderedSegments({});
    if (m_clipPreview && m_clipPreview->item()) {
        // The selected clip alone, drawn through the render graph like the timeline.
        m_player->setPictures(m_clipPreview->item()->pictures);
        m_player->setSource(m_clipPreview->item()->source);
        return;
    }
    m_player->setPictures(nullptr);
    // An absent path is passed on as an empty string.
    m_player->setSourceFile(m_inputs.viewerAssetPath.value_or(QString()));
}

void ORYNViewerPanel::setRenderCacheFolder(const QString& folder)
{
    if (folder == m_renderCacheFolder)
        return;
    m_renderCacheFolder = folder;
    refreshRenderedSegments(true);
}

// Looks up which rendered ranges still match the timeline. With newBuild the old ranges are taken
// out at once, because they belong to another build or folder; otherwise they stay until the
// answer replaces them. Each call takes a new ask number, also when it returns early, so that
// earlier lookups lapse.
void ORYNViewerPanel::refreshRenderedSegments(bool newBuild)
{
    const quint64 ask = ++m_segmentsAsk;
    if (newBuild)
        m_player->setRenderedSegments({});
    if (m_previewCache && m_previewCache->playerItem()) {
        m_segmentsItem = nullptr; // asked again when the preview ends
        return;
    }
    // A build under way shows an older timeline than the store's: ask once it is in.
    if (m_cache.isBuilding() || !m_cache.playerItem()) {
        // With the item null, the next updateSource finds a difference from the cache's item and
        // asks again.
        m_segmentsItem = nullptr;
        return;
    }
    // The item is noted when the question is put, not when it is answered, so repeated calls of
    // updateSource during the lookup do not start another.
    m_segmentsItem = m_cache.playerItem().get();
    if (m_renderCacheFolder.isEmpty()) {
        m_player->setRenderedSegments({});
        return;
    }
    // The folder is read on a worker; the timeline is copied here, once the worker
    // found renders of it; their digests are compared on a worker again.
    m_segmentsListing.start([folder = m_renderCacheFolder](JobContext&) { return RenderCache::segments(folder); },
                            [this, ask](const QList<RenderCacheSegment>& listed) {
                                // If ask 5 is still reading the folder when ask 6 begins, the
                                // answer to 5 ends here. The number is tested again after the
                                // second worker, since it may have moved on in the meantime.
                                if (ask != m_segmentsAsk)
                                    return;
                                // This step runs back on the panel's side because it reads the
                                // store. An empty check means that nothing listed can be used, so
                                // the ranges are cleared.
                                auto check = RenderCache::currentCheck(m_store, listed);
                                if (!check) {
                                    m_player->setRenderedSegments({});
                                    return;
                                }
                                m_segmentsCheck.start([check = std::move(check)](JobContext&) { return check(); },
                                                      [this, ask](const QList<RenderCacheSegment>& current) {
                                                          if (ask == m_segmentsAsk)
                                                              m_player->setRenderedSegments(current);
                                                      });
                            });
}

QString ORYNViewerPanel::formattedPlayhead() const
{
    return Timecode::format(m_engine.playheadFrame(), TimecodeFormat::hmsf,
                            RationalFrameRate::fromFramesPerSecond(m_engine.frameRate()));
}

// Returns a copy of the host's callbacks with some empty slots filled by actions on the engine,
// the store or the panel itself. m_callbacks stays as the host set it, and a callback of the
// host's always wins. Slots without a fallback, such as onScopeTypeChange, can still be empty.
ViewerPanelCallbacks ORYNViewerPanel::effectiveCallbacks()
{
    ViewerPanelCallbacks c = m_callbacks;
    PlaybackEngine* engine = &m_engine;
    EditorStore* store = &m_store;
    if (!c.onPlayPause)
        c.onPlayPause = [engine] { engine->togglePlayPause(); };
    if (!c.onGoToStart)
        c.onGoToStart = [engine, store] {
            engine->pause();
            engine->setPlayheadFrame(0);
            store->seek(0);
        };
    if (!c.onGoToEnd)
        c.onGoToEnd = [engine, store] {
            engine->pause();
            const auto timeline = store->currentTimeline();
            const qint64 end = std::max<qint64>(0, timeline ? timeline->durationFrames : 0);
            // The engine may not have been configured for the latest length yet. If the timeline
            // has 300 frames and the engine still 240, the playhead goes to 240 while the store
            // seeks to 300.
            engine->setPlayheadFrame(std::min(end, engine->timelineDurationFrames()));
            store->seek(end);
        };
    const auto step = [engine](qint64 by) {
        return [engine, by] {
            // The playhead is read when the step is taken, not when the callback is made. A step
            // back at frame 0 stays at 0, and a step forward stops at the duration.
            engine->setPlayheadFrame(
                std::clamp<qint64>(engine->playheadFrame() + by, 0, engine->timelineDurationFrames()));
        };
    };
    if (!c.onStepBack)
        c.onStepBack = step(-1);
    if (!c.onStepForward)
        c.onStepForward = step(1);
    if (!c.onOSCModeChange)
        c.onOSCModeChange = [this](ViewerOSCMode mode) {
            // The mode is kept in the panel's own inputs, so it lasts until the next setInputs
            // brings another.
            m_inputs.oscMode = mode;
            m_sync->request();
        };
    return c;
}

// Brings all the widgets up to the present state in one pass. The engine is configured first,
// because the play state and timecode read further down come from it.
void ORYNViewerPanel::sync()
{
    // Keep the clock's rate and length on the current timeline.
    if (const auto timeline = m_store.currentTimeline()) {
        // The timeline's values are limited before the comparison, so a rate of 0 counts as 1 and
        // a negative length as 0. The engine is configured on a difference only, as m_sync also
        // listens to the engine's changes.
        if (m_engine.frameRate() != std::max(1.0, timeline->frameRate)
            || m_engine.timelineDurationFrames() != std::max<qint64>(0, timeline->durationFrames))
            m_engine.configure(timeline->frameRate, timeline->durationFrames);
    }
    const ViewerPanelCallbacks callbacks = effectiveCallbacks();
    const auto& project = m_store.project();
    // Points into m_inputs, so it holds good only until the inputs are next replaced; it must not
    // be kept beyond this call.
    const MediaAsset* asset = m_inputs.selectedAsset ? &*m_inputs.selectedAsset : nullptr;
    const bool hasItem = m_player->source() != nullptr;
    const bool hasURL = m_inputs.viewerAssetPath.has_value() && !m_inputs.viewerAssetPath->isEmpty();

    m_header->setValues(project ? ShownText::escaped(project->name) : QString(), m_inputs.viewerMode,
                        m_inputs.isFocused, viewer::headerResolutionBadge(asset));

    ViewerPictureArea::Inputs pic;
    pic.hasSource = m_player->hasSource();
    pic.isBuilding = m_cache.isBuilding();
    pic.titles = m_inputs.titleOverlays;
    pic.isPlaying = m_engine.isPlaying();
    pic.playbackRate = m_engine.playbackRate();
    pic.resolutionTag = viewer::resolutionTag(asset, hasItem, hasURL);
    pic.nowPlayingClipName = m_inputs.nowPlayingClipName;
    pic.gradesBypassEnabled = m_store.viewState().gradesBypassEnabled();
    pic.styleOverrideLabel = LearningModuleStore::shared().thresholdOverrideLabel();
    pic.oscMode = m_inputs.oscMode;
    // With no clip selected the handles get a default transform. Otherwise the motion is looked up
    // by the clip's own frames: the playhead at 130 on a clip that starts at 100 asks for frame
    // 30.
    const auto clip = m_store.selectedClip();
    pic.projectWidth = project && project->width > 0 ? double(project->width) : 1920.0;
    pic.projectHeight = project && project->height > 0 ? double(project->height) : 1080.0;
    // The handles sit on the picture as drawn at the playhead, its motion applied.
    pic.oscTransform = clip ? ClipMotion::transformAt(*clip, m_engine.playheadFrame() - clip->timelineStartFrame,
                                                      QSizeF(pic.projectWidth, pic.projectHeight))
                            : Transform();
    pic.aiAnalysisRunning = m_inputs.aiAnalysisRunning;
    pic.aiAnalysisLabel = m_inputs.aiAnalysisLabel;
    pic.aiAnalysisProgress = m_inputs.aiAnalysisProgress;
    m_picture->setInputs(std::move(pic));

    ORYNTransportControls::Values tv;
    tv.isPlaying = m_engine.isPlaying();
    tv.playbackRate = m_engine.playbackRate();
    // A timecode supplied by the host is shown as it is; an empty one gives way to the engine's
    // playhead.
    tv.timecode = m_inputs.timecode.isEmpty() ? formattedPlayhead() : m_inputs.timecode;
    tv.zoom = m_inputs.zoom;
    tv.viewerMode = m_inputs.viewerMode;
    tv.isFocused = m_inputs.isFocused;
    tv.oscMode = m_inputs.oscMode;
    tv.sourceTimecode = m_inputs.sourceTimecode;
    tv.loopEnabled = m_engine.loopEnabled();
    m_transport->setValues(tv, callbacks, m_callbacksVersion);
    const bool transportFull = viewer::transportOpacity(m_engine.isPlaying(), m_state->viewerHovered) >= 1.0;
    const double now = double(m_clock.nsecsElapsed()) / 1e9 + m_clockOffset;
    // The first sync sets both fades straight to their targets, so the panel appears in its final
    // look. Later syncs start them moving from the time now, which must be on the same clock that
    // animate reads.
    if (m_animationStarted) {
        m_transportFull.update(transportFull, {}, now);
        m_scopesOpen.update(m_inputs.showVideoScopes, {}, now);
    } else {
        m_transportFull.reset(transportFull);
        m_scopesOpen.reset(m_inputs.showVideoScopes);
        m_animationStarted = true;
    }
    animate();

    m_player->setWantsScopes(m_inputs.showVideoScopes);
    // The viewer draws no more pixels than its picture area shows.
    m_player->setPreviewBox((QSizeF(m_picture->size()) * m_picture->devicePixelRatioF()).toSize());
    // The ungraded picture is requested while something compares against it: the grade split or a
    // comparison mode.
    m_player->setWantsOriginal(m_state->showGradeSplit || m_state->comparisonMode != ORYNComparisonMode::none);
    if (m_inputs.showVideoScopes) {
        // Without a host callback the strip receives a function that does nothing rather than an
        // empty one.
        auto onType = callbacks.onScopeTypeChange ? callbacks.onScopeTypeChange : [](ColorScopeType) {};
        m_scopes->setValues(m_player->currentFrame().scopes, m_inputs.selectedScopeType, std::move(onType));
    }
}

void ORYNViewerPanel::finishAnimations()
{
    // Puts the panel's time 60 seconds ahead, past the end of the fades, so animate draws their
    // final state. The offset stays in place, so later times never fall behind those already used.
    m_clockOffset += 60;
    animate();
    layout()->activate();
    m_picture->finishAnimations();
}

// Draws both fades for the present moment. It is called by sync as well as by the timer, and
// sync's call is what starts the timer.
void ORYNViewerPanel::animate()
{
    const double now = double(m_clock.nsecsElapsed()) / 1e9 + m_clockOffset;
    const double dimmed = viewer::transportOpacity(false, false);
    // The fade runs between the dimmed level and 1. With a dimmed level of 0.4, a fade that is
    // halfway gives 0.4 + 0.6 * 0.5 = 0.7.
    m_transportVeil->setOpacity(dimmed + (1.0 - dimmed) * m_transportFull.opacityAt(now));
    const double open = m_scopesOpen.opacityAt(now);
    m_scopesDrawer->setVisible(open > 0);
    // Half open gives 0.5 * 91 = 45.5, rounded to 46. The new height triggers
    // ScopesDrawer::resizeEvent, which moves the strip along.
    m_scopesDrawer->setFixedHeight(int(std::lround(open * (kScopesHeight + 1))));
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_scopes->graphicsEffect())) {
        effect->setOpacity(open);
        // An enabled effect makes Qt draw the strip into a buffer first, so it is switched off
        // once the strip is fully opaque.
        effect->setEnabled(open < 1.0);
    }
    const bool moving = !m_transportFull.isSettled(now) || !m_scopesOpen.isSettled(now);
    // Starting a running timer would begin its interval again, and frequent syncs could then hold
    // back the next step. Once both fades have settled the timer stops, so an idle panel does no
    // work.
    if (moving && !m_animation->isActive())
        m_animation->start();
    else if (!moving)
        m_animation->stop();
}

} // namespace oryn
