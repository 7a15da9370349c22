#include "Views/Components/FloatingPanelFrame.h"
#include "Core/Style/KitAnimation.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Components/FittingScrollArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace oryn {
namespace {

const QColor kGround(128, 128, 128);
const QColor kPanel(200, 40, 40);

QWidget* filled(const QColor& colour, QWidget* parent = nullptr)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    return w;
}

// A window laid out like the editor's core stack: a main area that takes what is left,
// then the panels in list order, each centred at its own size.
struct Stack {
    Stack()
        : window(filled(kGround))
        , main(filled(kGround, window.get()))
    {
        window->resize(800, 700);
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(main);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    FloatingPanelFrame* add(QWidget* content, const FloatingPanelLook& look)
    {
        auto* frame = new FloatingPanelFrame(content, look, clock, window.get());
        layout->addWidget(frame, 0, look.fillsArea ? Qt::Alignment() : Qt::AlignHCenter);
        return frame;
    }

    void settleLayout() const
    {
        QCoreApplication::sendPostedEvents();
        layout->activate();
    }

    QImage render() const
    {
        settleLayout();
        return WidgetSnapshot::render(window.get(), 1.0, kGround);
    }

    FakeScheduler clock;
    std::unique_ptr<QWidget> window;
    QWidget* main;
    QVBoxLayout* layout = nullptr;
};

bool isGround(const QColor& c)
{
    return c.red() == 128 && c.green() == 128 && c.blue() == 128;
}

TEST(FloatingPanelFrame, TakesItsOwnSizeInTheStackAndCastsItsShadowOutside)
{
    Stack stack;
    auto* frame = stack.add(filled(kPanel), FloatingPanelLook::standard(320, 400, 58));
    EXPECT_TRUE(frame->isHidden()); // a new frame starts removed
    stack.settleLayout();
    EXPECT_EQ(stack.main->height(), 700);

    frame->present(true);
    EXPECT_FALSE(frame->isAnimating());
    stack.settleLayout();
    // The shadow takes no room: the main area is shorter by exactly the panel's height.
    EXPECT_EQ(stack.main->height(), 300);
    EXPECT_EQ(frame->geometry(), QRect(240, 300, 320, 400));
    EXPECT_EQ(frame->content()->geometry(), QRect(0, 0, 320, 400));

    const QImage image = stack.render();
    EXPECT_EQ(image.pixelColor(400, 500), kPanel);
    // Dark around the panel, over the main area above it too; untouched farther away.
    EXPECT_LT(image.pixelColor(236, 500).red(), 120);
    EXPECT_LT(image.pixelColor(400, 297).red(), 128);
    EXPECT_TRUE(isGround(image.pixelColor(200, 500)));
    EXPECT_TRUE(isGround(image.pixelColor(400, 270)));
    // The shadow falls 6 points down: darker just above the bottom than just below the top.
    EXPECT_LT(image.pixelColor(236, 690).red(), image.pixelColor(236, 310).red() + 1);
}

TEST(FloatingPanelFrame, ContentSmallerThanTheFrameIsCentred)
{
    Stack stack;
    auto* content = filled(kPanel);
    content->setMaximumSize(200, 100);
    auto* frame = stack.add(content, FloatingPanelLook::unshadowed(320, 400, 15));
    frame->present(true);
    stack.settleLayout();
    EXPECT_EQ(content->geometry(), QRect(60, 150, 200, 100));

    // A width alone leaves the height to the content.
    Stack free;
    auto* label = filled(kPanel);
    label->setFixedHeight(90);
    auto* widthOnly = free.add(label, FloatingPanelLook::unshadowed(240, std::nullopt, 15));
    widthOnly->present(true);
    free.settleLayout();
    EXPECT_EQ(widthOnly->size(), QSize(240, 90));
    EXPECT_EQ(free.main->height(), 610);
}

TEST(FloatingPanelFrame, CommandToggleScalesAndFadesOnTheInjectedClock)
{
    Stack stack;
    auto* frame = stack.add(filled(kPanel), FloatingPanelLook::unshadowed(320, 400, 58));
    int removed = 0;
    QObject::connect(frame, &FloatingPanelFrame::removed, [&] { ++removed; });

    frame->present(true, KitAnimation::panelToggle());
    ASSERT_TRUE(frame->isAnimating());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->currentLook().scale, 0.9);
    EXPECT_EQ(frame->currentLook().opacity, 0.0);
    stack.settleLayout();
    EXPECT_EQ(stack.main->height(), 300); // room is taken at once
    EXPECT_TRUE(isGround(stack.render().pixelColor(400, 500)));

