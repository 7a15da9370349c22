#include "Core/Store/TimelineViewState.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"
#include "support/StoredEffectType.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

Effect effect(const QString& type)
{
    Effect e;
    e.id = type;
    e.type = test::storedEffectType(type);
    return e;
}

// A 3,000-frame storyline at 4 points per frame in a 400 x 300 view, its clock and
// transport driven by hand.
class TimelineCanvasMotion : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynDesktopLook::install();
        OrynSymbols::installTheme();
        Clip ai = clip(QStringLiteral("Generated"), 1000, 1000);
        ai.editDetails().aiGenerated = true;
        Clip tagged = clip(QStringLiteral("Tagged"), 0, 1000);
        tagged.editDetails().keywords =
            QList<QString>{QStringLiteral("beach"), QStringLiteral("sunset"), QStringLiteral("drone")};
        Clip plain = clip(QStringLiteral("Plain"), 2000, 1000);
        plain.editDetails().effects = {effect(QStringLiteral("Blur")),
                                       effect(QStringLiteral("Transition:Cross Dissolve")),
                                       effect(QStringLiteral("Transition:Dip to Black"))};
        store = makeStore(project({timeline(QStringLiteral("T1"), {tagged, ai, plain}, {})}));
        store->viewState().setTimelinePixelsPerFrame(4.0);
        engine = std::make_unique<PlaybackEngine>(clock);
        canvas = std::make_unique<TimelineCanvasView>(*store, nullptr, nullptr);
        canvas->setScheduler(clock);
        canvas->setPlaybackEngine(engine.get());
        canvas->resize(400, 300);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }
    void TearDown() override
    {
        canvas.reset();
        engine.reset();
        store.reset();
        StoreTest::TearDown();
    }
    QPoint scroll() const { return {canvas->horizontalScrollBar()->value(), canvas->verticalScrollBar()->value()}; }
    const ClipBox& box(const QString& id) const
    {
        for (const ClipBox& b : canvas->geometry().entries())
            if (b.clipID == id)
                return b;
        static const ClipBox none;
        ADD_FAILURE() << "no clip " << id.toStdString();
        return none;
    }
    /// The viewport as painted now, at 1x.
    QImage frame() const { return canvas->viewport()->grab().toImage(); }

    FakeScheduler clock{1000};
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<PlaybackEngine> engine;
    std::unique_ptr<TimelineCanvasView> canvas;
};

TEST_F(TimelineCanvasMotion, FollowsThePlayheadWhilePlayingInQuarterSecondSteps)
{
    const QPoint start = scroll();
    // Paused: moving the playhead leaves the view where it is.
    store->seek(300);
    clock.advance(500);
    EXPECT_EQ(scroll(), start);

    engine->setIsPlaying(true);
    store->seek(301); // between steps
    clock.advance(500);
    EXPECT_EQ(scroll(), start);

    store->seek(450);
    const double target = 450 * 4 + 0.5 - canvas->viewport()->width();
    clock.advance(132);
    const int midway = scroll().x();
    EXPECT_GT(midway, start.x() + 50);
    EXPECT_LT(midway, int(target) - 50);
    clock.advance(200);
    EXPECT_EQ(scroll().x(), int(std::lround(target)));
    // The playhead ends at the trailing edge of the view.
    EXPECT_NEAR(canvas->toViewport({450 * 4.0, 0}).x(), canvas->viewport()->width(), 1.0);
}

TEST_F(TimelineCanvasMotion, FollowingStopsAtTheStartOfTheTimeline)
{
    canvas->scrollToContentX(2000);
    engine->setIsPlaying(true);
    store->seek(15);
    clock.advance(400);
    EXPECT_EQ(scroll().x(), 0);
}

TEST_F(TimelineCanvasMotion, NothingIsScheduledWhenNothingMoves)
{
    // The AI clip keeps the shimmer going while the canvas is shown, and only then.
    EXPECT_TRUE(canvas->isAnimating());
    canvas->hide();
    EXPECT_FALSE(canvas->isAnimating());
    EXPECT_EQ(clock.pendingCount(), 0);
    canvas->show();
    EXPECT_TRUE(canvas->isAnimating());

    // Without AI clips and paused, no step is due.
    auto other = makeStore(project({timeline(QStringLiteral("T2"), {clip(QStringLiteral("Only"), 0, 100)}, {})}));
    TimelineCanvasView quiet(*other, nullptr, nullptr);
    quiet.setScheduler(clock);
    quiet.resize(300, 200);
    quiet.show();
    EXPECT_FALSE(quiet.isAnimating());
    TimelineCanvasAppearance playing;
    playing.isPlaying = true;
    quiet.setAppearance(playing);
    EXPECT_TRUE(quiet.isAnimating());
    quiet.setAppearance({});
    clock.advance(300); // the playhead's change back to its paused colour
    EXPECT_FALSE(quiet.isAnimating());
}

