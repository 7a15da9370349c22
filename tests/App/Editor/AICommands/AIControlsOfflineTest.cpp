// Every button of the AI controls panel runs its own command: none falls through
// to the free-text task (which would ask a language model), and the ones that
// need the user's choices first open their tool and say so. Nothing here depends
// on a language-model service; one is up and answering, and is never asked.

#include "AI/Controls/AIControlsCommands.h"
#include "AITruthFixture.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorWindowState.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class AIControlsOffline : public test::AITruthTest {
protected:
    AIControlsOffline()
    {
        // A model that would reorder the clips if it were asked.
        reply(R"({"intent":"resequence","params":{"clip_ids":["c4","c3","c2","c1"]},"confidence":0.9})");
    }

    static QList<QString> panelCommands()
    {
        QList<QString> commands;
        for (const AIActionItem& item : AIControlsCommands::quickActions())
            commands << item.command;
        for (const AITuningSection& section : AIControlsCommands::tuningSections())
            commands << section.button.command;
        for (const AIAnalysisGroup& group : AIControlsCommands::analysisGroups())
            for (const AIActionItem& item : group.rows)
                commands << item.command;
        commands << AIControlsCommands::fixAudioCommand(true) << AIControlsCommands::fixAudioCommand(false)
                 << AIControlsCommands::kApplyDraft << AIControlsCommands::kRejectDraft
                 << AIControlsCommands::kShowCreatorLibrary << AIControlsCommands::CreatorColourButton::command;
        commands.removeDuplicates();
        return commands;
    }
};

TEST_F(AIControlsOffline, NoButtonFallsThroughToTheFreeTextTask)
{
    for (const QString& command : panelCommands()) {
        SCOPED_TRACE(command.toStdString());
        openProject();
        const int row = router.handleAICommand(command);
        EXPECT_NE(row, AICommandRouter::kFreeTextRow);
        EXPECT_NE(row, AICommandRouter::kNoRow);
    }
}

TEST_F(AIControlsOffline, AnalysisButtonsRunTheirOwnAnalysisWithoutAskingTheModel)
{
    struct Case {
        const char* command;
        const char* name; // the analysis that answers
    };
    const Case cases[] = {
        {"find highlights", "Detect Highlights"},
        {"strengthen hook", "Strengthen Hook"},
        {"recommend music", "Music Style Recommendation"},
        {"check continuity", "Continuity Issue Detection"},
        {"low quality warnings", "Low Quality Clip Warnings"},
        {"fix white balance", "Auto White Balance Suggestions"},
        {"detect duplicate clips", "Duplicate Clip Detection"},
        {"audio cleanup chain", "Audio Cleanup Chain Recommendations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openProject();
        store().setSelectedClipIDs({u"c1"_s, u"c2"_s});
        const qsizetype asked = chats();
        const qsizetype clipsBefore = timeline().primaryStoryline.size();
        const AIEditResult result = toastOf(QString::fromUtf8(c.command));
        EXPECT_EQ(result.appliedCommandName, QString::fromUtf8(c.name));
        EXPECT_FALSE(result.message.startsWith(u"Could not interpret"_s)) << result.message.toStdString();
        EXPECT_EQ(chats(), asked) << "the model was asked";
        // Finding duplicates never copies a clip, even with clips selected.
        EXPECT_EQ(timeline().primaryStoryline.size(), clipsBefore);
        EXPECT_FALSE(session->progress().analysisRunning());
    }
}

TEST_F(AIControlsOffline, ButtonsThatNeedTheUsersChoiceOpenTheirToolAndSaySo)
{
    struct Case {
        const char* command;
        const char* name;
        const char* flag;
        const char* message;
    };
    const Case cases[] = {
        {"remove object", "Object Remove", "showAIObjectRemoverPanel",
         "Opened Object Removal: choose the clip and mark the object to remove."},
        {"replace sky", "Sky Replace", "showSkyReplacementPanel", "Opened Sky Replacement: choose the clip and a sky."},
        {"batch export", "Batch Export Preview", "showBatchExportPanel",
         "Opened Batch Export: the queued versions and their presets are listed there."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        openProject();
        const Timeline before = timeline();
        const AIEditResult result = toastOf(QString::fromUtf8(c.command));
        EXPECT_EQ(result.appliedCommandName, QString::fromUtf8(c.name));
        EXPECT_EQ(result.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(session->windowState().isFlagSet(QString::fromLatin1(c.flag)));
        EXPECT_EQ(timeline(), before);
        EXPECT_EQ(chats(), 0);
    }
}

TEST_F(AIControlsOffline, UploadTimingAndTheDraftRowAnswerThemselves)
{
    openProject();
    EXPECT_TRUE(bannerOf(u"upload timing"_s).startsWith(u"Best upload windows: "_s)) << status().toStdString();

    // Reject with no draft waiting says so; with one, it drops that draft and leaves the timeline.
    const AIEditResult none = toastOf(AIControlsCommands::kRejectDraft);
    EXPECT_FALSE(none.success);
    EXPECT_EQ(none.message, u"No AI draft is waiting; nothing was rejected."_s);
    AIEditPlan plan;
    plan.id = u"plan-1"_s;
    plan.title = u"Tighter Intro"_s;
    store().analysis().setPendingAIDraft(plan);
    const Timeline before = timeline();
    const AIEditResult rejected = toastOf(AIControlsCommands::kRejectDraft);
    EXPECT_TRUE(rejected.success);
    EXPECT_EQ(rejected.message, u"Rejected the AI draft \u201CTighter Intro\u201D; the timeline is unchanged."_s);
    EXPECT_FALSE(store().analysis().pendingAIDraft().has_value());
    EXPECT_EQ(timeline(), before);
    EXPECT_EQ(chats(), 0);
}

} // namespace
} // namespace oryn
