/*
 * Runs the noise print store on generated audio files and judges the result by band levels of the
 * written file. The order matters: a print is learned first, then a reduction is applied. Both run
 * in the background, so the tests wait on the store's state before they read its status or the
 * output. Further tests cover unreadable input, cancelling during a render, and which settings a
 * reset keeps.
 */
#include "Core/Store/Audio/NoisePrintStore.h"

#include "Core/Engine/Audio/Repair/RepairTestAudio.h"

#include "Platform/Foundation/WorkPools.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// One second of noise alone at -50 dBFS RMS, then a 1 kHz tone at -20 dBFS over it.
const QString kNoisyTone =
    QStringLiteral("aevalsrc='0.1*sin(2*PI*1000*t)*gte(t,1)+0.005477*(2*random(0)-1)':s=48000:d=4");

// The result is dereferenced unchecked, so raw has to be a name that qualityFromRaw knows.
NoisePrintStore::NoiseReductionQuality quality(const char* raw)
{
    return *NoisePrintStore::qualityFromRaw(QString::fromLatin1(raw));
}

TEST(NoisePrint, LearnsTheQuietestSecondAndRemovesTheNoiseKeepingTheTone)
{
    auto dir = test::makeTempDir();
    const QString source =
        test::lavfiWavIn(dir->path(), QStringLiteral("voice.wav"), QStringLiteral("noisy1k"), kNoisyTone);
    ASSERT_FALSE(source.isEmpty());
    NoisePrintStore store;
    EXPECT_EQ(store.bands(), QList<double>(10, 0.0));
    EXPECT_EQ(store.mode(), NoisePrintStore::NoisePrintMode::adaptive);
    // Without a learned print there is nothing to subtract, so the call leaves a hint in the
    // status.
    store.applyReduction(source);
    EXPECT_EQ(store.status(), QStringLiteral("Learn noise print first."));

    store.learnNoisePrint(source);
    // Set before learnNoisePrint returns, so it can be read without waiting.
    EXPECT_EQ(store.status(), QStringLiteral("Analyzing noise from selection…"));
    test::waitUntil(store, [&] { return !store.isLearning(); });
    ASSERT_TRUE(store.noisePrintLearned()) << store.status().toStdString();
    // The tone begins at 1 s, so the one second free of it starts at 0; a window starting
    // noticeably later would take in some tone.
    EXPECT_NEAR(store.print().startSeconds, 0.0, 0.06);
    // White noise at -50 dBFS: each octave band holds its share of the power,
    // about 3 dB more per octave up; the 16 kHz band is cut by Nyquist.
    EXPECT_NEAR(store.bands()[5], -50.0 + 10 * std::log10(707.0 / 24000.0) + 3.0, 1.5); // 1 kHz octave
    // Band 8 lies three octaves above band 5, so about 9 dB more is expected and 6 dB leaves a
    // margin.
    EXPECT_GT(store.bands()[8], store.bands()[5] + 6.0);
    EXPECT_TRUE(store.status().startsWith(QStringLiteral("Noise print captured (peak ")));

    store.setMode(NoisePrintStore::NoisePrintMode::fixed);
    store.setReductionAmount(1.0);
    store.setQuality(quality("High"));
    store.applyReduction(source);
    EXPECT_TRUE(store.isApplying());
    test::waitUntil(store, [&] { return !store.isApplying(); });
    ASSERT_FALSE(store.statusIsError()) << store.status().toStdString();
    // The output goes next to the source, under its base name with .denoised.caf added. The amount
    // 1.0 is shown as 100%.
    EXPECT_EQ(store.status(), QStringLiteral("Wrote voice.denoised.caf (100% reduction, High)"));
    EXPECT_EQ(store.applyProgress(), 1.0);

    const test::ReadBack in = test::readBack(source);
    const test::ReadBack out = test::readBack(dir->path() + QStringLiteral("/voice.denoised.caf"));
    // Equal length is needed for the measurements below, which compare the same stretch of time in
    // both files.
    ASSERT_EQ(out.frames(), in.frames());
    // The band from 2 to 8 kHz lies above the 1 kHz tone, so it holds noise alone, measured while
    // the tone is playing. The result is output minus input, so a negative figure means noise
    // removed.
    const double floorCut = test::bandDB(out.samples, 1, 0, 48000, 2000, 8000, 2, 4)
        - test::bandDB(in.samples, 1, 0, 48000, 2000, 8000, 2, 4);
    // A narrow band around the tone shows whether the reduction also ate into the wanted signal.
    const double toneChange = test::bandDB(out.samples, 1, 0, 48000, 950, 1050, 2, 4)
        - test::bandDB(in.samples, 1, 0, 48000, 950, 1050, 2, 4);
    EXPECT_LT(floorCut, -15.0);
    EXPECT_NEAR(toneChange, 0.0, 0.5);

    // At least what ffmpeg's afftdn takes away at its full 24 dB against the same floor.
    const std::vector<float> afftdn = test::ffmpegFiltered(source, QStringLiteral("afftdn=nr=24:nf=-50"));
    ASSERT_EQ(afftdn.size(), in.samples.size());
    const double theirs =
        test::bandDB(afftdn, 1, 0, 48000, 2000, 8000, 2, 4) - test::bandDB(in.samples, 1, 0, 48000, 2000, 8000, 2, 4);
    const double theirTone =
        test::bandDB(afftdn, 1, 0, 48000, 950, 1050, 2, 4) - test::bandDB(in.samples, 1, 0, 48000, 950, 1050, 2, 4);
    // Both cuts are negative, so smaller is stronger: if afftdn reached -20 dB, the store would
    // need -19.5 or lower. The tone figure is printed for comparison and not checked.
    EXPECT_LE(floorCut, theirs + 0.5) << "afftdn " << theirs << " dB, tone " << theirTone;
}

