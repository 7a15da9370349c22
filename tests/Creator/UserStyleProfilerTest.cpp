/*
 * Checks how accepted and rejected edits teach the program a user's own style. Each accept adds
 * its thresholds to running totals and saves a snapshot; until enough accepts are in, a recognised
 * edit nudges the learning store's override by a small step. From the tenth accept on, the totals
 * are averaged into a profile that replaces the override and is offered to the style library. A
 * profiler reads its snapshot when it is constructed, so tests that start from stored data must
 * write it before calling start().
 */
#include "Creator/UserStyleProfiler.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/AdaptiveLearningEngine.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>

namespace oryn {
namespace {

const QString kKey = PersistedKeys::userStyleProfile().name;
// The label ends in the single ellipsis character, so a text with three dots would not compare
// equal.
const QString kLearning = QStringLiteral("Learning\u2026");
const QString kYourStyle = QStringLiteral("Your Style");

// Fields not set here keep their defaults, among them the pacing multiplier of 1.0 that the nudge
// checks below expect for a trim.
LearningThresholds reported(const char* transition = "cut")
{
    LearningThresholds t;
    t.cutsPerMinute = 20;
    t.silenceDBThreshold = -30;
    t.preferredTransition = QString::fromLatin1(transition);
    return t;
}

class UserStyleProfilerTest : public ::testing::Test {
protected:
    // Declaration order matters: the directory and defaults come first and are destroyed last,
    // after the store and library that were given a pointer to them.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/defaults.ini"));
    std::unique_ptr<LearningModuleStore> modules = std::make_unique<LearningModuleStore>(defaults.get());
    std::unique_ptr<LocalCreatorStyleLibrary> library = std::make_unique<LocalCreatorStyleLibrary>(defaults.get());
    // Each call builds a new profiler on the same defaults, which stands for a restart of the
    // profiler while the learning store and library carry on.
    std::unique_ptr<UserStyleProfiler> start()
    {
        return std::make_unique<UserStyleProfiler>(defaults.get(), modules.get(), library.get());
    }
    // Writes a snapshot whose totals are the accept count times a fixed average, so dividing by
    // the count gives back 1.2, 3.0 and -14 whatever the count. The tally is pasted in as raw JSON
    // and must be a complete object. Rejects are fixed at 3.
    void storeSnapshot(qint64 accepted, const char* tally)
    {
        defaults->setData(kKey,
                          QStringLiteral(R"({"acceptedCount":%1,"rejectedCount":3,"totals":{
            "pacingMultiplier":%2,"avgCutLengthSecs":%3,"loudnessTargetDB":%4,"colorWarmthBias":0,
            "saturationBoostMax":0,"contrastUnderMotion":0,"musicPresenceTarget":0,"silenceRatio":0,
            "brollCoverage":0,"titleCardFreq":0,"transitionCounts":%5}})")
                              .arg(accepted)
                              .arg(1.2 * accepted)
                              .arg(3.0 * accepted)
                              .arg(-14.0 * accepted)
                              .arg(QString::fromLatin1(tally))
                              .toUtf8());
    }
};

TEST_F(UserStyleProfilerTest, YourStyleAppearsOnTheTenthAcceptAndNudgingStops)
{
    auto profiler = start();
    for (int n = 1; n <= 12; ++n) {
        // Read before the accept, because the expected nudge starts from the thresholds in force
        // until then.
        const LearningThresholds before = modules->resolveThresholds();
        profiler->recordAccept(reported(), QStringLiteral("trim"));
        const bool ready = n >= UserStyleProfiler::kReadyAccepts;
        EXPECT_EQ(profiler->acceptedCount(), n);
        EXPECT_EQ(profiler->isReady(), ready) << n;
        EXPECT_EQ(profiler->profile().has_value(), ready) << n;
        EXPECT_EQ(modules->thresholdOverrideLabel(), ready ? kYourStyle : kLearning) << n;
        if (ready) {
            // Once ready, the override is exactly the profile's thresholds, with no nudge on top.
            EXPECT_EQ(modules->thresholdOverride(), profiler->profile()->asLearningThresholds()) << n;
            EXPECT_EQ(profiler->profile()->clipCount, n);
        } else {
            // An accept moves the thresholds towards the edit by a step of 0.04; a reject, tested
            // further down, moves them away by 0.03.
            EXPECT_EQ(modules->thresholdOverride(),
                      AdaptiveLearningEngine::nudge(before, true, {NudgeOperation::Kind::pacing, 1.0}, 0.04))
                << n;
        }
    }
    // The library holds one "Your Style" entry that every rebuild folded into.
    const auto mine = library->profile(kYourStyle);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->id, QString::fromLatin1(UserStyleProfiler::kProfileID));
    // Accepts 10, 11 and 12 each rebuilt the profile, which makes three analyses of one entry.
    EXPECT_EQ(mine->analysisCount, 3);
    // The nudges while learning were stored; the ready override is not saved by the rebuild.
    EXPECT_TRUE(defaults->contains(QString::fromLatin1(LearningModuleStore::kOverrideDefaultsKey)));
}