    stack.clock.advance(100);
    EXPECT_NEAR(frame->progress(), 0.692761, 1e-5);
    EXPECT_NEAR(frame->currentLook().scale, 0.9692761, 1e-6);
    QImage image = stack.render();
    // Part way faded in: between the ground and the panel colour.
    const QColor mid = image.pixelColor(400, 500);
    EXPECT_GT(mid.red(), 160);
    EXPECT_LT(mid.red(), 195);
    EXPECT_GT(mid.green(), 50);
    EXPECT_LT(mid.green(), 100);
    // Shrunk about the centre: ~4.9 points in from the sides, ~6.1 from top and bottom.
    EXPECT_TRUE(isGround(image.pixelColor(242, 303)));
    EXPECT_TRUE(isGround(image.pixelColor(557, 696)));
    EXPECT_FALSE(isGround(image.pixelColor(247, 308)));

    stack.clock.advance(165); // 265 ms: the spring's overshoot
    EXPECT_GT(frame->currentLook().scale, 1.0);
    EXPECT_EQ(frame->currentLook().opacity, 1.0);

    stack.clock.advance(200);
    EXPECT_FALSE(frame->isAnimating());
    EXPECT_EQ(frame->progress(), 1.0);
    EXPECT_EQ(frame->currentLook(), PanelTransition::Look{});
    EXPECT_EQ(stack.clock.pendingCount(), 0); // no frame ticks once at rest
    image = stack.render();
    EXPECT_EQ(image.pixelColor(241, 301), kPanel);

    // The same command again closes it the same way, then the frame hides.
    frame->present(false, KitAnimation::panelToggle());
    stack.clock.advance(100);
    EXPECT_NEAR(frame->progress(), 1 - 0.692761, 1e-5);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(removed, 0);
    stack.clock.advance(400);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(removed, 1);
    stack.settleLayout();
    EXPECT_EQ(stack.main->height(), 700);
}

TEST(FloatingPanelFrame, CloseAfterAResultUsesTheStandardCurve)
{
    Stack stack;
    auto* frame = stack.add(filled(kPanel), FloatingPanelLook::standard(200, 300, 59));
    frame->present(true);
    frame->present(false, KitAnimation::standard());
    stack.clock.advance(175); // half of 0.35 s, the middle of ease-in-out
    EXPECT_NEAR(frame->progress(), 0.5, 1e-9);
    EXPECT_NEAR(frame->currentLook().scale, 0.95, 1e-9);
    stack.clock.advance(175);
    EXPECT_EQ(frame->progress(), 0.0);
    stack.clock.advance(FloatingPanelFrame::kFrameIntervalMs);
    EXPECT_TRUE(frame->isHidden());
}

TEST(FloatingPanelFrame, ToggleDuringTheTransitionTurnsItRoundWithoutAJump)
{
    Stack stack;
    auto* frame = stack.add(filled(kPanel), FloatingPanelLook::standard(320, 400, 58));
    int removed = 0;
    QObject::connect(frame, &FloatingPanelFrame::removed, [&] { ++removed; });
    frame->present(true, KitAnimation::panelToggle());
    stack.clock.advance(80);
    const double before = frame->progress();
    frame->present(false, KitAnimation::panelToggle());
    EXPECT_DOUBLE_EQ(frame->progress(), before);
    EXPECT_FALSE(frame->isPresented());
    stack.clock.advance(8);
    EXPECT_GT(frame->progress(), before); // its speed carries it on for a moment
    stack.clock.advance(1000);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(frame->isHidden());

    // Opening again before the exit ends keeps the frame: no removal is reported.
    frame->present(true, KitAnimation::panelToggle());
    stack.clock.advance(500);
    frame->present(false, KitAnimation::panelToggle());
    stack.clock.advance(100);
    frame->present(true, KitAnimation::panelToggle());
    stack.clock.advance(1000);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->progress(), 1.0);
}

