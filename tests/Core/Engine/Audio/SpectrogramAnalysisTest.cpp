/*
 * Checks spectrogram levels in decibels, their mapping to the 0 to 1 display scale, and the store
 * that runs the analysis in the background. The analysis tests mostly feed generated sounds to
 * SpectrogramAnalysis::compute, so the expected level follows from the expression; the mapping
 * test fills columnsDB by hand. The store tests call analyze(), let the event loop run until the
 * store is idle, and then read its state.
 */
#include "Core/Engine/Audio/SpectrogramAnalysis.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/SpectrogramStore.h"
#include "Platform/Foundation/DirectWork.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// One instance, built on first use and shared by the analysis and store tests.
test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// Tests that share a tag also pass the same expression and length, as with spec_full and
// spec_long.
QString wav(const char* tag, const char* expression, double seconds)
{
    return fixtures().expressionWav(QString::fromLatin1(tag), QString::fromLatin1(expression), seconds);
}

// 3 kHz is bin 128 of a 2048-point FFT at 48 kHz: band 8, on a bin centre.
TEST(SpectrogramAnalysis, LevelsAreDecibelsOfPowerAgainstFullScale)
{
    struct Case {
        const char* tag;
        const char* expression;
        double db;
    };
    // The bar separates the channels. An amplitude of 0.1 is 20 * log10(0.1) = -20 dB.
    const Case cases[] = {
        {"spec_full", "sin(2*PI*3000*t)|sin(2*PI*3000*t)", 0.0},
        {"spec_minus20", "0.1*sin(2*PI*3000*t)", -20.0},
    };
    for (const Case& c : cases) {
        const Spectrogram s = SpectrogramAnalysis::compute(wav(c.tag, c.expression, 2), 2048);
        // 118 is the number of whole windows: (96000 - 2048) / 800 = 117.44, so 117 hops after the
        // first one.
        ASSERT_EQ(s.columnsDB.size(), 118) << c.tag; // 96,000 frames, hop 800
        const QList<double>& column = s.columnsDB[60];
        ASSERT_EQ(column.size(), Spectrogram::kBands);
        EXPECT_NEAR(column[8], c.db, 0.05) << c.tag;
        EXPECT_LT(column[40], c.db - 80) << c.tag; // far from the tone: the window's floor
        EXPECT_EQ(s.sampleRate, 48000);
    }
}

TEST(SpectrogramAnalysis, TheRangeSettingMapsLevelsToColours)
{
    Spectrogram s;
    s.columnsDB = {{0.0, -20.0, -60.0, -130.0, 6.0}};
    // The mapping is (dB + range) / range, held to 0..1. At a range of 80, -20 dB gives 60 / 80 =
    // 0.75 and -60 dB gives 20 / 80 = 0.25, while -130 and +6 dB are clamped to the ends.
    EXPECT_EQ(s.normalized(80), (QList<QList<double>>{{1.0, 0.75, 0.25, 0.0, 1.0}}));
    EXPECT_EQ(s.normalized(40), (QList<QList<double>>{{1.0, 0.5, 0.0, 0.0, 1.0}}));
    EXPECT_EQ(s.normalized(120), (QList<QList<double>>{{1.0, 100.0 / 120, 0.5, 0.0, 1.0}}));
}

TEST(SpectrogramAnalysis, SilenceAndCancellingChannelsShowNothing)
{
    // Opposite channels cancel when summed, so the second case shows that the sides are mixed
    // before levels are taken.
    for (const auto& [tag, expression] :
         {std::pair{"spec_silence", "0|0"}, std::pair{"spec_opposite", "0.5*sin(2*PI*3000*t)|-0.5*sin(2*PI*3000*t)"}}) {
        const Spectrogram s = SpectrogramAnalysis::compute(wav(tag, expression, 2), 2048);
        // Silence still yields columns, unlike a file without usable sound, which yields an empty
        // result.
        ASSERT_FALSE(s.isEmpty()) << tag;
        for (const QList<double>& column : s.normalized(120))
            for (double v : column)
                ASSERT_EQ(v, 0.0) << tag;
    }
}

TEST(SpectrogramAnalysis, OnlyTheFirstNinetySecondsAreRead)
{
    // The file is twice as long as the limit; seconds tells how much was analysed, not how long
    // the file is.
    const Spectrogram s = SpectrogramAnalysis::compute(wav("spec_long", "0.1*sin(2*PI*1000*t)", 180), 2048);
    EXPECT_EQ(s.columnsDB.size(), Spectrogram::kMaxColumns);
    EXPECT_DOUBLE_EQ(s.seconds, 90.0);
}

