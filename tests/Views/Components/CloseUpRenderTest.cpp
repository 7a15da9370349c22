/*
 * Draws a toolbar button with its delayed tooltip and a slider row, and saves each as a PNG under
 * ui-gallery. It checks that the tooltip appears and both files are saved, but compares no pixels.
 */
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Components/ORYNToolbarButton.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Close-up renders for review, written next to the gallery render in the build folder.
TEST(CloseUpRender, ToolbarCardAndSliderRow)
{
    const QString dir = oryn::test::buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(dir);
    // Declared before the widgets that take it, so it is destroyed after them. Its time moves only
    // through advance(), so the tooltip delay needs no real waiting.
    FakeScheduler clock;
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, ZODColor::bgPanel());
    window.setPalette(pal);
    window.resize(260, 120);
    auto* b = new ORYNToolbarButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), {},
                                    QStringLiteral("Nothing to undo"), false, QStringLiteral("Ctrl+Z"), clock, &window);
    b->move(100, 10);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Sent straight to the button, so the hover does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(b, &enter);
    clock.advance(500);
    ASSERT_TRUE(b->showsDelayedTooltip());
    EXPECT_TRUE(WidgetSnapshot::savePng(&window, dir + QStringLiteral("/toolbar-card.png")));

    double v = 0;
    ORYNSliderRowOptions o;
    o.showTicks = true;
    o.defaultValue = 0;
    ORYNSliderRow row(QStringLiteral("Volume (dB)"), Binding<double>::to(v), -96, 12, o, clock);
    row.resize(300, 28);
    v = -12;
    // Assigning to v notifies nobody; the row takes up -12 through this call, before the picture
    // is taken.
    row.sync();
    EXPECT_TRUE(WidgetSnapshot::savePng(&row, dir + QStringLiteral("/slider-row.png"), 3.0, ZODColor::bgPanel()));
}

} // namespace
} // namespace oryn
