#include "App/Editor/ExportPlan.h"
#include "Core/Engine/ColorGradeProcessor.h"

#include "Core/Engine/ClipRetiming.h"
#include "Core/Engine/CrossDissolveSpan.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Models/ProjectFolderName.h"
#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timeline.h"
#include "Export/ExportDestination.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace oryn::ExportPlan {

namespace {

/// What the dissolve pass needs of a kept clip.
struct KeptClip {
    const Clip* clip = nullptr;
    double fileSeconds = 0; ///< the asset's length; 0 when unknown
    bool reachesEnd = false; ///< its segment ends at the clip's end (no out mark inside)
    bool startsWhole = false;
};

// Renders each cross dissolve the timeline sets between two neighbouring exported
// clips over its own length. The segments overlap by that length: the outgoing
// clip plays on past the cut and the incoming one starts before it, from the media
// beyond their edges (split by the alignment: centred, starting or ending on the
// cut), so the cut and the programme's length stay where the timeline has them.
// Where a file has too little media beyond an edge the other side gives more, and
// what neither has is taken from inside the clips.
void applyCrossDissolves(QList<TimelineExportClip>& segments, const QList<KeptClip>& kept, double timelineRate)
{
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const KeptClip& out = kept[i - 1];
        const KeptClip& in = kept[i];
        if (!out.clip || !in.clip)
            continue;
        const std::optional<TransitionEffect> transition = CrossDissolveSpan::between(*out.clip, *in.clip);
        if (!transition || transition->durationFrames <= 0)
            continue;
        if (!out.reachesEnd || !in.startsWhole
            || out.clip->timelineStartFrame + out.clip->durationFrames != in.clip->timelineStartFrame)
            continue;
        const double length = double(transition->durationFrames) / timelineRate;
        TimelineExportClip& a = segments[i - 1];
        TimelineExportClip& b = segments[i];
        const double roomAfter = out.fileSeconds > 0 ? std::max(0.0, out.fileSeconds - a.sourceEnd) : length;
        const CrossDissolveSpan span = CrossDissolveSpan::split(*transition, length, b.sourceStart, roomAfter);
        a.sourceEnd += span.after;
        b.sourceStart -= span.before;
        b.transitionSeconds = length;
    }
}

std::optional<Effect> firstGrade(const Clip& clip)
{
    if (const Effect* grade = firstEnabledGrade(clip.details().effects))
        return *grade;
    return std::nullopt;
}

// One exported piece in programme order: `order` breaks ties so a hold comes
// before the rest of a clip it splits.
struct Piece {
    qint64 at = 0;
    int order = 0;
    TimelineExportClip clip;
    KeptClip kept; ///< no clip for a hold: no dissolve reaches it
};

} // namespace

QList<TimelineExportClip> exportableClips(const Timeline& timeline, const QList<MediaAsset>& assets,
                                          std::optional<qint64> inPoint, std::optional<qint64> outPoint)
{
    QHash<QString, const MediaAsset*> byID;
    for (const MediaAsset& asset : assets)
        byID.insert(asset.id, &asset);
    auto fileOf = [&](const Clip& clip) -> const MediaAsset* {
        if (!clip.assetId)
            return nullptr;
        const MediaAsset* asset = byID.value(*clip.assetId);
        return asset && QFileInfo(asset->filePath).isFile() ? asset : nullptr;
    };
    const double timelineRate = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
    auto rateOf = [&](const MediaAsset& asset) { return asset.frameRate > 0 ? asset.frameRate : timelineRate; };

    QList<Clip> storyline = timeline.primaryStoryline.toList();
    std::stable_sort(storyline.begin(), storyline.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    QList<qint64> holdStarts;
    for (const Clip& clip : storyline) {
        if (ClipRetiming::isHoldFrameGap(clip))
            holdStarts.append(clip.timelineStartFrame);
    }

    QList<Piece> pieces;
    for (const Clip& clip : storyline) {
        const qint64 start = clip.timelineStartFrame;
        const qint64 end = start + clip.durationFrames;
        const qint64 from = std::max(start, inPoint.value_or(start));
        const qint64 to = std::min(end, outPoint.value_or(end));
        if (to <= from)
            continue;
        if (ClipRetiming::isHoldFrameGap(clip)) {
            const auto held = ClipRetiming::heldPicture(storyline, clip);
            const MediaAsset* asset = held ? fileOf(held->clip) : nullptr;
            if (!asset || held->clip.type != NLEClipType::video)
                continue;
            TimelineExportClip out;
            out.filePath = asset->filePath;
            out.sourceStart = ClipRetiming::shownFrameMiddle(held->clip, held->clipFrame) / rateOf(*asset);
            out.sourceEnd = out.sourceStart;
            out.speed = 0.0;
            out.holdSeconds = double(to - from) / timelineRate;
            out.colorGradeEffect = firstGrade(held->clip);
            pieces.append({start, 0, out, {}});
            continue;
        }
        if (clip.type != NLEClipType::video)
            continue;
        const MediaAsset* asset = fileOf(clip);
        if (!asset)
            continue;
        const double rate = rateOf(*asset);
        const ClipRetiming timing = ClipRetiming::of(clip);
        // A hold frame inside the clip splits it, as the viewer's composition does.
        QList<qint64> cuts{from};
        for (qint64 p : holdStarts) {
            if (p > from && p < to)
                cuts.append(p);
        }
        cuts.append(to);
        for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
            const qint64 a = cuts[i] - start;
            const qint64 b = cuts[i + 1] - start;
            TimelineExportClip out;
            out.filePath = asset->filePath;
            out.colorGradeEffect = firstGrade(clip);
            out.speed = timing.rate;
            out.reversed = timing.reversed;
            out.blendsFrames = timing.blendsFrames;
            out.muted = clip.details().audio.muted;
            if (timing.isHold()) {
                out.sourceStart = double(clip.sourceInFrame) / rate;
                out.sourceEnd = out.sourceStart;
                out.holdSeconds = double(b - a) / timelineRate;
            } else if (timing.reversed) {
                // Backwards, the first part of the clip plays the end of its range.
                out.sourceStart = ClipRetiming::sourceFrameAt(clip, double(b)) / rate;
                out.sourceEnd = ClipRetiming::sourceFrameAt(clip, double(a)) / rate;
            } else {
                out.sourceStart = ClipRetiming::sourceFrameAt(clip, double(a)) / rate;
                out.sourceEnd = ClipRetiming::sourceFrameAt(clip, double(b)) / rate;
            }
            // Dissolves use the media beyond a clip's edges at its own pace, so only
            // clips at normal speed take part in them.
            KeptClip kept;
            if (!out.isRetimed() && !timing.isHold())
                kept = {&clip, asset->durationFrames > 0 ? double(asset->durationFrames) / rate : 0.0,
                        cuts[i + 1] == end, cuts[i] == start};
            pieces.append({cuts[i], 1, out, kept});
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& x, const Piece& y) { return std::tie(x.at, x.order) < std::tie(y.at, y.order); });
    QList<TimelineExportClip> result;
    QList<KeptClip> kept;
    for (Piece& piece : pieces) {
        result.append(std::move(piece.clip));
        kept.append(piece.kept);
    }
    applyCrossDissolves(result, kept, timelineRate);
    return result;
}

