// The key recorder widget: it takes the keyboard ahead of the window's shortcuts.

#include "Core/Input/ShortcutRouter.h"
#include "Views/Components/KeyRecorder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(KeyRecorder, RecordsAKeyTheWindowWouldOtherwiseRun)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    ShortcutRouter router;
    int blades = 0;
    // Control+B is bound on the window, the same combination pressed at the recorder below, so a
    // press that slipped past the recorder would raise blades to 1.
    ASSERT_TRUE(router.add({QStringLiteral("Clip/Blade"),
                            KeyCombo{Qt::ControlModifier, Qt::Key_B},
                            1,
                            {},
                            [&] { ++blades; },
                            QStringLiteral("bladeAtPlayhead")}));
    router.install(&window);
    QStringList recorded;
    int cancelled = 0;
    // The window owns the recorder through the parent argument, so nothing here deletes it.
    auto* recorder = new KeyRecorder([&](const QString& key) { recorded.append(key); }, [&] { ++cancelled; }, &window);
    column->addWidget(recorder);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // No call starts the capture: it is already on once the window is shown.
    EXPECT_TRUE(recorder->isCapturing());
    EXPECT_EQ(recorder->size(), QSize(100, 22));

    // Shift alone, and a key without a name, keep it waiting.
    QTest::keyClick(recorder, Qt::Key_Shift, Qt::ShiftModifier);
    // Built by hand and sent with sendEvent, which delivers it before returning, so the checks
    // below already see its effect.
    QKeyEvent nameless(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(recorder, &nameless);
    EXPECT_TRUE(recorded.isEmpty());
    EXPECT_TRUE(recorder->isCapturing());
    QTest::keyClick(recorder, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(recorded, QStringList{QStringLiteral("⌘B")});
    EXPECT_EQ(blades, 0) << "the press was recorded, not run";
    // One recorded key ends the capture. The next press relies on this, as it expects the router
    // to run the blade again.
    EXPECT_FALSE(recorder->isCapturing());
    // Done: the window's key works again.
    QTest::keyClick(&window, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(blades, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST(KeyRecorder, EscapeCancelsAndCanNeverBeRecorded)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QStringList recorded;
    int cancelled = 0;
    auto* recorder = new KeyRecorder([&](const QString& key) { recorded.append(key); }, [&] { ++cancelled; }, &window);
    column->addWidget(recorder);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Control is held to show that Escape cancels even as part of a combination, instead of being
    // recorded as one.
    QTest::keyClick(recorder, Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(recorded.isEmpty());
    EXPECT_FALSE(recorder->isCapturing());
}

} // namespace
} // namespace oryn
