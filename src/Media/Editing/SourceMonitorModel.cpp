/*
 * Runs a source monitor and a program monitor side by side. Loading a selected clip copies its
 * asset and marks here and sets up a private clock and player, which the source transport then
 * moves. The program transport instead seeks the editor's store and, when there is one, the shared
 * playback engine. Signals from the clocks, players and store are all passed on as one changed
 * signal, after which a view reads the getters again. Pointer positions on both scrub bars go
 * through frameAt.
 */
#include "Media/Editing/SourceMonitorModel.h"

#include "Core/Engine/AssetFrames.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Media/Viewer/ViewerPlayer.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {

SourceMonitorModel::SourceMonitorModel(EditorStore& store, Scheduler& scheduler, PlaybackEngine* program,
                                       TimelinePlayerCache* pictures, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_program(program)
    , m_pictures(pictures)
    , m_sourceEngine(std::make_unique<PlaybackEngine>(scheduler))
    , m_sourcePlayer(std::make_unique<ViewerPlayer>(*m_sourceEngine))
{
    connect(m_sourceEngine.get(), &PlaybackEngine::changed, this, &SourceMonitorModel::changed);
    connect(m_sourcePlayer.get(), &ViewerPlayer::frameReady, this, &SourceMonitorModel::changed);
    // The program player exists only with an engine; later code tests it before use.
    if (m_program) {
        m_programPlayer = std::make_unique<ViewerPlayer>(*m_program);
        m_programPlayer->setPlaysSound(false);
        connect(m_program, &PlaybackEngine::changed, this, &SourceMonitorModel::changed);
        connect(m_programPlayer.get(), &ViewerPlayer::frameReady, this, &SourceMonitorModel::changed);
        if (m_pictures)
            connect(m_pictures, &TimelinePlayerCache::changed, this, &SourceMonitorModel::programSourceChanged);
        // The cache may already hold an item, for which no signal would come.
        programSourceChanged();
    }
    connect(&store, &EditorStore::playheadFrameChanged, this, &SourceMonitorModel::changed);
    connect(&store, &EditorStore::selectedClipIDsChanged, this, &SourceMonitorModel::changed);
    connect(&store, &EditorStore::timelineChanged, this, &SourceMonitorModel::changed);
    connect(&store, &EditorStore::projectChanged, this, &SourceMonitorModel::changed);
}

SourceMonitorModel::~SourceMonitorModel()
{
    // The players stop their workers first; then the source clock goes.
    m_programPlayer.reset();
    m_sourcePlayer.reset();
}

void SourceMonitorModel::setCallbacks(EditCallback onInsert, EditCallback onOverwrite)
{
    m_onInsert = std::move(onInsert);
    m_onOverwrite = std::move(onOverwrite);
}

void SourceMonitorModel::programSourceChanged()
{
    if (!m_programPlayer || !m_pictures)
        return;
    // The cast yields null both for no item and for an item of another type; either way the player
    // is emptied.
    const auto* item = dynamic_cast<const TimelineCompositionPlayerItem*>(m_pictures->playerItem().get());
    if (!item) {
        m_programPlayer->setPictures(nullptr);
        m_programPlayer->setSource(nullptr);
        return;
    }
    // This pointer shares ownership of the whole player item while pointing at its composition, so
    // the composition lives as long as the player holds it.
    m_programPlayer->setSource(std::shared_ptr<const Composition>(m_pictures->playerItem(), &item->composition()));
    m_programPlayer->setPictures(item->pictures());
}

qint64 SourceMonitorModel::sourceFrame() const
{
    return m_sourceEngine->playheadFrame();
}

bool SourceMonitorModel::isSourcePlaying() const
{
    return m_sourceEngine->isPlaying();
}

bool SourceMonitorModel::isProgramPlaying() const
{
    return m_program && m_program->isPlaying();
}

bool SourceMonitorModel::hasTimeline() const
{
    return m_store.currentTimeline().has_value();
}

qint64 SourceMonitorModel::programFrame() const
{
    return m_store.playheadFrame();
}

qint64 SourceMonitorModel::programDurationFrames() const
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    return timeline ? timeline->durationFrames : 0;
}

