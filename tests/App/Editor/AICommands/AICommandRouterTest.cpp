// The typed-command router on a session without a window: which row takes each
// text, the misroutes it must not make, and the built-in commands' edits, each
// one undo step or none, with its toast.

#include "App/Editor/AICommands/AICommandRouter.h"
#include "../SessionHandlerFixture.h"
#include "AI/Controls/AIConsentGate.h"
#include "AI/Provider/AILearningConsentState.h"
#include "AICommandRowPhrasings.h"
#include "App/Editor/AICommands/AICommandGrammar.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/RecordedCommand.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Fixture for the router tests. Typed texts go through the router into the session, and the tests
// read the outcome in three places: the store's timeline and selection, the undo stack, and the
// toast in the window state. Call openTimeline first wherever a command needs clips.
class AICommandRouterTest : public test::SessionHandlerTest {
protected:
    // Taken from the session that the base fixture holds, so this initialiser relies on the base
    // being constructed before it.
    AICommandRouter& router = AICommandRouter::of(*session);

    // With the consent answer saved as agreed, typed commands run at once. The consent test saves
    // notAsked over it to see commands being parked instead.
    AICommandRouterTest() { AILearningConsentStore::save(AILearningConsentState::agreed, defaults); }

    // The name is the id in upper case, which lets the tests tell them apart: lookups and
    // selections use "a", while toast messages show "A".
    static Clip clip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
    {
        Clip c;
        c.id = id;
        c.name = id.toUpper();
        c.type = type;
        c.assetId = u"asset-"_s + id;
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceOutFrame = duration;
        return c;
    }

    /// Three storyline clips (a rated 5, b reversed, c locked) and a music clip.
    void openTimeline()
    {
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.frameRate = 25;
        // The three storyline clips abut at 0, 50 and 100, each 50 frames long. At 25 fps that is
        // 2 s per clip and 6 s in all, and the expected playhead positions, averages and removals
        // below are worked out from these numbers.
        Clip a = clip(u"a"_s, 0, 50);
        a.editDetails().rating = 5;
        Clip b = clip(u"b"_s, 50, 50);
        b.editDetails().reversed = true;
        Clip c = clip(u"c"_s, 100, 50);
        // The lock tests read protectedRegion, so this clip counts as locked although the separate
        // locked flag is false.
        c.editDetails().constraints = ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true};
        Clip music = clip(u"m"_s, 0, 150, NLEClipType::audio);
        music.layerIndex = -1;
        // The role is what makes this clip music; a sound clip on lane -1 without one counts as
        // dialogue. The capital letter also checks that "select all music" ignores case.
        music.editDetails().semanticRole = u"Music"_s;
        timeline.primaryStoryline = {a, b, c};
        timeline.connectedClips = {music};
        timeline.durationFrames = 150;
        Project project;
        project.id = u"p1"_s;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
    }

    // Returns a copy taken at the time of the call, so fetch it again after each command. An id
    // found in neither list gives a default Clip with an empty id, which is how the removal test
    // recognises a deleted clip. A current timeline must exist, since the optional is read
    // unchecked.
    Clip clipWithID(const QString& id) const
    {
        const std::optional<Timeline> timeline = session->store().currentTimeline();
        for (const Clip& c : timeline->primaryStoryline)
            if (c.id == id)
                return c;
        for (const Clip& c : timeline->connectedClips)
            if (c.id == id)
                return c;
        return {};
    }

    // Falls back to a shared empty result when no toast has been set, so callers can read its
    // fields without a check. A test that must tell "no toast" from "failed toast" looks at
    // aiToastResult itself, as the summary test does.
    const AIEditResult& lastToast() const
    {
        static const AIEditResult none;
        const auto& result = session->windowState().aiToastResult;
        return result ? *result : none;
    }
};

