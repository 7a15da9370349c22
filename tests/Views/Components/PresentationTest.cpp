/*
 * Exercises the shared view pieces (sheets, corner overlays, floating panels, banners, inspector
 * sections) together with the shortcut router and the drag payload, mostly on real widgets that
 * are clicked, typed at and resized. Open or closed state sits in a plain variable behind a
 * Binding: a test changes the variable and calls sync(), or acts on the widget and reads the
 * variable back. Sheet and overlay tests share one window, because what matters there is which
 * child lies on top. Geometry is read only after pending layout events have been delivered, and
 * the banner's delay runs on a fake clock.
 */
#include "Views/Components/Presentation.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Components/FloatingPanelFrame.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/KitHelpers.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(SheetHost, OpensAndClosesFromItsFlag)
{
    // The flag is read and written through the binding for as long as the host lives, so it is
    // declared first and destroyed last.
    bool presented = false;
    QWidget window;
    window.resize(400, 300);
    SheetHost host(&window, Binding<bool>::to(presented),
                   [](QWidget* parent) { return new QLabel(QStringLiteral("Sheet"), parent); });
    EXPECT_FALSE(host.isShowing());
    presented = true;
    // A plain bool cannot announce a change, so the host opens or closes only once sync() makes it
    // read the flag again.
    host.sync();
    ASSERT_TRUE(host.isShowing());
    EXPECT_EQ(qobject_cast<QLabel*>(host.sheet())->text(), QStringLiteral("Sheet"));
    presented = false;
    host.sync();
    EXPECT_FALSE(host.isShowing());

    // Escape asks the owner to close by writing the flag.
    presented = true;
    host.sync();
    // The key goes to the window, not to the sheet. The host writes false through the binding and
    // takes the sheet down itself, with no further sync().
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(presented);
    EXPECT_FALSE(host.isShowing());
}

