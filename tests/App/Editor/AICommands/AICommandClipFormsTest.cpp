// Every command the router offers, taken from its own table, with every way a
// request names clips: a command that reads clip references edits exactly the
// clips named (never the selection) or refuses and changes nothing; one that does
// not read them refuses, naming the reference it could not use.

#include "AICommandPhrasingFixture.h"
#include "AICommandRowPhrasings.h"
#include "App/Editor/AICommands/AICommandText.h"
#include "App/Editor/AICommands/AICommandUnusedWords.h"

#include <set>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

struct ClipForm {
    int row;
    const char* form;
    /// The command finishes later (an analysis, a measurement): its claim and
    /// reading are checked, not its outcome.
    bool finishesLater = false;
};

/// The clip-targeted form of each row that reads clip references; the sweep
/// fails for a row of the table that reads them and is missing here.
const ClipForm kClipForms[] = {
    {16, "sample color of {T}", true},
    {17, "color match {T}", true},
    {18, "track face in {T}", true},
    {19, "fix rolling shutter on {T}"},
    {20, "enhance color of {T}"},
    {45, "balance color of {T}"},
    {21, "improve sound of {T}"},
    {25, "normalize {T} to -16 lufs", true},
    {48, "raise the volume of {T} by 3 dB"},
    {26, "fade in {T}"},
    {27, "nudge {T} right 2 frames"},
    {29, "mute {T}"},
    {30, "set {T} to 2x speed"},
    {31, "reset the grade of {T}"},
    {35, "select {T}"},
    {37, "lock {T}"},
    {38, "detach audio from {T}"},
    {39, "duplicate {T}"},
    {50, "delete {T}"},
    {51, "split {T} at 0:15"},
    {52, "trim {T} to 1 second"},
    {53, "reverse {T}"},
};

bool checked(const AICommandRow& row)
{
    return row.tier == AICommandTier::grammar && row.reads.words;
}

TEST_F(AICommandPhrasingTable, EveryRowThatReadsClipsTakesEveryFormOfThemAndTouchesOnlyTheClipsNamed)
{
    std::set<int> formed;
    for (const ClipForm& f : kClipForms)
        formed.insert(f.row);
    for (const AICommandRow& row : AICommandRouter::rows()) {
        if (checked(row) && row.reads.clips) {
            EXPECT_TRUE(formed.count(row.id)) << "row " << row.id << " (" << row.title << ") has no clip form";
        }
    }

    for (const ClipForm& f : kClipForms) {
        const AICommandRow& row = routerRow(f.row);
        EXPECT_TRUE(row.reads.clips) << row.title;
        for (const ClipTarget& t : everyTarget()) {
            const QString typed = filled(QString::fromUtf8(f.form), QString::fromUtf8(t.words), {});
            SCOPED_TRACE(typed.toStdString());
            EXPECT_EQ(AICommandRouter::claimingRows(typed), QList<int>{f.row});
            openTimeline();
            const Timeline before = *store().currentTimeline();
            EXPECT_TRUE(AICommandUnusedWords::of(row.reads, AICommandText::from(typed), &before).parts.isEmpty());
            if (f.finishesLater)
                continue;
            // A clip the request does not name is selected: it must stay as it was.
            QString other;
            for (const QString& id : {u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"m"_s})
                if (other.isEmpty() && !t.ids.contains(id))
                    other = id;
            store().setSelectedClipIDs({other});
            const qsizetype steps = store().undoStack().size();
            session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
            router.handleAICommand(typed);
            const std::optional<AIEditResult>& toast = session->windowState().aiToastResult;
            ASSERT_TRUE(toast.has_value());
            EXPECT_EQ(toast->appliedCommandName.isEmpty(), false);
            const Timeline after = *store().currentTimeline();
            if (!toast->success) {
                EXPECT_EQ(after, before) << toast->message.toStdString();
                EXPECT_EQ(store().undoStack().size(), steps);
                // A refusal may say the clip has nothing to change, never that a
                // clip should be selected, and one clip is never too many.
                EXPECT_FALSE(toast->message.startsWith(u"Select"_s)) << toast->message.toStdString();
                if (t.ids.size() == 1) {
                    EXPECT_FALSE(toast->message.contains(u"one clip at a time"_s)) << toast->message.toStdString();
                }
                continue;
            }
            const QSet<QString> affected(toast->affectedClipIDs.cbegin(), toast->affectedClipIDs.cend());
            const QSet<QString> named(t.ids.cbegin(), t.ids.cend());
            if (f.row == 39) { // the copies are what it names as affected
                EXPECT_FALSE(affected.intersects(QSet<QString>{other})) << toast->message.toStdString();
            } else {
                EXPECT_EQ(affected, named) << toast->message.toStdString();
            }
            if (f.row == 35) {
                EXPECT_EQ(store().selectedClipIDs(), named);
                continue;
            }
            const Clip* untouched = clipIn(after, other);
            ASSERT_NE(untouched, nullptr);
            EXPECT_EQ(untouched->details(), clipIn(before, other)->details()) << "the selected clip stays as it was";
            ASSERT_EQ(store().undoStack().size(), steps + 1);
            store().undo();
            EXPECT_EQ(*store().currentTimeline(), before);
        }
    }
}

