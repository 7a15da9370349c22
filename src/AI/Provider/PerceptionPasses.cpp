// The builder's sound pass, and what its picture measures make of each clip: shots,
// subjects and colour consistency. Only numbers measured are kept, never pictures.

#include "AI/Provider/PerceptionGraphBuilder.h"

#include "AI/Provider/PerceptionMedia.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn::PerceptionGraphBuilder {

namespace {

/// Seconds of sound measured per clip, from its in point.
constexpr double kAudioWindowSeconds = 5.0;
/// Levels above this count as sound (dBFS).
constexpr double kPresentLevel = -55.0;

void tick(const PassContext& context)
{
    if (context.clipDone)
        context.clipDone();
}

struct Band {
    LuminanceBand band;
    double confidence;
    const char* tag;
};

Band bandOf(double luma)
{
    if (luma < 0.15)
        return {LuminanceBand::dark, 0.9, "dark"};
    if (luma < 0.35)
        return {LuminanceBand::lowmid, 0.7, nullptr};
    if (luma < 0.65)
        return {LuminanceBand::mid, 0.75, nullptr};
    if (luma < 0.85)
        return {LuminanceBand::highmid, 0.7, nullptr};
    return {LuminanceBand::bright, 0.9, "bright"};
}

} // namespace

QList<PerceptionShot> shotsFromMeasures(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets,
                                        const std::vector<ClipPictureMeasures>& measures)
{
    QList<PerceptionShot> shots;
    shots.reserve(clips.size());
    bool previousUsable = false;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        const ClipPictureMeasures& measured = measures[size_t(i)];
        PerceptionShot shot;
        shot.id = QStringLiteral("shot_%1").arg(i);
        shot.startFrame = clip.timelineStartFrame;
        shot.endFrame = clip.timelineStartFrame + clip.durationFrames;
        const bool usable = !usableFilePath(clip, assets).isEmpty();
        // The hard-cut test compares with the last frame of the clip before, when
        // that one has media and the frame was had.
        const bool checksCut = i > 0 && previousUsable;
        const std::optional<double> cutLuma = i > 0 ? measures[size_t(i - 1)].lastLuma : std::nullopt;
        previousUsable = usable;
        if (!usable) {
            shot.confidence = 0.5;
            shot.tags = {QStringLiteral("no_asset")};
            shots.append(shot);
            continue;
        }
        if (!measured.middle) {
            shot.confidence = 0.7;
            shots.append(shot);
            continue;
        }
        const LumaWarmth& middle = *measured.middle;
        const Band band = bandOf(middle.luma);
        shot.luminanceBand = band.band;
        if (band.tag)
            shot.tags.append(QString::fromLatin1(band.tag));
        shot.dominantWarmth = middle.warmth;
        shot.motionLevel = measured.quarter ? std::min(4.0 * std::abs(middle.luma - measured.quarter->luma), 1.0) : 0.0;
        shot.confidence = band.confidence;
        if (checksCut && cutLuma) {
            const double delta = std::abs(middle.luma - *cutLuma);
            shot.confidence = std::min(3.0 * delta + 0.5, 1.0);
            // A cut is hard where the picture jumps across it as a cut inside a
            // shot would: the last frame before and the first after, compared as
            // the shot detector compares frames. Two pictures of one brightness
            // (bars after a test card) are a cut all the same; a cut that dissolves,
            // or a clip split from one take, is none. Without both frames, only a
            // jump in brightness tells.
            const ClipPictureMeasures& before = measures[size_t(i - 1)];
            const bool dissolves = clips[i - 1].details().transitionOut.has_value();
            const bool jumps = before.lastSignature && measured.firstSignature
                ? FrameSignature::difference(*before.lastSignature, *measured.firstSignature)
                    >= ShotBoundaryDetector::kLeastJump
                : delta > 0.3;
            if (jumps && !dissolves)
                shot.tags.append(QStringLiteral("hard_cut"));
        }
        shots.append(shot);
    }
    return shots;
}

