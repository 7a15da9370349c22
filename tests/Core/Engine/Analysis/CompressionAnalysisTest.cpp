// Compression analysis measured from the packets and pictures of generated files:
// the per-second history, peak and key frames agree with ffprobe's packet list.
#include "Core/Engine/Analysis/CompressionAnalysis.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Media/VideoPacketLog.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::MediaFixtures;

// One MediaFixtures serves every test in this file that needs media. It is built on the first call
// and kept until the process ends.
MediaFixtures& fixtures()
{
    static MediaFixtures f{test::fixtureCacheDir()};
    return f;
}

// A 320×180 H.264 file of `source` at 30 fps with a key frame every `gop` frames
// and the given rate control.
QString encoded(const QString& tag, const QString& source, int gop, const QStringList& rate)
{
    // The file name is made from the tag alone, so calls that differ in source, GOP or rate
    // control need different tags. The two crf_g45 cases below agree in all three and can share a
    // file.
    return fixtures().make(QStringLiteral("ca_%1_v1.mp4").arg(tag), [&](const QString& out) {
        // Equal -g and -keyint_min, with scene-cut detection off, put key frames exactly `gop`
        // frames apart, which the interval checks rely on. The rate options come before the output
        // path because ffmpeg applies options to the file that follows them.
        return MediaFixtures::ffmpeg(QStringList{"-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "veryfast",
                                                 "-g", QString::number(gop), "-keyint_min", QString::number(gop),
                                                 "-sc_threshold", "0", "-pix_fmt", "yuv420p"}
                                     + rate + QStringList{out});
    });
}

TEST(CompressionAnalysis, GradesFollowTheCodecsReferenceRate)
{
    // Quality is the bitrate divided by the codec's reference rate, held within 0 and 1. 13750 of
    // 25000 kbps gives 0.55 for H.264, while 8250 of 15000 gives the same for HEVC. The H.264 rows
    // sit on the lower bound of each grade, and the zero and negative rates both end at F with
    // quality 0.
    const struct {
        const char* codec;
        double kbps;
        const char* grade;
        double quality;
    } cases[] = {
        {"H.264", 22500, "A", 0.9},
        {"H.264", 30000, "A", 1.0},
        {"H.264", 18750, "B", 0.75},
        {"H.264", 13750, "C", 0.55},
        {"H.264", 8750, "D", 0.35},
        {"H.264", 8749, "F", 0.34996},
        {"H.265 / HEVC", 8250, "C", 0.55},
        {"H.265 / HEVC", 5000, "F", 1.0 / 3},
        {"AV1", 13500, "A", 0.9},
        {"Apple ProRes", 11250, "B", 0.75},
        {"DNxHD", 22500, "A", 0.9},
        {"mpeg4", 0, "F", 0},
        {"H.264", -5, "F", 0},
    };
    for (const auto& c : cases) {
        const auto [grade, quality] = CompressionAnalysis::grade(QString::fromUtf8(c.codec), c.kbps);
        EXPECT_EQ(grade, QString::fromLatin1(c.grade)) << c.codec << " " << c.kbps;
        // The tolerance is wider than the gap between 0.35 and 0.34996, so it is the grade check
        // that separates 8750 from 8749 kbps.
        EXPECT_NEAR(quality, c.quality, 1e-4) << c.codec << " " << c.kbps;
    }
}

TEST(CompressionAnalysis, CodecAndProfileFromTheStreamsParameters)
{
    // A codec without a display name of its own is shown by its fourCC, or by its stream name when
    // that is empty too, as with vp9. The profile falls back in the same way, except that H.264
    // with neither a profile nor a fourCC reads "AVC".
    const struct {
        const char* name;
        const char* profile;
        const char* fourCC;
        const char* codec;
        const char* shownProfile;
    } cases[] = {
        {"h264", "High", "avc1", "H.264", "High"},
        {"h264", "", "", "H.264", "AVC"},
        {"hevc", "Main 10", "hvc1", "H.265 / HEVC", "Main 10"},
        {"av1", "Main", "av01", "AV1", "Main"},
        {"prores", "", "apcn", "Apple ProRes", "apcn"},
        {"dnxhd", "", "AVdn", "DNxHD", "AVdn"},
        {"mpeg4", "", "FMP4", "FMP4", "FMP4"},
        {"vp9", "", "", "vp9", "vp9"},
    };
    for (const auto& c : cases) {
        VideoPacketLog log;
        log.codecName = QString::fromLatin1(c.name);
        log.profileName = QString::fromLatin1(c.profile);
        log.fourCC = QString::fromLatin1(c.fourCC);
        const auto [codec, profile] = CompressionAnalysis::codecOf(log);
        EXPECT_EQ(codec, QString::fromUtf8(c.codec)) << c.name;
        EXPECT_EQ(profile, QString::fromUtf8(c.shownProfile)) << c.name;
    }
}

