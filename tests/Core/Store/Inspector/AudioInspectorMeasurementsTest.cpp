// The audio tab's measurements from real files: the sync check against the paired
// video's sound (an offset of 7 frames reads 7, unrelated sound reads no match) and
// the loudness of the clip's range against ffmpeg's ebur128.

#include "Core/Store/Inspector/AudioInspectorModel.h"

#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "support/MediaFixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Six seconds of pink noise bursts (a room with speech-like gaps) delayed by
/// `delayMs`, 48 kHz mono.
QString room(const QString& tag, int delayMs, int seed = 11)
{
    return fixtures().make(QStringLiteral("inspector_sync_%1_v1.wav").arg(tag), [=](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", QStringLiteral("anoisesrc=d=6:c=pink:seed=%1:a=0.3:r=48000").arg(seed), "-af",
             QStringLiteral("volume='if(lt(mod(t,1.3),0.7),1,0.1)':eval=frame,adelay=%1").arg(delayMs), "-t", "6",
             "-c:a", "pcm_s16le", out});
    });
}

QString verdictFor(const AudioInspectorMedia& media)
{
    FakeScheduler clock;
    AudioInspectorModel m(test::clip(QStringLiteral("a"), 0, 60, NLEClipType::audio), std::nullopt, {}, clock);
    m.setMedia(media);
    m.autoDetectSync();
    EXPECT_EQ(m.syncAnalysisRunning(), media.pairedPath.has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.syncAnalysisRunning(); }, 600'000));
    return m.lastSyncResult();
}

TEST(AudioInspectorModel, SyncReadsTheMeasuredOffsetAgainstThePairedSound)
{
    AudioInspectorMedia media;
    media.frameRate = 30;
    media.clipPath = room(QStringLiteral("recorder"), 0);
    // The camera heard the same room 7 frames (233.33 ms) later.
    media.pairedPath = room(QStringLiteral("camera7"), 233);
    EXPECT_EQ(verdictFor(media), AudioInspectorRules::syncVerdict(7, true));

    // Clips placed apart on the timeline add their own difference.
    media.pairBaseFrames = -3;
    EXPECT_EQ(verdictFor(media), AudioInspectorRules::syncVerdict(4, true));

    media.pairBaseFrames = 0;
    media.pairedPath = room(QStringLiteral("other"), 0, 99);
    EXPECT_EQ(verdictFor(media), AudioInspectorRules::syncVerdict(std::nullopt, true));

    media.pairedPath.reset();
    EXPECT_EQ(verdictFor(media), AudioInspectorRules::syncVerdict(std::nullopt, false));
}

/// ffmpeg's ebur128 integrated loudness and true peak of `path`.
std::pair<double, double> ebur128(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {"-nostdin", "-hide_banner", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"});
    p.waitForFinished(-1);
    const QString log = QString::fromUtf8(p.readAllStandardError());
    const QString summary = log.mid(log.lastIndexOf(QStringLiteral("Summary:")));
    const auto read = [&](const char* pattern) {
        const auto m = QRegularExpression(QString::fromLatin1(pattern)).match(summary);
        return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
    };
    return {read("I:\\s*(-?[0-9.]+) LUFS"), read("Peak:\\s*(-?[0-9.]+) dBFS")};
}

TEST(AudioInspectorModel, LoudnessIsMeasuredOverTheClipsRangeLikeEbur128)
{
    const QString path = fixtures().make("inspector_loudness_v1.wav", [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "anoisesrc=d=8:c=pink:seed=5:a=0.2:r=48000", "-f", "lavfi",
                                      "-i", "sine=frequency=440:sample_rate=48000:duration=8", "-filter_complex",
                                      "[0][1]amerge=inputs=2[a]", "-map", "[a]", "-c:a", "pcm_s16le", out});
    });
    const auto [integrated, peak] = ebur128(path);
    ASSERT_FALSE(std::isnan(integrated));
    FakeScheduler clock;
    ClipAudioAnalysis analysis;
    analysis.label = QStringLiteral("Clean dialogue");
    AudioInspectorModel m(test::clip(QStringLiteral("a"), 0, 240, NLEClipType::audio), analysis, {}, clock);
    AudioInspectorMedia media;
    media.clipPath = path;
    media.sourceStartSeconds = 0;
    media.sourceEndSeconds = 8;
    m.setMedia(media);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.loudness().has_value(); }, 600'000));
    EXPECT_NEAR(m.loudness()->integratedLUFS, integrated, 0.1);
    EXPECT_NEAR(m.loudness()->truePeakDBFS, peak, 0.2);
    EXPECT_GE(m.loudness()->loudnessRange, 0);

    // Without an analysis nothing is measured (the section is not shown).
    AudioInspectorModel none(test::clip(QStringLiteral("b"), 0, 240, NLEClipType::audio), std::nullopt, {}, clock);
    none.setMedia(media);
    EXPECT_FALSE(none.measuringLoudness());
}

} // namespace
} // namespace oryn