TEST_F(AICommandRouterTest, EveryRowTakesItsText)
{
    openTimeline();
    // The stub accepts one normalized phrase, the text listed for row 9, and declines everything
    // else so that the other rows get their turn.
    router.setInHouseWorkflow(
        [](const QString&, const QString& normalized) { return normalized == u"check timeline readiness"_s; });
    // Row 8 is counted in advance because the table has no text for it. The table supplies ids 1
    // to 7 and 9 to 53, and row 17 appears twice but counts once in the set, so the total is 53.
    QSet<int> seen{8};
    for (const test::RowPhrasing& c : test::kEveryRowsText) {
        // The commands really run and share one project, so the selection is put back before each
        // of them; "select all music", for one, would leave the next row working on the music
        // clip.
        store().setSelectedClipIDs({u"a"_s});
        EXPECT_EQ(router.handleAICommand(QString::fromUtf8(c.text)), c.row) << c.text;
        seen.insert(c.row);
    }
    // Comparing against the router's own table makes a newly added row fail here until it has a
    // text.
    EXPECT_EQ(seen.size(), qsizetype(AICommandRouter::rows().size()));
}

// Which row takes a text never hangs on the table's order: each row's texts
// are claimed by that row alone, and texts for the rows that see everything by
// none.
TEST(AICommandRouterClaims, NoTwoRowsClaimOneText)
{
    // The consent question holds any first text and has none of its own.
    QSet<int> rowsSeen{8};
    for (const std::span<const test::RowPhrasing> table : {std::span<const test::RowPhrasing>(test::kEveryRowsText),
                                                           std::span<const test::RowPhrasing>(test::kMoreRowTexts)})
        for (const test::RowPhrasing& c : table) {
            // Asks for all the rows that would claim the text, not just the winner, so an overlap
            // shows even when the table's order hides it. "double speed" must give exactly row 30,
            // while "clock", listed under the free-text row, must give an empty list.
            const QList<int> claims = AICommandRouter::claimingRows(QString::fromUtf8(c.text));
            const QList<int> expected = test::seesEveryText(c.row) ? QList<int>{} : QList<int>{c.row};
            EXPECT_EQ(std::vector<int>(claims.begin(), claims.end()),
                      std::vector<int>(expected.begin(), expected.end()))
                << c.text;
            rowsSeen.insert(c.row);
        }
    // Checks the opposite direction: a row present in the router but in neither table is reported
    // by its id and title.
    for (const AICommandRow& row : AICommandRouter::rows())
        EXPECT_TRUE(rowsSeen.contains(row.id)) << "row " << row.id << " (" << row.title << ") has no text";
}

TEST_F(AICommandRouterTest, TheFirstCommandWaitsForTheConsentAnswerButSpecialTokensDoNot)
{
    // Undoes the constructor's agreement so that the question is still open for this test.
    AILearningConsentStore::save(AILearningConsentState::notAsked, defaults);
    openTimeline();
    // Row 6 takes the typed token and turns it into another phrase. That phrase, not the token, is
    // what ends up parked behind the question.
    EXPECT_EQ(router.handleAICommand(u"phase4 all features"_s), 6);
    EXPECT_EQ(router.consentGate().pendingAICommand(), u"fix pacing color and audio safely"_s)
        << "the routed phrase meets the question too";
    EXPECT_EQ(router.handleAICommand(u"__new_window__"_s), 3);
    // A newly parked command replaces the one before it, and it is kept exactly as typed, with its
    // spaces and capitals.
    EXPECT_EQ(router.handleAICommand(u"  Go To End "_s), 8);
    EXPECT_EQ(router.consentGate().pendingAICommand(), u"  Go To End "_s);
    EXPECT_TRUE(router.consentGate().showAIConsentSheet());
    // The playhead still at 0 shows that the parked command has not run yet.
    EXPECT_EQ(store().playheadFrame(), 0);
    router.consentGate().agree();
    EXPECT_EQ(store().playheadFrame(), 150) << "the parked command ran once answered";
}

