#include "Core/Engine/TimelineCompositionBuilder.h"

#include "Core/Engine/ClipRetiming.h"
#include "Core/Engine/ColorGradeProcessor.h"
#include "Core/Engine/CrossDissolveSpan.h"
#include "Platform/Media/AudioMix.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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

// An asset set to use its proxy plays from it while the proxy file is there.
QString playbackPath(const MediaAsset& asset)
{
    if (asset.useProxy.value_or(false) && asset.proxyFilePath && !asset.proxyFilePath->isEmpty()
        && QFileInfo(*asset.proxyFilePath).isFile())
        return *asset.proxyFilePath;
    return asset.filePath;
}

struct SourceRange {
    MediaTime start, length, insertAt;
    ClipRetiming timing;
    MediaTime sourceLength; ///< of a retimed clip: the source it plays over `length`
};

// Where a clip's source goes on a track. A retimed clip plays duration × rate of
// source; when the file ends sooner the clip ends with it (as a clip at normal speed
// does), so its last picture is never stretched.
SourceRange sourceRange(const Clip& clip, double fps, double assetSeconds)
{
    const double start = std::max(0.0, std::min(assetSeconds, double(clip.sourceInFrame) / fps));
    const ClipRetiming timing = ClipRetiming::of(clip);
    if (timing.isPlain()) {
        const double length = std::max(0.001, std::min(assetSeconds - start, double(clip.durationFrames) / fps));
        return {at600(start), at600(length), at600(double(clip.timelineStartFrame) / fps), timing, {}};
    }
    double length = double(clip.durationFrames) / fps;
    double source = length * timing.rate;
    if (!timing.isHold() && source > assetSeconds - start) {
        source = std::max(0.001, assetSeconds - start);
        length = source / timing.rate;
    }
    return {at600(start), at600(std::max(0.001, length)), at600(double(clip.timelineStartFrame) / fps), timing,
            at600(source)};
}