TEST(FloatingPanelFrame, WithoutAnimationChangesAtOnceAndRepeatsAreIgnored)
{
    Stack stack;
    auto* frame = stack.add(filled(kPanel), FloatingPanelLook::standard(320, 400, 58));
    int removed = 0;
    QObject::connect(frame, &FloatingPanelFrame::removed, [&] { ++removed; });
    frame->present(false); // already removed
    EXPECT_EQ(removed, 0);
    frame->present(true);
    frame->present(true, KitAnimation::panelToggle()); // already in place
    EXPECT_FALSE(frame->isAnimating());
    EXPECT_EQ(stack.clock.pendingCount(), 0);
    frame->present(false);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(removed, 1);
}

TEST(FloatingPanelFrame, OwnerMayDeleteItOnRemovalOrMidTransition)
{
    Stack stack;
    QPointer<FloatingPanelFrame> frame = stack.add(filled(kPanel), FloatingPanelLook::standard(320, 400, 58));
    QObject::connect(frame, &FloatingPanelFrame::removed, frame, [&] { delete frame.data(); });
    frame->present(true);
    frame->present(false, KitAnimation::panelToggle());
    stack.clock.advance(1000);
    EXPECT_TRUE(frame.isNull());

    auto* other = stack.add(filled(kPanel), FloatingPanelLook::standard(320, 400, 58));
    other->present(true, KitAnimation::panelToggle());
    stack.clock.advance(50);
    delete other;
    EXPECT_EQ(stack.clock.pendingCount(), 0);
    stack.clock.advance(1000); // nothing left to touch the deleted frame
}

TEST(FloatingPanelFrame, VariantsEnterTheirOwnWay)
{
    // Slide in: half way up from below, half faded.
    {
        Stack stack;
        auto* frame = stack.add(filled(kPanel), FloatingPanelLook::slideIn(300));
        frame->content()->setMinimumHeight(200);
        frame->present(true, KitAnimation::linear(1.0));
        stack.clock.advance(500);
        stack.settleLayout();
        EXPECT_EQ(frame->geometry(), QRect(250, 500, 300, 200));
        const QImage image = stack.render();
        EXPECT_TRUE(isGround(image.pixelColor(400, 550))); // the upper half is still empty
        EXPECT_FALSE(isGround(image.pixelColor(400, 650))); // the panel's top half is there
        EXPECT_EQ(frame->zIndex(), 0);
    }
    // Pop from the top: the top edge stays put while the sides and bottom grow.
    {
        Stack stack;
        auto* frame = stack.add(filled(kPanel), FloatingPanelLook::popFromTop(40));
        frame->content()->setFixedSize(400, 200);
        frame->present(true, KitAnimation::linear(1.0));
        stack.settleLayout();
        ASSERT_EQ(frame->geometry(), QRect(200, 500, 400, 200));
        const QImage image = stack.render(); // progress 0: 0.92 of the size, fully faded
        EXPECT_TRUE(isGround(image.pixelColor(400, 600)));
        stack.clock.advance(500); // 0.96 of the size
        const QImage half = stack.render();
        EXPECT_FALSE(isGround(half.pixelColor(400, 501)));
        EXPECT_TRUE(isGround(half.pixelColor(400, 698)));
        EXPECT_TRUE(isGround(half.pixelColor(203, 600)));
    }
    // Full area: shares the height with the main area, on a dimmed backdrop, fading only.
    {
        Stack stack;
        auto* frame = stack.add(new QWidget, FloatingPanelLook::fullArea(90));
        frame->present(true);
        stack.settleLayout();
        EXPECT_EQ(frame->width(), 800);
        EXPECT_GT(frame->height(), 0);
        const QColor dim = stack.render().pixelColor(400, frame->y() + 10);
        EXPECT_LT(dim.red(), 128);
        EXPECT_EQ(frame->currentLook().scale, 1.0);
    }
}