TEST(SpectrogramAnalysis, FilesWithoutEnoughSoundGiveNothing)
{
    // 100 frames do not fill a single 2048-point window.
    std::vector<qint16> hundred(100, 1000);
    EXPECT_TRUE(
        SpectrogramAnalysis::compute(fixtures().monoWav(QStringLiteral("spec_100_v1.wav"), hundred), 2048).isEmpty());
    EXPECT_TRUE(SpectrogramAnalysis::compute(fixtures().zeroByteFile(QStringLiteral("wav")), 2048).isEmpty());
    EXPECT_TRUE(SpectrogramAnalysis::compute(fixtures().stillJpeg(), 2048).isEmpty());
    EXPECT_TRUE(SpectrogramAnalysis::compute(fixtures().silentH264Mp4(1), 2048).isEmpty());
    // This sound gives 118 columns at 2048 points, so the empty result comes from the size 1000,
    // which is not a power of two.
    EXPECT_TRUE(SpectrogramAnalysis::compute(wav("spec_full", "sin(2*PI*3000*t)|sin(2*PI*3000*t)", 2), 1000).isEmpty());
    // A file cut in half shows what could be read.
    const Spectrogram cut = SpectrogramAnalysis::compute(fixtures().damagedMp4(QStringLiteral("cut")), 2048);
    EXPECT_LE(cut.seconds, 4.0);
}

class SpectrogramStoreTest : public ::testing::Test {
protected:
    MediaAsset asset(const QString& path)
    {
        MediaAsset a;
        a.id = QStringLiteral("A");
        a.filePath = path;
        return a;
    }
    void waitUntilIdle(SpectrogramStore& store)
    {
        QSignalSpy changed(&store, &SpectrogramStore::changed);
        // The state is read again after each signal, since changed does not by itself mean that
        // the run has ended. A timeout leaves this helper, not the calling test.
        while (store.isAnalyzing())
            ASSERT_TRUE(changed.wait(600'000));
    }
};

TEST_F(SpectrogramStoreTest, AnalysesOffTheGuiThreadAndShowsTheResult)
{
    SpectrogramStore store;
    store.analyze(std::nullopt);
    EXPECT_FALSE(store.isAnalyzing());
    store.analyze(asset(wav("spec_full", "sin(2*PI*3000*t)|sin(2*PI*3000*t)", 2)));
    EXPECT_TRUE(store.isAnalyzing()); // the call returns at once
    waitUntilIdle(store);
    // isAnalyzing() covers the computation; isRunning() holds while a result is on show, until
    // stop().
    EXPECT_TRUE(store.isRunning());
    EXPECT_EQ(store.bands().size(), 118);
    // Band 8 carries the full-scale 3 kHz tone, which sits at the top of the scale whatever the
    // range.
    EXPECT_EQ(store.bands()[10][8], 1.0);
    EXPECT_EQ(store.progress(), 1.0);
    store.setDynamicRange(500);
    EXPECT_EQ(store.dynamicRange(), SpectrogramStore::kMaxRange);
    store.stop();
    EXPECT_FALSE(store.isRunning());
    EXPECT_TRUE(store.bands().isEmpty());
}

TEST_F(SpectrogramStoreTest, AFileWithoutSoundEndsIdleAndACancelledRunLeavesNothing)
{
    SpectrogramStore store;
    store.analyze(asset(fixtures().stillJpeg()));
    waitUntilIdle(store);
    EXPECT_FALSE(store.isRunning());
    store.analyze(asset(wav("spec_long", "0.1*sin(2*PI*1000*t)", 180)));
    store.cancel();
    EXPECT_FALSE(store.isAnalyzing());
    // Let the worker finish and any queued delivery arrive first; otherwise the checks below could
    // pass merely because a late result was still on its way.
    DirectWork::media().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(store.isRunning());
    EXPECT_TRUE(store.bands().isEmpty());
}

TEST(SpectrogramColors, MapsFollowTheirRamps)
{
    using Map = SpectrogramStore::SpectroColorMap;
    EXPECT_EQ(SpectrogramStore::color(Map::heat, 0.0), QColor::fromRgbF(0, 0, 0));
    EXPECT_EQ(SpectrogramStore::color(Map::heat, 1.0), QColor::fromRgbF(1, 1, 1));
    EXPECT_EQ(SpectrogramStore::color(Map::mono, 0.5), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    // NaN has no place on the ramp and takes the bottom colour.
    EXPECT_EQ(SpectrogramStore::color(Map::heat, std::nan("")), SpectrogramStore::color(Map::heat, 0.0));
}

} // namespace
} // namespace oryn
