/*
 * Opens the creator sheet over a bare window, closes it once by its project button and once by
 * Escape, and counts how often the owner is told.
 */
#include "App/Editor/UI/CreatorOSSheet.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Creator/CreatorOSDashboard.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(CreatorOSSheetTest, OpensAtTheCardAndProjectsOnlyCloses)
{
    QWidget window;
    window.resize(1200, 800);
    window.show();
    FakeScheduler clock;
    int closed = 0;
    CreatorOSSheet sheet(&window, clock, [&] { ++closed; });
    sheet.open(QStringLiteral("creator-style"));
    ASSERT_TRUE(sheet.isOpen());
    auto* screen = qobject_cast<CreatorOSDashboard*>(sheet.dashboard());
    ASSERT_NE(screen, nullptr);
    EXPECT_LE(screen->width(), window.width());
    EXPECT_EQ(screen->highlightedCardID(), QStringLiteral("creator-style"));
    screen->findChild<QPushButton*>(QStringLiteral("openProjectBrowser"))->click();
    // Pending events run before the checks, so a queued close is finished; dashboard() must then
    // be null, not a stale pointer.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(sheet.dashboard(), nullptr);
    EXPECT_EQ(closed, 1);

    // Escape closes it too, and tells the owner once.
    sheet.open(std::nullopt);
    ASSERT_NE(sheet.dashboard(), nullptr);
    // The key goes to the window, not to the dashboard.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(closed, 2);
}

} // namespace
} // namespace oryn
