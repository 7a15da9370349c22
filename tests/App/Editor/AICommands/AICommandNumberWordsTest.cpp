// Fractions and multiples written in words reach the edit as the number they
// name, read by the one number reader every command shares; "reverse" plays a
// clip backwards and leaves the order of clips alone; a refused line of several
// requests leaves the document, the selection and the playhead as they were.

#include "AICommandPhrasingFixture.h"
#include "Platform/Foundation/SpelledNumbers.h"

#include <cmath>

namespace oryn::test {
namespace {

// Checks the text rewrite alone, without a router or a timeline. A fraction or multiple "of" some
// speed shrinks to a factor, so "a third of normal speed" becomes "0.333333333333333x speed",
// while "one and a half times faster" only has its number replaced.
TEST(SpelledNumberWords, FractionsAndMultiplesOfASpeedBecomeFactors)
{
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"set clip 2 to a third of normal speed", "set clip 2 to 0.333333333333333x speed"},
        {"play it at two thirds of its speed", "play it at 0.666666666666667x speed"},
        {"set clip 2 to half of the speed", "set clip 2 to 0.5x speed"},
        {"a quarter of the original speed", "0.25x speed"},
        {"play clip 1 at twice the speed", "play clip 1 at 2x speed"},
        {"thrice normal speed", "3x speed"},
        {"one and a half times faster", "1.5 times faster"},
        // Ordinals and fractions standing alone stay words.
        {"the third clip at quarter speed", "the third clip at quarter speed"},
        {"duplicate the second clip twice", "duplicate the second clip twice"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpelledNumbers::withDigits(QString::fromLatin1(c.typed)).toStdString(), std::string(c.read))
            << c.typed;
}

// Takes the same kind of wording through the router to the clip. "One and a half times faster" has
// to give 1.5, not 2.5: the multiple is the new speed and is not added to the old one.
TEST_F(AICommandPhrasingTable, SpeedsWrittenAsFractionsAndMultiplesReachTheClipExactly)
{
    const struct {
        const char* typed;
        double speed;
    } cases[] = {
        {"set clip 2 to a third of normal speed", 1.0 / 3.0},
        {"set clip 2 to two thirds of its speed", 2.0 / 3.0},
        {"set clip 2 to half of normal speed", 0.5},
        {"play clip 2 at twice the speed", 2.0},
        {"make clip 2 twice as fast", 2.0},
        {"make clip 2 one and a half times faster", 1.5},
        {"set clip 2 to one and a half times speed", 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh timeline for every row, so speeds set by earlier rows do not carry over into
        // this one.
        openTimeline();
        // The old toast is cleared, so the one found after the command must belong to it and not
        // to the previous row.
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        router.handleAICommand(QString::fromLatin1(c.typed));
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_TRUE(toast->success) << toast->message.toStdString();
        const Clip* clip = clipIn(*store().currentTimeline(), u"c2"_s);
        ASSERT_NE(clip, nullptr);
        // One third written with fifteen digits is off by about 3e-16, far inside the tolerance,
        // whereas a factor rounded to 0.333 would fail. A clip without a stored speed counts as
        // 1.0.
        EXPECT_NEAR(clip->details().speed.value_or(1.0), c.speed, 1e-9) << toast->message.toStdString();
        for (const QString& other : {u"c1"_s, u"c3"_s, u"c4"_s})
            EXPECT_EQ(clipIn(*store().currentTimeline(), other)->details().speed.value_or(1.0), 1.0);
    }
}

// Three wordings have to end in the same edit: only the named clip gets the reversed flag, and one
// undo gives back the whole timeline.
TEST_F(AICommandPhrasingTable, ReversePlaysTheNamedClipBackwardsAndKeepsTheOrder)
{
    for (const char* typed : {"reverse the second clip", "reverse clip 2", "play clip 2 backwards"}) {
        SCOPED_TRACE(typed);
        openTimeline();
        // A copy, because the store's timeline changes under the command and is compared with this
        // one after the undo.
        const Timeline before = *store().currentTimeline();
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        router.handleAICommand(QString::fromLatin1(typed));
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_TRUE(toast->success) << toast->message.toStdString();
        EXPECT_EQ(toast->message, u"1 clip now plays backwards: Shot 2."_s);
        EXPECT_EQ(toast->affectedClipIDs, QList<QString>{u"c2"_s});
        const Timeline after = *store().currentTimeline();
        ASSERT_EQ(after.primaryStoryline.size(), before.primaryStoryline.size());
        for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i) {
            EXPECT_EQ(after.primaryStoryline.at(i).id, before.primaryStoryline.at(i).id) << "the order stays";
            // Index 1 is "c2", the second clip. It has to be reversed and the others not, where a
            // missing flag counts as not reversed.
            EXPECT_EQ(after.primaryStoryline.at(i).details().reversed.value_or(false), i == 1);
            // Playing backwards leaves each clip's length alone, so nothing after it has to move.
            EXPECT_EQ(after.primaryStoryline.at(i).durationFrames, before.primaryStoryline.at(i).durationFrames);
        }
        ASSERT_FALSE(store().undoStack().isEmpty());
        EXPECT_EQ(store().undoStack().last()->name(), u"Reverse"_s);
        store().undo();
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

// A hedged range is refused for being a range, not for the hedge.
TEST_F(AICommandPhrasingTable, AHedgedRangeIsRefusedNamingTheRange)
{
    // Each kind of value has its own advice: a time, a speed, an amount of volume, a count. The
    // closing words differ as well: the row that moves the playhead says that it did not move, and
    // the others say that nothing was changed.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"trim clip 2 to somewhere between 1 and 2 seconds",
         "\u201Cbetween 1 and 2 seconds\u201D is a range; name one time; nothing was changed."},
        {"go to somewhere between 5 and 10 seconds",
         "\u201Cbetween 5 and 10 seconds\u201D is a range; name one time; the playhead did not move."},
        {"set clip 2 to somewhere between 2x and 3x speed",
         "\u201Cbetween 2x and 3x\u201D is a range; name one speed, such as 2\u00D7; nothing was changed."},
        {"raise the volume of clip 2 somewhere between 3 and 6 db",
         "\u201Cbetween 3 and 6 db\u201D is a range; name one amount, such as \u201Cby 3 dB\u201D; nothing was "
         "changed."},
        {"duplicate clip 2 somewhere between 2 and 3 times",
         "\u201C2 and 3 times\u201D is a range; name one count: a duplicate makes 1 to 20 copies; nothing was "
         "changed."},
        // A role no clip holds is refused, never read as every sound clip.
        {"mute the effects", "No clip has the role effects; nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openTimeline();
        const Timeline before = *store().currentTimeline();
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        router.handleAICommand(QString::fromLatin1(c.typed));
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_FALSE(toast->success);
        EXPECT_EQ(toast->message.toStdString(), std::string(c.message));
        // The refusal must be more than a message: the whole timeline has to equal the copy taken
        // before the command.
        EXPECT_EQ(*store().currentTimeline(), before);
    }
}

// A line of several requests succeeds or fails as a whole. Moving the playhead and selecting a
// clip do not alter the timeline, so comparing timelines would miss them, and both are checked on
// their own.
TEST_F(AICommandPhrasingTable, ARefusedLineLeavesTheSelectionAndThePlayheadAsTheyWere)
{
    // In the first two rows a request has already run when "delete clip 9" fails, so the message
    // says that it was undone. In the third the failing request comes first, there is nothing to
    // undo, and that clause is absent. The four clips counted are the storyline's; the connected
    // music clip is not among them.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"go to end and then delete clip 9",
         "\u201Cdelete clip 9\u201D could not run (There is no clip 9: the timeline has 4 clips; nothing was "
         "changed.), so the requests before it were undone; nothing was changed."},
        {"select clip 3 and then delete clip 9",
         "\u201Cdelete clip 9\u201D could not run (There is no clip 9: the timeline has 4 clips; nothing was "
         "changed.), so the requests before it were undone; nothing was changed."},
        {"delete clip 9 and then go to end",
         "\u201Cdelete clip 9\u201D could not run (There is no clip 9: the timeline has 4 clips; nothing was "
         "changed.); nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openTimeline();
        // `openTimeline()` clears the selection, so a selected clip and frame 40 give the test a
        // state of its own. Merely resetting the selection to empty or the playhead to the start
        // would then be noticed.
        store().setSelectedClipIDs({u"c1"_s});
        store().seek(40);
        const Timeline before = *store().currentTimeline();
        // The count is taken for each row and compared later, which avoids assuming that the stack
        // is empty at this point.
        const qsizetype steps = store().undoStack().size();
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        EXPECT_EQ(router.handleAICommand(QString::fromLatin1(c.typed)), AICommandRouter::kSeveralRequestsRow);
        const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
        ASSERT_TRUE(toast.has_value());
        EXPECT_FALSE(toast->success);
        EXPECT_EQ(toast->message, QString::fromUtf8(c.message));
        EXPECT_EQ(*store().currentTimeline(), before);
        // Undoing the earlier requests must not leave a step behind, so the stack has to be as
        // long as before.
        EXPECT_EQ(store().undoStack().size(), steps);
        EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{u"c1"_s});
        EXPECT_EQ(store().playheadFrame(), 40);
    }
}

} // namespace
} // namespace oryn::test
