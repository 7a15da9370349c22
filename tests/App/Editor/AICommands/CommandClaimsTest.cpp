// A typed command runs only when its grammar covers the words that carry the
// request: an action no command does is refused with the nearest commands, never
// handed to a command that shares a word with it. Every edit a typed command
// makes is one AI-marked step, and one that would change nothing says so and
// records nothing.

#include "AITruthFixture.h"
#include "App/Editor/AICommands/AICommandRow.h"
#include "ToastClipNames.h"

#include <cmath>
#include <set>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class CommandClaims : public test::AITruthTest {
protected:
    CommandClaims() { server.route("GET", "/health", LoopbackResponse{.status = 503}); }
};

TEST_F(CommandClaims, ARequestForAnActionNoCommandDoesIsRefusedWithTheNearestCommands)
{
    const struct {
        const char* request;
        const char* action;
        const char* nearest;
    } cases[] = {
        {"translate the dialogue into French", "translate", "\u201Ctranscribe\u201D, \u201Cgenerate captions\u201D"},
        {"Translate the captions to Spanish", "translate", "\u201Ctranscribe\u201D, \u201Cgenerate captions\u201D"},
        {"please translate clip 2", "translate", "\u201Ctranscribe\u201D, \u201Cgenerate captions\u201D"},
        {"add music", "add music", "\u201Crecommend music\u201D, \u201Cduck music\u201D, \u201Csync to the beat\u201D"},
        {"add some background music under the interview", "add music",
         "\u201Crecommend music\u201D, \u201Cduck music\u201D, \u201Csync to the beat\u201D"},
        {"generate music for the beach clip", "add music",
         "\u201Crecommend music\u201D, \u201Cduck music\u201D, \u201Csync to the beat\u201D"},
        {"colour the sky orange", "colour the sky",
         "\u201Creplace sky\u201D, \u201Ccolor match\u201D, \u201Cenhance color\u201D"},
        {"color the sky pink in clip 2", "colour the sky",
         "\u201Creplace sky\u201D, \u201Ccolor match\u201D, \u201Cenhance color\u201D"},
        {"make the sky bluer", "colour the sky",
         "\u201Creplace sky\u201D, \u201Ccolor match\u201D, \u201Cenhance color\u201D"},
        {"clone my voice for the narration", "clone a voice", "\u201Cclean dialogue\u201D, \u201Cimprove sound\u201D"},
        {"lip sync the interview", "lip sync", "\u201Csync audio offset\u201D, \u201Calign voiceover timing\u201D"},
        {"dub the interview into German", "dub", "\u201Calign voiceover timing\u201D, \u201Ctranscribe\u201D"},
        {"write a script for the intro", "write a script", "\u201Canalyze structure\u201D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        openProject();
        const Timeline before = timeline();
        const qsizetype stepsBefore = steps();
        QSignalSpy routed(&router, &AICommandRouter::routed);
        const AIEditResult result = toastOf(QString::fromUtf8(c.request));
        EXPECT_FALSE(result.success);
        const QString refusal = u"I can't "_s + QString::fromUtf8(c.action) + u" yet; nothing was changed. Nearest "_s
            + u"commands: "_s + QString::fromUtf8(c.nearest) + u"."_s;
        EXPECT_EQ(result.message.toStdString(), refusal.toStdString());
        ASSERT_EQ(routed.size(), 1);
        EXPECT_EQ(routed.first().at(1).toInt(), 49) << "refused before any looser row takes it";
        EXPECT_EQ(steps(), stepsBefore);
        EXPECT_EQ(timeline(), before);
        EXPECT_FALSE(router.isScanningForSilences()) << "no silence scan for \"dialogue\"";
        EXPECT_EQ(chats(), 0);
    }
    // A quoted title that holds such words is the user's text, not a request, and
    // commands that share a noun with a refused action still run.
    openProject();
    EXPECT_NE(router.handleAICommand(u"add a title card saying \"Translate this\""_s), 49);
    for (const char* other : {"add fades to the music", "duck the background music", "mute all music"})
        EXPECT_NE(AICommandRouter::matchingRow(QString::fromUtf8(other)), 49) << other;
}

TEST_F(CommandClaims, RaisingAndLoweringTheVolumeByDecibelsIsUnderstood)
{
    const struct {
        const char* command;
        double decibels;
        const char* message;
        const char* step;
    } cases[] = {
        {"raise the volume by 3 dB", 3, "Raised the volume of 5 clips by 3 dB.", "Volume +3 dB"},
        {"raise the volume by three decibels", 3, "Raised the volume of 5 clips by 3 dB.", "Volume +3 dB"},
        {"lower the volume by 6 dB", -6, "Lowered the volume of 5 clips by 6 dB.", "Volume -6 dB"},
        {"lower the volume by 2.5 db", -2.5, "Lowered the volume of 5 clips by 2.5 dB.", "Volume -2.5 dB"},
        {"turn the volume up by 1 dB", 1, "Raised the volume of 5 clips by 1 dB.", "Volume +1 dB"},
        {"turn the volume down by 4 dB", -4, "Lowered the volume of 5 clips by 4 dB.", "Volume -4 dB"},
        {"change the volume by -3 dB", -3, "Lowered the volume of 5 clips by 3 dB.", "Volume -3 dB"},
        {"increase the gain by 2 dB", 2, "Raised the volume of 5 clips by 2 dB.", "Volume +2 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        openProject();
        const Timeline before = timeline();
        const AIEditResult result = toastOf(QString::fromUtf8(c.command));
        EXPECT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.message.toStdString(),
                  withChangedNames(QString::fromUtf8(c.message), before, timeline()).toStdString());
        EXPECT_EQ(lastStep().toStdString(), std::string(c.step));
        EXPECT_TRUE(lastStepIsAI());
        for (const ClipList* list : {&before.primaryStoryline, &before.connectedClips})
            for (const Clip& clip : *list)
                EXPECT_DOUBLE_EQ(clipWithID(clip.id).details().audio.volume, std::pow(10.0, c.decibels / 20.0))
                    << clip.id.toStdString();
    }
}

// Every row of the router is here: the ones that edit with a phrase that edits
// and, where asking again changes nothing, the answer to asking again.
TEST_F(CommandClaims, EveryEditIsOneAIMarkedStepAndAnEditThatChangesNothingSaysSoAndRecordsNothing)
{
    struct Case {
        int row;
        const char* command;
        /// The clip selected first, if any.
        const char* selected;
        /// False where every run edits again (an effect stacked, a copy made).
        bool repeatChangesNothing;
    };
    const Case edits[] = {
        {11, "tighten pacing", "", false},
        {19, "rolling shutter", "c1", false},
        {20, "enhance color", "c1", false},
        {21, "improve sound", "c1", false},
        {25, "normalize to -18 lufs", "", true},
        {26, "fade in clip 2 over 10 frames", "", true},
        {29, "mute all music", "", true},
        {30, "set clip 2 to 2x speed", "", true},
        {37, "lock clip 3", "", true},
        {38, "detach audio from clip 4", "", true},
        {39, "duplicate clip 1", "", false},
        {40, "remove clips after 6 seconds", "", true},
        {41, "remove clips shorter than 3 seconds", "", true},
        {48, "set the volume of clip 2 to -6 dB", "", true},
        {44, "trim to 5 seconds", "", true},
        {50, "delete clip 2", "", false},
        {51, "split clip 1 at frame 1", "", true},
        {52, "trim the first clip to 1 frame", "", true},
        {53, "reverse the second clip", "", true},
    };
    // Rows that make no edit of their own: tokens, routing, questions, reports,
    // selection, the playhead, panels, and the tools whose steps they own.
    const std::set<int> noEdit{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 12, 13, 14, 15, 16, 17,
                               18, 22, 23, 24, 27, 28, 32, 33, 34, 35, 36, 42, 43, 46, 47, 49};
    // Edits whose only phrases here change nothing on this project.
    const Case nothingToDo[] = {
        {19, "rolling shutter off", "c1", false},
        {31, "reset the grade of clip 2", "", false},
        {45, "balance color", "c1", false},
    };
    std::set<int> covered(noEdit);
    for (const Case& c : edits)
        covered.insert(c.row);
    for (const Case& c : nothingToDo)
        covered.insert(c.row);
    for (const AICommandRow& row : AICommandRouter::rows())
        EXPECT_TRUE(covered.count(row.id)) << "row " << row.id << " (" << row.title << ") has no case";

    for (const Case& c : edits) {
        SCOPED_TRACE(c.command);
        openProject();
        if (*c.selected)
            store().setSelectedClipIDs({QString::fromUtf8(c.selected)});
        const qsizetype stepsBefore = steps();
        const AIEditResult first = toastOf(QString::fromUtf8(c.command));
        EXPECT_TRUE(first.success) << first.message.toStdString();
        ASSERT_EQ(steps(), stepsBefore + 1) << first.message.toStdString();
        EXPECT_TRUE(lastStepIsAI()) << lastStep().toStdString();
        if (!c.repeatChangesNothing)
            continue;
        const Timeline after = timeline();
        const AIEditResult again = toastOf(QString::fromUtf8(c.command));
        EXPECT_EQ(steps(), stepsBefore + 1) << again.message.toStdString();
        EXPECT_EQ(timeline(), after);
        EXPECT_TRUE(!again.success || again.message.contains(u"nothing was changed"_s)) << again.message.toStdString();
        EXPECT_TRUE(again.affectedClipIDs.isEmpty()) << again.message.toStdString();
    }
    for (const Case& c : nothingToDo) {
        SCOPED_TRACE(c.command);
        openProject();
        if (*c.selected)
            store().setSelectedClipIDs({QString::fromUtf8(c.selected)});
        const Timeline before = timeline();
        const qsizetype stepsBefore = steps();
        const AIEditResult result = toastOf(QString::fromUtf8(c.command));
        EXPECT_FALSE(result.success) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(u"nothing was changed"_s)) << result.message.toStdString();
        EXPECT_EQ(steps(), stepsBefore);
        EXPECT_EQ(timeline(), before);
    }
}

} // namespace
} // namespace oryn
