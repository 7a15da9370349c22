// The command palette sheet driven by key events and clicks, and rendered.

#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/Palette/CommandPaletteModel.h"
#include "Views/GalleryRender.h"
#include "Views/Sheets/CommandPalette/ConfDots.h"
#include "Views/Sheets/CommandPalette/ORYNCommandPalette.h"
#include "support/TempDefaults.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class CommandPaletteView : public ::testing::Test {
protected:
    test::TempDefaults defaults;
    LearningModuleStore learning{defaults.defaults.get()};
    QList<CommandPaletteItem> ran;
    int dismissed = 0;
    std::unique_ptr<ORYNCommandPalette> palette;

    void open(const QStringList& recent = {})
    {
        if (!recent.isEmpty())
            defaults->setStringList(QLatin1String(CommandPaletteModel::kRecentKey), recent);
        palette = std::make_unique<ORYNCommandPalette>(
            learning, *defaults, [this](const CommandPaletteItem& item) { ran.append(item); }, [this] { ++dismissed; });
        palette->show();
        QApplication::setActiveWindow(palette.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(palette.get()));
        palette->syncNow();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(palette->queryField(), k);
        palette->syncNow();
    }
    int selected() const { return palette->model().selectedIndex(); }
};

TEST_F(CommandPaletteView, DownWalksAcrossTheDividerAndReturnThereRunsNothing)
{
    open({QStringLiteral("cloud.queue"), QStringLiteral("sys.signOut")});
    EXPECT_EQ(palette->size(), QSize(640, 460));
    EXPECT_TRUE(palette->queryField()->hasFocus()) << "the caret is in the query field";
    EXPECT_TRUE(palette->isRowHighlighted(0));
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(palette->isRowHighlighted(1));
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), 2);
    EXPECT_EQ(palette->rowWidget(2), nullptr) << "the divider has no row";
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(palette->isRowHighlighted(i)) << i;
    key(Qt::Key_Return);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(dismissed, 0) << "the palette stays open";
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), 3);
    EXPECT_TRUE(palette->isRowHighlighted(3));
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(selected(), 0) << "Up stops at the first row";
    // The selected row alone shows the confidence dots: all five, 0.90.
    const QList<ConfDots*> dots = palette->findChildren<ConfDots*>();
    const auto shown = std::count_if(dots.cbegin(), dots.cend(), [](const ConfDots* d) { return d->isVisible(); });
    EXPECT_EQ(shown, 1);
    for (const ConfDots* d : dots)
        if (d->isVisible()) {
            EXPECT_EQ(d->filledDots(), 5);
            EXPECT_EQ(d->text(), u"0.90");
        }
}

TEST_F(CommandPaletteView, EscapeClosesWithoutRecordingAndTypingReachesTheField)
{
    open();
    QTest::keyClicks(palette->queryField(), QStringLiteral("ws"));
    palette->syncNow();
    EXPECT_EQ(palette->model().query(), u"ws");
    key(Qt::Key_Left);
    EXPECT_EQ(palette->queryField()->cursorPosition(), 1) << "Left belongs to the field";
    key(Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_FALSE(defaults->contains(QLatin1String(CommandPaletteModel::kRecentKey)));
}

TEST_F(CommandPaletteView, ReturnAndClicksRunRowsAndRecordThem)
{
    open();
    // "about" alone first matches Auto Re-Layer (a…b-roll…audio…to): rows match in order.
    QTest::keyClicks(palette->queryField(), QStringLiteral("about settings"));
    palette->syncNow();
    ASSERT_NE(palette->rowWidget(0), nullptr);
    key(Qt::Key_Return);
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran[0].id, QStringLiteral("set.About"));
    EXPECT_EQ(ran[0].payload, CommandPalettePayload::openSettings(SettingsCategory::about));
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(defaults->stringListValue(QLatin1String(CommandPaletteModel::kRecentKey)),
              QStringList{QStringLiteral("set.About")});

    // A click runs the row under the pointer, whatever was highlighted.
    open();
    palette->queryField()->clear();
    palette->model().setQuery(QString());
    palette->syncNow();
    // Recent row 0, the divider, then the catalogue: index 4 is the third action.
    QWidget* row = palette->rowWidget(4);
    ASSERT_NE(row, nullptr);
    QTest::mouseMove(row);
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_EQ(ran.size(), 2);
    EXPECT_EQ(ran[1].id, u"act.draft");
}

TEST_F(CommandPaletteView, RendersRecentsAndAQuery)
{
    open({QStringLiteral("sys.signOut"), QStringLiteral("ws.coloring"), QStringLiteral("act.export")});
    test::renderToGallery(palette.get(), QStringLiteral("command-palette-recents"));
    QTest::keyClicks(palette->queryField(), QStringLiteral("ws"));
    palette->syncNow();
    key(Qt::Key_Down);
    test::renderToGallery(palette.get(), QStringLiteral("command-palette-query-ws"));
    EXPECT_GT(palette->model().mainRows().size(), 4);
}

} // namespace
} // namespace oryn
