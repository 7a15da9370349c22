#include "App/Editor/ShellEditHandlers.h"
#include "Core/Store/History/ClipboardHistoryStore.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

class ShellEditHandlersTest : public test::SessionHandlerTest {
protected:
    ShellEditHandlers handler{*session};

    static Clip clip(const QString& id, qint64 start, qint64 duration)
    {
        Clip c;
        c.id = id;
        c.name = id.toUpper();
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceOutFrame = duration;
        return c;
    }

    void SetUp() override
    {
        SessionHandlerTest::SetUp();
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.primaryStoryline = {clip("a", 0, 100), clip("b", 100, 100), clip("c", 200, 100)};
        timeline.connectedClips = {clip("t", 150, 100)};
        timeline.connectedClips[0].layerIndex = 1;
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("P");
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }
};

TEST_F(ShellEditHandlersTest, TrimToSelectionIsOneUndoStepWithTightSourceRanges)
{
    handler.trimTimelineToSelection();
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Set an In and Out point first (I / O)."));
    placeMarks(150, 150);
    handler.trimTimelineToSelection();
    EXPECT_TRUE(store().undoStack().isEmpty());

    placeMarks(150, 220);
    const Timeline before = *store().currentTimeline();
    handler.trimTimelineToSelection();
    ASSERT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Trim to Selection"));
    const Timeline after = *store().currentTimeline();
    ASSERT_EQ(after.primaryStoryline.size(), 2);
    EXPECT_EQ(after.primaryStoryline[0].id, QStringLiteral("b"));
    EXPECT_EQ(after.primaryStoryline[0].sourceInFrame, 50);
    EXPECT_EQ(after.primaryStoryline[0].sourceOutFrame, 100);
    EXPECT_EQ(after.primaryStoryline[1].id, QStringLiteral("c"));
    EXPECT_EQ(after.primaryStoryline[1].durationFrames, 20);
    EXPECT_EQ(after.primaryStoryline[1].sourceOutFrame, after.primaryStoryline[1].sourceInFrame + 20);
    ASSERT_EQ(after.connectedClips.size(), 1);
    EXPECT_EQ(after.connectedClips[0].durationFrames, 70);
    EXPECT_EQ(after.connectedClips[0].sourceOutFrame, 70);
    store().undo();
    EXPECT_EQ(store().currentTimeline()->primaryStoryline, before.primaryStoryline);
}

// A set of selected ids has no order of its own; copy takes the first selected
// clip in timeline order, whichever ids were selected and in whatever order.
TEST_F(ShellEditHandlersTest, CopyTakesTheFirstSelectedClipInTimelineOrder)
{
    handler.copySelection();
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Select a clip first."));
    EXPECT_FALSE(handler.copiedClip());
    for (int round = 0; round < 20; ++round) {
        store().setSelectedClipIDs({QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("b")});
        handler.copySelection();
        ASSERT_TRUE(handler.copiedClip());
        EXPECT_EQ(handler.copiedClip()->id, QStringLiteral("b"));
    }
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Copied B."));
    session->store().setSelectedClipIDs({QStringLiteral("t")});
    handler.copySelection();
    EXPECT_EQ(handler.copiedClip()->id, QStringLiteral("t"));
}

// Each copy is recorded in the session's clipboard history with what it copied.
TEST_F(ShellEditHandlersTest, CopiesFeedTheClipboardHistory)
{
    ClipboardHistoryStore& history = ClipboardHistoryStore::of(store());
    store().setSelectedClipIDs({QStringLiteral("b")});
    handler.copySelection();
    store().setSelectedClipIDs({QStringLiteral("c")});
    handler.copySelection();
    ASSERT_EQ(history.entries().size(), 2);
    EXPECT_EQ(history.entries()[0].sourceClip, QStringLiteral("C"));
    EXPECT_EQ(history.entries()[0].type, ClipboardEntryType::attributes);
    EXPECT_EQ(history.entries()[0].audio, store().currentTimeline()->primaryStoryline[2].details().audio);
    store().setSelectedClipIDs({QStringLiteral("b")});
    handler.copySelection();
    ASSERT_EQ(history.entries().size(), 2);
    EXPECT_EQ(history.entries()[0].sourceClip, QStringLiteral("B"));
}

} // namespace
} // namespace oryn

#include "App/Editor/EditorShellActions.h"
#include "App/EditorCommandCenter.h"

namespace oryn {
namespace {

using EditorShellActionsTest = test::SessionHandlerTest;

TEST_F(EditorShellActionsTest, SlotsReachTheHandlers)
{
    EditorCommandCenter commands;
    {
        EditorShellActions actions(*session);
        actions.bindSlots(commands);
        EXPECT_TRUE(commands.call(QStringLiteral("importCaptionsSRT")));
        EXPECT_TRUE(commands.call(QStringLiteral("importMedia")));
        EXPECT_TRUE(commands.call(QStringLiteral("importFCPXML")));
        ASSERT_EQ(dialogs.openRequests.size(), 3);
        EXPECT_EQ(dialogs.openRequests[0].title, QStringLiteral("Import Captions"));
        EXPECT_EQ(dialogs.openRequests[1].title, QStringLiteral("Import Media"));
        EXPECT_EQ(dialogs.openRequests[2].title, QStringLiteral("Import ORYNXML"));
        commands.call(QStringLiteral("exportProject"));
        EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Add clips to timeline first."));
    }
    // The actions are gone: the slots still exist but do nothing.
    EXPECT_TRUE(commands.call(QStringLiteral("importMedia")));
    EXPECT_EQ(dialogs.openRequests.size(), 3);
}

} // namespace
} // namespace oryn