RenderSettings renderSettings(const ExportDestination& destination)
{
    RenderSettings s;
    s.fileFormat = destination.fileExtension == QLatin1String("mov") ? ExportFileFormat::mov : ExportFileFormat::mp4;
    s.frameRate = destination.frameRate >= 60 ? ExportFrameRate::fps60
        : destination.frameRate >= 30         ? ExportFrameRate::fps30
                                              : ExportFrameRate::fps24;
    if (destination.codec.contains(QLatin1String("H.264")))
        s.codecStrategy = ExportCodecStrategy::h264Compatible;
    else if (destination.codec.contains(QLatin1String("HEVC")) || destination.codec.contains(QLatin1String("H.265")))
        s.codecStrategy = ExportCodecStrategy::hevcEfficient;
    else
        s.codecStrategy = ExportCodecStrategy::auto_;
    return s;
}

std::optional<double> fixedFrameRate(const ExportDestination& destination)
{
    // The card is the promise: a rate it names is the rate written.
    if (destination.frameRate > 0 && destination.subtitle.contains(QLatin1String("fps"), Qt::CaseInsensitive))
        return destination.frameRate;
    return std::nullopt;
}

double movieFrameRate(const ExportDestination& destination, double projectRate)
{
    if (const auto fixed = fixedFrameRate(destination))
        return *fixed;
    return std::isfinite(projectRate) && projectRate > 0 ? projectRate : 30.0;
}

MediaTime movieFrameDuration(const ExportDestination& destination, double projectRate)
{
    const RationalFrameRate rate =
        RationalFrameRate::fromFramesPerSecond(movieFrameRate(destination, projectRate)).normalized();
    return MediaTime(rate.denominator, qint32(std::min<qint64>(rate.numerator, RationalFrameRate::kMaxTerm)));
}

QString frameRateNotice(const ExportDestination& destination, double projectRate)
{
    const auto fixed = fixedFrameRate(destination);
    if (!fixed || !std::isfinite(projectRate) || projectRate <= 0)
        return {};
    const RationalFrameRate movie = RationalFrameRate::fromFramesPerSecond(*fixed);
    const RationalFrameRate project = RationalFrameRate::fromFramesPerSecond(projectRate);
    if (movie == project)
        return {};
    return QStringLiteral("Exports at %1 fps: the project is %2 fps.").arg(movie.label(), project.label());
}

ExportDestination closestDestination(qint64 width, qint64 height, double projectRate)
{
    if (width <= 0 || height <= 0) {
        width = 1920;
        height = 1080;
    }
    const double pixels = double(width) * double(height);
    const bool portrait = height > width;
    const ExportDestination* best = nullptr;
    double bestScore = 0;
    for (const ExportDestination& d : ExportDestination::all()) {
        if (d.width <= 0 || d.height <= 0)
            continue; // audio only
        double score = (d.height > d.width) == portrait ? 0.0 : 1000.0;
        score += 10.0 * std::abs(std::log2(double(d.width) * double(d.height) / pixels));
        const double rate = std::isfinite(projectRate) && projectRate > 0 ? projectRate : 30.0;
        score += std::abs(movieFrameRate(d, rate) - rate);
        if (!best || score < bestScore) {
            best = &d;
            bestScore = score;
        }
    }
    return best ? *best : ExportDestination::all().first();
}

QString proposedFileName(const std::optional<QString>& outputName, const QString& projectName, bool hasRange,
                         const ExportDestination& destination)
{
    const QString base = outputName.value_or(projectName) + (hasRange ? QStringLiteral("_range") : QString());
    return safeProjectFolderName(base) + u'.' + safeProjectFolderName(destination.fileExtension);
}

QString fileTypeFilter(const QString& fileExtension)
{
    if (fileExtension == QLatin1String("mp4"))
        return QStringLiteral("MPEG-4 Movie (*.mp4)");
    if (fileExtension == QLatin1String("mov"))
        return QStringLiteral("QuickTime Movie (*.mov)");
    return QStringLiteral("Data (*)");
}

} // namespace oryn::ExportPlan