TEST(NoisePrint, AdaptiveAndManualModesLowerTheNoiseToo)
{
    auto dir = test::makeTempDir();
    const QString source =
        test::lavfiWavIn(dir->path(), QStringLiteral("voice.wav"), QStringLiteral("noisy1k"), kNoisyTone);
    NoisePrintStore store;
    // One learned print serves both modes, since changing the mode does not discard it.
    store.learnNoisePrint(source);
    test::waitUntil(store, [&] { return !store.isLearning(); });
    const test::ReadBack in = test::readBack(source);
    for (auto mode : {NoisePrintStore::NoisePrintMode::adaptive, NoisePrintStore::NoisePrintMode::manual}) {
        store.setMode(mode);
        store.setReductionAmount(1.0);
        store.applyReduction(source);
        test::waitUntil(store, [&] { return !store.isApplying(); });
        ASSERT_FALSE(store.statusIsError()) << store.status().toStdString();
        // Both modes write to the same path, so the file has to be read inside the loop, before
        // the next mode replaces it.
        const test::ReadBack out = test::readBack(dir->path() + QStringLiteral("/voice.denoised.caf"));
        ASSERT_EQ(out.frames(), in.frames());
        // The bar is lower than the 15 dB asked of the fixed mode: here the noise has to drop by
        // more than 3 dB.
        EXPECT_LT(test::bandDB(out.samples, 1, 0, 48000, 2000, 8000, 2, 4)
                      - test::bandDB(in.samples, 1, 0, 48000, 2000, 8000, 2, 4),
                  -3.0)
            << NoisePrintStore::rawValue(mode).toStdString();
    }
}