// A plain surface that counts the times it is painted.
class CountingSurface : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(FloatingPanelFrame, AnUpdateInsideAPanelAtRestRepaintsOnlyWhatChanged)
{
    // A shadow must not make the panel draw itself again for a change of one control.
    const std::vector<std::pair<const char*, FloatingPanelLook>> looks{
        {"standard", FloatingPanelLook::standard(320, 400, 58)},
        {"strong", FloatingPanelLook::standard(320, 400, 58).withStrongShadow()},
        {"unshadowed", FloatingPanelLook::unshadowed(320, 400, 58)},
    };
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        Stack stack;
        auto* content = filled(kPanel);
        auto* changing = new CountingSurface(content);
        changing->setGeometry(20, 20, 60, 20);
        auto* still = new CountingSurface(content);
        still->setGeometry(20, 300, 60, 20);
        auto* frame = stack.add(content, look);
        frame->present(true, KitAnimation::linear(0.2));
        stack.clock.advance(1000); // entered and at rest
        ASSERT_FALSE(frame->isAnimating());
        stack.settleLayout();
        stack.window->repaint();
        ASSERT_GT(still->paints, 0);
        changing->paints = still->paints = 0;

        for (int i = 0; i < 3; ++i) {
            changing->update();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        EXPECT_GE(changing->paints, 1);
        EXPECT_EQ(still->paints, 0);
    }
}

// What the window's backing store holds once its pending updates are painted: what a
// real screen shows, where a render of the widgets draws them all afresh.
QImage shownOnScreen(QWidget* window)
{
    QCoreApplication::sendPostedEvents();
    return window->screen()->grabWindow(window->winId()).toImage();
}

// The pixels of `rect` where the screen and a fresh render of the window differ.
int differingPixels(const QImage& screen, const QImage& rendered, const QRect& rect)
{
    const QImage a = screen.convertToFormat(QImage::Format_RGB32);
    const QImage b = rendered.convertToFormat(QImage::Format_RGB32);
    const QRect inside = rect & a.rect() & b.rect();
    const auto channelsApart = [](QRgb p, QRgb q) {
        return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    };
    int differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            differing += channelsApart(rowA[x], rowB[x]) > 2 ? 1 : 0;
    }
    return differing;
}

// A panel whose own background is opaque, with an opaque control in it, is drawn on the
// screen frame by frame as it enters and leaves, and whole once at rest. Qt leaves the
// pixels of opaque widgets out when it repaints their ancestor, also one drawn through
// an effect, so a frame that only asked itself to be repainted kept on the screen the
// first frame of its entrance (nearly transparent, or nothing at all) while every
// picture of it was opaque. As in the editor, the panels float on a layer of their own
// over the zones of the window.
TEST(FloatingPanelFrame, TheScreenShowsEveryFrameOfItsTransitionsAndThePanelAtRest)
{
    const std::vector<std::pair<const char*, FloatingPanelLook>> looks{
        {"standard", FloatingPanelLook::standard(320, 400, 58)},
        {"unshadowed", FloatingPanelLook::unshadowed(320, 400, 58)},
        {"slide in", FloatingPanelLook::slideIn(320)},
        {"pop from top", FloatingPanelLook::popFromTop(40)},
    };
    for (const auto& [name, look] : looks) {
        SCOPED_TRACE(name);
        FakeScheduler clock;
        std::unique_ptr<QWidget> window(filled(kGround));
        window->resize(800, 700);
        filled(kGround, window.get())->setGeometry(window->rect()); // the zones
        auto* layer = new QWidget(window.get());
        layer->setGeometry(window->rect());
        auto* content = filled(kPanel);
        content->setMinimumSize(320, 400);
        filled(QColor(40, 40, 200), content)->setGeometry(20, 20, 200, 40);
        auto* frame = new FloatingPanelFrame(content, look, clock, layer);
        frame->setGeometry(240, 150, 320, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const auto render = [&] { return WidgetSnapshot::render(window.get(), 1.0, kGround); };
        // What the frame may draw on: its rectangle, its shadow and the way it slides.
        const QRect reach = frame->geometry().adjusted(-40, -40, 40, 40) | QRect(0, frame->y(), 800, 700);
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(shown ? "entering" : "leaving");
            frame->present(shown, KitAnimation::panelToggle());
            QStringList stale;
            int frames = 0;
            for (; frame->isAnimating() && frames < 100; ++frames) {
                clock.advance(FloatingPanelFrame::kFrameIntervalMs);
                if (const int differing = differingPixels(shownOnScreen(window.get()), render(), reach))
                    stale.append(QStringLiteral("frame %1: %2 pixels").arg(frames + 1).arg(differing));
            }
            ASSERT_FALSE(frame->isAnimating());
            EXPECT_GT(frames, 5);
            EXPECT_EQ(stale.join(QStringLiteral(", ")).toStdString(), "") << "the screen and the widgets disagree";
            const QImage atRest = shownOnScreen(window.get());
            EXPECT_EQ(differingPixels(atRest, render(), reach), 0) << "at rest";
            EXPECT_EQ(atRest.pixelColor(400, 350), shown ? kPanel : kGround);
        }
    }
}

