/*
 * Measures the loudness of short generated clips and checks the rows that come back, the hand-over
 * of the ticked ones, and work that is replaced or abandoned. Measuring goes on after analyze()
 * returns, so waitUntilIdle runs an event loop on the store's changed signal before the tests read
 * any row.
 */
#include "Core/Store/Audio/AudioNormalizerStore.h"

#include "Core/Models/Media/MediaAsset.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QEventLoop>

namespace oryn {
namespace {

using Status = ClipLoudnessResult::NormStatus;

MediaAsset asset(const QString& id, const QString& name, const QString& path)
{
    MediaAsset a;
    a.id = id;
    a.name = name;
    a.filePath = path;
    return a;
}

void waitUntilIdle(AudioNormalizerStore& store)
{
    QEventLoop loop;
    QObject::connect(&store, &AudioNormalizerStore::changed, &loop, [&] {
        if (!store.isAnalyzing())
            loop.quit();
    });
    // Checked before entering the loop: a store that is already idle may send no further changed
    // signal, and exec() would then never return.
    if (store.isAnalyzing())
        loop.exec();
}

TEST(AudioNormalizerStore, MeasuresEveryFileOffTheGuiThreadAndListsThemByName)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    // 0.0707946 is 10^(-23/20), a peak of -23 dBFS. The same 1 kHz sine in both channels measures
    // about -23 LUFS, so the -18 target needs +5 dB, the gain expected below.
    const QString tone =
        fixtures.expressionWav("sine_both", "0.0707946*sin(2*PI*1000*t)|0.0707946*sin(2*PI*1000*t)", 5);
    const QString silence = fixtures.expressionWav("silence", "0|0", 5);
    AudioNormalizerStore store;
    store.setTarget(LoudnessTarget::podcast); // −18 LUFS
    store.analyze({asset("1", "beta", tone), asset("2", "Alpha", test::fixtureCacheDir() + "/missing.wav"),
                   asset("3", "alpha", silence)});
    EXPECT_TRUE(store.isAnalyzing());
    store.setTarget(LoudnessTarget::cinema); // rows keep the target they started with
    waitUntilIdle(store);

    const QList<ClipLoudnessResult>& rows = store.results();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].clipName, "Alpha");
    // A file that cannot be opened still gets a row, so one bad clip neither stops the batch nor
    // drops out of the list.
    EXPECT_EQ(rows[0].status, Status::notMeasured);
    EXPECT_FALSE(rows[0].selected);
    EXPECT_EQ(rows[0].requiredGainAdjustmentDB, 0);
    EXPECT_EQ(rows[1].clipName, "alpha");
    EXPECT_EQ(rows[1].status, Status::silent);
    EXPECT_EQ(rows[2].clipName, "beta");
    EXPECT_EQ(rows[2].assetId, "1");
    EXPECT_NEAR(rows[2].requiredGainAdjustmentDB, 5.0, 0.05);
    EXPECT_EQ(rows[2].targetLUFS, -18.0);
    EXPECT_EQ(rows[2].status, Status::needsBoost);
    EXPECT_DOUBLE_EQ(store.progress(), 1.0);

    // Only rows with a gain can be ticked; the apply step hands over the ticked ones once.
    store.setSelected(rows[0].id, true);
    EXPECT_FALSE(store.results()[0].selected);
    int calls = 0;
    QList<ClipLoudnessResult> handed;
    // The callback has run by the time applyNormalization returns. Beta comes across although the
    // test never ticked it, so a row with a gain starts out selected.
    store.applyNormalization([&](const QList<ClipLoudnessResult>& r) {
        ++calls;
        handed = r;
        EXPECT_TRUE(store.isApplying());
    });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].clipName, "beta");
    EXPECT_FALSE(store.isApplying());
}

TEST(AudioNormalizerStore, ANewAnalysisDropsTheOldOneAndDestructionWaits)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString tone =
        fixtures.expressionWav("sine_both", "0.0707946*sin(2*PI*1000*t)|0.0707946*sin(2*PI*1000*t)", 5);
    AudioNormalizerStore store;
    store.analyze({asset("1", "first", tone), asset("2", "second", tone)});
    // Called while the first batch may still be running; no row for "first" or "second" may turn
    // up afterwards.
    store.analyze({asset("3", "third", tone)});
    waitUntilIdle(store);
    ASSERT_EQ(store.results().size(), 1);
    EXPECT_EQ(store.results()[0].clipName, "third");

    auto abandoned = std::make_unique<AudioNormalizerStore>();
    abandoned->analyze({asset("4", "fourth", tone)});
    abandoned.reset(); // cancels and joins its measurements
    store.cancel();
    EXPECT_FALSE(store.isAnalyzing());
}

} // namespace
} // namespace oryn
