// The beat detector on click tracks made by ffmpeg's aevalsrc (tempo within the
// window's quantisation of the nominal one and of the tempo aubio's onsets give),
// its rules on hand-made envelopes, the files it must survive, and the store's
// states around a real analysis job.

#include "AI/BeatSync/AIBeatSyncStore.h"
#include "AI/BeatSync/BeatOnsetDetector.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

/// Decaying 880 Hz clicks every beat of `bpm` from `offset` s; `channels` "right"
/// puts them in the right channel of a stereo file only.
QString clickTrack(MediaFixtures& fixtures, double bpm, double offset, double seconds, int rate = 48000,
                   const QString& channels = {})
{
    const double period = 60.0 / bpm;
    const QString click = QStringLiteral("gte(t,%1)*exp(-mod(t-%1,%2)*60)*0.8*sin(2*PI*880*t)")
                              .arg(offset, 0, 'f', 6)
                              .arg(period, 0, 'f', 9);
    const QString expression = channels == QLatin1String("right") ? QStringLiteral("0|") + click : click;
    const QString tag = QStringLiteral("beat_%1_%2_%3_%4_%5")
                            .arg(bpm)
                            .arg(offset)
                            .arg(seconds)
                            .arg(rate)
                            .arg(channels.isEmpty() ? QStringLiteral("mono") : channels);
    return fixtures.expressionWav(tag, expression, seconds, rate);
}

/// The tempo of the median gap between the onsets aubio finds in the file.
std::optional<double> aubioOnsetTempo(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("aubio"), {"onset", "-i", path});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return std::nullopt;
    QList<double> times;
    for (const QString& t :
         QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        times.append(t.toDouble());
    QList<double> gaps;
    for (qsizetype i = 1; i < times.size(); ++i)
        gaps.append(times[i] - times[i - 1]);
    if (gaps.isEmpty())
        return std::nullopt;
    std::sort(gaps.begin(), gaps.end());
    return 60.0 / gaps[gaps.size() / 2];
}

void expectGridFollowsTheTempo(const BeatSyncResult& r, double duration, const char* what)
{
    ASSERT_FALSE(r.beatPositions.isEmpty()) << what;
    const double period = 60.0 / r.bpm;
    for (qsizetype i = 1; i < r.beatPositions.size(); ++i)
        EXPECT_NEAR(r.beatPositions[i] - r.beatPositions[i - 1], period, 1e-9) << what;
    EXPECT_LT(r.beatPositions.last(), duration) << what;
    EXPECT_GE(r.beatPositions.last() + period, duration - 1e-9) << what;
    ASSERT_EQ(r.downbeatPositions.size(), (r.beatPositions.size() + 3) / 4) << what;
    for (qsizetype i = 0; i < r.downbeatPositions.size(); ++i)
        EXPECT_EQ(r.downbeatPositions[i], r.beatPositions[i * 4]) << what;
}

class AIBeatSync : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
};

TEST_F(AIBeatSync, ClickTracksGiveTheirTempoAndAgreeWithAubio)
{
    for (const double bpm : {80.0, 100.0, 120.0, 128.0, 150.0}) {
        for (const double offset : {0.0, 0.37}) {
            const QString path = clickTrack(fixtures, bpm, offset, 30);
            ASSERT_FALSE(path.isEmpty());
            const BeatSyncResult r = BeatOnsetDetector::detect(path);
            const std::string what = std::to_string(bpm) + " BPM from " + std::to_string(offset);
            EXPECT_NEAR(r.bpm, bpm, bpm * 0.03) << what;
            const std::optional<double> aubio = aubioOnsetTempo(path);
            ASSERT_TRUE(aubio) << what;
            EXPECT_NEAR(r.bpm, *aubio, *aubio * 0.03) << what;
            // The grid starts at the first onset: the first click after the very
            // start (a click at 0 is no peak: nothing comes before it).
            const double firstClick = offset > 0 ? offset : 60.0 / bpm;
            ASSERT_FALSE(r.energyPeaks.isEmpty()) << what;
            EXPECT_NEAR(r.energyPeaks.first(), firstClick, 512.0 / 48000 + 1e-9) << what;
            EXPECT_EQ(r.beatPositions.first(), r.energyPeaks.first()) << what;
            EXPECT_EQ(r.energyPeaks.size(), 30) << what;
            // Every click but one at the very start is an onset; each gap is kept.
            int clicks = 0;
            for (double t = offset; t < 30 - 0.05; t += 60.0 / bpm)
                clicks += t > 0.01;
            EXPECT_NEAR(r.confidence, std::min((clicks - 1) / 40.0 * 0.8 + 0.15, 0.95), 1e-9) << what;
            expectGridFollowsTheTempo(r, 30.0, what.c_str());
        }
    }
}