TEST_F(TimelineCanvasMotion, PlayheadGlowBreathesWhilePlaying)
{
    store->seek(40); // x = 160, in view
    const QPoint probe = canvas->toViewport({160 - 3.5, box(QStringLiteral("Tagged")).rect.center().y()}).toPoint();
    const QColor paused = frame().pixelColor(probe);
    engine->setIsPlaying(true);
    const QColor dim = frame().pixelColor(probe); // 0.04
    clock.advance(600);
    const QColor bright = frame().pixelColor(probe); // 0.18
    clock.advance(600);
    const QColor dimAgain = frame().pixelColor(probe);
    EXPECT_GT(dim.lightness(), paused.lightness() - 1);
    EXPECT_GT(bright.lightness(), dim.lightness() + 10);
    EXPECT_NEAR(dimAgain.lightness(), dim.lightness(), 2);
    engine->setIsPlaying(false);
    EXPECT_EQ(frame().pixelColor(probe), paused);
}

TEST_F(TimelineCanvasMotion, PlayheadTurnsOrangeOverAQuarterSecond)
{
    store->seek(40); // the line covers x = 159 ... 161
    const QPoint onLine = canvas->toViewport({159.5, box(QStringLiteral("Tagged")).rect.center().y()}).toPoint();
    const QColor paused = ZODColor::withOpacity(canvas->appearance().playheadColor, 1);
    const QColor playing = ZODColor::literal(0.98, 0.38, 0.2);
    auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 6;
    };
    EXPECT_TRUE(near(frame().pixelColor(onLine), paused));
    engine->setIsPlaying(true);
    EXPECT_TRUE(near(frame().pixelColor(onLine), paused));
    clock.advance(125);
    const QColor midway = frame().pixelColor(onLine);
    EXPECT_FALSE(near(midway, paused));
    EXPECT_FALSE(near(midway, playing));
    EXPECT_NEAR(midway.red(), (paused.red() + playing.red()) / 2, 6);
    clock.advance(200);
    EXPECT_TRUE(near(frame().pixelColor(onLine), playing));
    engine->setIsPlaying(false);
    clock.advance(300);
    EXPECT_TRUE(near(frame().pixelColor(onLine), paused));
}

TEST_F(TimelineCanvasMotion, AIOutlinePulsesOverTwoSeconds)
{
    canvas->scrollToContentX(1000 * 4 - 100);
    const QRectF r = box(QStringLiteral("Generated")).rect;
    // On the outline, half way down the clip's leading edge.
    const QPointF onLine = canvas->toViewport({r.left() + 0.5, r.center().y()});
    const QPoint probe(int(onLine.x()), int(onLine.y()));
    auto goldness = [&] {
        const QColor c = frame().pixelColor(probe);
        return c.red() - c.blue();
    };
    clock.advance(2000); // phase 0: 45 %
    const int faint = goldness();
    clock.advance(1000); // phase 0.5: 90 %
    const int strong = goldness();
    clock.advance(1000);
    EXPECT_GT(strong, faint + 15);
    EXPECT_NEAR(goldness(), faint, 3);
}

TEST_F(TimelineCanvasMotion, LoopRangeShowsInTheRuler)
{
    canvas->verticalScrollBar()->setValue(0);
    const double rulerTop = canvas->canvasLayout().topOffset;
    // Between ticks, on the loop bar along the ruler's lower edge.
    const QPoint probe = canvas->toViewport({47.5 * 4.0, rulerTop + 22}).toPoint();
    const QPoint outside = canvas->toViewport({75.5 * 4.0, rulerTop + 22}).toPoint();
    const QImage plain = frame();
    const QColor before = plain.pixelColor(probe);
    engine->setLoopRange(ClosedFrameRange{30, 60});
    const QImage looped = frame();
    const QColor bar = looped.pixelColor(probe);
    const QColor yellow = ZODColor::yellow();
    EXPECT_NEAR(bar.red(), yellow.red(), 40);
    EXPECT_NEAR(bar.green(), yellow.green(), 40);
    EXPECT_NEAR(bar.blue(), yellow.blue(), 40);
    EXPECT_NE(bar, before);
    EXPECT_EQ(looped.pixelColor(outside), plain.pixelColor(outside));
    engine->setLoopRange(std::nullopt);
    EXPECT_EQ(frame().pixelColor(probe), before);
}

TEST_F(TimelineCanvasMotion, KeywordsBadgeListsTheKeywords)
{
    const ClipBox& tagged = box(QStringLiteral("Tagged"));
    const Timeline t = *store->currentTimeline();
    const Clip& c = t.primaryStoryline[0];
    const auto badge = TimelineCanvasPainter::keywordsBadgeRect(c, tagged.rect.size());
    ASSERT_TRUE(badge);
    EXPECT_EQ(canvas->toolTipAt(canvas->toViewport(tagged.rect.topLeft() + badge->center())),
              QStringLiteral("beach, sunset, drone"));
    // Elsewhere on the wide clip there is no tooltip.
    EXPECT_EQ(canvas->toolTipAt(canvas->toViewport(tagged.rect.center() + QPointF(100, 0))), QString());
    // Too narrow for the badge, and none without keywords.
    EXPECT_FALSE(TimelineCanvasPainter::keywordsBadgeRect(c, QSizeF(24, 44)));
    EXPECT_TRUE(TimelineCanvasPainter::keywordsBadgeRect(c, QSizeF(25, 44)));
    EXPECT_FALSE(
        TimelineCanvasPainter::keywordsBadgeRect(store->currentTimeline()->primaryStoryline[2], QSizeF(400, 44)));
}

