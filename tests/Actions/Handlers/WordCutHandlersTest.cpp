/*
 * Runs the transcript cut callbacks and the WordCuts functions on small timelines and compares the
 * exact frames left behind. A test opens a timeline, commits words or blades frames, then reads
 * back the storyline, transcript, undo steps, closed panels and last status through the fixture.
 * Where a word cuts a storyline clip, its frames go and what follows moves left by the same
 * amount. An earlier cut would therefore shift later words, so the expected numbers come from
 * taking the latest word first.
 */
#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/TranscriptCutCallbacks.h"
#include "Actions/Handlers/WordCuts.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using WordCuts::FrameSpan;

// The end frame is exclusive: cutting a word from 100 to 150 takes 50 frames. The id doubles as
// the text because the tests tell words apart by id alone.
TranscriptWord word(const QString& id, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = id;
    w.word = id;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

class WordCutHandlers : public HandlerTableTest { };

// With two words, 200 to 250 goes first and leaves pieces of 200 and 50 frames; 100 to 150 then
// splits the first, giving 100, 50 and 50. In the other order the second word would already have
// moved to 150 to 200, and its old frames would take the wrong part of the clip.
TEST_F(WordCutHandlers, CutsTheStorylineLatestWordFirstAsOneStep)
{
    struct Case {
        const char* name;
        QList<Clip> storyline;
        QList<FrameSpan> words;
        QList<std::pair<qint64, qint64>> spansAfter; ///< (start, duration) of each storyline clip
        // False for empty, reversed, gap and out-of-range words, which must leave the timeline as
        // it was.
        bool changes;
    };
    // The last case sits at the top of qint64, where adding two to the start already overflows, so
    // a cut cannot count on room beyond a word's frames.
    const Case cases[] = {
        {"one word inside one clip", {clip(u"a"_s, 0, 300)}, {{100, 150}}, {{0, 100}, {100, 150}}, true},
        {"two words, latest first",
         {clip(u"a"_s, 0, 300)},
         {{100, 150}, {200, 250}},
         {{0, 100}, {100, 50}, {150, 50}},
         true},
        {"given earliest last",
         {clip(u"a"_s, 0, 300)},
         {{200, 250}, {100, 150}},
         {{0, 100}, {100, 50}, {150, 50}},
         true},
        {"start equals end", {clip(u"a"_s, 0, 300)}, {{100, 100}}, {{0, 300}}, false},
        {"reversed word", {clip(u"a"_s, 0, 300)}, {{150, 100}}, {{0, 300}}, false},
        {"word on a gap",
         {clip(u"a"_s, 0, 100), clip(u"g"_s, 100, 100, NLEClipType::gap), clip(u"b"_s, 200, 100)},
         {{120, 150}},
         {{0, 100}, {100, 100}, {200, 100}},
         false},
        {"word over a whole clip", {clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 100)}, {{100, 200}}, {{0, 100}}, true},
        {"word past the end", {clip(u"a"_s, 0, 100)}, {{500, 600}}, {{0, 100}}, false},
        {"word at the 64-bit end",
         {clip(u"a"_s, 0, 100)},
         {{std::numeric_limits<qint64>::max() - 1, std::numeric_limits<qint64>::max()}},
         {{0, 100}},
         false},
    };
    for (const Case& c : cases) {
        // The cases share one fixture object, and the checks below compare the whole list of
        // closed panels, so records of the previous case must go first.
        statuses.clear();
        closed.clear();
        // The connected clip covers frames 10 to 30. No word in the table starts before 100, so it
        // must come through each case whole.
        Timeline t = timeline(u"T"_s, c.storyline, {connected(u"k"_s, 10, 20, u"a"_s)});
        open(t);
        const Timeline before = now();
        const qsizetype stepsBefore = steps();
        QList<TranscriptWord> words;
        for (const FrameSpan& s : c.words)
            words.append(word(QString::number(s.start), s.start, s.end));
        TranscriptCutCallbacks::commitSmartDialogueCuts(context(), words);
        EXPECT_EQ(spansOf(now().primaryStoryline), c.spansAfter) << c.name;
        EXPECT_EQ(closed, QStringList{u"showSmartDialoguePanel"_s}) << c.name;
        // Success is reported and the panel closes even in the cases where no word could be cut.
        EXPECT_EQ(lastStatus(), (Status{u"Smart dialogue cuts applied."_s, WorkspaceActionTone::success})) << c.name;
        // Connected clips are never cut.
        EXPECT_EQ(clipNow(u"k"_s).durationFrames, 20) << c.name;
        if (c.changes) {
            EXPECT_EQ(steps(), stepsBefore + 1) << c.name;
            EXPECT_EQ(lastStep(), u"Smart Dialogue Cuts"_s) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
            expectRoundTrip(before, c.name);
        } else {
            // Comparing whole timelines also catches a change outside the storyline, which the
            // spans alone would not show.
            EXPECT_EQ(now(), before) << c.name;
        }
    }
}

