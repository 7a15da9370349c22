#include "App/UI/MainWindow.h"

#include <QTest>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

TEST(MainWindow, OpensTitledWithItsMinimumSize)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ORYN"));
    EXPECT_EQ(window.minimumSize(), QSize(1200, 760));
    EXPECT_GE(window.width(), 1200);
    EXPECT_GE(window.height(), 760);
}

} // namespace
} // namespace oryn::app
