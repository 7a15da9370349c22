#include "App/Editor/ExportPlan.h"

#include "Core/Models/MediaAsset.h"
#include "Core/Models/ProjectFolderName.h"
#include "Core/Models/Timeline.h"
#include "Export/ExportDestination.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace oryn::ExportPlan {

namespace {

/// What the dissolve pass needs of a kept clip.
struct KeptClip {
    const Clip* clip = nullptr;
    double rate = 1; ///< the asset's frames per second
    double fileSeconds = 0; ///< the asset's length; 0 when unknown
    bool reachesEnd = false; ///< its segment ends at the clip's end (no out mark inside)
    bool startsWhole = false;
};

bool isCrossDissolve(const TransitionEffect& transition)
{
    return transition.type == QLatin1String("crossfade") || transition.type == QLatin1String("dissolve");
}

// The cross dissolve between two clips: the outgoing clip's own, else one that an
// applied creator style put on the incoming clip as a "transition" effect.
std::optional<TransitionEffect> crossDissolveBetween(const Clip& outgoing, const Clip& incoming)
{
    if (outgoing.transitionOut)
        return isCrossDissolve(*outgoing.transitionOut) ? outgoing.transitionOut : std::nullopt;
    for (const Effect& effect : incoming.effects) {
        if (!effect.enabled || effect.type != QLatin1String("transition"))
            continue;
        const auto style = effect.parameters.constFind(QStringLiteral("style"));
        const auto frames = effect.parameters.constFind(QStringLiteral("duration_frames"));
        if (style == effect.parameters.cend() || frames == effect.parameters.cend())
            return std::nullopt;
        const QString* name = std::get_if<QString>(&style->value);
        double length = 0;
        if (const double* d = std::get_if<double>(&frames->value))
            length = *d;
        else if (const qint64* n = std::get_if<qint64>(&frames->value))
            length = double(*n);
        if (!name || !std::isfinite(length) || length < 1 || length > 1e6)
            return std::nullopt;
        TransitionEffect transition;
        transition.type = *name;
        transition.durationFrames = qint64(std::llround(length));
        return isCrossDissolve(transition) ? std::optional(transition) : std::nullopt;
    }
    return std::nullopt;
}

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
        const std::optional<TransitionEffect> transition = crossDissolveBetween(*out.clip, *in.clip);
        if (!transition || transition->durationFrames <= 0)
            continue;
        if (!out.reachesEnd || !in.startsWhole
            || out.clip->timelineStartFrame + out.clip->durationFrames != in.clip->timelineStartFrame)
            continue;
        const double length = double(transition->durationFrames) / timelineRate;
        double before = length / 2; // the incoming clip starts this early
        if (transition->alignment == QLatin1String("start_on_cut"))
            before = 0;
        else if (transition->alignment == QLatin1String("end_on_cut"))
            before = length;
        double after = length - before; // the outgoing clip plays on this long
        TimelineExportClip& a = segments[i - 1];
        TimelineExportClip& b = segments[i];
        const double roomAfter = out.fileSeconds > 0 ? std::max(0.0, out.fileSeconds - a.sourceEnd) : length;
        const double roomBefore = std::max(0.0, b.sourceStart);
        const double shortAfter = std::max(0.0, after - roomAfter);
        const double shortBefore = std::max(0.0, before - roomBefore);
        after = std::min(after + shortBefore, roomAfter);
        before = std::min(before + shortAfter, roomBefore);
        a.sourceEnd += after;
        b.sourceStart -= before;
        b.transitionSeconds = length;
    }
}

} // namespace

QList<TimelineExportClip> exportableClips(const Timeline& timeline, const QList<MediaAsset>& assets,
                                          std::optional<qint64> inPoint, std::optional<qint64> outPoint)
{
    QHash<QString, const MediaAsset*> byID;
    for (const MediaAsset& asset : assets)
        byID.insert(asset.id, &asset);

    QList<TimelineExportClip> result;
    QList<KeptClip> kept;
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
        kept.append({&clip, rate, asset->durationFrames > 0 ? double(asset->durationFrames) / rate : 0.0, to == end,
                     from == start});
    }
    applyCrossDissolves(result, kept,
                        std::isfinite(timeline.frameRate) && timeline.frameRate >= 1 ? timeline.frameRate : 30.0);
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