// Seconds times rate is cut down, not rounded: at 29.97, 1.5 gives 44.955 and so 44, and 2.0 gives
// 59.94 and so 59. A rate of 0 is raised to 1, which keeps 3.9 and 7.2 at frames 3 and 7 instead
// of collapsing both to 0.
TEST_F(WordCutHandlers, TranscriptSecondsBecomeTruncatedFrames)
{
    struct Case {
        const char* name;
        double rate;
        WordCuts::SecondsSpan word;
        std::optional<FrameSpan> span;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The value 1e300 is finite, so a check for infinity alone lets it through. Casting such a
    // double to a 64-bit integer is undefined in C++, so the range has to be checked before the
    // cast.
    const Case cases[] = {
        {"29.97 fps", 29.97, {1.5, 2.0}, FrameSpan{44, 59}},
        {"rate below one counts as one", 0.0, {3.9, 7.2}, FrameSpan{3, 7}},
        {"not a number", 30, {nan, 2.0}, std::nullopt},
        {"infinite end", 30, {1.0, inf}, std::nullopt},
        {"beyond the frame range", 30, {1e300, 2e300}, std::nullopt},
    };
    for (const Case& c : cases) {
        const QList<FrameSpan> spans = WordCuts::spansFromSeconds({c.word}, c.rate);
        if (c.span) {
            EXPECT_EQ(spans, QList<FrameSpan>{*c.span}) << c.name;
        } else {
            EXPECT_TRUE(spans.isEmpty()) << c.name;
        }
    }
}

// Cutting w4 moves w5 from 260 to 210, and cutting w2 then moves it to 160. Only w2 lies before
// w3, which goes from 160 to 110.
TEST_F(WordCutHandlers, TranscriptFollowsTheCutsSoTheNextCutHitsTheRightWords)
{
    Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 300)});
    t.transcript = QList<TranscriptWord>{word(u"w1"_s, 10, 40), word(u"w2"_s, 100, 150), word(u"w3"_s, 160, 190),
                                         word(u"w4"_s, 200, 250), word(u"w5"_s, 260, 290)};
    open(t);
    const Timeline before = now();
    TranscriptCutCallbacks::commitSmartDialogueCuts(context(), {word(u"w2"_s, 100, 150), word(u"w4"_s, 200, 250)});
    const QList<TranscriptWord> words = *now().transcript;
    ASSERT_EQ(words.size(), 3);
    EXPECT_EQ((std::pair{words[0].startFrame, words[0].endFrame}), (std::pair<qint64, qint64>{10, 40}));
    EXPECT_EQ((std::pair{words[1].startFrame, words[1].endFrame}), (std::pair<qint64, qint64>{110, 140}));
    EXPECT_EQ((std::pair{words[2].startFrame, words[2].endFrame}), (std::pair<qint64, qint64>{160, 190}));
    EXPECT_EQ(steps(), 1);
    expectRoundTrip(before, "transcript");

    // The panel now offers w3 at its new frames; cutting it takes exactly that word.
    TranscriptCutCallbacks::commitSmartDialogueCuts(context(), {words[1]});
    // The word now at 110 to 140 lies inside the piece from 100 to 150, leaving 10 frames on each
    // side; the last piece moves from 150 to 120.
    EXPECT_EQ(spansOf(now().primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 10}, {110, 10}, {120, 50}}));
    ASSERT_EQ(now().transcript->size(), 2);
    EXPECT_EQ(now().transcript->at(1).id, u"w5"_s);
    EXPECT_EQ(now().transcript->at(1).startFrame, 130);
}