bool place(CompositionTrack& track, const QString& path, const SourceRange& r)
{
    if (r.timing.isPlain())
        return track.insertTimeRange(path, r.start, r.length, r.insertAt);
    return track.insertRetimedRange(path, r.start, r.sourceLength, r.length, r.insertAt, r.timing.reversed,
                                    r.timing.blendsFrames);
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

// A hold frame without media freezes the storyline's picture where it stands, for
// its whole length; its sound is silence. Both tracks take it at its start, so a
// clip it overlaps is split around it on each and stays in sync.
bool placeHoldFrame(Composition& composition, const Clip& hold, const QList<Clip>& storyline,
                    const QHash<QString, MediaAsset>& assetsByID, double fps, FileInfoCache& files)
{
    const auto held = ClipRetiming::heldPicture(storyline, hold);
    if (!held || double(hold.durationFrames) / fps <= 0.001)
        return false;
    const MediaAsset* asset = resolve(held->clip, assetsByID);
    if (!asset)
        return false;
    const QString path = playbackPath(*asset);
    const auto& info = files.info(path);
    if (!info || !info->duration || info->videoTracks.isEmpty())
        return false;
    const double seconds = ClipRetiming::shownFrameMiddle(held->clip, held->clipFrame) / fps;
    const MediaTime source = at600(std::clamp(seconds, 0.0, std::max(0.0, info->duration->seconds())));
    const MediaTime length = at600(double(hold.durationFrames) / fps);
    const MediaTime at = at600(double(hold.timelineStartFrame) / fps);
    composition.audioTracks[0].insertRetimedRange(path, source, MediaTime::zero(), length, at, false);
    return composition.videoTracks[0].insertRetimedRange(path, source, MediaTime::zero(), length, at, false);
}

struct GradedSpan {
    qint64 start = 0;
    qint64 end = 0;
    std::optional<GradeSettings> grade;
    int track = 0;
};

// A storyline clip placed on the video track at normal speed: what a dissolve
// into or out of it needs.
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

// The dissolves between neighbouring clips at normal speed, with the media beyond
// their edges put on video track 1: the incoming clip's frames before its first
// one, then the outgoing clip's frames after its last. Regions never overlap and
// stay within their two clips.
QList<DissolveRegion> placeDissolves(Composition& composition, const QList<Clip>& storyline,
                                     const QList<PlacedClip>& placed, double fps)
{
    QList<DissolveRegion> regions;
    double previousEnd = 0;
    for (qsizetype k = 0; k + 1 < storyline.size(); ++k) {
        const PlacedClip& a = placed[k];
        const PlacedClip& b = placed[k + 1];
        if (!a.clip || !b.clip || a.clip->timelineStartFrame + a.clip->durationFrames != b.clip->timelineStartFrame)
            continue;
        const std::optional<TransitionEffect> transition = CrossDissolveSpan::between(*a.clip, *b.clip);
        if (!transition || transition->durationFrames <= 0)
            continue;
        const double cut = double(b.clip->timelineStartFrame) / fps;
        const double outEnd = double(a.clip->sourceInFrame + a.clip->durationFrames) / fps;
        const double inStart = double(b.clip->sourceInFrame) / fps;
        CrossDissolveSpan span = CrossDissolveSpan::split(*transition, double(transition->durationFrames) / fps,
                                                          inStart, a.fileSeconds - outEnd);
        span.before = std::min({span.before, cut - previousEnd, double(a.clip->durationFrames) / fps});
        span.after = std::min(span.after, double(b.clip->durationFrames) / fps);
        if (span.before + span.after < 0.5 / fps)
            continue;
        CompositionTrack& extra = composition.videoTracks[1];
        bool ok = true;
        if (span.before > 0)
            ok = extra.insertTimeRange(b.path, at600(inStart - span.before), at600(span.before),
                                       at600(cut - span.before));
        if (ok && span.after > 0)
            ok = extra.insertTimeRange(a.path, at600(outEnd), at600(span.after), at600(cut));
        if (!ok) {
            qCWarning(lcCompositionBuilder, "Dissolve into clip %s could not be placed", qUtf8Printable(b.clip->id));
            continue;
        }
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

VideoLayerInstruction fittedLayer(int track, float from, float to, double start, double length)
{
    VideoLayerInstruction layer;
    layer.trackIndex = track;
    layer.fitsPictures = true;
    layer.opacity.setRamp(from, to, at600(start), at600(length));
    return layer;
}

// Track 0 plays on its own between dissolves; inside one the two tracks are
// weighted p and 1 − p, p rising from 0 to 1 over the whole region, so the
// incoming picture takes over evenly across the cut.
void addDissolveInstructions(VideoComposition& vc, const QList<DissolveRegion>& regions, double total)
{
    double cursor = 0;
    const auto passThrough = [&](double until) {
        if (until - cursor > 1e-6)
            vc.instructions.append({at600(cursor), at600(until - cursor), {fittedLayer(0, 1, 1, cursor, 0)}});
    };
    for (const DissolveRegion& r : regions) {
        passThrough(r.start);
        const double length = r.end - r.start;
        const float atCut = float((r.cut - r.start) / length);
        using Blend = VideoCompositionInstruction::Blend;
        if (r.cut > r.start) // incoming (track 1) over outgoing (track 0)
            vc.instructions.append({at600(r.start),
                                    at600(r.cut - r.start),
                                    {fittedLayer(1, 0, atCut, r.start, r.cut - r.start),
                                     fittedLayer(0, 1, 1 - atCut, r.start, r.cut - r.start)},
                                    Blend::dissolve});
        if (r.end > r.cut) // outgoing (track 1) over incoming (track 0)
            vc.instructions.append(
                {at600(r.cut),
                 at600(r.end - r.cut),
                 {fittedLayer(1, 1 - atCut, 0, r.cut, r.end - r.cut), fittedLayer(0, atCut, 1, r.cut, r.end - r.cut)},
                 Blend::dissolve});
        cursor = r.end;
    }
    passThrough(std::max(total, cursor));
}

} // namespace

std::optional<TimelineCompositionBuilder::Result>
TimelineCompositionBuilder::build(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID)
{
    const double fps = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
    Composition composition;
    composition.videoTracks.append(CompositionTrack(CompositionTrack::Kind::video));
    composition.audioTracks.append(CompositionTrack(CompositionTrack::Kind::audio));
    bool placedVideo = false;
    FileInfoCache files;

    const QList<Clip> storyline = sortedStoryline(timeline);
    QList<PlacedClip> placed(storyline.size());
    for (qsizetype index = 0; index < storyline.size(); ++index) {
        const Clip& clip = storyline[index];
        if (ClipRetiming::isHoldFrameGap(clip)) {
            placedVideo = placeHoldFrame(composition, clip, storyline, assetsByID, fps, files) || placedVideo;
            continue;
        }
        const MediaAsset* asset = resolve(clip, assetsByID);
        if (!asset || double(clip.durationFrames) / fps <= 0.001)
            continue;
        const QString path = playbackPath(*asset);
        const auto& info = files.info(path);
        if (!info || !info->duration)
            continue;
        const SourceRange r = sourceRange(clip, fps, std::max(0.0, info->duration->seconds()));
        if (!info->videoTracks.isEmpty()) {
            if (place(composition.videoTracks[0], path, r)) {
                placedVideo = true;
                if (r.timing.isPlain())
                    placed[index] = {&clip, path, std::max(0.0, info->duration->seconds()),
                                     !info->audioTracks.isEmpty() && !clip.details().audio.muted};
            } else
                qCWarning(lcCompositionBuilder, "Video insertTimeRange failed for clip %s: %s", qUtf8Printable(clip.id),
                          "invalid time range");
        }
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
        const QString path = playbackPath(*asset);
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

    composition.videoTracks.append(CompositionTrack(CompositionTrack::Kind::video));
    const QList<DissolveRegion> dissolves = placeDissolves(composition, storyline, placed, fps);
    if (dissolves.isEmpty())
        composition.videoTracks.removeLast();
    else
        addDissolveInstructions(composition.videoComposition, dissolves, composition.duration().seconds());
    if (!dissolves.isEmpty() && !composition.audioTracks.isEmpty() && composition.audioTracks[0].hasMedia())
        addDissolveSound(composition, dissolves, placed, fps);

    const bool anyAudio = std::any_of(composition.audioTracks.begin(), composition.audioTracks.end(),
                                      [](const CompositionTrack& t) { return t.hasMedia(); });
    if (!placedVideo && !anyAudio)
        return std::nullopt;

    Result result;
    result.frameRate = fps;
    result.durationSeconds = composition.duration().seconds();

    QList<GradedSpan> spans;
    bool anyGrade = false;
    for (const Clip& clip : storyline) {
        GradedSpan span{clip.timelineStartFrame, clip.timelineStartFrame + clip.durationFrames, std::nullopt};
        if (const Effect* grade = firstEnabledGrade(clip.details().effects)) {
            anyGrade = true;
            span.grade = ColorGradeProcessor::settings(*grade);
        }
        spans.append(span);
    }
    // Inside a dissolve track 1 shows the incoming clip before the cut and the
    // outgoing one after it, each in its own grade.
    for (const DissolveRegion& r : dissolves) {
        const auto frame = [fps](double seconds) { return qint64(std::floor(seconds * fps + 1e-6)); };
        for (const auto& [from, to, index] :
             {std::tuple(r.start, r.cut, r.incoming), std::tuple(r.cut, r.end, r.outgoing)}) {
            if (to <= from)
                continue;
            GradedSpan span{frame(from), std::max(frame(from) + 1, frame(to)), std::nullopt, 1};
            if (const Effect* grade = firstEnabledGrade(storyline[index].details().effects)) {
                anyGrade = true;
                span.grade = ColorGradeProcessor::settings(*grade);
            }
            spans.append(span);
        }
    }
    // A hold frame inside a clip pushes the clip's rest later by its length, past the
    // clip's end on the timeline; that stretch keeps the clip's grade.
    QHash<QString, qint64> pushed;
    for (const Clip& clip : storyline) {
        if (!ClipRetiming::isHoldFrameGap(clip))
            continue;
        const auto held = ClipRetiming::heldPicture(storyline, clip);
        if (held && held->clip.timelineStartFrame < clip.timelineStartFrame)
            pushed[held->clip.id] += clip.durationFrames;
    }
    for (const Clip& clip : storyline) {
        const Effect* grade = pushed.value(clip.id) > 0 ? firstEnabledGrade(clip.details().effects) : nullptr;
        if (grade) {
            const qint64 end = clip.timelineStartFrame + clip.durationFrames;
            spans.append({end, end + pushed.value(clip.id), ColorGradeProcessor::settings(*grade)});
        }
    }
    if (anyGrade) {
        result.graded = true;
        composition.videoComposition.sourceFrameHandler = [spans, fps](QImage frame, int track, MediaTime time) {
            const auto index = static_cast<qint64>(std::trunc(time.seconds() * fps));
            for (const GradedSpan& span : spans) {
                if (span.track == track && span.start <= index && index < span.end) {
                    if (span.grade)
                        ColorGradeKernel::applyParallel(frame, *span.grade, QThread::idealThreadCount());
                    break;
                }
            }
            return frame;
        };
    }
    result.composition = std::move(composition);
    return result;
}

} // namespace oryn