TEST_F(AICommandRouterTest, WordsInsideOtherWordsNeverTakeDestructiveRows)
{
    // The texts hold command words in misleading places: "clock" and "block" contain "lock", and
    // "commute" contains "mute" and is followed later by "all". "remove the grade after 10s" must
    // reset a grade (31) and not delete clips by time (40).
    const struct {
        const char* text;
        int row;
    } cases[] = {
        {"clock", AICommandRouter::kFreeTextRow},
        {"block the door", AICommandRouter::kFreeTextRow},
        {"double check captions", 43},
        {"add a cut after 10s", AICommandRouter::kFreeTextRow},
        {"transcribe dialogue", 43},
        {"remove the grade after 10s", 31},
        {"unlock clips", 37},
        {"150% speed", 30},
        {"mute all music", 29},
        {"commute to the studio with all gear", AICommandRouter::kFreeTextRow},
        {"what is this about", AICommandRouter::kFreeTextRow},
        {"about", 42},
        {"go to the start", AICommandRouter::kFreeTextRow},
        {"analyze object tracker ", AICommandRouter::kFreeTextRow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AICommandRouter::matchingRow(QString::fromUtf8(c.text)), c.row) << c.text;
}

TEST_F(AICommandRouterTest, SpeedWordsReadWholeAndAnUnknownSpeedRefuses)
{
    // Speeds are multipliers, so 150% reads as 1.5 and "quarter" as 0.25. A speed of 100x gives no
    // value rather than being clamped to a nearby one, and neither does the word "speed" alone.
    const struct {
        const char* text;
        std::optional<double> speed;
    } cases[] = {
        {"double speed", 2.0},        {"2x speed", 2.0},           {"150% speed", 1.5},
        {"1.5x speed", 1.5},          {"make it half speed", 0.5}, {"50% speed", 0.5},
        {"quarter speed", 0.25},      {"4x speed", 4.0},           {"speed 3x", 3.0},
        {"speed 100x", std::nullopt}, {"speed", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AICommandGrammar::speedFromText(AICommandText::from(QString::fromUtf8(c.text))), c.speed) << c.text;

    openTimeline();
    store().setSelectedClipIDs({u"a"_s, u"b"_s});
    const qsizetype steps = store().undoStack().size();
    // Row 30 still takes the text and then refuses it, so an unusable speed does not slip through
    // to the free-text task.
    EXPECT_EQ(router.handleAICommand(u"speed 100x"_s), 30);
    EXPECT_EQ(store().undoStack().size(), steps) << "nothing changed";
    EXPECT_FALSE(lastToast().success);
}

TEST_F(AICommandRouterTest, SetSpeedIsOneStepAndKeepsEachClipsDirection)
{
    openTimeline();
    store().setSelectedClipIDs({u"a"_s, u"b"_s});
    const Timeline before = *store().currentTimeline();
    const qsizetype steps = store().undoStack().size();
    router.handleAICommand(u"150% Speed"_s);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Set Speed 1.5\u00D7"_s);
    EXPECT_TRUE(store().undoStack().last()->isAIGenerated()) << "an AI command's step is marked as one";
    EXPECT_EQ(clipWithID(u"a"_s).details().speed, 1.5);
    EXPECT_EQ(clipWithID(u"b"_s).details().speed, 1.5);
    // Clip b starts out reversed, and setting the speed must leave that flag alone.
    EXPECT_EQ(clipWithID(u"b"_s).details().reversed, true);
    EXPECT_TRUE(lastToast().success);
    EXPECT_EQ(lastToast().message, u"Set 2 clips to 1.5\u00D7 speed: A and B."_s);
    // A single undo has to bring back the whole earlier timeline, which proves that both clips
    // were changed within the same step.
    store().undo();
    EXPECT_EQ(*store().currentTimeline(), before);
}

TEST_F(AICommandRouterTest, LockAndUnlockChangeOnlyClipsInTheOtherStateInOneStep)
{
    openTimeline();
    store().setSelectedClipIDs({u"b"_s, u"c"_s});
    // Constraints are optional, and a clip without any, such as b at the start, counts as
    // unlocked.
    const auto locked = [&](const QString& id) {
        const auto& constraints = clipWithID(id).details().constraints;
        return constraints && constraints->protectedRegion;
    };
    const qsizetype steps = store().undoStack().size();
    // The first pass locks b alone, as c is protected already. The second finds both locked and
    // must add no step, hence one step for two commands.
    for (int twice = 0; twice < 2; ++twice) {
        router.handleAICommand(u"lock clips"_s);
        EXPECT_TRUE(locked(u"b"_s));
        EXPECT_TRUE(locked(u"c"_s)) << "an already locked clip stays locked";
    }
    ASSERT_EQ(store().undoStack().size(), steps + 1) << "the second lock changed nothing";
    EXPECT_EQ(store().undoStack().last()->name(), u"Lock Clips"_s);
    // The second lock found nothing to lock: it says so instead of counting clips as locked.
    EXPECT_FALSE(lastToast().success);
    EXPECT_EQ(lastToast().message, u"Already locked; nothing was changed."_s);
    router.handleAICommand(u"unlock clips"_s);
    EXPECT_FALSE(locked(u"b"_s));
    EXPECT_FALSE(locked(u"c"_s));
    EXPECT_EQ(store().undoStack().last()->name(), u"Unlock Clips"_s);
    const Timeline unlocked = *store().currentTimeline();
    router.handleAICommand(u"clock"_s);
    EXPECT_EQ(*store().currentTimeline(), unlocked) << "no lock for a word that only contains it";
}

TEST_F(AICommandRouterTest, GoToTimesReadClocksUnitsAndFrames)
{
    // At 25 fps, "1:30" is 90 s or frame 2250, and 2.5 s is 62.5 frames, which comes out as 62. A
    // bare "10" has no unit and gives no frame, and absurdly large times are refused instead of
    // being cut down to fit.
    const struct {
        const char* text;
        std::optional<qint64> frame;
    } cases[] = {
        {"go to 1:30", 2250},
        {"go to 1:02:03", (3600 + 120 + 3) * 25},
        {"jump to 2m 30s", 150 * 25},
        {"seek 48 frames", 48},
        {"go to 10", std::nullopt},
        {"go to 1e300 seconds", std::nullopt},
        {"go to 99999999999:99", std::nullopt},
        {"seek 2.5s", 62},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AICommandGrammar::goToFrame(QString::fromUtf8(c.text), 25), c.frame) << c.text;

    openTimeline();
    router.handleAICommand(u"go to 0:04"_s);
    EXPECT_EQ(store().playheadFrame(), 100);
    EXPECT_EQ(lastToast().appliedCommandName, u"Navigate"_s);
    router.handleAICommand(u"go to start"_s);
    EXPECT_EQ(store().playheadFrame(), 0);
    EXPECT_EQ(lastToast().message, u"Playhead moved to start."_s);
}

TEST_F(AICommandRouterTest, SelectionCommandsSelectByRatingRoleAndName)
{
    openTimeline();
    EXPECT_EQ(router.handleAICommand(u"select 5 star"_s), 23);
    EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{u"a"_s});
    // The "5+" in the message shows that the number is read as a minimum rating, not an exact one.
    EXPECT_EQ(lastToast().message, u"1 5+ star clip selected."_s);
    EXPECT_EQ(router.handleAICommand(u"select all music"_s), 24);
    EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{u"m"_s});
    // A role no clip has ends in a failure, never in the free-text task (which reads b-roll as an insertion).
    const qsizetype steps = store().undoStack().size();
    EXPECT_EQ(router.handleAICommand(u"select all b-roll"_s), 24) << "no such role";
    // The failed command leaves the selection from the music command as it was instead of clearing
    // it.
    EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{u"m"_s});
    EXPECT_FALSE(lastToast().success);
    EXPECT_EQ(lastToast().message, u"No b-roll clips found."_s);
    EXPECT_EQ(store().undoStack().size(), steps);
    EXPECT_EQ(router.handleAICommand(u"select clip 'B'"_s), 35);
    EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{u"b"_s});
    // The name is matched without its quotes and without regard to case: 'B' was typed, and the
    // message shows the lower-case text that was searched for.
    EXPECT_EQ(lastToast().message, u"Selected 1 clip matching \"b\"."_s);
    router.handleAICommand(u"select nothing-like-this"_s);
    EXPECT_FALSE(lastToast().success);
    EXPECT_EQ(lastToast().message, u"No clips found matching \"nothing-like-this\"."_s);
}