bool SourceMonitorModel::canLoadSelection() const
{
    return !m_store.selectedClipIDs().isEmpty();
}

bool SourceMonitorModel::loadSourceFromSelection()
{
    if (m_store.selectedClipIDs().isEmpty())
        return false;
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    if (!timeline || !m_store.project())
        return false;
    // With several clips selected, the first in iteration order is taken.
    const Clip* clip = findClip(*timeline, *m_store.selectedClipIDs().cbegin());
    if (!clip || !clip->assetId)
        return false;
    const QList<MediaAsset>& assets = m_store.project()->mediaAssets;
    const auto asset =
        std::find_if(assets.begin(), assets.end(), [&](const MediaAsset& a) { return a.id == *clip->assetId; });
    if (asset == assets.end())
        return false;
    // Every check that can fail comes before this line, so a refused load leaves the previous
    // source as it was.
    m_sourceEngine->pause();
    m_asset = *asset;
    // The clip's source range counts timeline frames; the marks count the asset's own.
    m_in = AssetFrames::fromTimeline(clip->sourceInFrame, *asset, timeline->frameRate);
    // For example, frame 60 of a 30 fps timeline is 2 s, which is frame 48 of a 24 fps asset.
    m_out = AssetFrames::fromTimeline(clip->sourceOutFrame, *asset, timeline->frameRate);
    const QFileInfo file(asset->filePath);
    // Tested once per load; a file that disappears later is noticed at the next load.
    m_offline = !file.isFile() || !file.isReadable();
    // The clock gets the new rate and length before its playhead is placed at the in mark. A
    // negative length counts as zero.
    m_sourceEngine->configure(asset->frameRate, std::max<qint64>(0, asset->durationFrames));
    m_sourceEngine->setPlayheadFrame(m_in);
    // An offline file still loads: the player gets an empty path, while the asset and marks stay
    // usable for insert and overwrite.
    m_sourcePlayer->setSourceFile(m_offline ? QString() : asset->filePath);
    Q_EMIT changed();
    return true;
}

void SourceMonitorModel::setSourceFrame(qint64 frame)
{
    // Passes the frame on unchecked, so callers bound it first.
    m_sourceEngine->setPlayheadFrame(frame);
}

void SourceMonitorModel::setIn()
{
    // The marks are independent: setting one never moves the other, even when they cross.
    m_in = sourceFrame();
    Q_EMIT changed();
}

void SourceMonitorModel::setOut()
{
    m_out = sourceFrame();
    Q_EMIT changed();
}

void SourceMonitorModel::insert()
{
    // Calling an empty std::function throws, so a missing callback makes this a no-op.
    if (m_asset && m_onInsert)
        m_onInsert(*m_asset, m_in, m_out);
}

void SourceMonitorModel::overwrite()
{
    if (m_asset && m_onOverwrite)
        m_onOverwrite(*m_asset, m_in, m_out);
}

void SourceMonitorModel::sourceToStart()
{
    // Paused first, so the running clock does not move on from the frame set next.
    m_sourceEngine->pause();
    setSourceFrame(0);
}

void SourceMonitorModel::sourceStepBack()
{
    setSourceFrame(std::max<qint64>(0, sourceFrame() - 1));
}

void SourceMonitorModel::sourceTogglePlay()
{
    if (!m_asset)
        return;
    // Playing from the end starts again at the first frame.
    if (!isSourcePlaying() && sourceFrame() >= m_sourceEngine->timelineDurationFrames())
        setSourceFrame(0);
    m_sourceEngine->togglePlayPause();
}

void SourceMonitorModel::sourceStepForward()
{
    if (!m_asset)
        return;
    // Stepping stops at the last real frame: 99 for a length of 100. From the end position 100 it
    // therefore goes to 99, and with a length of 0 it stays at 0.
    setSourceFrame(std::max<qint64>(0, std::min(sourceFrame() + 1, m_asset->durationFrames - 1)));
}

