/*
 * Lines up camera angles by their sound and checks the result: assets become candidates, a sync
 * pass gives each an offset in frames or a failure text, and the offsets are then handed out for a
 * multicam. Loading and syncing finish through the event loop, so a test starts them and waits on
 * the changed signal before it reads anything. The first enabled candidate is the reference for
 * the others. Refused passes, rounding to frames and the sound envelope are checked without
 * waiting.
 */
#include "Core/Store/MulticamSync/MulticamSyncStore.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/MediaFixtures.h"
#include "support/MulticamAngles.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::MediaFixtures;

class MulticamSyncStoreTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};
    // Stores hold a pointer to this registry; as a fixture member it outlives the stores made
    // inside the test bodies.
    JobRegistry jobs{3};

    QString angle(double lead, int rate) { return test::MulticamAngles::angle(fixtures, lead, rate); }
    QString unrelated() { return test::MulticamAngles::unrelated(fixtures); }

    static MediaAsset asset(const QString& id, const QString& path, double fps)
    {
        MediaAsset a;
        a.id = id;
        a.name = id + u".wav"_s;
        a.filePath = path;
        a.frameRate = fps;
        return a;
    }

    static void waitUntil(MulticamSyncStore& store, const std::function<bool()>& done)
    {
        // The condition is read again after each signal, because one signal need not mean the work
        // is finished. A timeout returns from this helper alone, so callers assert the state they
        // need afterwards.
        QSignalSpy changed(&store, &MulticamSyncStore::changed);
        while (!done())
            ASSERT_TRUE(changed.wait(600'000)) << "the store never finished";
    }
};

TEST_F(MulticamSyncStoreTest, OffsetsOfDelayedAnglesAreWithinOneFrameAtTheirRates)
{
    struct Angle {
        double lead;
        int rate;
    };
    // A lead of 0.4 s at 25 fps must give -10 frames; a lead of -0.7 s gives 17.5, which 17 or 18
    // satisfies.
    const QList<Angle> angles{{0.4, 44100}, {0.4, 48000}, {1.25, 44100}, {1.25, 48000}, {-0.7, 44100}, {-0.7, 48000}};
    for (const double fps : {25.0, 29.97}) {
        QList<MediaAsset> assets{asset(u"ref"_s, angle(0, 48000), fps)};
        for (const Angle& a : angles)
            assets.append(asset(u"a%1_%2"_s.arg(a.lead).arg(a.rate), angle(a.lead, a.rate), fps));
        assets.append(asset(u"other"_s, unrelated(), fps));
        for (const MediaAsset& a : assets)
            ASSERT_FALSE(a.filePath.isEmpty());

        MulticamSyncStore store(&jobs);
        store.loadCandidates(assets);
        waitUntil(store, [&] { return !store.isLoading(); });
        ASSERT_EQ(store.candidates().size(), assets.size());
        EXPECT_EQ(store.candidates().at(2).cameraLabel, u"Cam 3"_s);
        EXPECT_EQ(store.candidates().at(2).angle, 2);

        QList<qsizetype> written; // positions, in the order their offsets landed
        QObject::connect(&store, &MulticamSyncStore::changed, [&] {
            // The scan skips the reference at 0. Positions that land in one signal are added in
            // ascending order, so the final check fails when a later angle lands in a signal
            // before an earlier one.
            for (qsizetype i = 1; i < store.candidates().size(); ++i)
                if ((store.candidates().at(i).syncOffset || !store.candidates().at(i).matchFailure.isEmpty())
                    && !written.contains(i))
                    written.append(i);
        });
        store.sync();
        // The flag must be up as soon as sync() returns, or the wait below would end before the
        // pass had run.
        EXPECT_TRUE(store.isSyncing());
        waitUntil(store, [&] { return !store.isSyncing(); });
        ASSERT_TRUE(store.syncComplete());
        const auto& c = store.candidates();
        EXPECT_EQ(c.first().syncOffset, 0);
        EXPECT_EQ(c.first().confidence, 1.0);
        for (qsizetype i = 0; i < angles.size(); ++i) {
            const McSyncCandidate& got = c.at(i + 1);
            ASSERT_TRUE(got.syncOffset.has_value()) << got.id.toStdString() << " at " << fps;
            // Delaying an angle's sound means it started earlier than the reference.
            EXPECT_NEAR(double(*got.syncOffset), -angles.at(i).lead* fps, 1.0) << got.id.toStdString() << " at " << fps;
            EXPECT_GT(got.confidence, 0.5);
            EXPECT_TRUE(got.matchFailure.isEmpty());
        }
        EXPECT_FALSE(c.last().syncOffset.has_value());
        EXPECT_EQ(c.last().matchFailure, u"No match"_s);
        // The reference counts as aligned: eight assets less the unrelated one make seven.
        EXPECT_EQ(store.alignedCount(), assets.size() - 1);
        EXPECT_EQ(written, (QList<qsizetype>{1, 2, 3, 4, 5, 6, 7}));

        // The unmatched angle is named when creating; unticked, the others go.
        const auto refused = store.multicamOffsets();
        ASSERT_FALSE(refused.has_value());
        EXPECT_TRUE(refused.error().contains(u"Cam 8"_s)) << refused.error().toStdString();
        store.setCandidateEnabled(c.size() - 1, false);
        const auto offsets = store.multicamOffsets();
        ASSERT_TRUE(offsets.has_value());
        EXPECT_EQ(offsets->size(), 7);
        EXPECT_EQ(offsets->first(), std::pair(u"ref"_s, qint64(0)));
    }
}

TEST_F(MulticamSyncStoreTest, PassRulesForReferenceDisabledAndEmpty)
{
    MulticamSyncStore store(&jobs);
    store.sync();
    EXPECT_FALSE(store.isSyncing());
    EXPECT_FALSE(store.syncComplete());
    EXPECT_FALSE(store.syncError().has_value());

    QList<McSyncCandidate> two{MulticamSyncStore::candidateFor(asset(u"a"_s, angle(0, 48000), 0), 0, {}),
                               MulticamSyncStore::candidateFor(asset(u"b"_s, angle(0.4, 48000), 25), 1, {})};
    // The asset came with a rate of 0, which is replaced by 30.
    EXPECT_EQ(two.first().frameRate, 30.0);
    two[0].isEnabled = false;
    two[1].isEnabled = false;
    store.setCandidates(two);
    store.sync();
    EXPECT_EQ(store.syncError(), u"No reference clip enabled — enable at least one clip before syncing."_s);
    EXPECT_FALSE(store.isSyncing());
    EXPECT_FALSE(store.syncComplete());
    EXPECT_EQ(store.candidates(), two);

    // With the first unticked, the second is the reference, alone: complete at once.
    store.setCandidateEnabled(1, true);
    store.sync();
    EXPECT_FALSE(store.isSyncing());
    EXPECT_TRUE(store.syncComplete());
    EXPECT_EQ(store.candidates().at(1).syncOffset, 0);
    EXPECT_EQ(store.candidates().at(1).confidence, 1.0);
    EXPECT_FALSE(store.candidates().at(0).syncOffset.has_value());

    struct Rounding {
        double seconds, fps;
        qint64 frames;
    };
    // Halves round away from zero: -0.02 s at 25 fps is -0.5 and gives -1. A product that is not a
    // number, or is too large for 64 bits, gives 0.
    for (const Rounding& r : {Rounding{1.0, 29.97, 30}, Rounding{-0.02, 25, -1}, Rounding{0.02, 25, 1},
                              Rounding{NAN, 25, 0}, Rounding{1e300, 25, 0}})
        EXPECT_EQ(MulticamSyncStore::framesFor(r.seconds, r.fps), r.frames) << r.seconds;
}

TEST_F(MulticamSyncStoreTest, EnvelopeLengthsFollowTheBlockRule)
{
    struct Case {
        int frames;
        qsizetype values;
    };
    // The counts fit blocks of frames / 100 in whole division, with an incomplete last block
    // dropped: 1099 gives blocks of 10 and 109 values, 150 gives blocks of 1. A constant 16384 is
    // half of full scale, hence 0.5.
    for (const Case& c : {Case{1000, 100}, Case{1099, 109}, Case{150, 150}}) {
        const QString path =
            fixtures.monoWav(u"mcsync_env_%1.wav"_s.arg(c.frames), std::vector<qint16>(c.frames, 16384));
        ASSERT_FALSE(path.isEmpty());
        const QList<float> envelope = MulticamSyncStore::rmsEnvelope(path);
        ASSERT_EQ(envelope.size(), c.values) << c.frames;
        for (float v : envelope)
            EXPECT_NEAR(v, 0.5f, 1e-3f);
    }
    const auto dir = test::makeTempDir();
    // Input that cannot be read as sound yields 100 zeros, not an empty list. The device in this
    // list has no end, so the reader must give up on it by itself.
    for (const QString& bad : {fixtures.textFile(u"mcsync_renamed.wav"_s, "RIFF? no.\n"), dir->path(),
                               dir->filePath(u"missing.wav"_s), u"/dev/zero"_s})
        EXPECT_EQ(MulticamSyncStore::rmsEnvelope(bad), QList<float>(100, 0.0f)) << bad.toStdString();
}

} // namespace
} // namespace oryn
