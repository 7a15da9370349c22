/*
 * Measures the brand metrics of an edit from three sources: the shots of the perception graph, the
 * clips of the timeline and the media files themselves. The graph and timeline measures are
 * arithmetic over their arguments. For the media, planFor first picks the moments to look at and
 * fromMedia then meters the sounding clips and renders those moments as stills. A metric that
 * could not be measured is left out of the returned map, so a missing key means "unknown" and must
 * not be read as zero.
 */
#include "AI/Director/BrandMeasurement.h"

#include "AI/Director/DirectorShots.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Timeline/TimelineStillSession.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Vision/PictureMeasures.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn::BrandMeasurement {

namespace {

using M = BrandMetric;

constexpr QSize kStillSize{320, 320};

// Converting to double before subtracting keeps extreme frame numbers from overflowing. A shot
// that ends before it starts counts as length 0, so it cannot shorten the sums built on this.
double positiveLength(const PerceptionShot& shot)
{
    return std::max(0.0, static_cast<double>(shot.endFrame) - static_cast<double>(shot.startFrame));
}

double timelineFps(const Timeline& timeline)
{
    return DirectorShots::safeFps(timeline.frameRate);
}

/// The clips of both lists in stored order.
template <class Visit>
void forEachClip(const Timeline& timeline, Visit visit)
{
    for (const Clip& clip : timeline.primaryStoryline)
        visit(clip);
    for (const Clip& clip : timeline.connectedClips)
        visit(clip);
}

bool readableFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isReadable();
}

QString nameOf(const MediaAsset& asset)
{
    return asset.name.isEmpty() ? QFileInfo(asset.filePath).fileName() : asset.name;
}

} // namespace

// Warmth and density are plain means per shot, while silence is weighted by shot length. Shots of
// length 0 still count in n and so pull the mean cut length down.
BrandMetricValues fromGraph(const PerceptionGraph& graph, double fps, double silenceDB)
{
    BrandMetricValues values;
    const QList<PerceptionShot> shots = DirectorShots::sortedByStart(graph.shots);
    if (shots.isEmpty())
        return values;
    const double rate = DirectorShots::safeFps(fps);
    const auto n = static_cast<double>(shots.size());
    double frames = 0;
    double silentFrames = 0;
    double warmth = 0;
    double density = 0;
    for (const PerceptionShot& shot : shots) {
        const double length = positiveLength(shot);
        frames += length;
        // A silent shot of 50 frames beside a sounding one of 150 gives a ratio of 50 / 200 =
        // 0.25, not one half.
        const bool silent = !shot.audioPresent || DirectorShots::level(shot.audioRMS) < silenceDB;
        silentFrames += silent ? length : 0;
        warmth += DirectorShots::measure(shot.dominantWarmth);
        density += DirectorShots::measure(shot.subjectDensity);
    }
    // Shots of 50 and 100 frames at 25 fps give 150 / 25 / 2 = 3 seconds.
    values.insert(M::cutLength, frames / rate / n);
    // Pacing divides by the running time, not by the summed shot lengths, and is left out when
    // that time is 0. 24 shots in two minutes are 12 a minute, which is a pacing of 1.0.
    const double minutes = static_cast<double>(DirectorShots::runningTime(shots)) / (rate * 60);
    if (minutes > 0)
        values.insert(M::pacing, n / minutes / 12);
    values.insert(M::colorWarmth, warmth / n);
    values.insert(M::subjectDensity, density / n);
    if (frames > 0)
        values.insert(M::silenceRatio, silentFrames / frames);
    return values;
}

BrandMetricValues fromTimeline(const Timeline& timeline)
{
    BrandMetricValues values;
    qint64 extent = 0;
    qint64 broll = 0;
    QList<std::pair<qint64, qint64>> music;
    forEachClip(timeline, [&](const Clip& clip) {
        if (clip.durationFrames <= 0)
            return;
        const qint64 end =
            clip.timelineStartFrame + std::min(clip.durationFrames, std::numeric_limits<qint64>::max() / 4);
        // The extent runs from frame 0 to the last clip end, so an empty stretch before the first
        // clip counts as running time.
        extent = std::max(extent, end);
        if (clip.details().audio.role.contains(QLatin1String("music"), Qt::CaseInsensitive))
            music.append({std::max<qint64>(0, clip.timelineStartFrame), end});
    });
    // Only connected clips count here; video on the primary storyline is the main picture, not
    // B-roll.
    for (const Clip& clip : timeline.connectedClips)
        broll += (ClipKind::isVideo(clip.type) && clip.durationFrames > 0) ? 1 : 0;
    if (extent <= 0)
        return values;
    const double minutes = static_cast<double>(extent) / timelineFps(timeline) / 60;
    values.insert(M::brollFreq, static_cast<double>(broll) / minutes);
    // Sorting by start lets one pass merge overlapping music, so stacked clips are not counted
    // twice. Spans 0–100, 50–150 and 200–250 add 100, 50 and 50: 200 covered frames, or 0.8 of an
    // extent of 250.
    std::sort(music.begin(), music.end());
    qint64 covered = 0;
    qint64 reach = 0;
    for (const auto& [start, end] : music) {
        const qint64 from = std::max(start, reach);
        if (end > from)
            covered += end - from;
        reach = std::max(reach, end);
    }
    values.insert(M::musicPresence, std::min(1.0, static_cast<double>(covered) / static_cast<double>(extent)));
    return values;
}

