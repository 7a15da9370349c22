/*
 * Grades how a stretch of video was encoded and finds where its pictures show blocks or bands.
 * run() reads the packet log first, and fromPackets() derives codec, bitrate and key frame figures
 * from it without decoding. run() then decodes evenly spaced frames, measures each with
 * blockEdgeRatio() and bandingShare(), and zonesOf() joins the samples over a threshold into time
 * zones. Both picture measures look at luma alone, shifted down to an 8-bit scale so that the same
 * step limits serve deeper video.
 */
#include "Core/Engine/Analysis/CompressionAnalysis.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/VideoPacketLog.h"
#include "Platform/Media/YCbCrFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace oryn {

CompressionReport CompressionReport::placeholder()
{
    CompressionReport r;
    r.codec = QStringLiteral("—");
    r.profile = QStringLiteral("—");
    r.overallGrade = QStringLiteral("?");
    return r;
}

namespace CompressionAnalysis {

namespace {

constexpr double kBlockingRatio = 2.0; // a frame above it shows blocks
constexpr double kMinBlockSteps = 0.02; // share of grid places with a block step
constexpr double kBandedShare = 0.25; // a frame with this share of banded rows shows bands
// Equal pixels needed on both sides of a step before it counts as the edge of a band.
constexpr int kFlatRun = 8;
// Band edges a row needs to count as banded.
constexpr int kStepsPerBandedRow = 3;

// The measures of one decoded frame, filed under the time asked for. `blocking` is a ratio with 1
// as neutral, `banding` a share of rows from 0 to 1.
struct Sample {
    double seconds;
    double blocking;
    double banding;
};

// Zones of consecutive samples over a threshold, each half a second long.
QList<ArtifactZone> zonesOf(const QList<Sample>& samples, ArtifactZone::ArtifactType type, double end,
                            const std::function<double(const Sample&)>& severity)
{
    QList<ArtifactZone> zones;
    const double step = 1.0 / kFramesPerSecond;
    for (const Sample& s : samples) {
        const double v = severity(s);
        // A severity of 0 is how the callers' functions say that a sample is under the threshold.
        if (v <= 0)
            continue;
        // Half a step of slack absorbs rounding between a zone's end and the next sample. With
        // half-second steps, hits at 0 and 0.5 make one zone up to 1; hits at 0 and 1 make two.
        // The joined zone keeps its worst severity.
        if (!zones.isEmpty() && s.seconds - zones.last().endSeconds < step * 0.5) {
            zones.last().endSeconds = std::min(end, s.seconds + step);
            zones.last().severity = std::max(zones.last().severity, v);
        } else {
            zones.append({QUuid::createUuid(), s.seconds, std::min(end, s.seconds + step), type, v});
        }
    }
    return zones;
}

} // namespace

// The letter and a quality from 0 to 1, both from the bitrate as a share of what counts as ample
// for the codec. At 12000 kbps HEVC reaches 0.8, a B, while H.264 reaches 0.48, a D. A rate that
// is not finite is taken as 0.
std::pair<QString, double> grade(const QString& codec, double kbps)
{
    const bool efficient = codec == QLatin1String("H.265 / HEVC") || codec == QLatin1String("AV1")
        || codec == QLatin1String("Apple ProRes");
    const double ratio = (std::isfinite(kbps) ? kbps : 0.0) / (efficient ? 15000.0 : 25000.0);
    if (ratio < 0)
        return {QStringLiteral("F"), 0.0};
    if (ratio >= 1)
        return {QStringLiteral("A"), 1.0};
    const char* letter = ratio >= 0.9 ? "A" : ratio >= 0.75 ? "B" : ratio >= 0.55 ? "C" : ratio >= 0.35 ? "D" : "F";
    return {QString::fromLatin1(letter), ratio};
}

// The names given to HEVC, AV1 and ProRes must match the strings grade() compares; spelled
// otherwise, they would be graded on the scale of the less efficient codecs. A codec not listed
// shows its fourCC, or its plain name without one, and that text also fills an empty profile.
std::pair<QString, QString> codecOf(const VideoPacketLog& log)
{
    const QString& name = log.codecName;
    const QString& profile = log.profileName;
    const QString code = log.fourCC.isEmpty() ? name : log.fourCC;
    if (name == QLatin1String("h264"))
        return {QStringLiteral("H.264"), profile.isEmpty() ? QStringLiteral("AVC") : profile};
    if (name == QLatin1String("hevc"))
        return {QStringLiteral("H.265 / HEVC"), profile.isEmpty() ? QStringLiteral("HEVC") : profile};
    if (name == QLatin1String("av1"))
        return {QStringLiteral("AV1"), profile.isEmpty() ? QStringLiteral("AV1") : profile};
    if (name == QLatin1String("prores"))
        return {QStringLiteral("Apple ProRes"), profile.isEmpty() ? code : profile};
    if (name == QLatin1String("dnxhd"))
        return {QStringLiteral("DNxHD"), profile.isEmpty() ? code : profile};
    return {code, profile.isEmpty() ? code : profile};
}

CompressionReport fromPackets(const VideoPacketLog& log, double fromSeconds, double durationSeconds)
{
    CompressionReport report;
    const auto [codec, profile] = codecOf(log);
    report.codec = codec;
    report.profile = profile;
    report.skippedPackets = log.skippedPackets;
    report.sampled = log.sampled;
    const double end = fromSeconds + durationSeconds;
    // One bucket for each second begun: 2.5 s gives 3. The small subtraction keeps 3.0000000001
    // from opening a fourth, and there is at least one.
    const int seconds = std::max(1, int(std::ceil(durationSeconds - 1e-9)));
    QList<qint64> bytes(seconds, 0);
    QList<bool> keys(seconds, false);
    QList<bool> read(seconds, false);
    QList<double> keyTimes;
    for (const VideoPacketLog::Packet& p : log.packets) {
        // The end is exclusive, so a packet exactly there is left out.
        if (p.seconds < fromSeconds || p.seconds >= end)
            continue;
        // The clamp catches packets in the sliver that the rounding of `seconds` cut off.
        const int i = std::clamp(int(std::floor(p.seconds - fromSeconds)), 0, seconds - 1);
        bytes[i] += p.bytes;
        read[i] = true;
        if (p.key) {
            keys[i] = true;
            keyTimes.append(p.seconds);
        }
    }
    double totalKbits = 0;
    double covered = 0;
    for (int i = 0; i < seconds; ++i) {
        // Skipping leaves the second out of both the sum and the time covered, so gaps do not
        // lower the average. In a log read whole, an empty second does count, as 0 kbps.
        if (log.sampled && !read[i])
            continue; // a second between the windows read
        // The last bucket may be short. In a clip of 2.5 s it lasts 0.5 s, so 1000 kbits there
        // make 2000 kbps.
        const double length = std::min(1.0, end - (fromSeconds + i));
        const double kbits = double(bytes[i]) * 8.0 / 1000.0;
        totalKbits += kbits;
        covered += length;
        const double kbps = length > 0 ? kbits / length : 0.0;
        report.bitrateHistory.append({QUuid::createUuid(), fromSeconds + i, kbps, keys[i], grade(codec, kbps).second});
        // One large frame in a short last bucket would inflate the peak, so only full seconds
        // compete, unless the clip has a single bucket.
        if (length >= 1.0 - 1e-9 || seconds == 1)
            report.peakBitrateKbps = std::max(report.peakBitrateKbps, kbps);
    }
    report.avgBitrateKbps = covered > 0 ? totalKbits / covered : 0.0;
    // Intervals are taken between neighbours, which needs the times in ascending order.
    std::sort(keyTimes.begin(), keyTimes.end());
    if (keyTimes.size() >= 2 && log.frameRate > 0) {
        // Windows of a sampled clip: gaps within a window only.
        double gaps = 0;
        int count = 0;
        for (qsizetype i = 1; i < keyTimes.size(); ++i) {
            const double gap = keyTimes[i] - keyTimes[i - 1];
            // A gap longer than a window spans unread time and says nothing about key frame
            // spacing.
            if (log.sampled && gap > VideoPacketLog::kWindowSeconds)
                continue;
            gaps += gap;
            ++count;
        }
        // Converted to frames: key frames 2 s apart at 25 fps give 50. It is 0 when every gap was
        // dropped.
        report.keyframeInterval = count > 0 ? gaps / count * log.frameRate : 0.0;
    }
    const auto [letter, quality] = grade(codec, report.avgBitrateKbps);
    report.overallGrade = letter;
    report.avgQuality = quality;
    return report;
}

namespace {

// A small step between smooth neighbours: what a block edge of coarse coding looks
// like (real edges in the picture are larger, or sit among other changes).
bool blockStep(int before, int step, int after)
{
    // Differences of 0, 6 and 1 pass. A step of 40 is taken for an edge in the picture, and a
    // neighbour difference of 5 for texture or a ramp.
    return step >= 2 && step <= 24 && before <= 1 && after <= 1;
}

} // namespace

double blockEdgeRatio(const YCbCrFrame& f)
{
    // 1 is the neutral ratio, so a picture too small to judge shows no blocks.
    if (f.isNull() || f.width < 24 || f.height < 24)
        return 1.0;
    // For 10-bit video the shift is 2, which turns a step of 8 code values into 2.
    const int shift = std::max(0, f.bitDepth - 8);
    const auto at = [&](int x, int y) { return int(f.luma[size_t(y) * size_t(f.width) + size_t(x)] >> shift); };
    qint64 onGrid = 0, offGrid = 0, gridPlaces = 0, otherPlaces = 0;
    // Steps between x − 1 and x across rows, and between y − 1 and y down columns;
    // the 4-pixel grid between the 8-pixel one (smaller transforms) counts for neither.
    for (int y = 0; y < f.height; ++y)
        for (int x = 2; x + 1 < f.width; ++x) {
            const bool step = blockStep(std::abs(at(x - 1, y) - at(x - 2, y)), std::abs(at(x, y) - at(x - 1, y)),
                                        std::abs(at(x + 1, y) - at(x, y)));
            // Columns 8, 16 and so on are candidate block edges, 4 and 12 are ignored, and the
            // rest show how often such steps occur by chance. The loop bounds leave room for
            // reading x − 2 and x + 1.
            if (x % 8 == 0) {
                onGrid += step;
                ++gridPlaces;
            } else if (x % 4 != 0) {
                offGrid += step;
                ++otherPlaces;
            }
        }
    for (int y = 2; y + 1 < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const bool step = blockStep(std::abs(at(x, y - 1) - at(x, y - 2)), std::abs(at(x, y) - at(x, y - 1)),
                                        std::abs(at(x, y + 1) - at(x, y)));
            if (y % 8 == 0) {
                onGrid += step;
                ++gridPlaces;
            } else if (y % 4 != 0) {
                offGrid += step;
                ++otherPlaces;
            }
        }
    if (gridPlaces == 0 || otherPlaces == 0)
        return 1.0;
    const double grid = double(onGrid) / double(gridPlaces);
    const double other = double(offGrid) / double(otherPlaces);
    // Too few block steps anywhere is no blocking, whatever their ratio.
    if (grid < kMinBlockSteps)
        return 1.0;
    // The added constant prevents division by zero and tempers small rates. Shares of 0.05 on the
    // grid and 0 off it give 26; 0.05 and 0.03 give about 1.6, under the blocking threshold.
    return (grid + 0.002) / (other + 0.002);
}

// Walks each row once and counts small steps that have flat runs on both sides. A row of 36 pixels
// with nine each of 10, 11, 12 and 13 has steps at x = 9, 18 and 27, each confirmed by the run
// after it, so the row counts as banded.
double bandingShare(const YCbCrFrame& f)
{
    if (f.isNull() || f.width < 3 * kFlatRun)
        return 0.0;
    const int shift = std::max(0, f.bitDepth - 8);
    int banded = 0;
    for (int y = 0; y < f.height; ++y) {
        const quint16* line = f.luma.data() + size_t(y) * size_t(f.width);
        int steps = 0;
        int run = 1; // length of the flat run ending at x - 1
        bool pending = false; // a small step after a long flat run, waiting for the run after it
        for (int x = 1; x < f.width; ++x) {
            const int d = std::abs(int(line[x] >> shift) - int(line[x - 1] >> shift));
            if (d == 0) {
                ++run;
                if (pending && run >= kFlatRun) {
                    // Clearing `pending` keeps a step from being counted again as the run grows.
                    ++steps;
                    pending = false;
                }
                continue;
            }
            // Steps on the 4-pixel grid (the smallest transform) belong to blocks, not bands.
            pending = d <= 3 && run >= kFlatRun && x % 4 != 0;
            // Reset only after `pending` has read the length of the run that just ended. A second
            // step before the new run is long enough replaces the pending one, which is then not
            // counted.
            run = 1;
        }
        banded += steps >= kStepsPerBandedRow;
    }
    return double(banded) / double(f.height);
}

std::expected<CompressionReport, QString> run(const QString& path, double startSeconds, double durationSeconds,
                                              const std::function<void(double)>& progress,
                                              const std::atomic<bool>* cancel)
{
    // The finite tests are needed because NaN passes both comparisons, and infinity would break
    // the bucket count.
    if (!std::isfinite(startSeconds) || !std::isfinite(durationSeconds) || startSeconds < 0 || durationSeconds <= 0)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    const double end = startSeconds + durationSeconds;
    auto log = VideoPacketLog::read(path, startSeconds, end, cancel);
    if (!log || log->packets.isEmpty())
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    if (progress)
        progress(0.3);
    CompressionReport report = fromPackets(*log, startSeconds, durationSeconds);

    auto opened = VideoFrameGenerator::open(path);
    if (!opened)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    VideoFrameGenerator& generator = **opened;
    generator.setTolerance(MediaTime::zero(), MediaTime::fromSeconds(0.25));
    const int wanted = std::max(1, int(std::floor(durationSeconds * kFramesPerSecond)));
    // Beyond the cap the frames are spaced wider, so they still span the whole range.
    const int count = std::min(wanted, kMaxFrames);
    const double step = durationSeconds / count;
    QList<Sample> samples;
    // Cancelling ends the sampling but keeps what was measured; the report then covers the earlier
    // part, and only an empty sample list is an error.
    for (int i = 0; i < count && !(cancel && cancel->load()); ++i) {
        const double at = startSeconds + std::min(step * i, std::max(0.0, durationSeconds - 0.001));
        MediaTime actual;
        auto planes = generator.copyCodeValues(MediaTime::fromSeconds(at), &actual);
        // One undecodable frame is skipped; the loop gives up only at the end of the stream, where
        // later times cannot succeed either.
        if (planes)
            samples.append({at, blockEdgeRatio(*planes), bandingShare(*planes)});
        else if (generator.reachedEnd())
            break;
        if (progress)
            progress(0.3 + 0.7 * double(i + 1) / count);
    }
    if (samples.isEmpty())
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    report.artifactZones = zonesOf(samples, ArtifactZone::ArtifactType::macroblock, end, [](const Sample& s) {
        // A ratio of 6 gives severity 0.5, and 11 or more gives 1.
        return s.blocking > kBlockingRatio ? std::clamp((s.blocking - 1.0) / 10.0, 0.05, 1.0) : 0.0;
    });
    report.artifactZones += zonesOf(samples, ArtifactZone::ArtifactType::banding, end, [](const Sample& s) {
        return s.banding > kBandedShare ? std::clamp(s.banding, 0.05, 1.0) : 0.0;
    });
    // Each list is already in time order, but they were appended one after the other. Being
    // stable, the sort puts blocks before bands that start together.
    std::stable_sort(report.artifactZones.begin(), report.artifactZones.end(),
                     [](const ArtifactZone& a, const ArtifactZone& b) { return a.startSeconds < b.startSeconds; });
    return report;
}

} // namespace CompressionAnalysis

} // namespace oryn