TEST_F(AICommandRouterTest, ResetGradeAndEnhanceColorAreOneStepEach)
{
    openTimeline();
    store().setSelectedClipIDs({u"a"_s, u"b"_s});
    // Both clips carry a grade to reset.
    store().editClips({u"a"_s, u"b"_s}, [](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
        return std::make_shared<const SetColorGradeCommand>(t, id, 0.5, 10, 0, 0, 0, 0, 0);
    });
    // Counted after the grades are put on, so that step is not mistaken for the reset's own.
    qsizetype steps = store().undoStack().size();
    router.handleAICommand(u"clear the grade"_s);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Reset Grade"_s);
    EXPECT_EQ(lastToast().message, u"Grade reset on 2 clips: A and B."_s);

    store().setSelectedClipIDs({u"a"_s});
    steps = store().undoStack().size();
    router.handleAICommand(u"enhance color"_s);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    const QList<Effect>& effects = clipWithID(u"a"_s).details().effects;
    ASSERT_FALSE(effects.isEmpty());
    EXPECT_EQ(effects.last().type, EffectTypeName::aiColorEnhance);
    EXPECT_EQ(lastToast().message, u"Color enhanced on A."_s);

    // Typed twice on purpose: the second command must not stack another correction on the clip,
    // and a single "off" must then leave none.
    router.handleAICommand(u"rolling shutter"_s);
    router.handleAICommand(u"rolling shutter"_s);
    const auto count = [&] {
        qsizetype n = 0;
        for (const Effect& e : clipWithID(u"a"_s).details().effects)
            n += e.type == EffectTypeName::rollingShutter;
        return n;
    };
    EXPECT_EQ(count(), 1);
    router.handleAICommand(u"rolling shutter off"_s);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(store().undoStack().last()->name(), u"Remove Rolling Shutter Correction"_s);
}

