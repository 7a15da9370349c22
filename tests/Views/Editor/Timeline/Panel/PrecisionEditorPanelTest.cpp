/*
 * Checks that the precision editor turns arrow keys and drags on its handle into signed frame
 * counts passed to a roll callback. The panel sits in a real window that has a competing Left
 * shortcut, so the test also shows which of the two receives the key. The window must be exposed
 * and the panel focused before keys are sent.
 */
#include "Views/Editor/Timeline/Panel/ORYNPrecisionEditorPanel.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The caption promises ←/→ roll the edit point: with the panel focused they do,
// ahead of the window's playhead-step shortcuts, and the close help promises no
// key the panel does not handle.
TEST(PrecisionEditorPanel, ArrowKeysAndHandleDragRoll)
{
    QWidget window;
    QList<qint64> rolls;
    int closes = 0;
    int steps = 0;
    // A rival for the Left key at window level. Its counter must stay at zero while the panel has
    // focus.
    auto* stepBack = new QAction(&window);
    stepBack->setShortcut(QKeySequence(Qt::Key_Left));
    QObject::connect(stepBack, &QAction::triggered, [&] { ++steps; });
    window.addAction(stepBack);
    // The window is the parent and deletes the panel, so there is no delete here.
    auto* panel = new ORYNPrecisionEditorPanel([&](qint64 d) { rolls.append(d); }, [&] { ++closes; }, &window);
    // Position 100 at 25 frames a second is 4 seconds, hence the timecode 00:00:04:00 below.
    panel->setInputs(QStringLiteral("Out"), std::nullopt, 100, 25, {}, {});
    window.resize(800, panel->height());
    panel->resize(800, panel->height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    panel->setFocus();
    EXPECT_EQ(panel->captionText(), QStringLiteral("Roll edit point with ←/→ or drag the divider"));
    EXPECT_EQ(panel->timecodeText(), QStringLiteral("00:00:04:00"));

    QTest::keyClick(panel, Qt::Key_Left);
    QTest::keyClick(panel, Qt::Key_Right);
    QTest::keyClick(panel, Qt::Key_Right);
    EXPECT_EQ(rolls, QList<qint64>({-1, 1, 1}));
    EXPECT_EQ(steps, 0) << "the playhead does not move while the panel rolls";

    rolls.clear();
    QWidget* handle = panel->handle();
    const QPoint c = handle->rect().center();
    // The pairs fit one frame for every 8 pixels, cut toward zero: 7 gives 0, 16 gives 2 and -9
    // gives -1. Rounding to nearest would turn 7 into 1, and rounding down would turn -9 into -2.
    for (const auto& [dx, expected] : {std::pair{7, 0}, std::pair{16, 2}, std::pair{-9, -1}}) {
        QTest::mousePress(handle, Qt::LeftButton, {}, c);
        // A move event has no button that changed, so the left button appears only among those
        // held down, which is how Qt describes a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(c.x() + dx, c.y()), handle->mapToGlobal(QPointF(c.x() + dx, c.y())),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, c + QPoint(dx, 0));
        if (expected != 0) {
            ASSERT_FALSE(rolls.isEmpty()) << dx;
            // Taking the entry out leaves the list ready for the next drag.
            EXPECT_EQ(rolls.takeLast(), expected) << dx;
        } else {
            EXPECT_TRUE(rolls.isEmpty()) << dx;
        }
    }

    EXPECT_FALSE(panel->closeButton()->toolTip().contains(QStringLiteral("⌘"))) << "Ctrl+Alt+E is another command's";
    panel->closeButton()->click();
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace oryn
