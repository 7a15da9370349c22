#include "App/Editor/SessionReadouts.h"

#include "App/Editor/EditorSession.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Media/WaveformCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

/// The current timeline's clips in search order: primary storyline, then connected clips.
std::optional<Clip> findClip(const Timeline& timeline, const QString& id)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.id == id)
                return clip;
    return std::nullopt;
}

std::optional<MediaAsset> findAsset(const Project& project, const QString& id)
{
    for (const MediaAsset& asset : project.mediaAssets)
        if (asset.id == id)
            return asset;
    return std::nullopt;
}

} // namespace

QString SessionReadouts::selectedClipID(const EditorSession& session)
{
    if (const auto clip = session.store().selectedClip())
        return clip->id;
    // Ids of no clip on the current timeline: the smallest, so the choice does not depend on hashing.
    const QSet<QString>& selected = session.store().selectedClipIDs();
    return selected.isEmpty() ? QString() : *std::min_element(selected.cbegin(), selected.cend());
}

std::optional<Clip> SessionReadouts::selectedClip(const EditorSession& session)
{
    const auto timeline = session.store().currentTimeline();
    return timeline ? findClip(*timeline, selectedClipID(session)) : std::nullopt;
}

QString SessionReadouts::selectedClipName(const EditorSession& session)
{
    const auto clip = selectedClip(session);
    return clip ? clip->name : QString();
}

QString SessionReadouts::projectName(const EditorSession& session)
{
    const auto& project = session.store().project();
    return project ? project->name : session.options().initialProjectName;
}

QString SessionReadouts::projectDuration(const EditorSession& session)
{
    const auto timeline = session.store().currentTimeline();
    if (!timeline)
        return QStringLiteral("00:00");
    return Timecode::readout(timeline->durationFrames, timeline->frameRate, u"m:ss");
}

std::optional<MediaAsset> SessionReadouts::selectedAsset(const EditorSession& session)
{
    const auto clip = selectedClip(session);
    const auto& project = session.store().project();
    if (!clip || !clip->assetId || !project)
        return std::nullopt;
    return findAsset(*project, *clip->assetId);
}

std::optional<MediaAsset> SessionReadouts::selectedBrowserAsset(const EditorSession& session)
{
    const auto& project = session.store().project();
    return project ? findAsset(*project, session.windowState().selectedBrowserAssetID) : std::nullopt;
}

std::optional<QString> SessionReadouts::viewerAssetURL(const EditorSession& session)
{
    const auto asset = selectedAsset(session);
    if (!asset || asset->filePath.isEmpty())
        return std::nullopt;
    return asset->filePath;
}

QList<qint64> SessionReadouts::effectiveBeatMarkerFrames(const EditorSession& session)
{
    // Beats placed by the user or a beat tool (kept by the store) win over the tempo.
    if (!session.store().beatMarkerFrames().isEmpty())
        return session.store().beatMarkerFrames();
    const auto timeline = session.store().currentTimeline();
    if (!timeline || !timeline->bpm || !(*timeline->bpm > 0))
        return {};
    const double perBeat = std::max(timeline->frameRate, 1.0) * 60.0 / *timeline->bpm;
    constexpr double kLimit = 9.0e15; // well inside qint64, so truncation is defined
    if (!std::isfinite(perBeat) || perBeat <= 0 || perBeat > kLimit)
        return {};
    const double endValue = double(timeline->durationFrames) + std::trunc(perBeat);
    if (!(std::abs(endValue) < kLimit))
        return {};
    const auto end = qint64(endValue);
    if (end <= 0)
        return {};
    // Guard against a tempo so fast that the list would not fit in memory.
    if (double(end) / perBeat > 10'000'000)
        return {};
    QList<qint64> frames;
    double sum = 0;
    qint64 value = 0;
    do {
        frames.append(value);
        sum += perBeat;
        value = qint64(sum);
    } while (value < end);
    return frames;
}

double SessionReadouts::viewerSeekSeconds(const EditorSession& session)
{
    const auto timeline = session.store().currentTimeline();
    if (!timeline || !(timeline->frameRate > 0))
        return 0;
    const qint64 frame = session.store().viewState().skimmerFrame().value_or(session.store().playheadFrame());
    const auto clip = selectedClip(session);
    if (!clip)
        return double(frame) / timeline->frameRate;
    return double(clip->sourceInFrame + std::max<qint64>(0, frame - clip->timelineStartFrame)) / timeline->frameRate;
}

std::optional<QString> SessionReadouts::viewerSourceTimecode(const EditorSession& session)
{
    const auto timeline = session.store().currentTimeline();
    if (!timeline || !(timeline->frameRate > 0))
        return std::nullopt;
    const qint64 frame = session.store().viewState().skimmerFrame().value_or(session.store().playheadFrame());
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list) {
            if (ClipKind::isGap(clip.type))
                continue;
            if (clip.timelineStartFrame <= frame && frame < clip.timelineStartFrame + clip.durationFrames)
                return formatTimecode(clip.sourceInFrame + std::max<qint64>(0, frame - clip.timelineStartFrame),
                                      timeline->frameRate);
        }
    return std::nullopt;
}

std::optional<QString> SessionReadouts::activeFavoriteID(const EditorSession& session)
{
    if (!selectedClipID(session).isEmpty())
        return selectedClipID(session);
    if (!session.windowState().selectedBrowserAssetID.isEmpty())
        return session.windowState().selectedBrowserAssetID;
    return std::nullopt;
}

std::optional<QList<float>> SessionReadouts::clipWaveformSamples(const EditorSession& session)
{
    const auto clip = selectedClip(session);
    if (!clip || !clip->assetId)
        return std::nullopt;
    for (const QString& key : {*clip->assetId, QString(*clip->assetId + QStringLiteral("_audio"))})
        if (const auto samples = session.waveformCache().samples(key))
            return samples;
    return std::nullopt;
}

QString SessionReadouts::formatTimecode(qint64 frame, double frameRate)
{
    // The one timecode of the window: at 29.97 a timecode second counts 30 frames, as
    // in the toolbar, not 29 (which ran three frames ahead by the third second and
    // further every second after).
    return Timecode::readout(frame, frameRate);
}

} // namespace oryn