TEST(FloatingPanelFrame, TheShadowLiesJustUnderItsPanelAndFollowsIt)
{
    const QColor kOther(40, 40, 200);
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        FakeScheduler clock;
        auto window = std::unique_ptr<QWidget>(filled(kGround));
        window->resize(800, 700);
        auto* lower =
            new FloatingPanelFrame(filled(kPanel), FloatingPanelLook::standard(200, 200, 1), clock, window.get());
        auto* upper =
            new FloatingPanelFrame(filled(kOther), FloatingPanelLook::standard(200, 200, 1), clock, window.get());
        lower->setGeometry(100, 100, 200, 200);
        upper->setGeometry(250, 150, 200, 200);
        lower->present(true);
        upper->present(true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const auto render = [&] { return WidgetSnapshot::render(window.get(), ratio, kGround).scaled(800, 700); };

        // The upper panel's shadow falls on the lower panel beside it; the lower one's
        // shadow stays under the upper panel.
        QImage image = render();
        EXPECT_LT(image.pixelColor(247, 260).red(), kPanel.red() - 10);
        EXPECT_EQ(image.pixelColor(303, 260), kOther);
        EXPECT_EQ(image.pixelColor(150, 150), kPanel);
        // Restacked, it is the other way round.
        upper->lower();
        image = render();
        EXPECT_EQ(image.pixelColor(247, 260), kPanel);
        EXPECT_LT(image.pixelColor(303, 260).blue(), kOther.blue() - 10);

        // Moved away, the shadow goes with it: the old place is bare ground.
        upper->move(500, 400);
        image = render();
        EXPECT_TRUE(isGround(image.pixelColor(470, 260)));
        EXPECT_LT(image.pixelColor(600, 606).red(), 120);
        EXPECT_TRUE(isGround(image.pixelColor(600, 660)));
        // Leaving, it takes its shadow along.
        upper->present(false);
        image = render();
        EXPECT_TRUE(isGround(image.pixelColor(600, 606)));
        EXPECT_LT(image.pixelColor(200, 306).red(), 120);
        // The shadow never takes a click meant for what lies under it.
        EXPECT_EQ(window->childAt(200, 306), nullptr);
    }
}

