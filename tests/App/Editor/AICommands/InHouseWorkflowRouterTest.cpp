// Which in-house row takes each text, the phrase table's traps and the two
// rows tried earlier than their order; what the command readings make of
// numbers, names and options.

#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/InHouseCommandReadings.h"
#include "InHouseWorkflowFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::InHouseWorkflowTest;

int rowFor(const char* text, bool beats = false)
{
    return InHouseWorkflowRouter::matchingRow(AICommandText::from(QString::fromUtf8(text)).normalized, beats);
}

TEST(InHouseWorkflowPhrases, EachTextGoesToItsRow)
{
    const struct {
        const char* text;
        int row;
        bool beats = false;
    } cases[] = {
        {"check", 1},
        {"Check Timeline Readiness", 1},
        {"market check please", 1},
        {"check audio", 0},
        {"fix audio levels", 2},
        {"fix pacing color and audio safely", 2},
        {"suggest next edit", 3},
        {"draft alternate edit", 4},
        {"apply safe draft edits", 5},
        {"apply ai draft", 5},
        {"auto chapters", 6},
        {"generate chapters", 6},
        {"add title card", 7},
        {"duck music", 8},
        {"export vtt", 9},
        {"flag long clips", 10},
        {"analyze clip quality", 11},
        {"freeze frame 3s", 12},
        {"speed up slow clips", 13},
        {"find shorts", 14},
        {"extract thumbnail", 15},
        {"analyze retention", 16},
        {"predict engagement", 17},
        {"title a/b test", 18},
        {"analyze structure", 19},
        {"still frame", 20},
        {"background blur", 21},
        {"social version", 22},
        {"close gaps", 23},
        {"close all gaps", 43},
        {"beat sync 1/16", 24},
        {"normalize audio", 25},
        {"speaker isolation", 26},
        {"harmonize color", 27},
        {"smoothie", 28},
        {"best moments", 29},
        {"remove noise", 30},
        {"tape restore denoise:70 tracking:true chroma:true sharpen:2", 59},
        {"restore the old tape", 59},
        {"name tag", 31},
        {"who watches this", 32},
        {"trending", 33},
        {"benchmark", 34},
        {"thumbnail score", 35},
        {"thumbnail", 0},
        {"title variants", 36},
        {"upload schedule", 37},
        {"cpm", 38},
        {"smart cut", 39},
        {"add transition wipe", 40},
        {"add wipe transitions", 0},
        {"insert b-roll", 41},
        {"auto trim", 42},
        {"show learning log", 44},
        {"align voiceover", 45},
        {"clear style", 46},
        {"please clear style", 0},
        {"show creator styles", 47},
        {"open the style library", 47},
        {"apply style cinematic", 48},
        {"apply kinetic vlog style", 48},
        {"edit like a pro", 48},
        {"color code clips by role", 49},
        {"remove um", 50},
        {"clean dialogue", 50},
        {"normalize volume", 51},
        {"copy grade to all", 52},
        {"copy grade", 0},
        {"trim to in out", 53},
        {"add marker at 1:05 called intro", 54},
        {"mark 2.5s", 54},
        {"split at markers", 55},
        {"match beats", 0},
        {"match beats", 56, true},
        {"sync music", 0},
        {"sync music", 56, true},
        {"smart rename", 57},
        {"upscale resolution:4k aspect:9:16", 58},
        {"sync audio offset -3", 60},
        // The Video tab's treatments sit with the stabilize row.
        {"stabilize off", 28},
        {"reduce noise strength:28", 28},
        {"reduce noise off", 28},
        {"sharpen edges:40", 28},
        {"sharpen off", 28},
        {"nothing of the table", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowFor(c.text, c.beats), c.row) << c.text;
}

TEST_F(InHouseWorkflowTest, AnUnmatchedTextGoesOnToTheGrammarAndShowsNothing)
{
    open({clip(u"a"_s, 0, 30)});
    EXPECT_FALSE(send(u"check audio"_s));
    EXPECT_FALSE(send(u"thumbnail"_s));
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(steps(), 0);
}

TEST_F(InHouseWorkflowTest, ARowTakesItsTextEvenWhenItRefuses)
{
    open({clip(u"a"_s, 0, 30)});
    EXPECT_TRUE(send(u"split at markers"_s));
    EXPECT_EQ(status(), u"No markers to split at."_s);
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
}

TEST(InHouseWorkflowReadings, NumbersNamesAndOptions)
{
    using namespace InHouseCommandReadings;
    EXPECT_EQ(holdFrames(u"freeze frame"_s, 30).named, false);
    EXPECT_EQ(holdFrames(u"freeze frame 3s"_s, 30).frames, 90);
    EXPECT_EQ(holdFrames(u"freeze frame 1.5 s"_s, 30).frames, 45);
    EXPECT_EQ(holdFrames(u"hold frame 12 frames"_s, 30).frames, 12);
    EXPECT_EQ(holdFrames(u"hold frame 10 frames 2s"_s, 30).frames, 60);
    EXPECT_TRUE(holdFrames(u"freeze frame 99999999999999999s"_s, 30).named);
    EXPECT_EQ(holdFrames(u"freeze frame 99999999999999999s"_s, 30).frames, std::nullopt);
    EXPECT_EQ(holdFrames(u"hold frame 99999999999999999999 frames"_s, 30).frames, std::nullopt);
    EXPECT_TRUE(holdFrames(u"freeze frame 1e300s"_s, 30).named);
    EXPECT_EQ(holdFrames(u"freeze frame 1e300s"_s, 30).frames, std::nullopt);
    EXPECT_EQ(holdFrames(u"freeze frame 1.5e1s"_s, 30).frames, 450);
    EXPECT_EQ(markerFrame(u"mark 1e300s"_s, 30).frames, std::nullopt);

    EXPECT_EQ(markerFrame(u"add marker at 1:05 called intro"_s, 30).frames, 1950);
    EXPECT_EQ(markerFrame(u"add marker at 1:00:05"_s, 30).frames, 108150);
    // Seconds past 59 are refused, saying so; frames are read as the typed timecode reads them.
    for (const QString& text : {u"add marker at 1:75"_s, u"add marker at 1:60:05"_s, u"add marker at 0:01:99"_s}) {
        const auto read = markerFrame(text, 25);
        EXPECT_EQ(read.frames, std::nullopt) << text.toStdString();
        EXPECT_TRUE(read.refusal.contains(u"minutes and seconds run 00 to 59"_s)) << text.toStdString();
    }
    EXPECT_FALSE(markerFrame(u"add marker at 00:00:01:15"_s, 25).named);
    EXPECT_EQ(markerFrame(u"mark 2.5s"_s, 30).frames, 75);
    EXPECT_FALSE(markerFrame(u"add marker"_s, 30).named);
    EXPECT_EQ(markerFrame(u"add marker at 99999999999:00"_s, 30).frames, std::nullopt);
    EXPECT_EQ(markerName(u"add marker at 1:05 called intro"_s), u"Intro"_s);
    EXPECT_EQ(markerName(u"mark 2.5s"_s), u"Marker"_s);
    EXPECT_EQ(markerName(u"add marker named   "_s), u"Marker"_s);

    EXPECT_EQ(option(u"upscale resolution:4k aspect:9:16"_s, u"resolution:"_s), u"4k"_s);
    EXPECT_EQ(option(u"upscale resolution:4k aspect:9:16"_s, u"aspect:"_s), u"9:16"_s);
    EXPECT_EQ(option(u"upscale resolution: 4k"_s, u"resolution:"_s), QString());
    EXPECT_EQ(option(u"upscale"_s, u"resolution:"_s), std::nullopt);
    EXPECT_EQ(numberOption(u"tape restore denoise:nan"_s, u"denoise:"_s), std::nullopt);
    EXPECT_EQ(numberOption(u"tape restore denoise:1e999"_s, u"denoise:"_s), std::nullopt);
    EXPECT_EQ(numberOption(u"tape restore sharpen:2"_s, u"sharpen:"_s), 2.0);

    EXPECT_EQ(syncOffset(u"sync audio offset -3"_s), -3);
    EXPECT_EQ(syncOffset(u"sync audio offset +4 please"_s), 4);
    EXPECT_EQ(syncOffset(u"sync audio offset"_s), 0);
    EXPECT_EQ(syncOffset(u"sync audio offset x"_s), 0);
    EXPECT_EQ(syncOffset(u"sync audio offset 99999999999999999999"_s), std::nullopt);

    EXPECT_EQ(styleName(u"apply kinetic vlog style"_s), u"kinetic vlog"_s);
    EXPECT_EQ(styleName(u"edit like a pro"_s), u"pro"_s);
    EXPECT_TRUE(finishingStyle(u"cinematic"_s));
    EXPECT_FALSE(finishingStyle(u"kinetic vlog"_s));
}

} // namespace
} // namespace oryn
