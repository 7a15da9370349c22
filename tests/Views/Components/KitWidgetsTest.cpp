/*
 * Builds one small widget at a time with closures that count or capture, then clicks it or sends
 * it events and reads back its accessors, tooltips or rendered pixels. Where a widget depends on
 * time, the test hands it a FakeScheduler, so hover delays, meter ticks and samples happen when
 * the test advances the clock, not when real time passes. Values a widget reads or writes are
 * locals of the test, captured by reference or bound, so a change on either side is seen at once.
 * The tests share only the hover helper.
 */
#include "Core/Style/PerformanceHUD.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/ORYNButtonStyles.h"
#include "Theme/OrynMarkView.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ColorWheels.h"
#include "Views/Components/DraftBadge.h"
#include "Views/Components/ORYNAIResultToast.h"
#include "Views/Components/ORYNAudioMonitorOverlay.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/ORYNKeyframeDiamond.h"
#include "Views/Components/ORYNToolbarButton.h"
#include "Views/Components/ORYNToolbarToggle.h"
#include "Views/Components/ORYNXYRow.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Components/ScopeViews.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/PanelShots.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Sends the event straight to the widget, so hover does not depend on where the real pointer is.
// sendEvent returns after delivery, so the event can live on the stack and the caller can check
// the result at once.
void hover(QWidget* w, bool inside)
{
    if (inside) {
        QEnterEvent e(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(w, &e);
    }
}

TEST(ORYNToolbarButton, CardOpensAfterHalfASecondOfHoverOnly)
{
    // Declared before the window so that it is destroyed after it: the button, a child of the
    // window, holds on to this clock until then.
    FakeScheduler clock;
    QWidget window;
    int runs = 0;
    auto* b = new ORYNToolbarButton(
        QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), [&] { ++runs; }, std::nullopt, false,
        QStringLiteral("Ctrl+Z"), clock, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));

    hover(b, true);
    // 400 ms is short of the 500 ms delay, so leaving must cancel the pending card. If it did not,
    // the further 1000 ms would open it with the pointer already gone.
    clock.advance(400);
    hover(b, false);
    clock.advance(1000);
    EXPECT_FALSE(b->showsDelayedTooltip());

    hover(b, true);
    // The second hover counts from zero, and reaching exactly 500 ms is enough.
    clock.advance(500);
    EXPECT_TRUE(b->showsDelayedTooltip());
    // The card goes as soon as the pointer leaves, with no advance of the clock.
    hover(b, false);
    EXPECT_FALSE(b->showsDelayedTooltip());

    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST(ORYNToolbarButton, DisabledButtonRefusesClicksButKeepsHover)
{
    FakeScheduler clock;
    int runs = 0;
    // Giving a reason is what disables the button, and the same text lands in the tooltip between
    // the title and the shortcut. The true after it makes the button active as well.
    ORYNToolbarButton b(
        QStringLiteral("arrow.uturn.backward"), QStringLiteral("Undo"), [&] { ++runs; },
        QStringLiteral("Nothing to undo"), true, QStringLiteral("Ctrl+Z"), clock);
    EXPECT_EQ(b.toolTip(), QStringLiteral("Undo: Nothing to undo (Ctrl+Z)"));
    b.click();
    EXPECT_EQ(runs, 0);
    hover(&b, true);
    EXPECT_EQ(b.iconColor(), ZODColor::textDisabled()); // disabled wins over active
    // Icon and face are decided separately: the face keeps its accent while the icon has already
    // taken the disabled colour.
    EXPECT_EQ(b.faceBackground(), ZODColor::accentMuted());
}

TEST(ORYNToolbarToggle, HelpTextFollowsActive)
{
    int runs = 0;
    // The empty help text leaves the wording to the toggle, which derives it from the active flag,
    // so setActive has to refresh the tooltip.
    ORYNToolbarToggle t(QStringLiteral("info.circle"), false, QString(), [&] { ++runs; });
    EXPECT_EQ(t.toolTip(), QStringLiteral("Show panel"));
    t.setActive(true);
    EXPECT_EQ(t.toolTip(), QStringLiteral("Hide panel"));
    t.click();
    EXPECT_EQ(runs, 1);
}

