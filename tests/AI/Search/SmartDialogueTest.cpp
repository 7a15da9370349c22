/*
 * Checks the rules that turn a timed transcript into fillers, segments, rows and a status line.
 * Words carry frame numbers and the frame rate is passed separately, so one word list can be
 * judged at several rates. Segments and rows are WordRun pairs of first index and count: segments
 * makes them from the word list, and rows cuts one such pair into shorter ones with the same
 * indexing.
 */
#include "AI/Search/SmartDialogueRules.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using SmartDialogueRules::WordRun;

TranscriptWord spoken(const char* text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = QString::fromUtf8(text) + QString::number(start);
    w.word = QString::fromUtf8(text);
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

TEST(SmartDialogue, FillersAreSingleNormalisedWords)
{
    struct Case {
        const char* word;
        bool filler;
    };
    // The whole word has to match once case and outer punctuation are gone. Inner marks stay, so
    // "like-minded" does not count as "like".
    const Case cases[] = {
        {"Um,", true},     {"LIKE", true}, {"Actually.", true},   {"like-minded", false},
        {"you're", false}, {"you", true},  {"know", true},        {"\u00bfuh?", true},
        {"umm", false},    {"", false},    {"«basically»", true}, {"literally!!", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmartDialogueRules::isFiller(QString::fromUtf8(c.word)), c.filler) << c.word;
    EXPECT_EQ(SmartDialogueRules::normalized(QStringLiteral("You're,")), QStringLiteral("you're"));
}

TEST(SmartDialogue, SegmentsSplitOnGapsLongerThanTwoSeconds)
{
    struct Case {
        const char* name;
        QList<TranscriptWord> words;
        double fps;
        QList<WordRun> segments;
    };
    // The gap runs from one word's end to the next word's start: 60 - 10 = 50 frames is exactly 2
    // s at 25 and stays together, 51 frames is 2.04 s and splits. At rate 0.5 a gap of 2 frames is
    // 4 s; rounding the rate up to 1 would make it 2 s and lose the split.
    const Case cases[] = {
        {"no words", {}, 25, {}},
        {"gap of exactly 2 s at 25", {spoken("a", 0, 10), spoken("b", 60, 70)}, 25, {{0, 2}}},
        {"gap of 51 frames at 25", {spoken("a", 0, 10), spoken("b", 61, 70)}, 25, {{0, 1}, {1, 1}}},
        {"rate 0 never splits", {spoken("a", 0, 10), spoken("b", 9000, 9010)}, 0, {{0, 2}}},
        {"backwards never splits", {spoken("a", 900, 910), spoken("b", 0, 10)}, 25, {{0, 2}}},
        {"rate 0.5 splits by its own value", {spoken("a", 0, 1), spoken("b", 3, 4)}, 0.5, {{0, 1}, {1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmartDialogueRules::segments(c.words, c.fps), c.segments) << c.name;
}

TEST(SmartDialogue, RowsOfTwelve)
{
    EXPECT_EQ(SmartDialogueRules::rows({0, 25}), (QList<WordRun>{{0, 12}, {12, 12}, {24, 1}}));
    EXPECT_EQ(SmartDialogueRules::rows({5, 12}), (QList<WordRun>{{5, 12}}));
    EXPECT_TRUE(SmartDialogueRules::rows({0, 0}).isEmpty());
    // A row length of 0 has to give no rows, as stepping by 0 would never reach the end.
    EXPECT_TRUE(SmartDialogueRules::rows({0, 5}, 0).isEmpty());
}

TEST(SmartDialogue, SavedTimeTimecodesAndStatus)
{
    struct Case {
        const char* name;
        QList<TranscriptWord> struck;
        double fps;
        const char* status;
    };
    // Lengths of the struck words are summed without the gaps between them, then cut down to whole
    // seconds: 45 / 30 = 1.5 gives 00:01, and (1000 + 1000 + 1750) / 30 = 125 gives 02:05.
    const Case cases[] = {
        {"none", {}, 30, "tap words to strike them"},
        {"one of 45 frames", {spoken("a", 0, 45)}, 30, "1 strikethrough \u00b7 saves 00:01"},
        {"1800 at 29.97", {spoken("a", 0, 1800)}, 29.97, "1 strikethrough \u00b7 saves 01:00"},
        {"three of 125 s",
         {spoken("a", 0, 1000), spoken("b", 2000, 3000), spoken("c", 4000, 5750)},
         30,
         "3 strikethroughs \u00b7 saves 02:05"},
        {"minutes run on", {spoken("a", 0, 3700)}, 1, "1 strikethrough \u00b7 saves 61:40"},
        {"rate 0 counts as 1", {spoken("a", 0, 90)}, 0, "1 strikethrough \u00b7 saves 01:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmartDialogueRules::statusText(c.struck, c.fps), QString::fromUtf8(c.status)) << c.name;
    EXPECT_EQ(SmartDialogueRules::tcString(90, 0), QStringLiteral("00:01:30"));
    EXPECT_EQ(SmartDialogueRules::tcString(30 * 3725, 30), QStringLiteral("01:02:05"));
}

TEST(SmartDialogue, AMillionWordsSegmentWithoutTrouble)
{
    QList<TranscriptWord> words;
    words.reserve(1000000);
    // Each word ends 2 frames before the next begins, far below 2 s at 30, so everything stays in
    // one segment.
    for (qint64 i = 0; i < 1000000; ++i)
        words.append(spoken("w", i * 10, i * 10 + 8));
    const auto segments = SmartDialogueRules::segments(words, 30);
    ASSERT_EQ(segments.size(), 1);
    // Adding 11 before dividing rounds up: 83333 full rows and one of 4 words make 83334.
    EXPECT_EQ(SmartDialogueRules::rows(segments.first()).size(), (1000000 + 11) / 12);
}

} // namespace
} // namespace oryn
