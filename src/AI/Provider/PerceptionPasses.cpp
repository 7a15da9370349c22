// The builder's four media passes. Each handles its clips one after another on the
// thread that runs it, takes a frame-gate permit for every picture it asks for and
// keeps only the numbers it measured.

#include "AI/Provider/PerceptionGraphBuilder.h"

#include "AI/Provider/PerceptionMedia.h"
#include "Core/Models/MediaAsset.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Vision/SubjectDetector.h"

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace oryn::PerceptionGraphBuilder {

namespace {

constexpr QSize kShotFrameSize{128, 72};
constexpr QSize kSubjectFrameSize{320, 180};
constexpr QSize kColourFrameSize{64, 36};
/// Seconds of sound measured per clip, from its in point.
constexpr double kAudioWindowSeconds = 5.0;
/// Levels above this count as sound (dBFS).
constexpr double kPresentLevel = -55.0;

/// One picture through the gate: the permit is held only while it is decoded.
std::optional<QImage> grab(PerceptionFrameReader* reader, double seconds, const PassContext& context)
{
    if (!reader || context.cancelled())
        return std::nullopt;
    FrameGate::Permit permit(*context.gate, context.cancel);
    if (!permit)
        return std::nullopt;
    return reader->frameAt(seconds);
}

/// A pass's reader of the file its clips use, kept while clip after clip uses the
/// same file: its decoder is opened once, and reads on where the next request lies
/// ahead of the last one. A file that cannot be opened is not tried again until
/// another file comes between.
class PassReader {
public:
    PerceptionFrameReader* forFile(PerceptionMedia& media, const QString& path, const QSize& size)
    {
        if (!m_opened || path != m_path) {
            m_reader = media.openFrames(path, size);
            m_path = path;
            m_opened = true;
        }
        return m_reader.get();
    }

private:
    QString m_path;
    std::unique_ptr<PerceptionFrameReader> m_reader;
    bool m_opened = false;
};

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

QList<PerceptionShot> detectShots(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps,
                                  const PassContext& context)
{
    QList<PerceptionShot> shots;
    shots.reserve(clips.size());
    // The luma of the previous clip's last frame, when it has a usable asset and the frame was had.
    std::optional<double> previousLastLuma;
    bool previousUsable = false;
    PassReader files;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        PerceptionShot shot;
        shot.id = QStringLiteral("shot_%1").arg(i);
        shot.startFrame = clip.timelineStartFrame;
        shot.endFrame = clip.timelineStartFrame + clip.durationFrames;
        const QString path = usableFilePath(clip, assets);
        const bool checksCut = i > 0 && previousUsable;
        const std::optional<double> cutLuma = previousLastLuma;
        previousUsable = !path.isEmpty();
        previousLastLuma.reset();
        if (path.isEmpty()) {
            shot.confidence = 0.5;
            shot.tags = {QStringLiteral("no_asset")};
            shots.append(shot);
            tick(context);
            continue;
        }
        // Rising times, so the decoder reads forward: quarter, middle, then this
        // clip's last frame for the hard-cut test of the next clip.
        std::optional<QImage> quarter, middle, last;
        if (!context.cancelled()) {
            PerceptionFrameReader* reader = files.forFile(*context.media, path, kShotFrameSize);
            quarter = grab(reader, sampleTime(clip, fps, 0.25), context);
            middle = grab(reader, sampleTime(clip, fps, 0.5), context);
            if (i + 1 < clips.size()) {
                const double end = std::max(double(clip.sourceInFrame + clip.durationFrames - 1) / fps - 0.1, 0.0);
                last = grab(reader, end, context);
            }
        }
        if (last)
            previousLastLuma = averageLuminanceAndWarmth(*last).luma;
        if (!middle) {
            shot.confidence = 0.7;
            shots.append(shot);
            tick(context);
            continue;
        }
        const LumaWarmth measured = averageLuminanceAndWarmth(*middle);
        const Band band = bandOf(measured.luma);
        shot.luminanceBand = band.band;
        if (band.tag)
            shot.tags.append(QString::fromLatin1(band.tag));
        shot.dominantWarmth = measured.warmth;
        shot.motionLevel =
            quarter ? std::min(4.0 * std::abs(measured.luma - averageLuminanceAndWarmth(*quarter).luma), 1.0) : 0.0;
        shot.confidence = band.confidence;
        if (checksCut && cutLuma) {
            const double delta = std::abs(measured.luma - *cutLuma);
            shot.confidence = std::min(3.0 * delta + 0.5, 1.0);
            if (delta > 0.3)
                shot.tags.append(QStringLiteral("hard_cut"));
        }
        shots.append(shot);
        tick(context);
    }
    return shots;
}

SubjectsResult detectSubjectsWithDensity(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps,
                                         const PassContext& context)
{
    SubjectsResult result;
    PassReader files;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        const QString path = usableFilePath(clip, assets);
        std::optional<QImage> frame;
        if (!path.isEmpty() && !context.cancelled()) {
            frame = grab(files.forFile(*context.media, path, kSubjectFrameSize), sampleTime(clip, fps, 0.5), context);
        }
        if (!frame || !context.detector) {
            tick(context);
            continue;
        }
        const SubjectDetection found = context.detector->detect(*frame);
        const bool faces = !found.faces.isEmpty();
        const QList<DetectedSubject>& used = faces ? found.faces : found.people;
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
        tick(context);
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

double audioAggregate(const QList<double>& linearLevels)
{
    if (linearLevels.isEmpty())
        return 0.5;
    double mean = 0;
    for (double v : linearLevels)
        mean += v;
    mean /= double(linearLevels.size());
    return std::clamp((mean - 0.02) / 0.33, 0.0, 1.0);
}

AudioQuality scoreAudioQualityWithPerClip(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps,
                                          const PassContext& context)
{
    using Status = PerceptionAudioLevel::Status;
    AudioQuality result;
    QList<double> levels;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips[i];
        const QString path = usableFilePath(clip, assets);
        const auto asset = clip.assetId ? assets.constFind(*clip.assetId) : assets.constEnd();
        const bool knownSilent = asset != assets.constEnd() && asset->hasAudio == false;
        AudioEntry entry;
        if (!path.isEmpty() && !knownSilent && !context.cancelled()) {
            const double start = double(clip.sourceInFrame) / fps;
            const double length = std::min(double(std::max<qint64>(clip.durationFrames, 0)) / fps, kAudioWindowSeconds);
            const PerceptionAudioLevel level = context.media->measureAudio(path, start, length, context.cancel);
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

double scoreColorConsistency(const QList<Clip>& clips, const QMap<QString, MediaAsset>& assets, double fps,
                             const PassContext& context)
{
    QList<Lab> colours;
    PassReader files;
    for (const Clip& clip : clips) {
        const QString path = usableFilePath(clip, assets);
        if (!path.isEmpty() && !context.cancelled()) {
            PerceptionFrameReader* reader = files.forFile(*context.media, path, kColourFrameSize);
            if (const std::optional<QImage> frame = grab(reader, sampleTime(clip, fps, 0.5), context))
                if (const auto rgb = areaAverage(*frame))
                    colours.append(srgbToLab((*rgb)[0] / 255.0, (*rgb)[1] / 255.0, (*rgb)[2] / 255.0));
        }
        tick(context);
    }
    return colorConsistency(colours);
}

} // namespace oryn::PerceptionGraphBuilder