// A kit panel of a fixed 300 x 520: a header, `rows` controls of 40 points that
// cannot shrink, a stretch, and the kit's action bar at its foot.
QWidget* kitPanel(int rows, QWidget** actions)
{
    auto* panel = new QWidget;
    QVBoxLayout* column = PanelKit::panelColumn(panel, QSize(300, 520));
    column->addWidget(PanelKit::header(panel, QStringLiteral("star"), ZODColor::accent(), QStringLiteral("Panel")));
    for (int i = 0; i < rows; ++i) {
        auto* control = filled(kPanel, panel);
        control->setObjectName(QStringLiteral("control"));
        control->setFixedHeight(40);
        column->addWidget(control);
    }
    column->addStretch(1);
    QHBoxLayout* row = nullptr;
    *actions = PanelKit::actionBar(panel, &row);
    row->addStretch(1);
    row->addWidget(PanelKit::prominentButton(QStringLiteral("Apply"), *actions));
    column->addWidget(*actions);
    return panel;
}

// On a screen too short for it, a panel of a fixed height first gives up its empty
// space; only what still does not fit scrolls, and then the action bar stays in
// sight under the scrolling part, with both corners of the frame alike. Given its
// room again, the panel is whole and the bar back in its place.
TEST(FloatingPanelFrame, APanelTooTallForItsRoomGivesUpEmptySpaceThenScrollsWithItsActionsInSight)
{
    struct Case {
        const char* name;
        int rows;
        bool scrolls;
    };
    for (const Case c : {Case{"mostly empty", 3, false}, Case{"full of controls", 11, true}}) {
        SCOPED_TRACE(c.name);
        FakeScheduler clock;
        QWidget window;
        window.resize(400, 600);
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, kGround);
        window.setPalette(ground);
        QWidget* actions = nullptr;
        QWidget* content = kitPanel(c.rows, &actions);
        auto* frame = new FloatingPanelFrame(content, FloatingPanelLook::unshadowed(300, 520, 15), clock, &window);
        frame->present(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QSize room(340, 320);
        frame->setGeometry(QRect(QPoint(50, 20), frame->sizeWithin(room)));
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(frame->height(), 320);

        const QScrollBar* bar = frame->scrollArea()->verticalScrollBar();
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        const QRect seen(actions->mapTo(frame, QPoint(0, 0)), actions->size());
        EXPECT_TRUE(frame->rect().contains(seen)) << seen.y() << "+" << seen.height();
        EXPECT_EQ(seen.bottom(), frame->rect().bottom()) << "the bar ends the panel";
        EXPECT_EQ(frame->pinnedFoot() == actions, c.scrolls);
        if (c.scrolls) {
            EXPECT_TRUE(actions->styleSheet().contains(content->styleSheet())) << "it keeps the panel's look";
            // Every control can be scrolled to, above the bar.
            const QWidget* viewport = frame->scrollArea()->viewport();
            EXPECT_LE(viewport->mapTo(frame, QPoint(0, viewport->height())).y(), seen.top());
            EXPECT_EQ(bar->maximum(), content->height() - viewport->height());
            EXPECT_LT(content->height() + frame->pinnedFoot()->height(), 520) << "the stretch gave way";
        } else {
            EXPECT_EQ(content->height(), 320);
        }
        // Every control is whole inside the panel, scrolled or not.
        const QList<QWidget*> controls = content->findChildren<QWidget*>(QStringLiteral("control"));
        ASSERT_EQ(controls.size(), c.rows);
        for (const QWidget* control : controls)
            EXPECT_TRUE(content->rect().contains(control->geometry())) << control->y() << " in " << content->height();
        const QImage image = WidgetSnapshot::render(&window, 1.0, kGround);
        if (qEnvironmentVariableIsSet("ORYN_PANEL_PICTURES"))
            for (const qreal ratio : {1.0, 2.0})
                WidgetSnapshot::savePng(&window,
                                        QStringLiteral("%1/short-panel-%2@%3x.png")
                                            .arg(QDir::tempPath(), QString::fromLatin1(c.name).replace(u' ', u'-'))
                                            .arg(ratio),
                                        ratio, kGround);
        // Square corners on both sides, as the panel's own are.
        const QRect box = frame->geometry();
        EXPECT_EQ(image.pixelColor(box.bottomLeft()), image.pixelColor(box.bottomRight())) << "bottom corners";
        EXPECT_FALSE(isGround(image.pixelColor(box.topRight())));
        EXPECT_FALSE(isGround(image.pixelColor(box.topLeft())));
        EXPECT_FALSE(frame->scrollArea()->horizontalScrollBar()->isVisible());

        frame->setGeometry(QRect(QPoint(50, 20), frame->sizeWithin(QSize(300, 580))));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(frame->height(), 520);
        EXPECT_EQ(frame->pinnedFoot(), nullptr);
        EXPECT_EQ(actions->parentWidget(), content);
        EXPECT_EQ(content->layout()->indexOf(actions), content->layout()->count() - 1);
        EXPECT_EQ(content->size(), QSize(300, 520));
        EXPECT_FALSE(bar->isVisible());
    }
}

