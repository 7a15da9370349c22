/*
 * Measures clips of real audio fixtures with the gain staging store and checks the gains it
 * derives from the readings. Analysis may still be running when analyze returns, so the first test
 * spins an event loop until the store reports that it has finished, then normalises, resets and
 * clamps gains. The second destroys stores in the middle of an analysis and drains workers and
 * posted events, which is where a late callback would surface.
 */
#include "Core/Store/Audio/GainStagingStore.h"

#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/WorkPools.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <memory>

namespace oryn {
namespace {

TEST(GainStagingStore, MeasuresEachClipsOwnRangeAndNormalisesOnlyWhatItMeasured)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    // 4 s loud, then 6 s twenty decibels quieter.
    const QString steps = fixtures.expressionWav(
        "steps", "(if(lt(t,4),0.3,0.03))*sin(2*PI*440*t)|(if(lt(t,4),0.3,0.03))*sin(2*PI*440*t)", 10);
    MediaAsset song;
    song.id = QStringLiteral("song");
    song.filePath = steps;

    Timeline timeline;
    timeline.frameRate = 25;
    // The clip's range lies wholly in the quiet part of the file, so a reading of the whole file
    // would be far too loud.
    Clip quiet;
    quiet.id = QStringLiteral("q");
    quiet.name = QStringLiteral("quiet");
    quiet.type = NLEClipType::audio;
    quiet.assetId = song.id;
    quiet.sourceInFrame = 125; // 5 s
    quiet.sourceOutFrame = 250; // 10 s
    // Copied from the finished quiet clip, so it differs in id, name and the missing asset. With
    // no asset there is no file to measure.
    Clip orphan = quiet;
    orphan.id = QStringLiteral("o");
    orphan.name = QStringLiteral("orphan");
    orphan.assetId.reset();
    timeline.primaryStoryline = {quiet, orphan};

    GainStagingStore store;
    store.analyze(timeline, {song});
    // If the analysis is already over, no further change may come and the loop would wait for
    // ever, so it is entered only while work is pending.
    if (store.isAnalyzing()) {
        QEventLoop loop;
        QObject::connect(&store, &GainStagingStore::changed, &loop, [&] {
            // A change may also arrive before the last clip is done, so the loop quits on the
            // state and not on the first signal.
            if (!store.isAnalyzing())
                loop.quit();
        });
        loop.exec();
    }
    const QList<TrackGainInfo>& tracks = store.tracks();
    ASSERT_EQ(tracks.size(), 2);
    // Rows do not follow storyline order: the orphan was placed second and comes first.
    EXPECT_EQ(tracks[0].id, "o");
    EXPECT_FALSE(tracks[0].measured);
    EXPECT_EQ(tracks[1].id, "q");
    ASSERT_TRUE(tracks[1].measured);
    EXPECT_NEAR(tracks[1].rmsDB, LoudnessMeter::measureRange(steps, 5, 10).integrated, 1e-9);
    // Amplitudes 0.3 and 0.03 are 20 dB apart and the loud part dominates the whole-file figure,
    // so 15 dB leaves room for averaging.
    EXPECT_LT(tracks[1].rmsDB, LoudnessMeter::measure(steps, 25).integrated - 15.0);

    // Gain is target minus reading: a clip read at -33 would get -23 - (-33) = +10 dB. The
    // unmeasured row stays at 0.
    store.normalizeAll(-23);
    EXPECT_EQ(store.tracks()[0].gainAdjust, 0.0);
    EXPECT_NEAR(store.tracks()[1].gainAdjust, -23.0 - tracks[1].rmsDB, 1e-9);
    // Clears the gain left by normalizeAll, so the value checked next must come from
    // normalizeSelected.
    store.resetAll();
    store.setSelected(QStringLiteral("q"), true);
    store.normalizeSelected(-23);
    EXPECT_NEAR(store.gains().value(QStringLiteral("q")), -23.0 - tracks[1].rmsDB, 1e-9);
    // A gain of 95 is clamped to the upper limit of 30.
    store.setGain(QStringLiteral("q"), 95);
    EXPECT_EQ(store.gains().value(QStringLiteral("q")), 30.0);
}

TEST(GainStagingStore, AStoreDestroyedWhileItMeasuresIsNeverCalledBack)
{
    // The measurements finish on workers after the store is gone; what they
    // hand back must find it gone on the main thread, not touch it from there.
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString tone = fixtures.expressionWav("tone", "0.2*sin(2*PI*440*t)|0.2*sin(2*PI*440*t)", 2);
    MediaAsset song;
    song.id = QStringLiteral("song");
    song.filePath = tone;
    Timeline timeline;
    timeline.frameRate = 25;
    for (int i = 0; i < 4; ++i) {
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.name = clip.id;
        clip.type = NLEClipType::audio;
        clip.assetId = song.id;
        // 50 frames at 25 fps are 2 s, the full length of the tone.
        clip.sourceOutFrame = 50;
        timeline.primaryStoryline.append(clip);
    }
    // Destroying the store straight after analyze, five times over, makes it likely that workers
    // are still busy when it goes.
    for (int round = 0; round < 5; ++round) {
        auto store = std::make_unique<GainStagingStore>();
        store->analyze(timeline, {song});
        store.reset();
    }
    // Workers are drained first so that whatever they post is already queued when the events are
    // delivered. Nothing is asserted here: a call into a destroyed store would show up as a crash
    // or a sanitizer report.
    WorkPools::waitForAll();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace
} // namespace oryn