// A sheet taller and wider than its window (a scaled small screen) is given the
// window's room and scrolls inside it; a click on it does not dismiss it.
TEST(SheetHost, ASheetLargerThanItsWindowScrollsInsideIt)
{
    // A flag that is already true when the host is made is enough: this test never calls sync().
    bool presented = true;
    QWidget window;
    window.resize(500, 360);
    SheetHost host(&window, Binding<bool>::to(presented), [](QWidget* parent) {
        auto* sheet = new QWidget(parent);
        // Narrower than the window (440 of 500) but taller (700 of 360), so only a vertical bar is
        // needed, and its width has to come from the spare 60 pixels at the sides.
        sheet->setFixedSize(440, 700);
        auto* last = new QLineEdit(sheet);
        last->setObjectName(QStringLiteral("last"));
        // Spans y 660 to 683 of the sheet, far below what a window 360 high can show before
        // scrolling.
        last->setGeometry(20, 660, 200, 24);
        return sheet;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Delivers the layout requests still in the queue, so the sizes measured below are the settled
    // ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_TRUE(host.isShowing());
    // QScrollArea keeps its widget inside a viewport, so the area is two parents above the sheet.
    auto* scroll = qobject_cast<QScrollArea*>(host.sheet()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const QRect shown(scroll->mapTo(&window, QPoint(0, 0)), scroll->size());
    EXPECT_TRUE(window.rect().contains(shown)) << shown.y() << " " << shown.height();
    // Strictly less than the window's 360, so the area must leave a margin and not merely fit.
    EXPECT_LT(shown.height(), 360);
    EXPECT_EQ(host.sheet()->size(), QSize(440, 700));
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    // The range is the part of the sheet that does not fit: a viewport 320 high would give 700 -
    // 320 = 380, just enough to reach the last row.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 700 - scroll->viewport()->height());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "the bar has room beside the sheet";
    // Tab to the field out of sight scrolls it into view.
    auto* last = host.sheet()->findChild<QLineEdit*>(QStringLiteral("last"));
    // hasFocus() is true only in the active window, so the focus checks below depend on this.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    host.sheet()->setFocus();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    QTest::keyClick(host.sheet(), Qt::Key_Tab);
    EXPECT_TRUE(last->hasFocus());
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    // Having scrolled a little is not enough. The field is mapped to viewport coordinates to prove
    // that all of it is in sight.
    const QRect field(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(field));
    QTest::mouseClick(scroll->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(presented);
    EXPECT_TRUE(host.isShowing());
    // In a window with room it shows whole, without a bar.
    window.resize(800, 900);
    // The resize is answered in steps, so the layout requests go first and whatever they post is
    // handled after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // 700 fits into 900, so the scroll area takes the sheet's exact size and keeps no width for a
    // bar.
    EXPECT_EQ(scroll->size(), QSize(440, 700));
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
}

// A sheet prepared ahead is built, sized and laid out but hidden: it takes no key and is not
// showing until sync() shows that same sheet, and a flag turned false meanwhile drops it.
TEST(SheetHost, APreparedSheetIsBuiltHiddenAndShownAsBuilt)
{
    bool presented = false;
    // Counts the calls of the factory, which is how the test tells a reused sheet from one built
    // again.
    int made = 0;
    QWidget window;
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    SheetHost host(&window, Binding<bool>::to(presented), [&made](QWidget* parent) {
        ++made;
        auto* sheet = new QLabel(QStringLiteral("A sheet that wraps its text over lines"), parent);
        // Wrapped text makes the height depend on the width, so the sheet has no right height
        // until it has been measured for its 120 pixels.
        sheet->setWordWrap(true);
        sheet->setFixedWidth(120);
        return sheet;
    });
    host.prepare();
    EXPECT_EQ(made, 0) << "nothing is asked for";

    presented = true;
    host.prepare(); // built
    ASSERT_EQ(made, 1);
    // Built and showing are separate states: sheet() already returns the widget while isShowing()
    // is still false.
    EXPECT_FALSE(host.isShowing());
    QWidget* sheet = host.sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->isVisible());
    // The work is spread over several calls, one step in each. The call after the last step finds
    // nothing left to do and must not build a second sheet.
    host.prepare(); // sized
    host.prepare(); // laid out
    host.prepare();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(sheet->width(), 120);
    EXPECT_EQ(sheet->height(), sheet->heightForWidth(120));
    // Centred: the area it scrolls in, should it not fit, is placed with it.
    QWidget* scroll = sheet->parentWidget()->parentWidget();
    // With a sheet 60 high this would be x = (400 - 120) / 2 = 140 and y = (300 - 60) / 2 = 120.
    // The position is right even though nothing is visible yet.
    EXPECT_EQ(scroll->geometry(), QRect(QPoint((400 - 120) / 2, (300 - sheet->height()) / 2), sheet->size()));
    window.resize(500, 360);
    window.show(); // shown again, the host leaves a prepared sheet hidden
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(presented) << "a sheet not yet shown is not dismissed";
    EXPECT_FALSE(host.isShowing());

    host.sync();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(host.isShowing());
    EXPECT_EQ(host.sheet(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("sheetLayer"))->geometry(), window.rect());
    // The window grew after the sheet was laid out, so x is now (500 - 120) / 2 = 190 and no
    // longer 140. A sheet shown where it was first prepared would sit off centre.
    EXPECT_EQ(sheet->mapTo(&window, QPoint(0, 0)), QPoint((500 - 120) / 2, (360 - sheet->height()) / 2));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(presented);
    EXPECT_FALSE(host.isShowing());

    // The dismissed sheet is not kept: asking again builds a second one, which is still hidden
    // when the flag drops.
    presented = true;
    host.prepare();
    host.prepare();
    presented = false;
    host.sync();
    EXPECT_EQ(made, 2);
    EXPECT_EQ(host.sheet(), nullptr);
    // No events run between sync() and this check, so the layer must have left the window by the
    // time sync() returns.
    EXPECT_TRUE(window.findChildren<QWidget*>(QStringLiteral("sheetLayer")).isEmpty());
}

TEST(OverlayAnchor, KeepsItsCornerAndInsetsOnResize)
{
    QWidget host;
    host.resize(400, 300);
    auto* badge = new QLabel(QStringLiteral("HUD"), &host);
    badge->setFixedSize(80, 20);
    new OverlayAnchor(badge, &host, Qt::AlignBottom | Qt::AlignLeft, QMargins(12, 12, 12, 12));
    // The badge is placed as soon as the anchor is made, before the host is shown: y = 300 - 12 -
    // 20 = 268.
    EXPECT_EQ(badge->geometry(), QRect(12, 300 - 12 - 20, 80, 20));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.resize(500, 400);
    // QRect::bottomLeft() names the last row inside the rectangle, one less than y plus height,
    // hence 400 - 12 - 1 = 387.
    EXPECT_EQ(badge->geometry().bottomLeft(), QPoint(12, 400 - 12 - 1));
}

// A corner button kept in place over the window must not come up through a sheet's
// dimmed layer when the window is resized or the button re-lays itself out: the
// sheet stays modal, above it and taking its clicks.
TEST(OverlayAnchor, StaysBelowAShownSheetWhenPlacedAgain)
{
    bool presented = true;
    QWidget window;
    window.resize(400, 300);
    auto* button = new QLabel(QStringLiteral("Quick actions"), &window);
    new OverlayAnchor(button, &window, Qt::AlignBottom | Qt::AlignRight, QMargins(0, 0, 20, 20));
    SheetHost sheet(&window, Binding<bool>::to(presented),
                    [](QWidget* parent) { return new QLabel(QStringLiteral("Sheet"), parent); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(sheet.isShowing());
    // childAt() gives the topmost visible child at a point. The centre is read anew on each call
    // because the button moves with its corner and its text.
    const auto onTop = [&] { return window.childAt(button->geometry().center()); };
    EXPECT_NE(onTop(), button);

    window.resize(500, 360);
    QCoreApplication::processEvents();
    EXPECT_NE(onTop(), button) << "a resize raised the button above the sheet";
    // A longer text changes the label's size hint, which Qt announces with a posted layout
    // request. Without delivering it the check below would pass before the button had been placed
    // again.
    button->setText(QStringLiteral("Quick actions, longer"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_NE(onTop(), button) << "a new size hint raised the button above the sheet";

    // Once the sheet is gone the button is on top again.
    presented = false;
    sheet.sync();
    // This also backs the checks above: the button really lies at the point they ask about, and
    // only the sheet was hiding it.
    EXPECT_EQ(onTop(), button);
}

TEST(FloatingPanelFrame, FixedSizeAndZOrder)
{
    QWidget host;
    auto* a =
        new FloatingPanelFrame(new QWidget, FloatingPanelLook::standard(320, 400, 58), Scheduler::shared(), &host);
    auto* b =
        new FloatingPanelFrame(new QWidget, FloatingPanelLook::unshadowed(200, 300, 15), Scheduler::shared(), &host);
    auto* c =
        new FloatingPanelFrame(new QWidget, FloatingPanelLook::unshadowed(200, 300, 58), Scheduler::shared(), &host);
    // The shadow is painted outside; the frame is exactly the panel's size.
    EXPECT_EQ(a->size(), QSize(320, 400));
    EXPECT_EQ(b->size(), QSize(200, 300));
    EXPECT_EQ(zIndexOf(a), 58);
    // Made in the order a, b, c, so b starts above a and has to move down. By index (15, 58, 58)
    // the stack becomes b, a, c. The tie between a and c is settled by their order in this list,
    // so a sort that does not keep equal items in order would break it.
    restackByZIndex({a, b, c});
    const QObjectList order = host.children(); // bottom to top
    EXPECT_LT(order.indexOf(b), order.indexOf(a));
    EXPECT_LT(order.indexOf(a), order.indexOf(c)); // equal index: later in the list on top
}

TEST(SelfDismissingBanner, DismissesAfterItsDelayOnTheInjectedClock)
{
    // Declared before the host so that it outlives the banner, which the host deletes with its
    // other children.
    FakeScheduler clock;
    QWidget host;
    auto* banner = new SelfDismissingBanner(4.0, clock, &host);
    int dismissed = 0;
    banner->onDismissed = [&] { ++dismissed; };
    host.show();
    banner->showMessage(QStringLiteral("Saved"), Qt::green);
    EXPECT_TRUE(banner->isVisible());
    // The delay is in seconds and the clock moves in milliseconds, so 3900 is just short of 4.0
    // seconds.
    clock.advance(3900);
    EXPECT_TRUE(banner->isVisible());
    banner->showMessage(QStringLiteral("Saved again"), Qt::green); // restarts the delay
    // Now 7800 ms after the first message but 3900 after the second. A first delay left running
    // would have hidden the banner at 4000.
    clock.advance(3900);
    EXPECT_TRUE(banner->isVisible());
    clock.advance(100);
    EXPECT_FALSE(banner->isVisible());
    // One dismissal for two messages: the delay that was replaced must not report one of its own.
    EXPECT_EQ(dismissed, 1);
}

TEST(ORYNInspectorSection, FlagIsSharedByLowerCaseTitleAndPersists)
{
    auto dir = test::makeTempDir();
    // The settings live in a temporary directory, so the test leaves the user's own alone and can
    // open the same path again below.
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    InspectorSectionFlags flags(&defaults);
    EXPECT_EQ(InspectorSectionFlags::key(QStringLiteral("WHITE BALANCE")),
              QStringLiteral("oryn.inspector.section.white_balance"));
    // Only letter case and spaces are changed. Other characters, such as & here and / below, stay
    // in the key as they are.
    EXPECT_EQ(InspectorSectionFlags::key(QStringLiteral("VOLUME & PAN")),
              QStringLiteral("oryn.inspector.section.volume_&_pan"));
    EXPECT_EQ(InspectorSectionFlags::key(QStringLiteral("HUE/SAT CURVES")),
              QStringLiteral("oryn.inspector.section.hue/sat_curves"));

    ORYNInspectorSection a(QStringLiteral("White Balance"), flags);
    // The titles differ only in case and so give the same key. This section is never clicked, yet
    // it has to follow the other one.
    ORYNInspectorSection b(QStringLiteral("WHITE BALANCE"), flags);
    a.body()->addWidget(new QLabel(QStringLiteral("row")));
    a.show();
    // Nothing has been stored under this key yet, and a section without a stored flag is open.
    EXPECT_TRUE(a.isExpanded());
    QTest::mouseClick(a.header(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(a.isExpanded());
    EXPECT_FALSE(b.isExpanded());
    EXPECT_EQ(defaults.boolValue(QStringLiteral("oryn.inspector.section.white_balance")), false);

    // A new store and new flags get nothing from the first pair but the path, so a closed section
    // here means the click was stored.
    UserDefaults relaunchedDefaults(dir->filePath(QStringLiteral("defaults.ini")));
    InspectorSectionFlags relaunched(&relaunchedDefaults);
    EXPECT_FALSE(relaunched.isExpanded(InspectorSectionFlags::key(QStringLiteral("white balance"))));
}

TEST(ORYNInspectorSectionHeader, ChevronFollowsTheBindingOnlyWhenCollapsible)
{
    bool open = true;
    ORYNInspectorSectionHeader header(QStringLiteral("Smart"), true, Binding<bool>::to(open));
    EXPECT_EQ(header.chevronSymbol(), QStringLiteral("chevron.down"));
    header.click();
    EXPECT_FALSE(open);
    EXPECT_EQ(header.chevronSymbol(), QStringLiteral("chevron.right"));

    // Collapsible but without a binding: a click has no flag to write, so the chevron keeps
    // pointing down.
    ORYNInspectorSectionHeader unbound(QStringLiteral("Smart"), true);
    unbound.click();
    EXPECT_EQ(unbound.chevronSymbol(), QStringLiteral("chevron.down"));
    // Not marked collapsible, so there is no chevron and its symbol is an empty string.
    ORYNInspectorSectionHeader fixed(QStringLiteral("Smart"));
    EXPECT_TRUE(fixed.chevronSymbol().isEmpty());
}

TEST(ShortcutRouter, RoutesKeyPressesInsideItsWindowAndSparesTextFields)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QWidget(&window);
    button->setFocusPolicy(Qt::StrongFocus);
    button->move(0, 40);
    ShortcutRouter router;
    router.install(&window);
    // Records the commands in the order they ran, so one comparison catches a missing, repeated or
    // misplaced one.
    QStringList ran;
    ASSERT_TRUE(
        router.add(QStringLiteral("undo"), QStringLiteral("Command+\"z\""), 0, [&] { ran << QStringLiteral("undo"); }));
    ASSERT_TRUE(
        router.add(QStringLiteral("blade"), QStringLiteral("\"b\""), 0, [&] { ran << QStringLiteral("blade"); }));
    ASSERT_TRUE(
        router.add(QStringLiteral("save"), QStringLiteral("Command+\"s\""), 0, [&] { ran << QStringLiteral("save"); }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // With the focus on a widget that takes no text, even a bare letter is a command.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Z, Qt::ControlModifier); // Command maps to Ctrl
    QTest::keyClick(button, Qt::Key_B);
    EXPECT_EQ(ran, QStringList({QStringLiteral("undo"), QStringLiteral("blade")}));

    field->setFocus();
    QTest::keyClick(field, Qt::Key_B); // typing text, not a command
    EXPECT_EQ(field->text(), QStringLiteral("b"));
    EXPECT_EQ(ran.size(), 2);
    // Ctrl+Z is the field's own undo: it takes the typing back and runs no command.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(ran.size(), 2);
    // A key the field has no use for still reaches the window.
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    // The whole history is compared, so this also shows that none of the keys typed in the field
    // ran a command late.
    EXPECT_EQ(ran, QStringList({QStringLiteral("undo"), QStringLiteral("blade"), QStringLiteral("save")}));
}

TEST(DragIdentifiers, RoundTripKeepsOnlyCanonicalIds)
{
    const QString id = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Nothing takes this payload over as a drag would, so the test owns it. One entry is a
    // well-formed id, the other looks like a path.
    std::unique_ptr<QMimeData> mime(DragIdentifiers::encode(QStringLiteral("clip"), {id, QStringLiteral("../etc")}));
    // The bad entry is dropped on its own and does not cost the valid one beside it.
    EXPECT_EQ(DragIdentifiers::decode(mime.get(), QStringLiteral("clip")), QStringList{id});
    // Ids are packed under their kind, so asking for another kind gives an empty list and not the
    // clip's id.
    EXPECT_TRUE(DragIdentifiers::decode(mime.get(), QStringLiteral("asset")).isEmpty());
}

} // namespace
} // namespace oryn