TEST_F(AICommandRouterTest, SummaryAndNoTimelineCases)
{
    // The row still claims the text when no project is open; it just has nothing to report.
    EXPECT_EQ(router.handleAICommand(u"describe"_s), 42);
    EXPECT_FALSE(session->windowState().aiToastResult) << "silent without a timeline";
    openTimeline();
    router.handleAICommand(u"tell me about this project"_s);
    // 150 frames at 25 fps make 6 s, and three storyline clips of 50 frames average 2.0 s. The
    // music clip is counted as an audio track and stays out of the clip count and the average.
    EXPECT_EQ(lastToast().message, u"0m 6s total \u00B7 3 video clips \u00B7 1 audio track \u00B7 avg cut 2.0s"_s);
}

TEST_F(AICommandRouterTest, EachToastShowsItsFullTime)
{
    openTimeline();
    router.handleAICommand(u"go to start"_s);
    EXPECT_TRUE(session->windowState().aiToastVisible);
    scheduler.advance(3000);
    router.handleAICommand(u"go to end"_s);
    // The test clock now stands 4500 ms after the first toast but 1500 ms after the second, so a
    // hide timer left over from the first would show up here.
    scheduler.advance(1500);
    EXPECT_TRUE(session->windowState().aiToastVisible) << "the first toast's timer does not hide the second";
    // This brings the second toast to 4100 ms, past its own time on screen.
    scheduler.advance(2600);
    EXPECT_FALSE(session->windowState().aiToastVisible);
    ASSERT_FALSE(activity.entries().isEmpty());
    // The newest activity comes first in the list, so the later of the two commands is expected
    // here.
    EXPECT_EQ(activity.entries().first().title, u"Go to End"_s);
}

TEST_F(AICommandRouterTest, HostileTextEndsInAToastOrNothing)
{
    openTimeline();
    const Timeline before = *store().currentTimeline();
    const QString huge = u"go to "_s + QString(1'000'000, QLatin1Char('9'));
    const QString controls = QString::fromUtf8("\x01\x02 lock \x1b[2J");
    for (const QString& text : QStringList{huge, controls, u"phase4 "_s + QString(5000, QLatin1Char('x'))}) {
        // With nothing selected, the word "lock" among the control characters has no clip to act
        // on, and the storyline must come out unchanged.
        store().setSelectedClipIDs({});
        router.handleAICommand(text);
    }
    EXPECT_EQ(store().currentTimeline()->primaryStoryline, before.primaryStoryline);
}

