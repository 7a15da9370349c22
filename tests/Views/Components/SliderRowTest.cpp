/*
 * Checks how a slider row and its inline variant read, write and display a bound number. The
 * harness stands in for the owner of the value: the row writes through its binding, while a change
 * made by the test reaches the row only through sync(). Delays run on the harness's fake clock, so
 * they pass only when a test advances it.
 */
#include "Views/Components/SliderRow.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

struct Harness {
    double value = 0;
    int writes = 0;
    FakeScheduler clock;
    Binding<double> binding()
    {
        // Both functions capture this, so the harness must stay where it is and outlive the rows
        // bound to it.
        return {[this] { return value; },
                [this](const double& v) {
                    value = v;
                    // Counts a write of an unchanged value too, which is how a needless second
                    // write shows up.
                    ++writes;
                }};
    }
};

TEST(ORYNSliderRow, TypedEntryParsesClampsAndEndsEditing)
{
    Harness h;
    QWidget window;
    auto* row = new ORYNSliderRow(QStringLiteral("Pan"), h.binding(), -100, 100, {}, h.clock, &window);
    row->resize(300, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(row->toolTip(), QStringLiteral("Pan: -100 – 100"));

    QTest::mouseClick(row->valueLabel(), Qt::LeftButton);
    ASSERT_TRUE(row->isEditing());
    EXPECT_EQ(row->editField()->text(), QStringLiteral("0.0"));
    // The clock moves only when told to, so whatever the row scheduled for taking the focus runs
    // here.
    h.clock.advance(50);
    EXPECT_TRUE(row->editField()->hasFocus());
    row->editField()->selectAll();
    // The spaces are ignored and 250 is cut to the upper limit, so 100 is written.
    QTest::keyClicks(row->editField(), QStringLiteral(" 250 "));
    EXPECT_EQ(h.writes, 0);
    QTest::keyClick(row->editField(), Qt::Key_Return);
    EXPECT_FALSE(row->isEditing());
    EXPECT_EQ(h.value, 100);
    // Ending the edit can also cost the field its focus, which commits as well. The count shows
    // that the two together write once.
    EXPECT_EQ(h.writes, 1);
    EXPECT_EQ(row->valueLabel()->text(), QStringLiteral("100"));

    // Invalid text leaves the value and ends editing; focus loss commits like Return.
    row->beginEdit();
    // A comma is no decimal separator here: the text is refused whole, not read as 1 or 15.
    row->editField()->setText(QStringLiteral("1,5"));
    row->commitEdit();
    EXPECT_EQ(h.value, 100);
    EXPECT_EQ(h.writes, 1);
    row->beginEdit();
    h.clock.advance(50);
    // Reads as a number, so it is clamped to the lower limit of -100 and not refused.
    row->editField()->setText(QStringLiteral("-inf"));
    row->editField()->clearFocus();
    EXPECT_FALSE(row->isEditing());
    EXPECT_EQ(h.value, -100);
}

TEST(ORYNSliderRow, BubbleHidesEightTenthsAfterTheLastChange)
{
    Harness h;
    ORYNSliderRow row(QStringLiteral("Exposure"), h.binding(), -3, 3, {}, h.clock);
    EXPECT_FALSE(row.bubbleShown());
    // A change made by the caller shows the bubble too.
    h.value = 1;
    row.sync();
    EXPECT_TRUE(row.bubbleShown());
    h.clock.advance(500);
    h.value = 2;
    row.sync();
    h.clock.advance(500);
    EXPECT_TRUE(row.bubbleShown()); // restarted by the second change
    // The clock is now at 1300, 800 after the second change at 500. Counted from the first change
    // the bubble would have gone at 800.
    h.clock.advance(300);
    EXPECT_FALSE(row.bubbleShown());
}

TEST(ORYNSliderRow, DraggingWritesWithoutEchoAndTicksSetTheHeight)
{
    Harness h;
    ORYNSliderRowOptions options;
    options.showTicks = true;
    ORYNSliderRow row(QStringLiteral("Volume (dB)"), h.binding(), -96, 12, options, h.clock);
    EXPECT_EQ(row.height(), 28);
    QTest::keyClick(row.slider(), Qt::Key_Home);
    EXPECT_EQ(h.value, -96);
    EXPECT_EQ(h.writes, 1);
    // Lets any late notification arrive, so a value echoed back by the slider would show as a
    // second write.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.writes, 1);
    EXPECT_EQ(ORYNSliderRow(QStringLiteral("x"), h.binding(), 0, 1, {}, h.clock).height(), 22);
}

TEST(ORYNSliderRow, ResetShowsOnHoverAwayFromDefaultAndWritesIt)
{
    Harness h;
    // So close to the default of 0 that it counts as the default. The 0.002 used below does not,
    // so the tolerance lies between them.
    h.value = 0.0005;
    ORYNSliderRowOptions options;
    options.defaultValue = 0;
    QWidget window;
    auto* row = new ORYNSliderRow(QStringLiteral("Pan"), h.binding(), -100, 100, options, h.clock, &window);
    row->resize(300, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(row, &enter);
    EXPECT_FALSE(row->resetButton()->isVisible());
    // This is the button's left edge, read while it is hidden. It must not move on showing, or the
    // row would jump under the pointer.
    const int widthBefore = row->resetButton()->geometry().x();
    h.value = 0.002;
    row->sync();
    EXPECT_TRUE(row->resetButton()->isVisible());
    EXPECT_EQ(row->resetButton()->geometry().x(), widthBefore);
    QTest::mouseClick(row->resetButton(), Qt::LeftButton);
    EXPECT_EQ(h.value, 0);
    EXPECT_EQ(row->resetButton()->toolTip(), QStringLiteral("Reset to default (0)"));
}

TEST(ORYNInlineSlider, PercentReadout)
{
    double v = 42.9;
    ORYNInlineSlider percent(Binding<double>::to(v), 0, 100, true);
    // The percentage is cut, not rounded: 42.9 reads as 42%, not 43%.
    EXPECT_EQ(percent.readout(), QStringLiteral("42%"));
    ORYNInlineSlider plain(Binding<double>::to(v), 0, 100, false);
    EXPECT_EQ(plain.readout(), QStringLiteral("42.9"));
}

} // namespace
} // namespace oryn
