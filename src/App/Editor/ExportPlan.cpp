#include "App/Editor/ExportPlan.h"

#include "Core/Engine/ClipRetiming.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Models/ProjectFolderName.h"
#include "Core/Models/Timeline.h"
#include "Export/ExportDestination.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace oryn::ExportPlan {

namespace {

std::optional<Effect> firstGrade(const Clip& clip)
{
    for (const Effect& effect : clip.effects) {
        if (effect.enabled && effect.type == QLatin1String("color_grade"))
            return effect;
    }
    return std::nullopt;
}

// One exported piece in programme order: `order` breaks ties so a hold comes
// before the rest of a clip it splits.
struct Piece {
    qint64 at = 0;
    int order = 0;
    TimelineExportClip clip;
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
    const double timelineRate = std::max(timeline.frameRate, 1.0);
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
            pieces.append({start, 0, out});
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
            pieces.append({cuts[i], 1, out});
        }
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& x, const Piece& y) { return std::tie(x.at, x.order) < std::tie(y.at, y.order); });
    QList<TimelineExportClip> result;
    for (Piece& piece : pieces)
        result.append(std::move(piece.clip));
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