TEST(ORYNAIResultToast, ClassifiesAndCloses)
{
    int closed = 0;
    // With the first field false the cross is chosen even though a count is 2. The second toast
    // has true and both counts 0, which gives the info symbol instead.
    ORYNAIResultToast toast({false, QStringLiteral("Trim"), 2, 0, QStringLiteral("Failed")}, [&] { ++closed; });
    EXPECT_EQ(toast.symbol(), QStringLiteral("xmark.circle.fill"));
    toast.closeButton()->click();
    EXPECT_EQ(closed, 1);
    // 200 repeats of five characters make 1000, far more than the toast may show. Two line breaks
    // at most means three lines at most.
    const QString longText = QString(QStringLiteral("word ")).repeated(200);
    ORYNAIResultToast wordy({true, QStringLiteral("Trim"), 0, 0, longText}, {});
    EXPECT_EQ(wordy.symbol(), QStringLiteral("info.circle.fill"));
    EXPECT_LE(wordy.messageLabel()->text().count(u'\n'), 2);
    wordy.adjustSize();
    EXPECT_LE(wordy.width(), wordy.maximumWidth());
}

TEST(ORYNAudioMonitorOverlay, FallsWhenStoppedAndStopsItsTimer)
{
    FakeScheduler clock;
    // A constant draw in place of a random one makes the bar heights predictable.
    ORYNAudioMonitorOverlay meter(true, clock, [] { return 1.0; });
    EXPECT_EQ(meter.levels(), QList<double>(8, 0.3));
    meter.show();
    clock.advance(80);
    EXPECT_NEAR(meter.levels()[0], 0.85, 1e-12); // 0.15 + 0.4 + 0.3 at the top of both draws
    meter.setPlaying(false);
    int ticks = 0;
    // The limit of 100 ends the loop if the timer never stops, so a failure is reported instead of
    // a hang.
    while (meter.hasTimer() && ticks < 100) {
        clock.advance(60);
        ++ticks;
    }
    EXPECT_FALSE(meter.hasTimer());
    for (double level : meter.levels())
        EXPECT_LT(level, 0.04);
    // The eighth tick leaves about 0.049, still too high, and the ninth about 0.034, which lets
    // the timer go.
    EXPECT_EQ(ticks, 9); // 0.85 × 0.7^9 < 0.04 ≤ 0.85 × 0.7^8
}

TEST(ORYNKeyframeDiamond, BadgeHelpAndToggle)
{
    int toggles = 0;
    ORYNKeyframeDiamond none(false, 0, [&] { ++toggles; });
    // A count of zero creates no badge at all, so callers must check the pointer before they use
    // it.
    EXPECT_EQ(none.badge(), nullptr);
    EXPECT_EQ(none.diamond()->toolTip(), QStringLiteral("Add keyframe at playhead"));
    none.diamond()->click();
    EXPECT_EQ(toggles, 1);
    ORYNKeyframeDiamond one(true, 1, {});
    ASSERT_NE(one.badge(), nullptr);
    EXPECT_EQ(one.badge()->text(), QStringLiteral("1"));
    EXPECT_EQ(one.diamond()->toolTip(), QStringLiteral("Remove keyframe at playhead"));
}

TEST(ORYNDraftBadge, EachButtonRunsItsClosureOnce)
{
    int applied = 0, rejected = 0;
    ORYNDraftBadge badge(
        QStringLiteral("T"), 1, [&] { ++applied; }, [&] { ++rejected; });
    EXPECT_EQ(badge.summary(), QStringLiteral("1 operation · T"));
    QTest::mouseClick(badge.applyButton(), Qt::LeftButton);
    // Applying does not lock the badge: the reject button still answers afterwards.
    QTest::mouseClick(badge.rejectButton(), Qt::LeftButton);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(rejected, 1);
    EXPECT_EQ(badge.applyButton()->text(), QStringLiteral("Apply All →"));
}

