#include "Core/Engine/TimelineCompositionBuilder.h"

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
};

SourceRange sourceRange(const Clip& clip, double fps, double assetSeconds)
{
    const double start = std::max(0.0, std::min(assetSeconds, double(clip.sourceInFrame) / fps));
    const double length = std::max(0.001, std::min(assetSeconds - start, double(clip.durationFrames) / fps));
    return {at600(start), at600(length), at600(double(clip.timelineStartFrame) / fps)};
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
        const MediaAsset* asset = resolve(clip, assetsByID);
        if (!asset || double(clip.durationFrames) / fps <= 0.001)
            continue;
        const QString path = playbackPath(*asset);
        const auto& info = files.info(path);
        if (!info || !info->duration)
            continue;
        const SourceRange r = sourceRange(clip, fps, std::max(0.0, info->duration->seconds()));
        if (!info->videoTracks.isEmpty()) {
            if (composition.videoTracks[0].insertTimeRange(path, r.start, r.length, r.insertAt))
                placedVideo = true;
            else
                qCWarning(lcCompositionBuilder, "Video insertTimeRange failed for clip %s: %s", qUtf8Printable(clip.id),
                          "invalid time range");
        }
        if (!info->audioTracks.isEmpty()
            && !composition.audioTracks[0].insertTimeRange(path, r.start, r.length, r.insertAt))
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
        if (!composition.audioTracks[target].insertTimeRange(path, r.start, r.length, r.insertAt))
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