TEST_F(AICommandPhrasingTable, EveryRowThatDoesNotReadClipsRefusesAReferenceNamingIt)
{
    openTimeline();
    const Timeline timeline = *store().currentTimeline();
    int swept = 0;
    for (const AICommandRow& row : AICommandRouter::rows()) {
        if (!checked(row) || row.reads.clips || QByteArrayView(row.reads.words) == "*")
            continue;
        for (const RowPhrasing& p : kEveryRowsText) {
            if (p.row != row.id)
                continue;
            for (const ClipTarget& t : kOneStorylineClip) {
                const QString typed = QString::fromUtf8(p.text) + u" for "_s + QString::fromUtf8(t.words);
                SCOPED_TRACE(typed.toStdString());
                const AICommandUnusedWords::Unused unused =
                    AICommandUnusedWords::of(row.reads, AICommandText::from(typed), &timeline);
                EXPECT_FALSE(unused.parts.isEmpty()) << row.title;
                ++swept;
            }
        }
    }
    EXPECT_GT(swept, 0);
    // Through the router: the refusal names the words and nothing changes.
    runRows({{u"zoom to selected clips for the second clip"_s,
              false,
              u"Zoom to Selection"_s,
              u"Zoom to Selection could not use \u201Csecond\u201D; nothing was changed."_s,
              {},
              {}},
             {u"copy grade from clip 2"_s,
              false,
              u"Copy Grade"_s,
              u"Copy Grade could not use \u201Cclip 2\u201D; nothing was changed."_s,
              {},
              {}}});
}

// Claims of two kinds are settled by kind, except where the workflow's phrase is
// one word inside a request that names clips and that one built-in command reads
// in full: that command is what the request means.
TEST(AICommandClaimKinds, ARequestThatPlainlyMeansABuiltInCommandGoesToIt)
{
    const struct {
        const char* typed;
        int row;
    } cases[] = {
        // Built-in commands whose requests hold a workflow phrase's word.
        {"normalize the loudness of clip 2 to -16 lufs", 25},
        {"normalize the audio of the music to -14 lufs", 25},
        {"normalize the volume of clip 3 to -16 lufs", 25},
        {"add a smooth fade in to clip 2", 26},
        {"fade out the music smoothly over 2 seconds", 26},
        // The workflow's own requests stay there.
        {"normalize audio levels", AICommandRouter::kInHouseRow},
        {"clean dialogue", AICommandRouter::kInHouseRow},
        {"duck the music", AICommandRouter::kInHouseRow},
        {"add a marker at 2 seconds", AICommandRouter::kInHouseRow},
        {"add markers every 2 seconds", AICommandRouter::kInHouseRow},
        {"stabilize clip 2", AICommandRouter::kInHouseRow},
        {"normalize audio to -14 lufs", AICommandRouter::kInHouseRow},
        {"fix pacing color and audio safely", AICommandRouter::kInHouseRow},
        // A request a built-in command would not use in full stays with the workflow.
        {"normalize the loudness of clip 2 to -16 lufs for youtube", AICommandRouter::kInHouseRow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AICommandRouter::claimingRows(QString::fromUtf8(c.typed)), QList<int>{c.row}) << c.typed;
}

} // namespace
} // namespace oryn