TEST_F(TimelineCanvasMotion, TransitionsHaveTheirOwnBadgeBesideTheEffects)
{
    Clip c = store->currentTimeline()->primaryStoryline[2];
    auto paint = [&](const Clip& painted) {
        QImage img(200, 44, QImage::Format_ARGB32_Premultiplied);
        img.fill(ZODColor::bgDeep());
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        TimelineCanvasPainter::paintEffectBadges(p, painted, img.size());
        return img;
    };
    // Pixels in the accent's hue: the transitions badge.
    auto accentPixels = [](const QImage& img) {
        const QColor accent = ZODColor::accent();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor px = img.pixelColor(x, y);
                n += std::abs(px.hue() - accent.hue()) < 20 && px.saturation() > 80 && px.value() > 90;
            }
        return n;
    };
    const QImage both = paint(c);
    EXPECT_GT(accentPixels(both), 5);
    c.editDetails().effects[1].enabled = false;
    c.editDetails().effects[2].enabled = false;
    const QImage effectsOnly = paint(c);
    EXPECT_EQ(accentPixels(effectsOnly), 0);
    // The effects badge moves to the trailing edge when it is alone.
    EXPECT_NE(both.copy(150, 0, 50, 44), effectsOnly.copy(150, 0, 50, 44));
    c.editDetails().effects[0].enabled = false;
    EXPECT_EQ(paint(c), paint(Clip{}));
}

void collectIcons(const QList<ClipMenuEntry>& rows, QStringList& out)
{
    for (const ClipMenuEntry& e : rows) {
        if (!e.icon.isEmpty())
            out.append(e.icon);
        collectIcons(e.children, out);
    }
}

TEST_F(TimelineCanvasMotion, ContextMenuRowsCarryTheirIcons)
{
    QStringList symbols;
    collectIcons(canvas->contextMenuModel(QStringLiteral("Tagged")), symbols);
    ASSERT_FALSE(symbols.isEmpty());
    QStringList missing;
    for (const QString& s : symbols)
        if (!OrynSymbols::isAvailable(s) && !missing.contains(s))
            missing.append(s);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();

    // The real menu shows them on its top-level rows.
    int expected = 0;
    for (const ClipMenuEntry& e : canvas->contextMenuModel(QStringLiteral("Tagged")))
        expected +=
            !e.icon.isEmpty() && (e.type == ClipMenuEntry::Type::item || e.type == ClipMenuEntry::Type::submenu);
    int withIcon = 0;
    QTimer::singleShot(0, canvas.get(), [&] {
        QMenu* menu = canvas->openContextMenu();
        ASSERT_TRUE(menu);
        for (QAction* a : menu->actions()) {
            withIcon += !a->icon().isNull();
        }
        menu->close();
    });
    const QPoint at = canvas->toViewport(box(QStringLiteral("Tagged")).rect.center()).toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(canvas->viewport(), &event);
    EXPECT_GT(expected, 0);
    EXPECT_EQ(withIcon, expected);
}

// For review: playing over a loop with the glow at its brightest, an AI clip at
// its strongest pulse, a keywords badge; and the clip menu with its icons.
TEST_F(TimelineCanvasMotion, RendersPlaybackLoopShimmerBadgeAndMenu)
{
    const QString dir = buildDir() + QStringLiteral("/ui-gallery/timeline-canvas");
    QDir().mkpath(dir);
    store->viewState().setTimelinePixelsPerFrame(0.29);
    canvas->resize(900, 260);
    canvas->verticalScrollBar()->setValue(0);
    engine->setLoopRange(ClosedFrameRange{600, 1400});
    store->seek(700);
    engine->setIsPlaying(true);
    clock.advance(3000); // the glow at its brightest (600 ms into a breath), the pulse at its strongest (phase 0.5)
    for (const qreal dpr : {1.0, 2.0})
        ASSERT_TRUE(WidgetSnapshot::savePng(canvas.get(),
                                            dir + QStringLiteral("/playing-loop-ai-keywords@%1x.png").arg(int(dpr)),
                                            dpr, ZODColor::bgDeep()));
    engine->setIsPlaying(false);
    bool saved = false;
    QTimer::singleShot(0, canvas.get(), [&] {
        QMenu* menu = canvas->openContextMenu();
        ASSERT_TRUE(menu);
        saved =
            WidgetSnapshot::savePng(menu, dir + QStringLiteral("/clip-context-menu@2x.png"), 2.0, ZODColor::bgDeep())
            && WidgetSnapshot::savePng(menu, dir + QStringLiteral("/clip-context-menu@1x.png"), 1.0,
                                       ZODColor::bgDeep());
        menu->close();
    });
    const QPoint at = canvas->toViewport(box(QStringLiteral("Tagged")).rect.center()).toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(canvas->viewport(), &event);
    EXPECT_TRUE(saved);
}

} // namespace
} // namespace oryn::test
