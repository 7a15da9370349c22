#include "Export/ExportClipProgramme.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Export/TimelineExporter.h"
#include "Platform/Media/MediaFileInfo.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using Failure = std::unexpected<TimelineExportError>;

// What one readable range plays, in seconds.
struct Range {
    const TimelineExportClip* clip = nullptr;
    double fileSeconds = 0, start = 0, length = 0, fadeIn = 0;
    /// The picture's size as drawn, when the file says it.
    std::optional<QSize> pictureSize;
};

qint64 frames(double seconds, double fps)
{
    return qint64(std::llround(seconds * fps));
}

} // namespace

std::expected<ExportClipProgramme, TimelineExportError>
ExportClipProgramme::make(const QList<TimelineExportClip>& clips, double frameRate)
{
    const double fps = std::isfinite(frameRate) && frameRate >= 1 ? frameRate : 30.0;
    QList<Range> ranges;
    for (const TimelineExportClip& clip : clips) {
        const auto info = loadMediaFileInfo(clip.filePath);
        if (!info) {
            return Failure(TimelineExportError::exportFailed(
                QStringLiteral("%1: %2").arg(QFileInfo(clip.filePath).fileName(), description(info.error()))));
        }
        double d = info->duration ? info->duration->seconds() : 0.0;
        if (!std::isfinite(d) || d < 0)
            d = 0;
        const double start = std::max(0.0, std::min(d, clip.sourceStart));
        const double end = std::max(start, std::min(d, clip.sourceEnd));
        const bool hold = clip.speed == 0.0;
        const double speed = std::isfinite(clip.speed) ? std::abs(clip.speed) : 1.0;
        // A range whose file ends early ends with it, at its own speed.
        const double length = clip.isRetimed() ? (hold ? clip.programmeSeconds() : (end - start) / speed) : end - start;
        if (!std::isfinite(length) || length <= 0.001 || (!hold && end - start <= 0.001))
            continue;
        if (info->videoTracks.isEmpty())
            return Failure(TimelineExportError::noVideoTrack(clip.filePath));
        // The stored size is the drawn one only for square pixels shown upright.
        const MediaTrackInfo& video = info->videoTracks.first();
        const bool asStored = std::abs(video.pixelAspectRatio - 1.0) < 1e-9 && video.preferredTransform.isIdentity();
        ranges.append({&clip, d, start, length, 0, asStored ? video.naturalSize : std::nullopt});
    }
    if (ranges.isEmpty())
        return Failure(TimelineExportError::emptyTimeline());

    // Fades only between ranges at normal speed: a dissolve plays the media beyond
    // the cut at its own pace.
    for (qsizetype i = 1; i < ranges.size(); ++i) {
        const TimelineExportClip& in = *ranges[i].clip;
        if (in.isRetimed() || ranges[i - 1].clip->isRetimed())
            continue;
        const double exact = std::isfinite(in.transitionSeconds) ? std::max(0.0, in.transitionSeconds) : 0.0;
        const double t = exact > 0 ? std::min({exact, ranges[i - 1].length - ranges[i - 1].fadeIn, ranges[i].length})
                                   : std::min({TimelineExporter::crossfadeSeconds(in.transitionStyle),
                                               0.45 * ranges[i - 1].length, 0.45 * ranges[i].length});
        ranges[i].fadeIn = t > 0.02 ? t : 0.0;
    }

    ExportClipProgramme programme;
    programme.timeline.frameRate = fps;
    qint64 cursor = 0;
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const Range& r = ranges[i];
        const TimelineExportClip& source = *r.clip;
        const qint64 fadeOut = i + 1 < ranges.size() ? frames(ranges[i + 1].fadeIn, fps) : 0;
        MediaAsset asset;
        asset.id = QStringLiteral("range-%1").arg(i);
        asset.name = QFileInfo(source.filePath).fileName();
        asset.filePath = source.filePath;
        asset.frameRate = fps;
        asset.durationFrames = qint64(std::floor(r.fileSeconds * fps + 1e-6));
        // Known sizes let the pictures be decoded at the size they are drawn at.
        if (r.pictureSize && !r.pictureSize->isEmpty()) {
            asset.width = r.pictureSize->width();
            asset.height = r.pictureSize->height();
        }
        programme.assets.insert(asset.id, asset);

        Clip clip;
        clip.id = QStringLiteral("clip-%1").arg(i);
        clip.name = asset.name;
        clip.assetId = asset.id;
        clip.type = NLEClipType::video;
        clip.timelineStartFrame = cursor;
        clip.durationFrames = std::max<qint64>(1, frames(r.length, fps) - fadeOut);
        clip.sourceInFrame = frames(r.start, fps);
        clip.sourceOutFrame = clip.sourceInFrame + clip.durationFrames;
        ClipDetails& details = clip.editDetails();
        if (source.speed == 0.0)
            details.speed = 0.0;
        else if (source.isRetimed())
            details.speed = std::isfinite(source.speed) ? std::abs(source.speed) : 1.0;
        if (source.reversed)
            details.reversed = true;
        if (source.isRetimed() && !source.blendsFrames)
            details.retimeQuality = QStringLiteral("none");
        details.audio.muted = source.muted;
        if (source.colorGradeEffect)
            details.effects.append(*source.colorGradeEffect);
        if (fadeOut > 0) {
            TransitionEffect fade;
            fade.type = QStringLiteral("crossfade");
            fade.durationFrames = fadeOut;
            fade.alignment = QStringLiteral("start_on_cut");
            details.transitionOut = fade;
        }
        cursor += clip.durationFrames;
        programme.timeline.primaryStoryline.append(clip);
    }
    programme.timeline.durationFrames = cursor;
    return programme;
}

} // namespace oryn
