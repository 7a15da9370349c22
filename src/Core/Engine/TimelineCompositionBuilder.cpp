#include "Core/Engine/TimelineCompositionBuilder.h"

#include "Core/Engine/ClipTimeMap.h"
#include "Core/Engine/ProxyPlayback.h"
#include "Core/Engine/TransitionSpan.h"
#include "Platform/Media/AudioMix.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <map>

namespace oryn {

Q_LOGGING_CATEGORY(lcCompositionBuilder, "oryn.compositionbuilder")

namespace {

MediaTime at600(double seconds)
{
    return MediaTime::fromSeconds(seconds, MediaTime::kDefaultTimescale);
}

QList<Clip> sortedStoryline(const Timeline& timeline)
{
    QList<Clip> clips = timeline.primaryStoryline;
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    return clips;
}

const MediaAsset* resolve(const Clip& clip, const QHash<QString, MediaAsset>& assets)
{
    if (clip.type == NLEClipType::gap || !clip.assetId)
        return nullptr;
    const auto it = assets.constFind(*clip.assetId);
    if (it == assets.constEnd() || it->filePath.isEmpty())
        return nullptr;
    return &*it;
}

// The viewer plays an asset's proxy by its mode; export always hears the original.
QString playbackPath(const MediaAsset& asset, bool useProxies)
{
    return useProxies ? ProxyPlayback::choose(asset).path : asset.filePath;
}

struct SourceRange {
    MediaTime start, length, insertAt;
    ClipTimeMap timing;
    MediaTime sourceLength; ///< of a retimed clip: the source it plays over `length`
    double fps = 30;
    double assetSeconds = 0;
};

// Where a clip's source goes on a track. A retimed clip plays duration × rate of
// source; when the file ends sooner the clip ends with it (as a clip at normal speed
// does), so its last picture is never stretched.
SourceRange sourceRange(const Clip& clip, double fps, double assetSeconds)
{
    const double start = std::max(0.0, std::min(assetSeconds, double(clip.sourceInFrame) / fps));
    const ClipTimeMap timing = ClipTimeMap::of(clip, fps);
    if (timing.isPlain()) {
        const double length = std::max(0.001, std::min(assetSeconds - start, double(clip.durationFrames) / fps));
        return {at600(start), at600(length), at600(double(clip.timelineStartFrame) / fps), timing, {},
                fps,          assetSeconds};
    }
    double length = double(clip.durationFrames) / fps;
    double source = length * timing.rate();
    if (timing.isConstant() && !timing.isHold() && source > assetSeconds - start) {
        source = std::max(0.001, assetSeconds - start);
        length = source / timing.rate();
    }
    return {at600(start),
            at600(std::max(0.001, length)),
            at600(double(clip.timelineStartFrame) / fps),
            timing,
            at600(source),
            fps,
            assetSeconds};
}

bool place(CompositionTrack& track, const QString& path, const SourceRange& r)
{
    if (r.timing.isPlain())
        return track.insertTimeRange(path, r.start, r.length, r.insertAt);
    if (r.timing.isConstant())
        return track.insertRetimedRange(path, r.start, r.sourceLength, r.length, r.insertAt, r.timing.reversed(),
                                        r.timing.mixesFrames());
    // A speed that changes over the clip plays as short pieces of one speed each;
    // past the media, a piece holds its edge.
    bool ok = true;
    const double start = r.insertAt.seconds();
    for (const ClipTimeMap::RatePiece& piece : r.timing.ratePieces()) {
        const double a = std::clamp(piece.sourceStart / r.fps, 0.0, r.assetSeconds);
        const double b = std::clamp(piece.sourceEnd / r.fps, 0.0, r.assetSeconds);
        const double length = (piece.clipEnd - piece.clipStart) / r.fps;
        if (length <= 0)
            continue;
        ok = track.insertRetimedRange(path, at600(std::min(a, b)), at600(std::abs(b - a)), at600(length),
                                      at600(start + piece.clipStart / r.fps), b < a, r.timing.mixesFrames())
            && ok;
    }
    return ok;
}

// Clips cut from one recording share its file: read each file's headers once per build.
class FileInfoCache {
public:
    const std::expected<MediaFileInfo, MediaError>& info(const QString& path)
    {
        auto it = m_infos.find(path);
        if (it == m_infos.end())
            it = m_infos.emplace(path, loadMediaFileInfo(path)).first;
        return it->second;
    }

private:
    std::map<QString, std::expected<MediaFileInfo, MediaError>> m_infos;
};

// A hold frame without media freezes the storyline's picture (drawn by the render
// graph); its sound is silence, taken on the track at the hold's start so a clip it
// overlaps is split around it and the rest of its sound stays in sync.
void placeHoldFrame(Composition& composition, const Clip& hold, const QList<Clip>& storyline, bool useProxies,
                    const QHash<QString, MediaAsset>& assetsByID, double fps, FileInfoCache& files)
{
    const auto held = ClipTimeMap::heldPicture(storyline, hold);
    if (!held || double(hold.durationFrames) / fps <= 0.001)
        return;
    const MediaAsset* asset = resolve(held->clip, assetsByID);
    if (!asset)
        return;
    const QString path = playbackPath(*asset, useProxies);
    const auto& info = files.info(path);
    if (!info || !info->duration || info->videoTracks.isEmpty())
        return;
    const double seconds = ClipTimeMap::of(held->clip, fps).shownFrameMiddle(held->clipFrame) / fps;
    const MediaTime source = at600(std::clamp(seconds, 0.0, std::max(0.0, info->duration->seconds())));
    const MediaTime length = at600(double(hold.durationFrames) / fps);
    const MediaTime at = at600(double(hold.timelineStartFrame) / fps);
    composition.audioTracks[0].insertRetimedRange(path, source, MediaTime::zero(), length, at, false);
}

// A storyline clip with a picture at normal speed: what a dissolve's sound into
// or out of it needs.
struct PlacedClip {
    const Clip* clip = nullptr;
    QString path;
    double fileSeconds = 0;
    bool hasAudio = false;
};

// A cross dissolve laid over a cut: from `start` to `end` (seconds), the cut at
// `cut`; the outgoing and incoming clips by their storyline index.
struct DissolveRegion {
    double start = 0, cut = 0, end = 0;
    qsizetype outgoing = 0, incoming = 0;
};

// The dissolves between neighbouring clips at normal speed, laid out as the render
// graph draws them (see `TransitionSpan`). Regions never overlap and stay within
// their two clips.
QList<DissolveRegion> dissolveRegions(const QList<Clip>& storyline, const QList<PlacedClip>& placed, double fps)
{
    QList<DissolveRegion> regions;
    double previousEnd = 0;
    for (qsizetype k = 0; k + 1 < storyline.size(); ++k) {
        const PlacedClip& a = placed[k];
        const PlacedClip& b = placed[k + 1];
        if (!a.clip || !b.clip || a.clip->timelineStartFrame + a.clip->durationFrames != b.clip->timelineStartFrame)
            continue;
        const std::optional<TransitionEffect> transition = TransitionSpan::between(*a.clip, b.clip);
        if (!transition || transition->durationFrames <= 0)
            continue;
        const double cut = double(b.clip->timelineStartFrame) / fps;
        const double outEnd = double(a.clip->sourceInFrame + a.clip->durationFrames) / fps;
        const double inStart = double(b.clip->sourceInFrame) / fps;
        TransitionSpan span = TransitionSpan::split(*transition, double(transition->durationFrames) / fps, inStart,
                                                    a.fileSeconds - outEnd);
        span.before = std::min({span.before, cut - previousEnd, double(a.clip->durationFrames) / fps});
        span.after = std::min(span.after, double(b.clip->durationFrames) / fps);
        if (span.before + span.after < 0.5 / fps)
            continue;
        regions.append({cut - span.before, cut, cut + span.after, k, k + 1});
        previousEnd = cut + span.after;
    }
    return regions;
}

// The sound crosses over the dissolve as the picture does: on a track of its own
// the incoming clip's sound before the cut and the outgoing clip's after it, the
// two weighted p and 1 − p against the storyline's sound.
void addDissolveSound(Composition& composition, const QList<DissolveRegion>& regions, const QList<PlacedClip>& placed,
                      double fps)
{
    CompositionTrack extra(CompositionTrack::Kind::audio);
    AudioMixInputParameters storyline{0, ValueRamp(1.0f)};
    AudioMixInputParameters crossing{int(composition.audioTracks.size()), ValueRamp(0.0f)};
    for (const DissolveRegion& r : regions) {
        const PlacedClip& a = placed[r.outgoing];
        const PlacedClip& b = placed[r.incoming];
        const double length = r.end - r.start;
        const float atCut = float((r.cut - r.start) / length);
        if (r.cut > r.start) {
            if (b.hasAudio)
                extra.insertTimeRange(b.path, at600(double(b.clip->sourceInFrame) / fps - (r.cut - r.start)),
                                      at600(r.cut - r.start), at600(r.start));
            storyline.volume.setRamp(1.0f, 1.0f - atCut, at600(r.start), at600(r.cut - r.start));
            crossing.volume.setRamp(0.0f, atCut, at600(r.start), at600(r.cut - r.start));
        }
        if (r.end > r.cut) {
            if (a.hasAudio)
                extra.insertTimeRange(a.path, at600(double(a.clip->sourceInFrame + a.clip->durationFrames) / fps),
                                      at600(r.end - r.cut), at600(r.cut));
            storyline.volume.setRamp(atCut, 1.0f, at600(r.cut), at600(r.end - r.cut));
            crossing.volume.setRamp(1.0f - atCut, 0.0f, at600(r.cut), at600(r.end - r.cut));
        }
    }
    if (!extra.hasMedia())
        return;
    composition.audioTracks.append(std::move(extra));
    composition.audioMix.inputParameters.append(storyline);
    composition.audioMix.inputParameters.append(crossing);
}

} // namespace

std::optional<TimelineCompositionBuilder::Result>
TimelineCompositionBuilder::build(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID,
                                  bool useProxies)
{
    const double fps = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
    Composition composition;
    composition.audioTracks.append(CompositionTrack(CompositionTrack::Kind::audio));
    FileInfoCache files;

    const QList<Clip> storyline = sortedStoryline(timeline);
    QList<PlacedClip> placed(storyline.size());
    for (qsizetype index = 0; index < storyline.size(); ++index) {
        const Clip& clip = storyline[index];
        if (ClipTimeMap::isHoldFrameGap(clip)) {
            placeHoldFrame(composition, clip, storyline, useProxies, assetsByID, fps, files);
            continue;
        }
        const MediaAsset* asset = resolve(clip, assetsByID);
        if (!asset || double(clip.durationFrames) / fps <= 0.001)
            continue;
        const QString path = playbackPath(*asset, useProxies);
        const auto& info = files.info(path);
        if (!info || !info->duration)
            continue;
        const SourceRange r = sourceRange(clip, fps, std::max(0.0, info->duration->seconds()));
        if (!info->videoTracks.isEmpty() && r.timing.isPlain())
            placed[index] = {&clip, path, std::max(0.0, info->duration->seconds()),
                             !info->audioTracks.isEmpty() && !clip.details().audio.muted};
        // A muted clip keeps its picture; its stretch of the sound track stays silent.
        if (!info->audioTracks.isEmpty() && !clip.details().audio.muted && !place(composition.audioTracks[0], path, r))
            qCWarning(lcCompositionBuilder, "Audio insertTimeRange failed for clip %s: %s", qUtf8Printable(clip.id),
                      "invalid time range");
    }

    for (const Clip& clip : timeline.connectedClips) {
        if (clip.type != NLEClipType::audio || clip.details().audio.muted)
            continue;
        const MediaAsset* asset = resolve(clip, assetsByID);
        if (!asset)
            continue;
        const QString path = playbackPath(*asset, useProxies);
        const auto& info = files.info(path);
        if (!info || !info->duration || info->audioTracks.isEmpty())
            continue;
        const SourceRange r = sourceRange(clip, fps, std::max(0.0, info->duration->seconds()));
        // A track whose content ends by the clip's start takes it without moving anything.
        qsizetype target = 1;
        while (target < composition.audioTracks.size() && composition.audioTracks[target].duration() > r.insertAt)
            ++target;
        if (target == composition.audioTracks.size())
            composition.audioTracks.append(CompositionTrack(CompositionTrack::Kind::audio));
        if (!place(composition.audioTracks[target], path, r))
            qCWarning(lcCompositionBuilder, "Connected-clip audio insertTimeRange failed for clip %s: %s",
                      qUtf8Printable(clip.id), "invalid time range");
    }

    const QList<DissolveRegion> dissolves = dissolveRegions(storyline, placed, fps);
    if (!dissolves.isEmpty() && composition.audioTracks[0].hasMedia())
        addDissolveSound(composition, dissolves, placed, fps);

    const bool anyAudio = std::any_of(composition.audioTracks.begin(), composition.audioTracks.end(),
                                      [](const CompositionTrack& t) { return t.hasMedia(); });
    if (!anyAudio)
        return std::nullopt;

    Result result;
    result.frameRate = fps;
    result.durationSeconds = composition.duration().seconds();
    result.composition = std::move(composition);
    return result;
}

} // namespace oryn