TEST(PerformanceHUD, PersistsVisibilityAndSamplesOnTheInjectedClock)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    FakeScheduler clock;
    // Captured by reference below, so resetting it later changes what the next sample gets.
    std::optional<qint64> memory = 64 * 1024 * 1024;
    {
        // The inner scope destroys this HUD, so the one built later can learn that it was visible
        // only from the stored defaults.
        PerformanceHUD hud(&defaults, clock, [&] { return memory; });
        EXPECT_FALSE(hud.visible());
        hud.setVisible(true);
        for (int i = 0; i < 30; ++i)
            hud.countFrame();
        // 30 frames in half a second make 60 per second, and 64 × 1024 × 1024 bytes read as 64 MB.
        clock.advance(500);
        EXPECT_DOUBLE_EQ(hud.fps(), 60);
        EXPECT_DOUBLE_EQ(hud.memoryMB(), 64);
        memory.reset(); // a failed query reads 0
        // No frame was counted since the last sample, so the rate drops to 0: the count starts
        // again with each sample.
        clock.advance(500);
        EXPECT_EQ(hud.fps(), 0);
        EXPECT_EQ(hud.memoryMB(), 0);
    }
    UserDefaults relaunchedDefaults(dir->filePath(QStringLiteral("defaults.ini")));
    PerformanceHUD relaunched(&relaunchedDefaults, clock, [&] { return memory; });
    EXPECT_TRUE(relaunched.visible());
    const auto resident = PerformanceHUD::readResidentBytes();
    ASSERT_TRUE(resident);
    EXPECT_GT(*resident, 1024 * 1024);
}

TEST(ORYNColorWheelsSection, DragsReportAllThreeOffsetsAndSaturationReportsNothing)
{
    QList<std::array<QSizeF, 3>> reports;
    ORYNColorWheelsSection section([&](QSizeF s, QSizeF m, QSizeF h) { reports.append({s, m, h}); }, std::nullopt);
    section.show();
    QWidget* disc = section.wheel(1)->disc();
    const QPoint centre = disc->rect().center();
    QTest::mousePress(disc, Qt::LeftButton, {}, centre);
    // The move ends 100 pixels below the centre, outside the disc, to show that the offset is not
    // clamped to its edge.
    QTest::mouseMove(disc, centre + QPoint(0, 100));
    QTest::mouseRelease(disc, Qt::LeftButton, {}, centre + QPoint(0, 100));
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.last()[1], QSizeF(0, 100)); // the full displacement, beyond the disc
    // A report carries the offsets of all three wheels, the untouched ones as zero.
    EXPECT_EQ(reports.last()[0], QSizeF(0, 0));
    const qsizetype before = reports.size();
    QTest::mousePress(disc, Qt::LeftButton, {}, centre); // a press resets to the centre
    EXPECT_EQ(reports.size(), before + 1);
    EXPECT_EQ(reports.last()[1], QSizeF(0, 0));
    // Nothing reads the saturation values, so no "Sat" slider looks live: each is
    // shown off-limits with the reason, and a key or a drag on it changes nothing.
    for (int i = 0; i < 3; ++i) {
        BoundSlider* sat = section.wheel(i)->saturationSlider();
        EXPECT_FALSE(sat->isEnabled());
        EXPECT_EQ(sat->toolTip(), ORYNColorWheelsSection::kSaturationUnavailable);
        // On a live slider, End would jump to the maximum and a click near the right edge would
        // raise the value. Both must leave it at 0 here.
        QTest::keyClick(sat, Qt::Key_End);
        QTest::mouseClick(sat, Qt::LeftButton, {}, QPoint(sat->width() - 2, sat->height() / 2));
        EXPECT_EQ(section.saturation(i), 0);
    }
    EXPECT_EQ(reports.size(), before + 1);
    test::savePanelShots(&section, QStringLiteral("color-wheels-sat-unavailable"));
    EXPECT_FALSE(section.scopesShown());
    section.toggleScopes();
    EXPECT_TRUE(section.scopesShown());
}

