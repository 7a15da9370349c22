// A long file's waveform is read in ranges at once; the ranges join into the
// result one pass gives, whatever their number, silences across their edges too.

#include "Media/Editing/WaveformAnalysis.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace oryn::test {
namespace {

// Twenty seconds of two tones with gaps that straddle the edges of 2, 3 and 7
// equal ranges (10 s; 6.67 s and 13.33 s; every 2.86 s); the one at 5.5–5.9 s is
// shorter than half a second and is no silence.
QString gappedTones(MediaFixtures& fixtures)
{
    const QString gaps = QStringLiteral("(1-between(t,2.5,3.3))*(1-between(t,5.5,5.9))*(1-between(t,6.2,7.0))"
                                        "*(1-between(t,9.6,10.5))*(1-between(t,13.0,13.6))*(1-between(t,16.9,17.5))");
    return fixtures.expressionWav(QStringLiteral("gapped_tones"),
                                  QStringLiteral("0.5*sin(2*PI*440*t)*(0.6+0.4*sin(t))*") + gaps
                                      + QStringLiteral("|0.3*sin(2*PI*620*t)*") + gaps,
                                  20.0);
}

QString encoded(MediaFixtures& fixtures, const QString& wav, const char* codec, const QString& extension)
{
    return fixtures.make(QStringLiteral("gapped_tones_v1.") + extension, [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-i", wav, "-c:a", codec, "-b:a", "192k", out});
    });
}

/// The analysis of `path` in `parts` ranges is the one-pass analysis `one`.
void expectLikeOnePass(const QString& path, const WaveformAnalysis& one, int parts)
{
    SCOPED_TRACE(parts);
    const auto split = WaveformAnalysis::analyseInParts(path, 200, -40, parts);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->frameCount, one.frameCount);
    EXPECT_EQ(split->sampleRate, one.sampleRate);
    ASSERT_EQ(split->samples.size(), one.samples.size());
    for (qsizetype i = 0; i < one.samples.size(); ++i)
        ASSERT_NEAR(split->samples[i], one.samples[i], 1e-6) << i;
    EXPECT_EQ(split->silences, one.silences);
}

/// A copy of the 20-second stereo float WAV `wav` in `dir` cut after `seconds` and
/// `extraBytes` more, its header still counting twenty seconds; empty on failure.
QString cutCopy(const QTemporaryDir& dir, const QString& wav, int seconds, qint64 extraBytes)
{
    const QString cut = dir.filePath(QStringLiteral("cut.wav"));
    QFile::remove(cut);
    if (!QFile::copy(wav, cut))
        return {};
    QFile file(cut);
    const qint64 header = file.size() - qint64(20 * 48000) * 2 * 4;
    return file.resize(header + qint64(seconds * 48000) * 2 * 4 + extraBytes) ? cut : QString();
}

TEST(WaveformParts, AnyNumberOfRangesGivesTheEnvelopeAndSilencesOfOnePass)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString wav = gappedTones(fixtures);
    ASSERT_FALSE(wav.isEmpty());
    const struct {
        QString path;
        double tolerance; // seconds
    } cases[] = {
        {wav, 0.02},
        {encoded(fixtures, wav, "aac", QStringLiteral("m4a")), 0.02},
        {encoded(fixtures, wav, "flac", QStringLiteral("flac")), 0.02},
        // Cannot seek exactly: one pass. Raw ADTS keeps the encoder's priming, so
        // its sound comes a little late.
        {encoded(fixtures, wav, "aac", QStringLiteral("aac")), 0.05},
    };
    const double edges[][2] = {{2.5, 3.3}, {6.2, 7.0}, {9.6, 10.5}, {13.0, 13.6}, {16.9, 17.5}};
    for (const auto& [path, tolerance] : cases) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_FALSE(path.isEmpty());
        const auto one = WaveformAnalysis::analyseInParts(path, 200, -40, 1);
        ASSERT_TRUE(one);
        ASSERT_EQ(one->samples.size(), 200);
        ASSERT_EQ(one->silences.size(), std::size(edges));
        for (size_t i = 0; i < std::size(edges); ++i) {
            EXPECT_NEAR(one->silences[qsizetype(i)].startSeconds, edges[i][0], tolerance) << i;
            EXPECT_NEAR(one->silences[qsizetype(i)].endSeconds, edges[i][1], tolerance) << i;
        }
        for (const int parts : {2, 3, 7})
            expectLikeOnePass(path, *one, parts);
    }
}

TEST(WaveformParts, AFileShorterThanItsHeaderSaysReadsAsOnePassReadsIt)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString wav = gappedTones(fixtures);
    ASSERT_FALSE(wav.isEmpty());
    QTemporaryDir dir;
    // Twelve of the twenty seconds the header still counts, cut at a whole frame.
    const QString cut = cutCopy(dir, wav, 12, 0);
    ASSERT_FALSE(cut.isEmpty());
    const auto one = WaveformAnalysis::analyseInParts(cut, 200, -40, 1);
    ASSERT_TRUE(one);
    EXPECT_NEAR(one->durationSeconds(), 12.0, 0.1);
    for (const int parts : {3, 7})
        expectLikeOnePass(cut, *one, parts);
}

TEST(WaveformParts, AFileCutInsideASampleKeepsEveryWholeFrameBeforeTheCut)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString wav = gappedTones(fixtures);
    ASSERT_FALSE(wav.isEmpty());
    QTemporaryDir dir;
    // A recording that stopped mid-write: twelve seconds and three bytes of a frame.
    const QString cut = cutCopy(dir, wav, 12, 3);
    ASSERT_FALSE(cut.isEmpty());
    const auto one = WaveformAnalysis::analyseInParts(cut, 200, -40, 1);
    ASSERT_TRUE(one);
    EXPECT_NEAR(one->durationSeconds(), 12.0, 0.1);
    expectLikeOnePass(cut, *one, 3);
}

TEST(WaveformParts, CancellingStopsEveryRange)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString wav = gappedTones(fixtures);
    ASSERT_FALSE(wav.isEmpty());
    std::atomic<bool> cancelled = false;
    int calls = 0;
    const auto stopped = WaveformAnalysis::analyseInParts(wav, 200, -40, 3, &cancelled, [&](float) {
        if (++calls == 3)
            cancelled = true;
    });
    EXPECT_FALSE(stopped);
    EXPECT_LT(calls, 50);
}

} // namespace
} // namespace oryn::test
