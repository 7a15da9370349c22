// What a typed AI command reports is worked out from what it did to the
// document: a command that changed clips says how many, one that changed
// nothing says so and records no step, and a count of zero is never a success.

#include "AITruthFixture.h"
#include "App/Editor/AICommands/AICommandBarModel.h"
#include "App/Editor/BackgroundProgress.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using Phase = AICommandBarModel::Phase;

class HonestAIResults : public test::AITruthTest {
protected:
    HonestAIResults() { server.route("GET", "/health", LoopbackResponse{.status = 503}); }

    qsizetype normalizeStamps()
    {
        qsizetype n = 0;
        const Timeline t = timeline();
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                for (const Effect& e : c.details().effects)
                    n += e.type == EffectTypeName::audioNormalize;
        return n;
    }
};

TEST_F(HonestAIResults, TheCommandBarWaitsForTheAgentAndSaysWhatItChanged)
{
    LearningThresholds learned = learning.resolveThresholds();
    learned.loudnessTargetDB = -15;
    learning.setThresholdOverride(learned);
    openProject();
    AICommandBarModel& bar = AICommandBarModel::of(*session);
    const qsizetype before = steps();
    bar.run(u"normalize loudness"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.phase() != Phase::running && bar.phase() != Phase::idle; }, kWaitMs));
    EXPECT_EQ(bar.phase(), Phase::done) << bar.message().toStdString();
    EXPECT_EQ(bar.message(), u"Normalized 5 clips to -15 LUFS (peak: -1.0 dBTP)."_s);
    EXPECT_EQ(normalizeStamps(), 5);
    ASSERT_EQ(steps(), before + 1);
    EXPECT_EQ(lastStep(), u"Normalize Audio"_s);
    EXPECT_FALSE(session->progress().analysisRunning()) << "the strip ends with the agent's answer";
}

TEST_F(HonestAIResults, ACommandThatChangesNothingSaysSoAndRecordsNoStep)
{
    struct Case {
        const char* command;
        QList<QString> selected;
        const char* message;
    };
    const Case cases[] = {
        {"lock", {}, "Select a clip to lock; nothing was changed."},
        {"unlock", {u"c2"_s}, "Already unlocked; nothing was changed."},
        {"unmute all", {}, "No clip is muted; nothing was changed."},
        {"reset grade", {}, "Select a clip to reset its grade; nothing was changed."},
        {"reset grade", {u"c1"_s}, "That clip has no grade to reset; nothing was changed."},
        {"duplicate", {}, "Select a clip or name one (\"clip 2\", \"the first clip\"); nothing was duplicated."},
        {"speed up clip 2 by 1x", {}, "The clip already plays at 1.0\u00D7 speed; nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openProject();
        store().setSelectedClipIDs(QSet<QString>(c.selected.cbegin(), c.selected.cend()));
        const Timeline before = timeline();
        const qsizetype stepsBefore = steps();
        const AIEditResult result = toastOf(QString::fromUtf8(c.command));
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(result.affectedClipIDs.isEmpty());
        EXPECT_EQ(steps(), stepsBefore);
        EXPECT_EQ(timeline(), before);
    }

    // Clips too short to tighten: no trim, and no count of zero as a success.
    open({clip(u"a"_s, 0, 10), clip(u"b"_s, 10, 12)}, {}, 30);
    const Timeline shortClips = timeline();
    const qsizetype stepsBefore = steps();
    const AIEditResult tightened = toastOf(u"tighten pacing"_s);
    EXPECT_FALSE(tightened.success);
    EXPECT_EQ(tightened.message,
              u"No clip is long enough to tighten (clips keep at least half a second); nothing was changed."_s);
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_EQ(timeline(), shortClips);
}

TEST_F(HonestAIResults, CountsAreOfTheClipsThatReallyChanged)
{
    openProject();
    // One of the two selected clips is locked already: only the other one counts.
    store().setSelectedClipIDs({u"c1"_s, u"c2"_s});
    toastOf(u"lock"_s);
    store().setSelectedClipIDs({u"c1"_s});
    const AIEditResult unlocked = toastOf(u"unlock"_s);
    EXPECT_TRUE(unlocked.success);
    EXPECT_EQ(unlocked.affectedClipIDs, QList<QString>{u"c1"_s});
    EXPECT_EQ(unlocked.message, u"Unlocked 1 clip: Intro."_s);
    store().setSelectedClipIDs({u"c1"_s, u"c2"_s});
    const qsizetype before = steps();
    const AIEditResult locked = toastOf(u"lock"_s);
    EXPECT_TRUE(locked.success);
    EXPECT_EQ(locked.affectedClipIDs, QList<QString>{u"c1"_s});
    EXPECT_EQ(locked.message, u"Locked 1 clip: Intro."_s);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastStep(), u"Lock Clips"_s);

    // Muting the music bed once mutes it; asking again changes nothing and says so.
    const AIEditResult muted = toastOf(u"mute all music"_s);
    EXPECT_TRUE(muted.success);
    EXPECT_EQ(muted.affectedClipIDs, QList<QString>{u"m1"_s});
    EXPECT_TRUE(clipWithID(u"m1"_s).details().audio.muted);
    const qsizetype afterMute = steps();
    const AIEditResult again = toastOf(u"mute all music"_s);
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message, u"The music and audio clips are already muted; nothing was changed."_s);
    EXPECT_EQ(steps(), afterMute);
}

} // namespace
} // namespace oryn