// One line of ffprobe's packet list, with its time counted from the start of the stream.
struct ProbedPacket {
    double seconds;
    qint64 bytes;
    bool key;
};

QList<ProbedPacket> ffprobePackets(const QString& path)
{
    QProcess process;
    // With p=0 the CSV lines carry no section name, so the fields are the time, size and flags at
    // indexes 0 to 2.
    process.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time,size,flags", "-of",
                   "csv=p=0", path});
    // Waits without a time limit, so the whole list is there before it is read.
    process.waitForFinished(-1);
    const double start =
        MediaFixtures::ffprobe(path, QStringLiteral("stream=start_time"), {"-select_streams", "v:0"}).toDouble();
    QList<ProbedPacket> out;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList f = line.trimmed().split(QLatin1Char(','));
        // Skips the empty string that split leaves after the last newline, and any line too short
        // to index.
        if (f.size() < 3)
            continue;
        // ffprobe marks a key packet with a K among its flags.
        out.append({f[0].toDouble() - start, f[1].toLongLong(), f[2].contains(QLatin1Char('K'))});
    }
    return out;
}

TEST(CompressionAnalysis, HistoryPeakAndKeyFramesEqualFfprobesPacketSums)
{
    // At 30 fps a GOP of 15 puts a key frame in every second. A GOP of 45 puts them at 0, 1.5, 3
    // and 4.5 s, so seconds 2 and 5 have none and the false side of isKeyframe is tested as well.
    const struct {
        const char* tag;
        int gop;
        QStringList rate;
        double from, length;
    } cases[] = {
        {"cbr_g15", 15, {"-b:v", "600k", "-maxrate", "600k", "-bufsize", "300k"}, 0, 6},
        {"crf_g45", 45, {"-crf", "20", "-bf", "2"}, 0, 6},
        {"crf_g45", 45, {"-crf", "20", "-bf", "2"}, 2, 3}, // a clip of seconds 2 to 5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " from " << c.from);
        const QString path =
            encoded(QString::fromLatin1(c.tag), QStringLiteral("testsrc2=s=320x180:r=30:d=6"), c.gop, c.rate);
        ASSERT_FALSE(path.isEmpty());
        const auto report = CompressionAnalysis::run(path, c.from, c.length, {}, nullptr);
        ASSERT_TRUE(report) << report.error().toStdString();
        EXPECT_EQ(report->codec, QStringLiteral("H.264"));
        EXPECT_EQ(report->profile, QStringLiteral("High"));

        const int seconds = int(c.length);
        // One bucket for each second, so the case lengths must be whole numbers.
        QList<qint64> bytes(seconds, 0);
        QList<bool> keys(seconds, false);
        QList<double> keyTimes;
        qint64 total = 0;
        for (const ProbedPacket& p : ffprobePackets(path)) {
            // The slack absorbs rounding in the printed times: a packet at the clip's start is
            // kept, and one at its end belongs to the next clip.
            if (p.seconds < c.from - 1e-6 || p.seconds >= c.from + c.length - 1e-6)
                continue;
            // This slack matches the one above. A packet at 2.9999999 s counts towards second 3,
            // and the index still stays below `seconds`.
            const int i = int(std::floor(p.seconds - c.from + 1e-6));
            bytes[i] += p.bytes;
            total += p.bytes;
            keys[i] = keys[i] || p.key;
            if (p.key)
                keyTimes.append(p.seconds);
        }
        ASSERT_EQ(report->bitrateHistory.size(), seconds);
        double peak = 0;
        for (int i = 0; i < seconds; ++i) {
            // Each bucket spans one second, so its kilobits are already kilobits per second.
            EXPECT_NEAR(report->bitrateHistory[i].kbps, bytes[i] * 8 / 1000.0, 1e-6) << "second " << i;
            EXPECT_EQ(report->bitrateHistory[i].isKeyframe, keys[i]) << "second " << i;
            EXPECT_NEAR(report->bitrateHistory[i].timeSeconds, c.from + i, 1e-9);
            peak = std::max(peak, bytes[i] * 8 / 1000.0);
        }
        EXPECT_NEAR(report->peakBitrateKbps, peak, 1e-6);
        EXPECT_NEAR(report->avgBitrateKbps, total * 8 / 1000.0 / c.length, 1e-6);
        // An interval needs two key frames. It is measured in frames, not seconds, so it should
        // equal the GOP.
        if (keyTimes.size() >= 2) {
            EXPECT_NEAR(report->keyframeInterval, c.gop, 0.01);
        }
        // The peak has to come from the packets, not from the average times a fixed factor.
        EXPECT_NE(report->peakBitrateKbps, report->avgBitrateKbps * 1.4);
        EXPECT_EQ(report->skippedPackets, 0);
    }
}