BrandMediaPlan planFor(const PerceptionGraph& graph, double fps)
{
    BrandMediaPlan plan;
    const QList<PerceptionShot> shots = DirectorShots::sortedByStart(graph.shots);
    const double rate = DirectorShots::safeFps(fps);
    const qsizetype count = std::min(shots.size(), kMaxFrames);
    for (qsizetype i = 0; i < count; ++i) {
        // Evenly spread over the shots when there are more of them than frames.
        const qsizetype index = shots.size() <= kMaxFrames ? i : i * shots.size() / kMaxFrames;
        const PerceptionShot& shot = shots[index];
        const double middle = static_cast<double>(shot.startFrame) + positiveLength(shot) / 2;
        // The middle is rounded down to a whole frame before it becomes seconds: a shot from 100
        // to 151 at 25 fps gives frame 125, or 5.0 seconds.
        plan.frameSeconds.append(std::max(0.0, std::floor(middle)) / rate);
    }
    return plan;
}

BrandMediaMeasures fromMedia(const Timeline& timeline, const QHash<QString, MediaAsset>& assets,
                             const BrandMediaPlan& plan, JobContext& job)
{
    BrandMediaMeasures result;
    QSet<QString> named;
    // Keeps the first mention of each name, so a file used by many clips is reported once and the
    // list follows the order in which the clips are visited.
    const auto skip = [&](const QString& name) {
        if (!named.contains(name)) {
            named.insert(name);
            result.skipped.append(name);
        }
    };
    const double fps = timelineFps(timeline);
    // Lets a cancel stop the metering inside a long file. The fraction passed in is ignored; the
    // job's progress moves only in the picture loop below.
    const AnalysisProgress keepGoing = [&job](double) { return !job.isCancelled(); };

    // Loudness, mixed as energy and weighted by each clip's length.
    double energy = 0;
    double weight = 0;
    forEachClip(timeline, [&](const Clip& clip) {
        if (job.isCancelled() || clip.disabled || clip.durationFrames <= 0 || !clip.assetId)
            return;
        if (!ClipKind::isVideo(clip.type) && !ClipKind::isAudio(clip.type))
            return;
        const auto asset = assets.constFind(*clip.assetId);
        if (asset == assets.cend()) {
            skip(*clip.assetId);
            return;
        }
        if (asset->hasAudio == false || asset->type == NLEMediaAssetType::image)
            return;
        if (!readableFile(asset->filePath)) {
            skip(nameOf(*asset));
            return;
        }
        const AudioSettings& audio = clip.details().audio;
        // Written as !(volume > 0) so that NaN is refused along with zero and negative gains; the
        // logarithm below needs a positive, finite volume.
        if (audio.muted || !(audio.volume > 0) || !std::isfinite(audio.volume))
            return;
        const double speed = clip.details().speed.value_or(1.0);
        // Speed scales how much source is read, not how much the clip weighs: 100 frames at 25 fps
        // and speed 2 cover 8 seconds of the file but count as 4 seconds of the edit.
        const double factor = std::isfinite(speed) && speed > 0 ? speed : 1.0;
        const double start = static_cast<double>(clip.sourceInFrame) / fps;
        const double seconds = static_cast<double>(clip.durationFrames) / fps;
        const LoudnessReport report =
            LoudnessMeter::measureRange(asset->filePath, start, start + seconds * factor, keepGoing);
        // Returning before the sums are touched keeps an unmeasured clip from diluting the mean.
        if (!report.measured())
            return;
        // The clip's gain is added in dB, so a volume of 0.5 lowers the level by about 6. Levels
        // are then averaged as energy, since decibels cannot be averaged directly: 10 seconds at
        // -14 and 30 seconds at -20 give about -17.6, where a plain weighted mean would give
        // -18.5.
        const double level = report.integrated + 20 * std::log10(audio.volume);
        energy += seconds * std::pow(10.0, level / 10);
        weight += seconds;
    });
    if (weight > 0 && energy > 0)
        result.values.insert(M::loudness, 10 * std::log10(energy / weight));

    // Pictures of the storyline at the planned times; unreadable files were named above
    // when they sound, and are named here when they only show.
    for (const Clip& clip : timeline.primaryStoryline) {
        if (!clip.assetId || !ClipKind::isVideo(clip.type))
            continue;
        const auto asset = assets.constFind(*clip.assetId);
        if (asset == assets.cend())
            skip(*clip.assetId);
        else if (!readableFile(asset->filePath))
            skip(nameOf(*asset));
    }
    double saturation = 0;
    double contrast = 0;
    qsizetype pictures = 0;
    TimelineStillSession stills;
    stills.setPrefersKeyFrames(true);
    for (qsizetype i = 0; i < plan.frameSeconds.size() && !job.isCancelled(); ++i) {
        // A moment that yields no still is left out of both sums and of the count, yet progress
        // still advances.
        if (const auto still = stills.render(timeline, assets, plan.frameSeconds[i], kStillSize)) {
            saturation += PictureMeasures::meanSaturation(*still);
            contrast += PictureMeasures::lumaSpread(*still);
            ++pictures;
        }
        job.setProgress(float(double(i + 1) / double(plan.frameSeconds.size())));
    }
    // After a cancel the means cover just the pictures rendered so far, and the result does not
    // say so; the caller has to ask the job.
    if (pictures > 0) {
        const double meanSaturation = saturation / static_cast<double>(pictures);
        // Expressed as percent above the neutral picture: a mean saturation of 0.42 gives (0.42 /
        // 0.35 - 1) * 100 = 20, and a paler picture than neutral gives a negative value.
        result.values.insert(M::saturation, (meanSaturation / BrandMetrics::kNeutralSaturation - 1) * 100);
        result.values.insert(M::contrast, contrast / static_cast<double>(pictures));
    }
    return result;
}

} // namespace oryn::BrandMeasurement
