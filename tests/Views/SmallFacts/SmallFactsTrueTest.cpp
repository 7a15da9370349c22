#include "Actions/Registry/CommandRegistry.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Menus/MenuModel.h"
#include "Core/Store/ClipMetadata/KeywordEditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Core/Style/WorkspaceToneColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Editor/Inspector/FlowChipRow.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Organization/ClipMetadataPanelFixture.h"
#include "Views/Panels/Organization/KeywordEditor/ORYNKeywordEditorPanel.h"

#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

// One suite, one fixture: a project with media for the panels, and a store of two
// clips on a shown timeline for the selection.
class SmallFactsTrue : public ClipMetadataPanelTest {
protected:
    void TearDown() override
    {
        canvas.reset();
        cut.reset();
        ClipMetadataPanelTest::TearDown();
    }
    void openCanvas()
    {
        cut = makeStore(project({timeline(QStringLiteral("T1"),
                                          {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100)})}));
        cut->viewState().setTimelinePixelsPerFrame(2.0);
        canvas = std::make_unique<TimelineCanvasView>(*cut, nullptr, nullptr);
        canvas->resize(900, 400);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }
    QPoint inside(const QString& id) const
    {
        for (const ClipBox& box : canvas->geometry().entries())
            if (box.clipID == id)
                return canvas->toViewport(box.rect.center()).toPoint();
        return {};
    }
    std::unique_ptr<EditorStore> cut;
    std::unique_ptr<TimelineCanvasView> canvas;
};

TEST_F(SmallFactsTrue, CountsReadInEnglish)
{
    const struct {
        qint64 count;
        const char16_t* noun;
        const char16_t* plural;
        const char* text;
    } table[] = {
        {1, u"clip", u"", "1 clip"},          {2, u"clip", u"", "2 clips"},    {0, u"clip", u"", "0 clips"},
        {1, u"subclip", u"", "1 subclip"},    {-1, u"frame", u"", "-1 frame"}, {12, u"entry", u"entries", "12 entries"},
        {1, u"entry", u"entries", "1 entry"},
    };
    for (const auto& row : table)
        EXPECT_EQ(CountText::of(row.count, row.noun, row.plural), QString::fromUtf8(row.text)) << row.text;
}

// The status line's colour is the tone of what happened: a refusal is not green.
TEST_F(SmallFactsTrue, StatusColourFollowsTheResult)
{
    ORYNKeywordEditorPanel panel(std::make_unique<KeywordEditorStore>(*store, package));
    panel.syncNow();
    auto* field = child<QLineEdit>(&panel, "newKeyword");
    auto* status = child<QLabel>(&panel, "keywordStatus");
    ASSERT_NE(field, nullptr);
    ASSERT_NE(status, nullptr);
    const auto colour = [&] { return status->palette().color(QPalette::WindowText).rgb(); };
    const auto tone = [](WorkspaceActionTone t) { return WorkspaceToneColor::of(t).rgb(); };

    // A refusal: nothing typed.
    QTest::keyClick(field, Qt::Key_Return);
    panel.syncNow();
    EXPECT_EQ(status->text(), QStringLiteral("Type a keyword to add."));
    EXPECT_EQ(colour(), tone(WorkspaceActionTone::blocked));
    renderToGallery(&panel, QStringLiteral("keyword-editor-refused"));

    // Done: a keyword added.
    QTest::keyClicks(field, QStringLiteral("Drone"));
    QTest::keyClick(field, Qt::Key_Return);
    panel.syncNow();
    EXPECT_EQ(status->text(), QStringLiteral("Keyword added"));
    EXPECT_EQ(colour(), tone(WorkspaceActionTone::success));
    renderToGallery(&panel, QStringLiteral("keyword-editor-added"));

    // Nothing needed doing: applied with no clip selected and no asset is a refusal.
    QTest::mouseClick(panel.findChildren<QPushButton*>(QStringLiteral("applyKeyword")).first(), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(colour(), tone(WorkspaceActionTone::blocked)) << status->text().toStdString();
    EXPECT_NE(tone(WorkspaceActionTone::blocked), tone(WorkspaceActionTone::success));
}

// A clip selection can always be undone by the user: a click on empty timeline,
// Escape in the timeline, and Edit › Deselect All.
TEST_F(SmallFactsTrue, AClickOnEmptyTimelineAndEscapeClearTheSelection)
{
    openCanvas();
    QWidget* vp = canvas->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, inside(QStringLiteral("B")));
    ASSERT_EQ(cut->selectedClipIDs(), (QSet<QString>{QStringLiteral("B")}));
    // Past the last clip, in the lanes: empty timeline.
    const QRectF b = canvas->geometry().entries().last().rect;
    const QPoint empty = canvas->toViewport({b.right() + 200, b.center().y()}).toPoint();
    QTest::mouseClick(vp, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(cut->selectedClipIDs().isEmpty());
    // Shift keeps what is selected.
    QTest::mouseClick(vp, Qt::LeftButton, {}, inside(QStringLiteral("A")));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, empty);
    EXPECT_EQ(cut->selectedClipIDs(), (QSet<QString>{QStringLiteral("A")}));
    canvas->setFocus();
    QTest::keyClick(canvas.get(), Qt::Key_Escape);
    EXPECT_TRUE(cut->selectedClipIDs().isEmpty());
    EXPECT_TRUE(cut->undoStack().isEmpty());
}

TEST_F(SmallFactsTrue, EditMenuOffersDeselectAll)
{
    const CommandDescriptor* command = CommandRegistry::shared().find(QStringLiteral("deselectAll"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->title, "Deselect All");
    EXPECT_NE(command->run, nullptr);
    bool listed = false;
    for (const Menu& menu : menuBarModel())
        if (menu.title == QStringLiteral("Edit"))
            for (const MenuEntry& e : menu.entries)
                listed = listed || e.item.title == QStringLiteral("Deselect All");
    EXPECT_TRUE(listed);
}

// A row of chips wider than its place scrolls with the ordinary vertical wheel.
TEST_F(SmallFactsTrue, ChipRowsScrollWithAVerticalWheel)
{
    QStringList words;
    for (int i = 0; i < 24; ++i)
        words << QStringLiteral("keyword %1").arg(i);
    FlowChipRow row(words, Qt::darkCyan, {});
    row.resize(180, row.height());
    row.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&row));
    QScrollBar* bar = row.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QPointF at(20, 8);
    QWheelEvent down(at, row.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(row.viewport(), &down);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(down.isAccepted());
    const int scrolled = bar->value();
    QWheelEvent up(at, row.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                   false);
    QCoreApplication::sendEvent(row.viewport(), &up);
    EXPECT_LT(bar->value(), scrolled);
    renderToGallery(&row, QStringLiteral("flow-chip-row-scrolled"));
}

// The project browser's sidebar starts at the top: its word-mark is in the first rows.
TEST_F(SmallFactsTrue, ProjectBrowserSidebarStartsAtTheTop)
{
    FakeScheduler scheduler;
    ProjectBrowserView browser({}, scheduler);
    browser.resize(1000, 700);
    renderToGallery(&browser, QStringLiteral("project-browser-sidebar"));
    const QLabel* mark = nullptr;
    for (const QLabel* label : browser.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("ORYN"))
            mark = label;
    ASSERT_NE(mark, nullptr);
    EXPECT_LT(mark->mapTo(&browser, QPoint(0, 0)).y(), 40);
}

} // namespace
} // namespace oryn