TEST_F(AICommandRouterTest, SecondsReadFromCommands)
{
    // Two numbers around a colon read as minutes and seconds, so even "16:9" gives 16 × 60 + 9 =
    // 969. Frames are divided by the frame rate: 30 frames are 1.2 s at 25 fps, and 1.0 s when no
    // rate is given, which amounts to 30 fps. Numbers without a known unit, such as "10" or
    // "5mins", give nothing.
    const struct {
        const char* text;
        std::optional<double> fps;
        std::optional<double> seconds;
    } cases[] = {
        {"trim to 1:30", 25, 90},
        {"cut at 16:9", 25, 969},
        {"make it 45s", 25, 45},
        {"2 min 10 sec", 25, 130},
        {"1.5m", 25, 90},
        {"45 s", 25, 45},
        {"30 frames", 25, 1.2},
        {"30 frames", std::nullopt, 1.0},
        {"2 minutes 30s", 25, 150},
        {"10", 25, std::nullopt},
        {"5mins", 25, std::nullopt},
        {"", 25, std::nullopt},
        {"1e300 seconds", 25, std::nullopt},
        {"99999999999:99", 25, std::nullopt},
        {"inf seconds", 25, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = AICommandGrammar::extractSeconds(QString::fromUtf8(c.text), c.fps);
        // Whether a value exists is settled first, because the comparison below reads both
        // optionals.
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.text;
        }
    }
}

TEST_F(AICommandRouterTest, RemovalsSkipLockedClipsAndAreOneStep)
{
    openTimeline();
    const qsizetype steps = store().undoStack().size();
    // a starts at 0 s, b at 2 s, c (protected) at 4 s, the music clip at 0 s.
    EXPECT_EQ(router.handleAICommand(u"delete clips after 1s"_s), 40);
    // Clip a and the music start before the 1 s mark and c is protected, which leaves b as the one
    // clip to remove.
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Delete Clip"_s);
    EXPECT_EQ(lastToast().message, u"Removed 1 clip after 1s: B."_s);
    EXPECT_TRUE(clipWithID(u"b"_s).id.isEmpty());
    EXPECT_EQ(clipWithID(u"c"_s).id, u"c"_s) << "protected clips stay";

    // No length is typed, so the limit falls back to 0.5 s. The clips left are at least 2 s long,
    // and the command fails without adding a step.
    EXPECT_EQ(router.handleAICommand(u"remove clips shorter than"_s), 41);
    EXPECT_FALSE(lastToast().success);
    EXPECT_EQ(lastToast().message, u"No removable clips found under 0.5s."_s);
    EXPECT_EQ(store().undoStack().size(), steps + 1);

    EXPECT_EQ(router.handleAICommand(u"remove clips after the intro"_s), AICommandRouter::kFreeTextRow)
        << "no readable time: routing goes on";
}

TEST_F(AICommandRouterTest, DuplicatesLandAfterTheirOriginalsInOneStep)
{
    openTimeline();
    store().setSelectedClipIDs({u"a"_s, u"m"_s});
    const qsizetype steps = store().undoStack().size();
    router.handleAICommand(u"duplicate"_s);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Duplicate Clips"_s);
    EXPECT_EQ(lastToast().message, u"Duplicated 2 clips \u2014 placed after originals: A and M."_s);
    ASSERT_EQ(lastToast().affectedClipIDs.size(), 2);
    for (const QString& id : lastToast().affectedClipIDs)
        EXPECT_FALSE(clipWithID(id).id.isEmpty()) << id.toStdString();
    // A copy stays in the list its original came from, so the music does not land on the
    // storyline.
    EXPECT_EQ(store().currentTimeline()->connectedClips.size(), 2) << "the music copy is a connected clip";
}

TEST_F(AICommandRouterTest, ACommandWithNoClipToChangeRecordsNoStep)
{
    openTimeline();
    store().setSelectedClipIDs({});
    const qsizetype steps = store().undoStack().size();
    for (const QString& text : {u"double speed"_s, u"reset grade"_s, u"lock clips"_s, u"duplicate"_s})
        router.handleAICommand(text);
    EXPECT_EQ(store().undoStack().size(), steps);
    // The toast belongs to the last text in the loop, which shows that a command that changed
    // nothing still reports under its own name.
    EXPECT_EQ(lastToast().appliedCommandName, u"Duplicate"_s);
}