TEST_F(UserStyleProfilerTest, TagsNameTheirOperationExactly)
{
    // The fields read by the operations get different values, so an operation that took its value
    // from the wrong field would fail.
    LearningThresholds t;
    t.silenceDBThreshold = -41;
    t.pacingTargetMultiplier = 1.3;
    t.colorWarmthBias = -0.2;
    t.brollCoverageRatio = 0.4;
    t.loudnessTargetDB = -15;
    t.titleCardFrequency = 0.7;
    t.hookDurationSecs = 12;
    using K = NudgeOperation::Kind;
    // Tags match as whole strings, with case and spaces counting: "Trim", "trim " and "addTitle"
    // give no operation although close relatives do. Speech ducking and highlights have no
    // threshold behind them and carry 0.
    struct Case {
        const char* tag;
        std::optional<NudgeOperation> operation;
    };
    const Case cases[] = {
        {"removeSilentPauses", NudgeOperation{K::silence, -41}},
        {"removeFillersFromTranscript", NudgeOperation{K::silence, -41}},
        {"trim", NudgeOperation{K::pacing, 1.3}},
        {"blade", NudgeOperation{K::pacing, 1.3}},
        {"trimToTargetDuration", NudgeOperation{K::pacing, 1.3}},
        {"applyDraftTimeline", NudgeOperation{K::pacing, 1.3}},
        {"resequence", NudgeOperation{K::pacing, 1.3}},
        {"colorMatch", NudgeOperation{K::colorMatch, -0.2}},
        {"insertBRoll", NudgeOperation{K::bRoll, 0.4}},
        {"audioClean", NudgeOperation{K::audioCleanup, -15}},
        {"fixAudio", NudgeOperation{K::audioCleanup, -15}},
        {"audioNormalize", NudgeOperation{K::audioCleanup, -15}},
        {"addTitleCard", NudgeOperation{K::titleCard, 0.7}},
        {"autoTitleCard", NudgeOperation{K::titleCard, 0.7}},
        {"titleCard", NudgeOperation{K::titleCard, 0.7}},
        {"applyStrengthenHook", NudgeOperation{K::hook, 12}},
        {"strengthenHook", NudgeOperation{K::hook, 12}},
        {"audioSpeechDuck", NudgeOperation{K::speechDuck, 0}},
        {"applyHighlightDetection", NudgeOperation{K::highlight, 0}},
        {"findHighlights", NudgeOperation{K::highlight, 0}},
        {"highlightDetection", NudgeOperation{K::highlight, 0}},
        {"addTitle", std::nullopt},
        {"Trim", std::nullopt},
        {"trim ", std::nullopt},
        {"all", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserStyleProfiler::nudgeOperation(QString::fromLatin1(c.tag), t), c.operation) << c.tag;
}

TEST_F(UserStyleProfilerTest, RejectsNudgeAwayEvenWhenReadyButNeverRebuild)
{
    auto profiler = start();
    // "all" names no operation, so this reject is counted and saved but creates no override.
    profiler->recordReject(reported(), QStringLiteral("all"));
    EXPECT_EQ(profiler->rejectedCount(), 1);
    EXPECT_FALSE(modules->thresholdOverride());
    EXPECT_TRUE(defaults->contains(kKey));

    // An unknown tag still counts towards readiness. It causes no nudge, so the override read
    // below comes from the rebuild alone.
    for (int i = 0; i < 10; ++i)
        profiler->recordAccept(reported(), QStringLiteral("unknownTag"));
    ASSERT_TRUE(profiler->isReady());
    const LearningThresholds yourStyle = *modules->thresholdOverride();
    const auto profileBefore = profiler->profile();
    profiler->recordReject(reported(), QStringLiteral("trim"));
    // The nudge starts from the finished style, not from the module's thresholds, and its label
    // returns to the learning one although the profiler is still ready.
    EXPECT_EQ(modules->thresholdOverride(),
              AdaptiveLearningEngine::nudge(yourStyle, false, {NudgeOperation::Kind::pacing, 1.0}, 0.03));
    EXPECT_EQ(modules->thresholdOverrideLabel(), kLearning);
    // A reject leaves the profile as it was; the override now differs from it until another accept
    // rebuilds it.
    EXPECT_EQ(profiler->profile(), profileBefore);
    EXPECT_EQ(profiler->rejectedCount(), 2);
}

TEST_F(UserStyleProfilerTest, TotalsFollowEachAcceptedThresholdSet)
{
    struct Case {
        double cuts;
        double silenceDB;
        double cutTotal;
        double silenceTotal;
    };
    // Cut length is 60 / cuts per minute, so 12 gives 5 seconds and 30 gives 2; zero and negative
    // rates, which have no usable length, count as 2. The silence ratio is (dB + 60) / 60, so -45
    // gives 0.25.
    const Case cases[] = {{0, -30, 2.0, 0.5}, {-5, -60, 2.0, 0}, {30, -45, 2.0, 0.25}, {12, 0, 5.0, 1.0}};
    for (const Case& c : cases) {
        UserStyleProfiler::AccumTotals totals;
        LearningThresholds t;
        t.cutsPerMinute = c.cuts;
        t.silenceDBThreshold = c.silenceDB;
        // Adding the same set twice tells a running sum from a value that is merely overwritten.
        totals.accumulate(t);
        totals.accumulate(t);
        EXPECT_DOUBLE_EQ(totals.avgCutLengthSecs, 2 * c.cutTotal) << c.cuts;
        EXPECT_DOUBLE_EQ(totals.silenceRatio, 2 * c.silenceTotal) << c.silenceDB;
        EXPECT_EQ(totals.transitionCounts.value(QStringLiteral("cut")), 2);
    }
}

TEST_F(UserStyleProfilerTest, TheMostUsedTransitionWinsAndTiesGoToTheFirstId)
{
    struct Case {
        const char* tally;
        const char* expected;
    };
    // An empty tally falls back to "cut". In the tie flash is written first, yet crossfade wins
    // because its id sorts first, so the result does not depend on the order in the snapshot.
    const Case cases[] = {
        {R"({})", "cut"},
        {R"({"crossfade":12})", "crossfade"},
        {R"({"cut":4,"flash":8})", "flash"},
        {R"({"flash":6,"crossfade":6})", "crossfade"},
    };
    for (const Case& c : cases) {
        storeSnapshot(12, c.tally);
        auto profiler = start();
        ASSERT_TRUE(profiler->profile()) << c.tally;
        EXPECT_EQ(profiler->profile()->preferredTransition, QString::fromLatin1(c.expected)) << c.tally;
    }
}

TEST_F(UserStyleProfilerTest, AStoredReadySnapshotRebuildsAtStart)
{
    storeSnapshot(15, R"({"crossfade":15})");
    // Kept from before the start so that the comparison below can show that rebuilding from a
    // snapshot does not write the snapshot again.
    const QByteArray storedData = *defaults->dataValue(kKey);
    auto profiler = start();
    EXPECT_TRUE(profiler->isReady());
    EXPECT_EQ(profiler->acceptedCount(), 15);
    EXPECT_EQ(profiler->rejectedCount(), 3);
    const ChannelStyleProfile& p = *profiler->profile();
    // The stored totals are 18, 45 and -210 for 15 accepts, so the averages are 1.2, 3 and -14.
    EXPECT_DOUBLE_EQ(p.pacingMultiplier, 1.2);
    EXPECT_DOUBLE_EQ(p.avgCutLengthSecs, 3.0);
    EXPECT_DOUBLE_EQ(p.loudnessTargetDB, -14.0);
    EXPECT_EQ(p.channelName, kYourStyle);
    // The snapshot has no total for this field, so the profile gets a fixed middle value.
    EXPECT_EQ(p.subjectDensityTarget, 0.5);
    EXPECT_EQ(modules->thresholdOverrideLabel(), kYourStyle);
    EXPECT_TRUE(library->profile(kYourStyle));
    EXPECT_EQ(defaults->dataValue(kKey), storedData);

    // What it stores reads back the same.
    profiler->recordReject(reported(), QStringLiteral("all"));
    auto again = start();
    EXPECT_EQ(again->acceptedCount(), 15);
    EXPECT_EQ(again->rejectedCount(), 4);
    EXPECT_EQ(again->totals(), profiler->totals());
}

TEST_F(UserStyleProfilerTest, AnUnreadableSnapshotStartsFromZeroAndIsKeptAside)
{
    // Three kinds of damage: a missing field, a count of the wrong type, and text that is not
    // JSON. None is read in part; even the valid accept count of 3 in the first is dropped.
    const char* const damaged[] = {
        R"({"acceptedCount":3,"totals":{}})", // no rejectedCount
        R"({"acceptedCount":"3","rejectedCount":1,"totals":{}})",
        "not json",
    };
    for (const char* text : damaged) {
        // The copy set aside in the previous pass has to go, or it could hide a pass that set
        // nothing aside.
        defaults->remove(kKey + QStringLiteral(".unreadable"));
        defaults->setData(kKey, QByteArray(text));
        auto profiler = start();
        EXPECT_EQ(profiler->acceptedCount(), 0) << text;
        EXPECT_EQ(profiler->rejectedCount(), 0) << text;
        // Starting alone leaves the damaged bytes in place. They move to the side key at the first
        // save, which would otherwise overwrite them.
        EXPECT_EQ(defaults->dataValue(kKey), QByteArray(text)) << text;
        profiler->recordReject(reported(), QStringLiteral("all"));
        EXPECT_EQ(defaults->dataValue(kKey + QStringLiteral(".unreadable")), QByteArray(text)) << text;
        EXPECT_EQ(start()->rejectedCount(), 1) << text;
    }
}

TEST_F(UserStyleProfilerTest, AFullLibraryStillLetsTheProfilerBecomeReady)
{
    // Fills each user slot, so the library has no room for the profiler's entry. The profile and
    // its override must not depend on that entry being stored.
    for (int i = 0; i < LocalCreatorStyleLibrary::kMaxUserProfiles; ++i)
        library->addChannel(QStringLiteral("c%1").arg(i), QStringLiteral("@c"), ChannelNiche::vlog);
    storeSnapshot(10, R"({"cut":10})");
    auto profiler = start();
    EXPECT_TRUE(profiler->isReady());
    EXPECT_FALSE(library->profile(kYourStyle));
    EXPECT_EQ(modules->thresholdOverrideLabel(), kYourStyle);
}

TEST_F(UserStyleProfilerTest, StoredCountsAtTheIntegerLimitStayThere)
{
    // The snapshot has to be read as a 64-bit integer: a double cannot hold this value exactly,
    // and the check after loading would fail.
    const qint64 max = std::numeric_limits<qint64>::max();
    defaults->setData(kKey,
                      QStringLiteral(R"({"acceptedCount":%1,"rejectedCount":%1,"totals":{
        "pacingMultiplier":0,"avgCutLengthSecs":0,"loudnessTargetDB":0,"colorWarmthBias":0,
        "saturationBoostMax":0,"contrastUnderMotion":0,"musicPresenceTarget":0,"silenceRatio":0,
        "brollCoverage":0,"titleCardFreq":0,"transitionCounts":{"cut":%1}}})")
                          .arg(max)
                          .toUtf8());
    auto profiler = start();
    ASSERT_EQ(profiler->acceptedCount(), max);
    // One more on any of these counters would overflow, which is undefined for signed integers, so
    // they stay at the maximum. The tally for "cut" is at the limit as well and is hit by the
    // accept.
    profiler->recordAccept(reported(), QStringLiteral("none"));
    profiler->recordReject(reported(), QStringLiteral("none"));
    EXPECT_EQ(profiler->acceptedCount(), max);
    EXPECT_EQ(profiler->rejectedCount(), max);
    EXPECT_EQ(profiler->totals().transitionCounts.value(QStringLiteral("cut")), max);
}

TEST_F(UserStyleProfilerTest, AnUnencodableTotalKeepsThePreviousSnapshot)
{
    auto profiler = start();
    profiler->recordAccept(reported(), QStringLiteral("none"));
    const QByteArray good = *defaults->dataValue(kKey);
    LearningThresholds broken = reported();
    // JSON has no way to write infinity, so the totals cannot be saved once this value has been
    // added.
    broken.loudnessTargetDB = std::numeric_limits<double>::infinity();
    profiler->recordAccept(broken, QStringLiteral("none"));
    // The count in memory moves on to 2 while the stored snapshot still holds the first accept, so
    // a restart would resume from 1.
    EXPECT_EQ(profiler->acceptedCount(), 2);
    EXPECT_EQ(defaults->dataValue(kKey), good);
}

} // namespace
} // namespace oryn
