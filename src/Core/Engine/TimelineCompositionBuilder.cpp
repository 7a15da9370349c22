#include "Core/Engine/TimelineCompositionBuilder.h"

#include "Core/Engine/ClipRetiming.h"
#include "Core/Engine/ColorGradeProcessor.h"
#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>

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
};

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
    for (const Clip& clip : storyline) {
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
            if (place(composition.videoTracks[0], path, r))
                placedVideo = true;
            else
                qCWarning(lcCompositionBuilder, "Video insertTimeRange failed for clip %s: %s", qUtf8Printable(clip.id),
                          "invalid time range");
        }
        if (!info->audioTracks.isEmpty() && !place(composition.audioTracks[0], path, r))
            qCWarning(lcCompositionBuilder, "Audio insertTimeRange failed for clip %s: %s", qUtf8Printable(clip.id),
                      "invalid time range");
    }

    for (const Clip& clip : timeline.connectedClips) {
        if (clip.type != NLEClipType::audio)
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
        if (const Effect* grade = firstEnabledGrade(clip.effects)) {
            anyGrade = true;
            span.grade = ColorGradeProcessor::settings(*grade);
        }
        spans.append(span);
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
        const Effect* grade = pushed.value(clip.id) > 0 ? firstEnabledGrade(clip.effects) : nullptr;
        if (grade) {
            const qint64 end = clip.timelineStartFrame + clip.durationFrames;
            spans.append({end, end + pushed.value(clip.id), ColorGradeProcessor::settings(*grade)});
        }
    }
    if (anyGrade) {
        result.graded = true;
        composition.videoComposition.sourceFrameHandler = [spans, fps](QImage frame, int track, MediaTime time) {
            if (track != 0)
                return frame;
            const auto index = static_cast<qint64>(std::trunc(time.seconds() * fps));
            for (const GradedSpan& span : spans) {
                if (span.start <= index && index < span.end) {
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