TEST_F(AICommandRouterTest, TightenPacingTrimsTheTwoLongestClipsAndNeverLengthens)
{
    openTimeline();
    // Editing a copy of the open timeline keeps its id and frame rate, so the selected timeline is
    // still found once the project is replaced.
    Timeline timeline = *store().currentTimeline();
    // 100, 20 and 10 frames at 25 fps: the floor is 12 frames.
    timeline.primaryStoryline = {clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 20), clip(u"c"_s, 120, 10)};
    timeline.connectedClips = {};
    Project project = *store().project();
    project.timelines = {timeline};
    store().setProject(project);
    const qsizetype steps = store().undoStack().size();
    EXPECT_EQ(router.handleAICommand(u"Tighten Pacing"_s), 11);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Tighten Pacing"_s);
    // The two longest clips lose a tenth: 100 frames become 90 and 20 become 18, both above the
    // floor. Clip c, at 10 frames, is already below the floor of 12 and must not be stretched up
    // to it.
    EXPECT_EQ(clipWithID(u"a"_s).durationFrames, 90);
    EXPECT_EQ(clipWithID(u"b"_s).durationFrames, 18);
    EXPECT_EQ(clipWithID(u"c"_s).durationFrames, 10);
    EXPECT_EQ(lastToast().message, u"Trimmed 2 longest clips by 10%: A and B."_s);
}

TEST_F(AICommandRouterTest, EditScoreWithoutAnalysisGivesPacingAndNoGrade)
{
    openTimeline();
    router.handleAICommand(u"score my edit"_s);
    // Without the project's analysis only pacing can be measured: no grade made of stand-ins.
    EXPECT_FALSE(lastToast().success);
    // The start and end of the message are fixed, while the text between them is left open.
    EXPECT_TRUE(lastToast().message.startsWith(u"No edit score yet:"_s)) << lastToast().message.toStdString();
    EXPECT_TRUE(lastToast().message.endsWith(u"Pacing alone: 100%."_s)) << lastToast().message.toStdString();
    EXPECT_FALSE(lastToast().message.contains(u"Edit Score:"_s));
}

TEST_F(AICommandRouterTest, FadesAndMutesAreOneStepEach)
{
    openTimeline();
    store().setSelectedClipIDs({u"a"_s, u"b"_s});
    const qsizetype steps = store().undoStack().size();
    router.handleAICommand(u"slow crossfade"_s);
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(store().undoStack().last()->name(), u"Add Fades"_s);
    EXPECT_TRUE(store().undoStack().last()->isAIGenerated());
    EXPECT_EQ(clipWithID(u"a"_s).details().audio.fadeInFrames, 12);
    EXPECT_EQ(clipWithID(u"b"_s).details().audio.fadeOutFrames, 12);
    // Clip c was not selected, so it gets no fade.
    EXPECT_EQ(clipWithID(u"c"_s).details().audio.fadeInFrames, 0);
    EXPECT_EQ(lastToast().message, u"Fades applied to 2 clips (12 frames): A and B."_s);

    router.handleAICommand(u"mute all audio"_s);
    ASSERT_EQ(store().undoStack().size(), steps + 2);
    EXPECT_EQ(store().undoStack().last()->name(), u"Mute Music"_s);
    // Despite the words "all audio", the mute reaches the music clip and leaves the storyline
    // picture's sound on, in line with the step's name.
    EXPECT_TRUE(clipWithID(u"m"_s).details().audio.muted);
    EXPECT_FALSE(clipWithID(u"a"_s).details().audio.muted);
    router.handleAICommand(u"unmute all"_s);
    EXPECT_FALSE(clipWithID(u"m"_s).details().audio.muted);
    EXPECT_EQ(lastToast().message, u"Unmuted 1 clip: M."_s);
    router.handleAICommand(u"unmute all"_s);
    EXPECT_FALSE(lastToast().success);
    EXPECT_EQ(lastToast().message, u"No clip is muted; nothing was changed."_s);
    // The three steps are the fades, the mute and the first unmute.
    EXPECT_EQ(store().undoStack().size(), steps + 3) << "nothing to unmute records no step";
}

} // namespace
} // namespace oryn