/// An envelope of `windows` zeros with a peak of 1 at each listed window.
QList<double> envelope(int windows, const QList<int>& peaks)
{
    QList<double> e(windows, 0.0);
    for (const int p : peaks)
        e[p] = 1.0;
    return e;
}

TEST_F(AIBeatSync, EnvelopeRulesFollowTheirExamples)
{
    // At a rate of 5,120 a window lasts 0.1 s, so window j starts at j / 10 s.
    const double rate = 5120;
    struct Case {
        const char* what;
        QList<double> energies;
        double bpm;
        double confidence;
        QList<double> peaks;
    } cases[] = {
        {"eight windows", envelope(8, {2, 4}), 120, 0, {}},
        {"silence", envelope(40, {}), 120, 0, {}},
        {"four onsets", envelope(40, {2, 8, 14, 20}), 120, 0, {0.2, 0.8, 1.4, 2.0}},
        {"a median gap of 0.5 s",
         envelope(60, {5, 10, 15, 20, 25, 30}),
         120,
         5 / 40.0 * 0.8 + 0.15,
         {0.5, 1.0, 1.5, 2.0, 2.5, 3.0}},
        {"a median of 1.5 s doubles to 80",
         envelope(120, {5, 20, 35, 50, 65}),
         80,
         4 / 40.0 * 0.8 + 0.15,
         {0.5, 2.0, 3.5, 5.0, 6.5}},
        {"an even count takes the upper middle",
         envelope(80, {2, 5, 9, 14, 20}),
         60 / 0.5,
         0.23,
         {0.2, 0.5, 0.9, 1.4, 2.0}},
    };
    for (const Case& c : cases) {
        const BeatSyncResult r = BeatOnsetDetector::fromEnvelope(c.energies, qint64(c.energies.size()) * 512, rate);
        EXPECT_DOUBLE_EQ(r.bpm, c.bpm) << c.what;
        EXPECT_NEAR(r.confidence, c.confidence, 1e-12) << c.what;
        ASSERT_EQ(r.energyPeaks.size(), c.peaks.size()) << c.what;
        for (qsizetype i = 0; i < c.peaks.size(); ++i)
            EXPECT_NEAR(r.energyPeaks[i], c.peaks[i], 1e-9) << c.what;
    }
    // At 10,240 a window lasts 0.05 s: peaks 0.15 s apart keep the earlier one,
    // even when the later is stronger; 0.2 s apart both stay.
    QList<double> close = envelope(80, {20, 23, 40, 44});
    close[23] = 3;
    EXPECT_EQ(BeatOnsetDetector::fromEnvelope(close, 80 * 512, 10240).energyPeaks, (QList<double>{1.0, 2.0, 2.2}));

    // A median of 0.25 s gives 240, halved to 120 (window 0.25 s at a rate of 2,048).
    const BeatSyncResult quick = BeatOnsetDetector::fromEnvelope(envelope(40, {2, 4, 6, 8, 10, 12}), 40 * 512, 2048);
    EXPECT_DOUBLE_EQ(quick.bpm, 120);
    // More than 30 onsets: the first 30; 40 kept gaps cap the confidence.
    QList<int> many;
    for (int j = 2; j < 400; j += 5)
        many.append(j);
    const BeatSyncResult busy = BeatOnsetDetector::fromEnvelope(envelope(400, many), 400 * 512, rate);
    ASSERT_EQ(busy.energyPeaks.size(), 30);
    EXPECT_NEAR(busy.energyPeaks.last(), (2 + 29 * 5) / 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(busy.confidence, 0.95);
    // Silence: a grid from 0 every 0.5 s up to the end of what was read.
    const BeatSyncResult quiet = BeatOnsetDetector::fromEnvelope(envelope(40, {}), 40 * 512, rate);
    EXPECT_EQ(quiet.beatPositions.size(), 8);
    EXPECT_EQ(quiet.downbeatPositions, (QList<double>{0.0, 2.0}));
    EXPECT_TRUE(quiet.energyPeaks.isEmpty());
}

TEST_F(AIBeatSync, FilesItCannotUseGiveTheFallbackAndOthersAreBounded)
{
    const BeatSyncResult fallback = BeatOnsetDetector::fallback();
    EXPECT_EQ(BeatOnsetDetector::detect(fixtures.stillJpeg()), fallback);
    EXPECT_EQ(BeatOnsetDetector::detect(
                  fixtures.expressionWav(QStringLiteral("beat_short"), QStringLiteral("0.5*sin(2*PI*440*t)"), 0.09)),
              fallback);
    EXPECT_EQ(BeatOnsetDetector::detect(QStringLiteral("/nonexistent/music.wav")), fallback);
    EXPECT_EQ(BeatOnsetDetector::detect(fixtures.truncatedCopy(clickTrack(fixtures, 120, 0.37, 10), 40)), fallback);
    EXPECT_EQ(BeatOnsetDetector::detect(fixtures.textFile(QStringLiteral("beat_notes.mp3"), "not music at all")),
              fallback);

    const BeatSyncResult silence =
        BeatOnsetDetector::detect(fixtures.expressionWav(QStringLiteral("beat_silence"), QStringLiteral("0"), 5));
    EXPECT_EQ(silence.bpm, 120);
    EXPECT_TRUE(silence.energyPeaks.isEmpty());
    EXPECT_EQ(silence.beatPositions.size(), 10);
    EXPECT_EQ(silence.downbeatPositions, (QList<double>{0.0, 2.0, 4.0}));

    // Stereo with the clicks in the right channel only: both channels count.
    const BeatSyncResult right = BeatOnsetDetector::detect(clickTrack(fixtures, 100, 0.37, 20, 48000, "right"));
    EXPECT_NEAR(right.bpm, 100, 3);
    // 32 channels with the clicks in the first only.
    QStringList channels{QStringLiteral("gte(t,0.37)*exp(-mod(t-0.37,0.5)*60)*0.8*sin(2*PI*880*t)")};
    for (int i = 1; i < 32; ++i)
        channels.append(QStringLiteral("0"));
    const BeatSyncResult wide = BeatOnsetDetector::detect(
        fixtures.expressionWav(QStringLiteral("beat_32_channels"), channels.join(QLatin1Char('|')), 10));
    EXPECT_NEAR(wide.bpm, 120, 3.6);
    // 8 kHz and 192 kHz files.
    EXPECT_NEAR(BeatOnsetDetector::detect(clickTrack(fixtures, 120, 0.37, 20, 8000)).bpm, 120, 3.6);
    EXPECT_NEAR(BeatOnsetDetector::detect(clickTrack(fixtures, 120, 0.37, 20, 192000)).bpm, 120, 3.6);
    // Two minutes: only the first 90 s are read.
    const BeatSyncResult longer = BeatOnsetDetector::detect(clickTrack(fixtures, 120, 0.37, 120));
    ASSERT_FALSE(longer.beatPositions.isEmpty());
    EXPECT_LT(longer.beatPositions.last(), 90.0);
    EXPECT_GT(longer.beatPositions.last(), 89.0);
}

TEST_F(AIBeatSync, TheStoreShowsEachStateAndKeepsAnEarlierResultUnderTheMessage)
{
    JobRegistry jobs;
    AIBeatSyncStore store(&jobs);
    EXPECT_EQ(store.strategy(), BeatSyncStrategy::downbeatsOnly);
    EXPECT_EQ(store.minimumClipLengthFrames(), 15);
    store.setNudgeFrames(40);
    EXPECT_EQ(store.nudgeFrames(), 10);
    store.setMinimumClipLengthFrames(61);
    EXPECT_EQ(store.minimumClipLengthFrames(), 60);
    store.setMinimumClipLengthFrames(1);
    EXPECT_EQ(store.minimumClipLengthFrames(), 3);

    MediaAsset music;
    music.id = QStringLiteral("m");
    music.name = QStringLiteral("Song");
    music.filePath = clickTrack(fixtures, 120, 0.37, 20);
    store.analyze(music);
    EXPECT_TRUE(store.isAnalyzing());
    EXPECT_FALSE(store.syncResult());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.isAnalyzing(); }, 600'000));
    ASSERT_TRUE(store.syncResult());
    EXPECT_NEAR(store.syncResult()->bpm, 120, 3.6);
    EXPECT_EQ(store.analysedAssetID(), QStringLiteral("m"));

    store.analyze(std::nullopt);
    EXPECT_EQ(store.errorMessage(), QString::fromUtf8(AIBeatSyncStore::kNoTrackMessage));
    EXPECT_TRUE(store.syncResult());
    EXPECT_FALSE(store.isAnalyzing());

    // A cancelled analysis publishes nothing.
    store.analyze(music);
    store.cancel();
    EXPECT_FALSE(store.isAnalyzing());
    QSignalSpy changes(&store, &AIBeatSyncStore::changed);
    jobs.waitForIdle();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(changes.size(), 0);
    EXPECT_FALSE(store.syncResult());
}

TEST_F(AIBeatSync, TheMusicTrackIsTheFirstAudioFileByExtension)
{
    const auto asset = [](const QString& id, const QString& path) {
        MediaAsset a;
        a.id = id;
        a.filePath = path;
        return a;
    };
    EXPECT_EQ(AIBeatSyncStore::chooseMusicAsset({asset("v", "/m/clip.mov"), asset("s", "/m/SONG.MP3")})->id, "s");
    EXPECT_EQ(AIBeatSyncStore::chooseMusicAsset({asset("v", "/m/clip.mov")})->id, "v");
    EXPECT_FALSE(AIBeatSyncStore::chooseMusicAsset({}));
}

} // namespace
} // namespace oryn