// The late clip loses the lengths of both cuts before it: 220 less 10 less 50 is 160. The early
// one lies before both and stays at 20.
TEST_F(WordCutHandlers, ConnectedClipsGoWithThePieceTheySitOn)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 300)},
                  {connected(u"early"_s, 20, 20, u"a"_s), connected(u"inside"_s, 110, 20, u"a"_s),
                   connected(u"late"_s, 220, 20, u"a"_s)}));
    const Timeline before = now();
    TranscriptCutCallbacks::commitSmartDialogueCuts(context(), {word(u"w"_s, 100, 150), word(u"v"_s, 200, 210)});
    const Timeline after = now();
    EXPECT_EQ(clipNow(u"early"_s).timelineStartFrame, 20);
    EXPECT_FALSE(PanelApply::findClip(after, u"inside"_s)) << "it hung on the piece that was cut out";
    EXPECT_EQ(clipNow(u"late"_s).timelineStartFrame, 160) << "it moves left with its piece";
    EXPECT_EQ(steps(), 1);
    expectRoundTrip(before, "connected");
}

// Three outcomes are kept apart: an empty list closes the panel silently, unreadable times keep it
// open with a blocked status, and with no timeline open even a valid word just closes it.
TEST_F(WordCutHandlers, NothingToCutClosesThePanelWithoutAStep)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 300)}));
    TranscriptCutCallbacks::commitTranscriptCuts(context(), {});
    EXPECT_EQ(closed, QStringList{u"showTranscriptPanel"_s});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_EQ(steps(), 0);

    closed.clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TranscriptCutCallbacks::commitTranscriptCuts(context(), {{nan, 1.0}});
    EXPECT_TRUE(closed.isEmpty()) << "refused words keep the panel open";
    ASSERT_TRUE(lastStatus());
    EXPECT_EQ(lastStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_EQ(steps(), 0);

    closed.clear();
    statuses.clear();
    openNothing();
    TranscriptCutCallbacks::commitTranscriptCuts(context(), {{1.0, 2.0}});
    EXPECT_EQ(closed, QStringList{u"showTranscriptPanel"_s});
    EXPECT_TRUE(statuses.isEmpty());
}

// Blading only splits, so the total stays 180 frames. The repeated 60 counts once, 0 and 120 are
// already clip edges, and 150 falls in the gap, which stays whole.
TEST_F(WordCutHandlers, SuggestedFramesBladeLatestFirstInOneStep)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 120), clip(u"g"_s, 120, 60, NLEClipType::gap)}));
    const Timeline before = now();
    EXPECT_TRUE(WordCuts::bladeFrames(*store, {30, 90, 60, 60, 0, 120, 150}, u"Apply Suggested Cuts"_s));
    EXPECT_EQ(spansOf(now().primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 30}, {30, 30}, {60, 30}, {90, 30}, {120, 60}}));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(lastStep(), u"Apply Suggested Cuts"_s);
    expectRoundTrip(before, "suggested");
    // With no frames the call returns false and the earlier step remains the only one.
    EXPECT_FALSE(WordCuts::bladeFrames(*store, {}, u"Apply Suggested Cuts"_s));
    EXPECT_EQ(steps(), 1);
}

} // namespace
} // namespace oryn::test