TEST(NoisePrint, UnreadableFilesLearnNothingAndSaySo)
{
    auto dir = test::makeTempDir();
    const QString text = dir->path() + QStringLiteral("/notes.wav");
    {
        // The inner scope closes the file, so its text is on disk before the store opens it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not sound");
    }
    // Covers a file that exists but holds no audio, and one that does not exist. A new store for
    // each keeps the first error from passing for the second.
    for (const QString& path : QStringList{text, dir->path() + QStringLiteral("/gone.wav")}) {
        NoisePrintStore store;
        store.learnNoisePrint(path);
        test::waitUntil(store, [&] { return !store.isLearning(); });
        EXPECT_FALSE(store.noisePrintLearned());
        EXPECT_TRUE(store.statusIsError());
        EXPECT_TRUE(store.status().startsWith(QStringLiteral("Could not learn a noise print: ")))
            << store.status().toStdString();
        EXPECT_EQ(store.bands(), QList<double>(10, 0.0));
    }
    NoisePrintStore store;
    // An empty path is turned away before any work starts, so there is nothing to wait for.
    store.learnNoisePrint({});
    EXPECT_EQ(store.status(), QStringLiteral("Select a clip in the timeline first."));
    EXPECT_FALSE(store.isLearning());
}

TEST(NoisePrint, ClosingMidRenderLeavesNoLateUpdateAndKeepsTheEarlierFile)
{
    auto dir = test::makeTempDir();
    const QString source =
        test::lavfiWavIn(dir->path(), QStringLiteral("voice.wav"), QStringLiteral("noisy1k"), kNoisyTone);
    const QString output = dir->path() + QStringLiteral("/voice.denoised.caf");
    {
        // Stands in for the result of an earlier run at the very path the render would write to.
        QFile f(output);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    auto store = std::make_unique<NoisePrintStore>();
    store->learnNoisePrint(source);
    test::waitUntil(*store, [&] { return !store->isLearning(); });
    store->setMode(NoisePrintStore::NoisePrintMode::fixed);
    store->applyReduction(source);
    int late = 0;
    // Connected after applyReduction, so the changes announced while starting are not counted.
    QObject::connect(store.get(), &NoisePrintStore::changed, [&] { ++late; });
    store->cancel();
    // cancel may itself announce a change, so the baseline is taken after it and just later
    // updates count as late.
    const int afterCancel = late;
    // Waits for the workers first, so that anything they post is queued before the events are
    // delivered; the other way round, a late update could slip past the check.
    WorkPools::waitForAll();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(late, afterCancel);
    EXPECT_FALSE(store->isApplying());
    QFile f(output);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The cancelled render must not have replaced or truncated the file that was there.
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
    // Destroys the store while the counter that the connected lambda holds by reference is still
    // in scope.
    store.reset();
}

TEST(NoisePrint, ResetKeepsModeQualityToneAndChannelSetting)
{
    NoisePrintStore store;
    store.setMode(NoisePrintStore::NoisePrintMode::manual);
    store.setQuality(quality("Ultra"));
    store.setToneControl(2.5);
    store.setSingleChannelMode(true);
    // Both values differ from the defaults, 0.7 and 6.0, so finding the defaults afterwards proves
    // that the reset restored them.
    store.setReductionAmount(0.2);
    store.setFinesse(9.0);
    store.reset();
    EXPECT_EQ(store.status(), QStringLiteral("Reset"));
    EXPECT_EQ(store.mode(), NoisePrintStore::NoisePrintMode::manual);
    EXPECT_EQ(store.quality(), quality("Ultra"));
    EXPECT_EQ(store.toneControl(), 2.5);
    EXPECT_TRUE(store.singleChannelMode());
    EXPECT_EQ(store.reductionAmount(), 0.7);
    EXPECT_EQ(store.finesse(), 6.0);
    // NaN is ignored and the old amount stays, whereas a number above the range is clamped to 1.0.
    store.setReductionAmount(std::nan(""));
    EXPECT_EQ(store.reductionAmount(), 0.7);
    store.setReductionAmount(3.0);
    EXPECT_EQ(store.reductionAmount(), 1.0);
}

} // namespace
} // namespace oryn