TEST(PresetStrips, ClicksHandOverTheValues)
{
    QList<double> grade;
    ORYNColorGradePresetStrip looks(
        [&](double e, double c, double b, double h, double s, double sat) { grade = {e, c, b, h, s, sat}; });
    looks.tile(7)->click();
    // The six values arrive in the order of the closure's parameters, so a swapped pair would fail
    // here.
    EXPECT_EQ(grade, (QList<double>{-4, 32, -2, -38, 8, -100}));
    EXPECT_EQ(looks.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    int calls = 0;
    std::tuple<double, double, bool> last;
    ORYNAudioPresetStrip audio([&](double n, double h, bool l) {
        ++calls;
        last = {n, h, l};
    });
    audio.item(2)->click();
    EXPECT_EQ(last, std::make_tuple(55.0, 40.0, true));
    EXPECT_EQ(audio.item(2)->toolTip(), QStringLiteral("-14 LUFS broadcast standard (Applied)"));
    // Clicking the applied preset again hands over its values again and leaves it active; it does
    // not switch it off.
    audio.item(2)->click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(audio.activePresetName(), QStringLiteral("Broadcast"));
}

TEST(InspectorRows, CheckRowTogglesOnlyFromItsBoxAndXYRowRounds)
{
    bool on = false;
    ORYNCheckRow row(QStringLiteral("Stabilise"), Binding<bool>::to(on));
    row.show();
    // Only the box is a control: a click on the text must not change the bound value.
    QTest::mouseClick(row.label(), Qt::LeftButton);
    EXPECT_FALSE(on);
    row.box()->click();
    EXPECT_TRUE(on);

    double x = 12.6, y = -0.4;
    ORYNXYRow xy(QStringLiteral("Position"), Binding<double>::to(x), Binding<double>::to(y));
    EXPECT_EQ(xy.xText(), QStringLiteral("13"));
    // -0.4 rounds to zero but keeps its sign in the text, while 12.6 rounds up to 13.
    EXPECT_EQ(xy.yText(), QStringLiteral("-0"));
}

TEST(ScopeViews, PointsLandWhereTheScaleSays)
{
    ScopeViewData data;
    // The vertical axis points up, so -0.45 lands low: 0.5 + 0.45 = 0.95 of the side both across
    // and down, pixel 83 of 88.
    data.vectorscopePoints = {QPointF(0.45, -0.45)};
    ORYNVectorscopeView scope(data);
    scope.resize(88, 88);
    const QImage img = WidgetSnapshot::render(&scope, 1.0, Qt::black);
    const QColor at = img.pixelColor(88 * 0.95, 88 * 0.95);
    EXPECT_GT(at.green(), at.red());
    // Without data the placeholder dot sits left of the centre.
    ORYNVectorscopeView empty;
    empty.resize(88, 88);
    // Samples (36, 48), eight pixels left of the centre and four below it.
    const QColor dot = WidgetSnapshot::render(&empty, 1.0, Qt::black).pixelColor(44 - 8, 44 + 4);
    EXPECT_GT(dot.green(), dot.red());
}

TEST(OrynMarkView, DrawsAtUnitScaleInTheLeftSquare)
{
    OrynMarkView wide;
    // Twice as wide as high, so the mark must keep to the left 176 pixels; x = 260 lies well
    // inside the empty half.
    wide.resize(352, 176);
    const QImage img = WidgetSnapshot::render(&wide, 1.0, Qt::black);
    EXPECT_GT(qGray(img.pixel(40, 84)), 150); // inside the triangle
    EXPECT_EQ(qGray(img.pixel(260, 84)), 0); // nothing in the right half
}

TEST(ORYNStyledButton, PressedDrawsAtEightyPercent)
{
    ORYNStyledButton b(ORYNStyledButton::Kind::primary, QStringLiteral("Export"));
    EXPECT_EQ(b.paintOpacity(), 1.0);
    b.setDown(true);
    EXPECT_EQ(b.paintOpacity(), 0.8);
    ORYNStyledButton icon(ORYNStyledButton::Kind::secondary, QString(), QStringLiteral("gearshape"));
    // With an icon and no text the button must still ask for a usable size.
    EXPECT_GE(icon.sizeHint().width(), 32);
    EXPECT_GE(icon.sizeHint().height(), 16);
}

} // namespace
} // namespace oryn