// A sheet drawn as a card of its own (a colour no kit part uses), with 24 points of
// margin round a column of `lines` text lines that cannot shrink and a button alone
// at its foot, as a note that ends in "Continue".
constexpr QColor kCard(40, 90, 160);
class CardSheet : public QWidget {
public:
    CardSheet(int lines, QPushButton** button, Qt::Alignment alignment = {})
    {
        setFixedWidth(320);
        QVBoxLayout* column = PanelKit::column(this, QMargins(24, 24, 24, 24), 12);
        for (int i = 0; i < lines; ++i) {
            auto* line = filled(kPanel, this);
            line->setObjectName(QStringLiteral("control"));
            line->setFixedHeight(40);
            column->addWidget(line);
        }
        *button = new QPushButton(QStringLiteral("Continue"), this);
        (*button)->setFixedHeight(32);
        if (alignment)
            (*button)->setFixedWidth(120);
        column->addWidget(*button, 0, alignment);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kCard);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

// The sheet counterpart of the panel case above. A sheet taller than its window first
// gives up its empty space, also one of a fixed height; only what still does not fit
// scrolls, and then its bar of buttons stays in sight at the bottom of the room, on
// the sheet's own surface, over the room the bar keeps in the sheet. Given room again,
// the sheet is whole with the bar in its place.
TEST(SheetHost, ASheetTooTallForItsWindowGivesUpEmptySpaceThenScrollsWithItsActionsInSight)
{
    enum class Kind { kitSheet, card, centredButton };
    struct Case {
        const char* name;
        Kind kind;
        int rows;
        bool scrolls;
    };
    for (const Case c : {Case{"mostly empty kit sheet", Kind::kitSheet, 3, false},
                         Case{"kit sheet full of controls", Kind::kitSheet, 11, true},
                         Case{"card that cannot shrink", Kind::card, 8, true},
                         Case{"card with its button centred", Kind::centredButton, 8, true}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(500, 360);
        window.setAutoFillBackground(true);
        QPalette ground = window.palette();
        ground.setColor(QPalette::Window, kGround);
        window.setPalette(ground);
        QWidget* actions = nullptr;
        QPushButton* button = nullptr;
        int wholeHeight = 0;
        bool presented = true;
        SheetHost host(&window, Binding<bool>::to(presented), [&](QWidget* parent) -> QWidget* {
            QWidget* sheet = nullptr;
            if (c.kind == Kind::kitSheet) {
                sheet = kitPanel(c.rows, &actions);
                button = actions->findChild<QPushButton*>();
            } else {
                sheet =
                    new CardSheet(c.rows, &button, c.kind == Kind::centredButton ? Qt::AlignHCenter : Qt::Alignment());
                actions = button;
            }
            sheet->setParent(parent);
            wholeHeight = sheet->sizeHint().expandedTo(sheet->minimumSize()).height();
            return sheet;
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        ASSERT_TRUE(host.isShowing());
        QWidget* sheet = host.sheet();
        auto* scroll = qobject_cast<QScrollArea*>(sheet->parentWidget()->parentWidget());
        ASSERT_NE(scroll, nullptr);
        ASSERT_GT(wholeHeight, 360);
        const QRect room(scroll->mapTo(&window, QPoint(0, 0)), scroll->size());
        EXPECT_TRUE(window.rect().contains(room));

        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.scrolls);
        EXPECT_EQ(host.pinnedFoot() == actions, c.scrolls);
        // In sight: inside the room, at its bottom when held.
        const QRect seen(actions->mapTo(&window, QPoint(0, 0)), actions->size());
        EXPECT_TRUE(room.contains(seen)) << seen.y() << "+" << seen.height() << " of " << room.y() << "+"
                                         << room.height();
        // Every control is whole inside the sheet.
        for (const QWidget* control : sheet->findChildren<QWidget*>(QStringLiteral("control")))
            EXPECT_TRUE(sheet->rect().contains(control->geometry())) << control->y() << " in " << sheet->height();
        if (c.kind == Kind::kitSheet) {
            EXPECT_LT(sheet->height(), wholeHeight) << "the stretch gave way";
        }
        if (!c.scrolls) {
            EXPECT_EQ(scroll->height(), sheet->height());
            EXPECT_EQ(actions->parentWidget(), sheet);
        } else {
            // The held bar works as it does in its place.
            int clicks = 0;
            QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(clicks, 1);
            EXPECT_EQ(seen.bottom(), room.bottom() - (c.kind == Kind::kitSheet ? 0 : 24)) << "at the foot of the room";
            // Where it sits to one side, at its own width (its room, checked below, is
            // where the column centres it).
            if (c.kind == Kind::centredButton) {
                EXPECT_EQ(seen.width(), 120);
            }
            // Scrolled to the end, the sheet is as it is whole: the bar lies over the
            // room it keeps in it.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QCoreApplication::sendPostedEvents();
            const QWidget* keptRoom = sheet->findChild<QWidget*>(QStringLiteral("pinnedFootRoom"));
            ASSERT_NE(keptRoom, nullptr);
            EXPECT_EQ(QRect(actions->mapTo(&window, QPoint(0, 0)), actions->size()),
                      QRect(keptRoom->mapTo(&window, QPoint(0, 0)), keptRoom->size()));
            // It stands on the sheet's own surface, not on the dimmed window.
            const QImage image = WidgetSnapshot::render(&window, 1.0, kGround);
            if (qEnvironmentVariableIsSet("ORYN_PANEL_PICTURES"))
                for (const qreal ratio : {1.0, 2.0})
                    WidgetSnapshot::savePng(&window,
                                            QStringLiteral("%1/tall-sheet-%2@%3x.png")
                                                .arg(QDir::tempPath(), QString::fromLatin1(c.name).replace(u' ', u'-'))
                                                .arg(ratio),
                                            ratio, kGround);
            if (c.kind != Kind::kitSheet) {
                const QPoint below = actions->mapTo(&window, QPoint(actions->width() / 2, actions->height() + 12));
                EXPECT_EQ(image.pixelColor(below), kCard);
                scroll->verticalScrollBar()->setValue(0);
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(WidgetSnapshot::render(&window, 1.0, kGround).pixelColor(below), kCard)
                    << "over the sheet's middle as well";
            }
        }

        window.resize(700, 800);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_EQ(host.pinnedFoot(), nullptr);
        EXPECT_EQ(actions->parentWidget(), sheet);
        EXPECT_EQ(sheet->layout()->indexOf(actions), sheet->layout()->count() - 1);
        EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("pinnedFootRoom")), nullptr);
        EXPECT_EQ(sheet->height(), wholeHeight);
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    }
}

TEST(FloatingPanelFrame, StrongShadowReachesFurther)
{
    auto edgeDarkness = [](const FloatingPanelLook& look) {
        Stack stack;
        auto* frame = stack.add(filled(kPanel), look);
        frame->present(true);
        return 128 - stack.render().pixelColor(240 - 14, 500).red();
    };
    const int standard = edgeDarkness(FloatingPanelLook::standard(320, 400, 58));
    const int strong = edgeDarkness(FloatingPanelLook::standard(320, 400, 58).withStrongShadow());
    EXPECT_GT(strong, standard);
    EXPECT_GE(standard, 0);
    EXPECT_EQ(FloatingPanelLook::standard(320, 400, 58).withStrongShadow().shadow, ShadowSpec::panelStrong());
}

} // namespace
} // namespace oryn
