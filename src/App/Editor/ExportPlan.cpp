#include "App/Editor/ExportPlan.h"

#include "Core/Models/MediaAsset.h"
#include "Core/Models/ProjectFolderName.h"
#include "Core/Models/Timeline.h"
#include "Export/ExportDestination.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace oryn::ExportPlan {

QList<TimelineExportClip> exportableClips(const Timeline& timeline, const QList<MediaAsset>& assets,
                                          std::optional<qint64> inPoint, std::optional<qint64> outPoint)
{
    QHash<QString, const MediaAsset*> byID;
    for (const MediaAsset& asset : assets)
        byID.insert(asset.id, &asset);

    QList<TimelineExportClip> result;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (clip.type != NLEClipType::video || !clip.assetId)
            continue;
        const MediaAsset* asset = byID.value(*clip.assetId);
        if (!asset || !QFileInfo(asset->filePath).isFile())
            continue;
        const qint64 start = clip.timelineStartFrame;
        const qint64 end = start + clip.durationFrames;
        const qint64 from = std::max(start, inPoint.value_or(start));
        const qint64 to = std::min(end, outPoint.value_or(end));
        if (to <= from)
            continue;
        const double rate = asset->frameRate > 0 ? asset->frameRate : std::max(timeline.frameRate, 1.0);
        TimelineExportClip out;
        out.filePath = asset->filePath;
        out.sourceStart = double(clip.sourceInFrame + (from - start)) / rate;
        out.sourceEnd = double(clip.sourceInFrame + (to - start)) / rate;
        for (const Effect& effect : clip.effects) {
            if (effect.enabled && effect.type == QLatin1String("color_grade")) {
                out.colorGradeEffect = effect;
                break;
            }
        }
        result.append(std::move(out));
    }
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
