// The waveform trimmer reduces the whole file by its bucket rule, finds silence
// where the sound really is silent, and keeps its handles working over a file it
// cannot read.

#include "Media/Editing/WaveformAnalysis.h"
#include "Media/Editing/WaveformTrimmerModel.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <span>

namespace oryn::test {
namespace {

/// The file as ffmpeg decodes it to 32-bit floats, one list per channel.
QList<QList<float>> ffmpegPlanes(const QString& path, int channels)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("pcm.f32"));
    // A failed conversion, like an output that cannot be opened, gives an empty list, which the
    // caller asserts against.
    if (!MediaFixtures::ffmpeg({"-i", path, "-f", "f32le", "-c:a", "pcm_f32le", raw}))
        return {};
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const auto* samples = reinterpret_cast<const float*>(bytes.constData());
    // Whole-number division drops an incomplete frame at the end: with two channels a frame is 8
    // bytes, so 20 bytes give 2 frames.
    const qsizetype frames = bytes.size() / qsizetype(sizeof(float)) / channels;
    QList<QList<float>> planes(channels);
    // The raw file holds the channels interleaved, so channel 1 of frame 3 in stereo is sample 3 *
    // 2 + 1 = 7.
    for (qsizetype i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            planes[c].append(samples[i * channels + c]);
    return planes;
}

// The spans only point into the planes, so the planes must outlive them and must not change
// meanwhile.
QList<std::span<const float>> spans(const QList<QList<float>>& planes)
{
    QList<std::span<const float>> result;
    for (const QList<float>& p : planes)
        result.append(std::span<const float>(p.constData(), size_t(p.size())));
    return result;
}

bool waitLoaded(WaveformTrimmerModel& model)
{
    QSignalSpy spy(&model, &WaveformTrimmerModel::changed);
    QElapsedTimer waited;
    waited.start();
    // Progress comes as changes too: wait on them until the load ends.
    while (model.isLoading() && waited.elapsed() < 600'000)
        spy.wait(600'000);
    // False means that the time limit ran out with the load still going, so callers assert on the
    // result before they read any data.
    return !model.isLoading();
}

TEST(WaveformTrim, TheEnvelopeCoversTheWholeFileAsFfmpegDecodesIt)
{
    MediaFixtures fixtures(fixtureCacheDir());
    // A rising tone longer than a minute, so a reading of the first minute shows.
    const struct {
        QString path;
        int channels;
    } cases[] = {
        {fixtures.expressionWav(QStringLiteral("ramp75"),
                                QStringLiteral("(t/75)*sin(2*PI*300*t)|(t/150)*sin(2*PI*500*t)"), 75.0, 16000),
         2},
        {fixtures.colourToneMp4(QStringLiteral("navy"), 440, 3), 2},
    };
    for (const auto& c : cases) {
        const QList<QList<float>> planes = ffmpegPlanes(c.path, c.channels);
        ASSERT_FALSE(planes.isEmpty());
        // Expected values come from the same bucket function, fed with ffmpeg's samples. A
        // difference therefore points to how the file is decoded or read through, not to the
        // bucket rule, which has its own test.
        const QList<float> expected = WaveformAnalysis::envelope(spans(planes), 200);
        const auto analysis = WaveformAnalysis::analyse(c.path, 200, -40);
        ASSERT_TRUE(analysis) << description(analysis.error()).toStdString();
        EXPECT_EQ(analysis->frameCount, planes.first().size());
        ASSERT_EQ(analysis->samples.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            ASSERT_NEAR(analysis->samples[i], expected[i], 1e-4) << i;
        // The loudest bucket is the last one of the ramp, not one of the first minute.
        if (c.channels == 2 && planes.first().size() > 16000 * 70) {
            // The frame limit keeps the three-second movie out of this check. Over 75 s in 200
            // buckets each bucket covers 0.375 s, so bucket 190 begins at 71.25 s, while a reading
            // of the first minute would end at bucket 160.
            EXPECT_GT(std::max_element(analysis->samples.begin(), analysis->samples.end()) - analysis->samples.begin(),
                      190);
        }
    }
}

TEST(WaveformTrim, TheBucketRuleLeavesOutAnIncompleteLastBucket)
{
    MediaFixtures fixtures(fixtureCacheDir());
    // The counts follow from a bucket of frames / 200, rounded down but at least 1. 1999 frames
    // give buckets of 9 and 222 full ones, the last frame being left out; 150 frames give buckets
    // of 1. The result can thus hold fewer or more than 200 values.
    const struct {
        int frames;
        qsizetype values;
    } cases[] = {{150, 150}, {1999, 222}, {44100, 200}};
    for (const auto& c : cases) {
        std::vector<qint16> pcm(size_t(c.frames));
        for (int i = 0; i < c.frames; ++i)
            pcm[size_t(i)] = qint16(1000 + (i % 97) * 100);
        const auto analysis =
            WaveformAnalysis::analyse(fixtures.monoWav(QStringLiteral("bucket_%1.wav").arg(c.frames), pcm), 200, -40);
        ASSERT_TRUE(analysis);
        EXPECT_EQ(analysis->samples.size(), c.values) << c.frames;
        // The envelope is scaled to its loudest bucket, so the peak is 1 although the samples
        // themselves stay at or below 10600.
        EXPECT_FLOAT_EQ(*std::max_element(analysis->samples.begin(), analysis->samples.end()), 1.0f);
    }
    // Silence has no peak to scale by, and must give plain zeros instead of a division by zero.
    const auto silent = WaveformAnalysis::analyse(
        fixtures.monoWav(QStringLiteral("bucket_silent.wav"), std::vector<qint16>(800, 0)), 200, -40);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->samples, QList<float>(200, 0.0f));
    // A file without any bytes is an error, not an empty envelope.
    EXPECT_FALSE(WaveformAnalysis::analyse(fixtures.zeroByteFile(QStringLiteral("wav")), 200, -40));
}

TEST(WaveformTrim, SilencesAreFoundAtTheirRealEdges)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString tone = QStringLiteral("0.5*sin(2*PI*440*t)*(1-between(t,1,2.3))*(1-between(t,3.5,3.8))");
    // Both channels carry the same gaps, so the sound is silent in the two at once.
    const QString path = fixtures.expressionWav(QStringLiteral("tone_gap_tone"), tone + u'|' + tone, 5.0);
    const auto analysis = WaveformAnalysis::analyse(path, 200, -40);
    ASSERT_TRUE(analysis);
    // The 0.3 s gap is shorter than half a second and is not a silence.
    ASSERT_EQ(analysis->silences.size(), 1);
    EXPECT_NEAR(analysis->silences[0].startSeconds, 1.0, 0.02);
    EXPECT_NEAR(analysis->silences[0].endSeconds, 2.3, 0.02);

    JobRegistry jobs;
    MediaAsset asset;
    asset.filePath = path;
    asset.name = QStringLiteral("Tone");
    // The range covers all 5 s, and the threshold is the one used for the direct analysis above,
    // so the model finds the same single silence.
    WaveformTrimmerModel model(asset, 0, 5, 30, -40, jobs);
    model.load();
    ASSERT_TRUE(waitLoaded(model));
    const QList<float> shown = model.displaySamples();
    const QList<float>& raw = model.waveData()->samples;
    ASSERT_EQ(shown.size(), 200);
    // With 200 values over 5 s each value stands for 0.025 s: 60 is 1.5 s, inside the silence; 20
    // is 0.5 s, in the tone; 146 is 3.65 s, inside the short gap.
    EXPECT_FLOAT_EQ(shown[60], raw[60] * WaveformTrimmerModel::kSilenceDim) << "1.5 s lies in the silence";
    EXPECT_FLOAT_EQ(shown[20], raw[20]);
    EXPECT_FLOAT_EQ(shown[146], raw[146]) << "the short gap is not dimmed";
}

TEST(WaveformTrim, HandlesFollowTheirRulesAndAnUnreadableFileStaysUsable)
{
    JobRegistry jobs;
    MediaAsset asset;
    asset.filePath = QStringLiteral("/nonexistent/take.wav");
    asset.frameRate = 25;
    asset.durationFrames = 250; // 10 s of the asset's own frames
    QList<std::pair<double, double>> commits;
    WaveformTrimmerModel model(asset, 2, 8, 30, -40, jobs);
    model.setOnCommit([&](double in, double out) { commits.append({in, out}); });
    model.apply(); // still loading: nothing
    model.load();
    ASSERT_TRUE(waitLoaded(model));
    EXPECT_TRUE(model.isOffline());
    ASSERT_TRUE(model.waveData());
    EXPECT_TRUE(model.waveData()->samples.isEmpty());
    // The length comes from the asset: 250 frames at its own 25 fps are 10 s. Dividing by the 30
    // passed to the model would give 8.33 s.
    EXPECT_DOUBLE_EQ(model.waveData()->durationSeconds, 10.0);

    const double w = 504;
    // Each step starts from the handles the one before left, so the order matters. A pixel is
    // worth 10 / 504 s: 100.8 is 2 s and 403.2 is 8 s. The handles stay within the file and at
    // least 0.1 s apart: x = 450 would be 8.93 s, but with the out point at 8 the in point stops
    // at 7.9. Reset opens the range to the whole file.
    const struct {
        char action;
        double x;
        double in;
        double out;
    } steps[] = {{'i', 450, 7.9, 8}, {'i', -20, 0, 8}, {'o', 600, 0, 10},   {'o', -5, 0, 0.1},
                 {'i', 100, 0, 0.1}, {'r', 0, 0, 10},  {'i', 100.8, 2, 10}, {'o', 403.2, 2, 8}};
    for (const auto& s : steps) {
        if (s.action == 'i')
            model.dragIn(s.x, w);
        else if (s.action == 'o')
            model.dragOut(s.x, w);
        else
            model.reset();
        EXPECT_NEAR(model.waveData()->inPoint, s.in, 1e-9) << s.action << s.x;
        EXPECT_NEAR(model.waveData()->outPoint, s.out, 1e-9) << s.action << s.x;
    }
    model.tap(w / 2, w);
    EXPECT_DOUBLE_EQ(model.playheadSeconds(), 5.0);
    model.apply();
    // A single commit also proves that the apply before loading, and the drags and the tap,
    // reported nothing.
    ASSERT_EQ(commits.size(), 1);
    EXPECT_NEAR(commits[0].first, 2, 1e-9);
    EXPECT_NEAR(commits[0].second, 8, 1e-9);
}

TEST(WaveformTrim, NoAssetLeavesTheTrimmerEmpty)
{
    JobRegistry jobs;
    WaveformTrimmerModel model(std::nullopt, 0, 0, 30, -40, jobs);
    // With no asset the load ends at once without data, and the handle calls after it must do
    // nothing.
    model.load();
    EXPECT_FALSE(model.isLoading());
    EXPECT_FALSE(model.waveData());
    model.reset();
    model.dragIn(10, 100);
    EXPECT_FALSE(model.waveData());
}

TEST(WaveformTrim, TimesAreWrittenWithTruncatedHundredths)
{
    // Cutting off keeps 59.999 from showing as a full minute. It also turns 0.29 into 0.28, since
    // 0.29 * 100 is slightly below 29 in floating point. Minutes are not carried into hours, so
    // 3661.5 s reads 61:01.50, and values that are not finite give a dash.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{0, "0:00.00"},       {59.999, "0:59.99"}, {600, "10:00.00"},   {75.25, "1:15.25"},
                 {3661.5, "61:01.50"}, {0.29, "0:00.28"},   {std::nan(""), "—"}, {INFINITY, "—"}};
    for (const auto& c : cases)
        EXPECT_EQ(WaveformTrimmerModel::formatSeconds(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

} // namespace
} // namespace oryn::test