void SourceMonitorModel::sourceToEnd()
{
    m_sourceEngine->pause();
    // One past the last frame, the position sourceTogglePlay takes as the end and restarts from.
    setSourceFrame(m_asset ? std::max<qint64>(0, m_asset->durationFrames) : 0);
}

qint64 SourceMonitorModel::frameAt(double x, double width, qint64 frames)
{
    // Written as a negation so that a NaN width is caught along with zero and negative ones.
    if (!(width > 0) || !std::isfinite(x))
        return 0;
    const double p = x / width * double(frames);
    // Converting a double outside the range of qint64 is undefined, so the value is bounded just
    // inside it before the cast.
    const double bounded = std::clamp(p, -9.0e18, 9.0e18);
    // On a bar 300 wide for 100 frames, x = 150 gives 50, x = 300 gives 99 and x = -5 gives 0. The
    // outer max comes last so that zero frames give 0, not -1.
    return std::max<qint64>(0, std::min<qint64>(frames - 1, static_cast<qint64>(std::trunc(bounded))));
}

void SourceMonitorModel::scrubSource(double x, double width)
{
    if (!m_asset)
        return;
    setSourceFrame(frameAt(x, width, m_asset->durationFrames));
}

void SourceMonitorModel::setProgramFrame(qint64 frame)
{
    // The store gets the frame as asked, with or without an engine; the engine gets it clamped to
    // its own length.
    m_store.seek(frame);
    if (m_program)
        m_program->setPlayheadFrame(std::clamp<qint64>(frame, 0, m_program->timelineDurationFrames()));
}

void SourceMonitorModel::programToStart()
{
    if (m_program)
        m_program->pause();
    setProgramFrame(0);
}

void SourceMonitorModel::programStepBack()
{
    setProgramFrame(std::max<qint64>(0, m_store.playheadFrame() - 1));
}

void SourceMonitorModel::programTogglePlay()
{
    if (m_program)
        m_program->togglePlayPause();
}

void SourceMonitorModel::programStepForward()
{
    // Sets no upper bound of its own; setProgramFrame clamps the value for the engine.
    setProgramFrame(m_store.playheadFrame() + 1);
}

void SourceMonitorModel::programToEnd()
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    // Without a timeline there is no end to go to, so playback is not paused either.
    if (!timeline)
        return;
    if (m_program)
        m_program->pause();
    setProgramFrame(timeline->durationFrames);
}

void SourceMonitorModel::scrubProgram(double x, double width)
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    // A length of 1 without a timeline makes every x map to frame 0.
    setProgramFrame(frameAt(x, width, timeline ? timeline->durationFrames : 1));
}

QString SourceMonitorModel::timecode(qint64 frame, double frameRate)
{
    // Zero, negative and non-finite rates count as 30, so frame 45 then reads as one second and 15
    // frames.
    const double rate = std::isfinite(frameRate) && frameRate > 0 ? frameRate : 30.0;
    return Timecode::format(frame, TimecodeFormat::hmsf, RationalFrameRate::fromFramesPerSecond(rate));
}

QString SourceMonitorModel::sourceTimecode(qint64 frame) const
{
    return timecode(frame, m_asset ? m_asset->frameRate : 30.0);
}

QString SourceMonitorModel::programTimecode(qint64 frame) const
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    return timecode(frame, timeline ? timeline->frameRate : 30.0);
}

QImage SourceMonitorModel::sourcePicture() const
{
    return m_asset ? m_sourcePlayer->currentFrame().picture : QImage();
}

qint64 SourceMonitorModel::shownSourceFrame() const
{
    return m_asset ? m_sourcePlayer->currentFrame().frame : -1;
}

QImage SourceMonitorModel::programPicture() const
{
    // The timeline check hides a picture the player may still hold after the timeline is gone.
    return m_programPlayer && hasTimeline() ? m_programPlayer->currentFrame().picture : QImage();
}

void SourceMonitorModel::setPreviewBoxes(QSize source, QSize program)
{
    m_sourcePlayer->setPreviewBox(source);
    if (m_programPlayer)
        m_programPlayer->setPreviewBox(program);
}

} // namespace oryn
