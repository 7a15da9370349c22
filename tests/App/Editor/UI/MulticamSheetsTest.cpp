#include "EditorLayoutTestFixture.h"

#include "App/Editor/MulticamHandlers.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/MulticamGroupEdits.h"
#include "TimelineCanvas/ClipContextAction.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Multicam/AngleCard.h"
#include "Views/Editor/Multicam/AngleEditorView.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QApplication>

namespace oryn {
namespace {

using test::EditorLayoutTest;

void save(QWidget* widget, const QString& name)
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    for (const qreal dpr : {1.0, 2.0}) {
        const QString path = out + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, path, dpr)) << path.toStdString();
    }
}

class MulticamSheetsTest : public EditorLayoutTest {
protected:
    static constexpr const char* kFlag = "showAngleEditor";

    /// Four camera clips made into one multicam clip through the real slot.
    QString openMulticamWindow()
    {
        openWindow(mediaProject(4), QSize(1200, 760));
        if (!waitForOpen())
            return {};
        session->store().setSelectedClipIDs(
            {QStringLiteral("clip0"), QStringLiteral("clip1"), QStringLiteral("clip2"), QStringLiteral("clip3")});
        actions->multicam().createMulticamFromSelection();
        const auto timeline = session->store().currentTimeline();
        return timeline && !timeline->multicamGroups.isEmpty() ? timeline->multicamGroups.first().id : QString();
    }
    AngleEditorView* editor()
    {
        QWidget* sheet = window->presentedSheet(QLatin1String(kFlag));
        return sheet ? sheet->findChild<AngleEditorView*>() : nullptr;
    }
};

TEST_F(MulticamSheetsTest, TheAngleEditorEditsTheGroupAsUndoSteps)
{
    const QString groupID = openMulticamWindow();
    ASSERT_FALSE(groupID.isEmpty());
    EXPECT_TRUE(window->hasSheetContent(QLatin1String(kFlag)));
    const qsizetype steps = session->store().undoStack().size();

    actions->multicam().openAngleEditor();
    window->syncNow();
    QApplication::processEvents();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->cards().size(), 4);
    EXPECT_TRUE(editor()->syncButton()->isEnabled()) << "Auto Sync compares the angles' sound";
    EXPECT_FALSE(editor()->addAngleButton()->isEnabled());
    save(window.get(), QStringLiteral("editor-angle-editor"));

    // Deleting an angle that is not active is one step "Edit Multicam Group";
    // undo shows at once in the open editor.
    const QString second = MulticamGroupEdits::group(session->store(), groupID)->angles[1].id;
    editor()->cards()[3]->deleteButton()->click();
    QApplication::processEvents();
    ASSERT_EQ(session->store().undoStack().size(), steps + 1);
    EXPECT_EQ(session->store().undoStack().last()->name(), QStringLiteral("Edit Multicam Group"));
    EXPECT_EQ(editor()->cards().size(), 3);
    session->store().undo();
    QApplication::processEvents();
    EXPECT_EQ(editor()->cards().size(), 4) << "the editor follows undo";

    // Cancel closes the sheet.
    editor()->cancelButton()->click();
    window->syncNow();
    EXPECT_FALSE(session->windowState().showAngleEditor);
    EXPECT_EQ(window->presentedSheet(QLatin1String(kFlag)), nullptr);

    // Applying switches is its own step.
    MulticamSwitchMarker cut;
    cut.id = QStringLiteral("cut1");
    cut.frame = 30;
    cut.toAngleID = second;
    ASSERT_TRUE(MulticamGroupEdits::applySwitches(session->store(), groupID, {cut}));
    EXPECT_EQ(session->store().undoStack().last()->name(), QStringLiteral("Apply Multicam Switches"));
}

TEST_F(MulticamSheetsTest, AGroupThatIsGoneGivesAnEmptySheet)
{
    openWindow(mediaProject(2), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    session->updateWindowState([](EditorWindowState& w) {
        w.angleEditorGroupID = QStringLiteral("no-such-group");
        w.showAngleEditor = true;
    });
    window->syncNow();
    QWidget* sheet = window->presentedSheet(QLatin1String(kFlag));
    ASSERT_NE(sheet, nullptr) << "presented";
    EXPECT_EQ(sheet->findChild<AngleEditorView*>(), nullptr) << "with no content";
}

// The clip menu offers the angle editor, synchronise and object tracking once
// their handlers are there, and its entries reach the same handlers as the menu bar's.
TEST_F(MulticamSheetsTest, TheClipMenuReachesTheAngleEditorSynchroniseAndTracking)
{
    const QString groupID = openMulticamWindow();
    ASSERT_FALSE(groupID.isEmpty());
    TimelineCanvasView* canvas = window->timelineZone()->canvas();
    using K = ClipContextAction::Kind;
    for (K kind : {K::openAngleEditor, K::synchronizeClips, K::analyzeObjectTracker})
        EXPECT_TRUE(canvas->canPerform(ClipContextAction::plain(kind))) << int(kind);

    const auto timeline = session->store().currentTimeline();
    ASSERT_TRUE(timeline);
    QString multicamClip;
    for (const Clip& c : timeline->primaryStoryline)
        if (c.details().multicamGroupID == groupID)
            multicamClip = c.id;
    ASSERT_FALSE(multicamClip.isEmpty());
    session->store().setSelectedClipIDs({multicamClip});
    canvas->performContextAction(multicamClip, ClipContextAction::plain(K::openAngleEditor));
    EXPECT_TRUE(session->windowState().showAngleEditor);
    EXPECT_EQ(session->windowState().angleEditorGroupID, groupID);

    // Tracking a clip without a subject to follow reports through the status banner.
    canvas->performContextAction(multicamClip, ClipContextAction::plain(K::analyzeObjectTracker));
    EXPECT_TRUE(session->workspaceStatus().has_value());
}

} // namespace
} // namespace oryn