// The ramp has 16 levels, 60 to 75, each 21 pixels wide but the last. Coding it with -qp 0 keeps
// the steps exact, whereas -qp 51 is the coarsest setting for 8-bit H.264.
TEST(CompressionAnalysis, BlocksAndBandsAreFoundWhereTheyAre)
{
    // A shallow ramp of a few flat levels bands; coarse coding of fine detail blocks;
    // a well-coded picture with a camera's grain does neither.
    const QString banded = encoded(QStringLiteral("banded21"),
                                   QStringLiteral("nullsrc=s=320x180:r=30:d=2,format=yuv420p,geq=lum='60+floor(X/21)':"
                                                  "cb=128:cr=128"),
                                   30, {"-qp", "0"});
    const QString blocky =
        encoded(QStringLiteral("blocky"), QStringLiteral("testsrc2=s=320x180:r=30:d=2,noise=alls=60:allf=t"), 30,
                {"-qp", "51"});
    const QString clean =
        encoded(QStringLiteral("clean_grain"), QStringLiteral("testsrc2=s=320x180:r=30:d=2,noise=alls=12:allf=t"), 30,
                {"-crf", "12"});
    // Collects the kinds of zone found and checks that each zone lies within the two seconds. A
    // failed run returns an empty set, which would satisfy the clean case, so the EXPECT_TRUE is
    // what reports it.
    const auto kinds = [](const QString& path) {
        const auto report = CompressionAnalysis::run(path, 0, 2, {}, nullptr);
        EXPECT_TRUE(report);
        QSet<ArtifactZone::ArtifactType> found;
        if (report)
            for (const ArtifactZone& z : report->artifactZones) {
                found.insert(z.type);
                EXPECT_GE(z.startSeconds, 0);
                EXPECT_LE(z.endSeconds, 2.0);
                EXPECT_GT(z.severity, 0);
            }
        return found;
    };
    using T = ArtifactZone::ArtifactType;
    // Comparing whole sets also shows that the other kind of artifact was not reported.
    EXPECT_EQ(kinds(banded), QSet<T>{T::banding});
    EXPECT_EQ(kinds(blocky), QSet<T>{T::macroblock});
    EXPECT_TRUE(kinds(clean).isEmpty());
}

TEST(CompressionAnalysis, AStreamWithoutTimesIsLaidOutAtItsFrameRate)
{
    // A raw H.264 stream states no packet times; its packets follow at 30 fps.
    const QString raw = fixtures().make(QStringLiteral("ca_raw_v1.h264"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30:d=3", "-c:v", "libx264", "-preset",
                                      "veryfast", "-g", "15", "-f", "h264", out});
    });
    ASSERT_FALSE(raw.isEmpty());
    // An infinite length takes in the whole stream: 3 s at 30 fps is 90 packets, and packet 45
    // falls at 45 / 30 = 1.5 s.
    const auto log = VideoPacketLog::read(raw, 0, std::numeric_limits<double>::infinity());
    ASSERT_TRUE(log);
    ASSERT_EQ(log->packets.size(), 90);
    EXPECT_EQ(log->skippedPackets, 0);
    EXPECT_NEAR(log->packets[45].seconds, 1.5, 1e-9);
    const auto report = CompressionAnalysis::fromPackets(*log, 0, 3);
    ASSERT_EQ(report.bitrateHistory.size(), 3);
    for (const BitratePoint& p : report.bitrateHistory)
        EXPECT_TRUE(p.isKeyframe);
    EXPECT_NEAR(report.keyframeInterval, 15, 0.01);
}

TEST(CompressionAnalysis, UnreadableFilesGiveNoReport)
{
    // A missing file, an empty one, damaged or oversized video and a file with sound only must all
    // end in the same message, whatever the cause.
    const QString cases[] = {
        QStringLiteral("/nonexistent/clip.mov"),
        fixtures().zeroByteFile(QStringLiteral("mp4")),
        fixtures().undecodableStream(),
        fixtures().hugeDimensionsAvi(),
        fixtures().sineWav(48000),
        fixtures().truncatedCopy(fixtures().indexedH264Mp4(), 2000),
    };
    for (const QString& path : cases) {
        const auto report = CompressionAnalysis::run(path, 0, 2.0, {}, nullptr);
        // Stops the test here if a report came back, since error() is only meaningful on a
        // failure.
        ASSERT_FALSE(report) << path.toStdString();
        EXPECT_EQ(report.error(), ClipPictureSampler::unreadableMessage());
    }
}

} // namespace
} // namespace oryn