SubjectsResult subjectsFromMeasures(const QList<Clip>& clips, const std::vector<ClipPictureMeasures>& measures)
{
    SubjectsResult result;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        const std::optional<SubjectDetection>& found = measures[size_t(i)].subjects;
        if (!found)
            continue;
        const bool faces = !found->faces.isEmpty();
        const QList<DetectedSubject>& used = faces ? found->faces : found->people;
        const QString prefix = faces ? QStringLiteral("face_") : QStringLiteral("human_");
        double covered = 0;
        double tallest = 0;
        double largestArea = -1;
        for (qsizetype k = 0; k < used.size(); ++k) {
            const QRectF& box = used[k].box;
            PerceptionSubject subject;
            subject.id = prefix + QStringLiteral("%1_%2").arg(i).arg(k);
            subject.label = QStringLiteral("Person");
            subject.startFrame = clip.timelineStartFrame;
            subject.endFrame = clip.timelineStartFrame + clip.durationFrames;
            subject.confidence = used[k].confidence;
            subject.normalizedCenterX = box.center().x();
            subject.normalizedCenterY = box.center().y();
            result.subjects.append(subject);
            const double area = box.width() * box.height();
            covered += area;
            if (area > largestArea) {
                largestArea = area;
                tallest = box.height();
            }
        }
        result.densityByClipIndex.insert(int(i), std::min(covered, 1.0));
        if (!used.isEmpty())
            result.shotTypeByClipIndex.insert(int(i), shotTypeFor(faces, tallest));
    }
    return result;
}

QString shotTypeFor(bool face, double boxHeight)
{
    // A face a third of the picture high is a close-up, an eighth a medium shot; a
    // person (upper body or whole figure) more than 60 % high is a medium shot.
    if (face)
        return boxHeight >= 0.33 ? QStringLiteral("close-up")
            : boxHeight >= 0.12  ? QStringLiteral("medium")
                                 : QStringLiteral("wide");
    return boxHeight >= 0.6 ? QStringLiteral("medium") : QStringLiteral("wide");
}

constexpr double kWellLevelledDb = -24.0;
constexpr double kQuietestLevelDb = -54.0;

double audioAggregate(const QList<double>& linearLevels)
{
    if (linearLevels.isEmpty())
        return 0.5;
    double mean = 0;
    for (double v : linearLevels)
        mean += v;
    mean /= double(linearLevels.size());
    // Judged in decibels, as loudness is heard: a tone or voice at a usual level
    // (−20 dBFS) is well levelled, not a fifth of the way to good.
    if (!(mean > 0))
        return 0.0;
    const double level = 20.0 * std::log10(mean);
    return std::clamp((level - kQuietestLevelDb) / (kWellLevelledDb - kQuietestLevelDb), 0.0, 1.0);
}

AudioQuality scoreAudioQualityWithPerClip(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps,
                                          const PassContext& context)
{
    using Status = PerceptionAudioLevel::Status;
    AudioQuality result;
    QList<double> levels;
    // Files found to have no sound are not opened again for their other clips.
    QSet<QString> withoutSound;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        const QString path = usableFilePath(clip, assets);
        const auto asset = clip.assetId ? assets.constFind(*clip.assetId) : assets.constEnd();
        const bool knownSilent = asset != assets.constEnd() && asset->hasAudio == false;
        AudioEntry entry;
        if (!path.isEmpty() && !knownSilent && !withoutSound.contains(path) && !context.cancelled()) {
            const double start = double(clip.sourceInFrame) / fps;
            const double length = std::min(double(std::max<qint64>(clip.durationFrames, 0)) / fps, kAudioWindowSeconds);
            const PerceptionAudioLevel level = context.media->measureAudio(path, start, length, context.cancel);
            if (level.status == Status::noTrack)
                withoutSound.insert(path);
            if (level.status == Status::readerFailed) {
                entry.present = true;
            } else if (level.status == Status::measured && level.count > 0) {
                const double rms = std::sqrt(level.sumOfSquares / double(level.count));
                entry.rms = rms > 0 ? 20.0 * std::log10(rms) : -60.0;
                entry.present = entry.rms > kPresentLevel;
                if (entry.present)
                    levels.append(rms);
            }
        }
        result.perClip.insert(int(i), entry);
        tick(context);
    }
    result.aggregate = audioAggregate(levels);
    return result;
}

double colorConsistency(const QList<Lab>& colours)
{
    const qsizetype n = colours.size();
    if (n < 2)
        return 1.0;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = i + 1; j < n; ++j)
            sum += std::sqrt(std::pow(colours[i].L - colours[j].L, 2) + std::pow(colours[i].a - colours[j].a, 2)
                             + std::pow(colours[i].b - colours[j].b, 2));
    const double mean = sum / (double(n) * double(n - 1) / 2.0);
    return std::clamp(1.0 - mean / 60.0, 0.0, 1.0);
}

double colourFromMeasures(const std::vector<ClipPictureMeasures>& measures)
{
    QList<Lab> colours;
    for (const ClipPictureMeasures& measured : measures)
        if (measured.middleColour)
            colours.append(*measured.middleColour);
    return colorConsistency(colours);
}

} // namespace oryn::PerceptionGraphBuilder
