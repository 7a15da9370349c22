/*
 * Checks the drawing of transition previews by their pixels and operates the transition browser
 * and two title panels with mouse events. The drawing tests paint into small images and compare
 * them with a two-coloured base, or ask which of the two colours a pixel is closer to. The panel
 * tests share a fixture for rendering and tile lookup, and collect what a panel hands over through
 * the callback given to its constructor. Both title panels play previews on a fake scheduler, so a
 * test moves their time by hand. The last test sends a title configuration through JSON and back.
 */
#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Models/Titles/TitleAnimationConfig.h"
#include "Core/Store/Titles/TitleAnimationsStore.h"
#include "Core/Store/Titles/TitleAnimatorStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Titles/TitleAnimations/ORYNTitleAnimationsPanel.h"
#include "Views/Panels/Titles/TitleAnimator/ORYNTitleAnimatorPanel.h"
#include "Views/Panels/Transitions/TransitionBrowser/ORYNTransitionBrowserPanel.h"
#include "Views/Panels/Transitions/TransitionBrowser/TransitionPreviewCanvas.h"
#include "Views/Panels/Transitions/TransitionBrowser/TransitionTile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

using Style = TransitionEntry::PreviewStyle;
using Kind = Style::Kind;

// Fields other than the kind keep their defaults; tests that need an angle, a direction or a
// closing iris set it on the returned value.
Style styleOf(Kind kind)
{
    Style s;
    s.kind = kind;
    return s;
}

// Draws one frame of a style at progress p, where 0 is the start and 1 the end of the transition.
QImage canvas(const Style& style, double p)
{
    QImage image(80, 50, QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent, so a spot the drawing leaves out differs from the opaque base
    // instead of holding random memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    TransitionPreviewCanvas::paint(painter, style, p, QSizeF(80, 50));
    return image;
}

// The base every drawing starts on: A on the left half, B on the right.
QImage base()
{
    // Size and format have to be those of canvas(), because QImage treats images that differ in
    // either as unequal.
    QImage image(80, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, 80, 50), TransitionPreviewCanvas::colourA());
    painter.fillRect(QRectF(40, 0, 40, 50), TransitionPreviewCanvas::colourB());
    return image;
}

// Whether a pixel shows mostly colour B (orange, red above blue) rather than A.
bool showsB(const QImage& image, QPoint at)
{
    const QColor c = image.pixelColor(at);
    // The two reference colours are taken from the base itself: x 10 lies in the half of A, x 70
    // in the half of B.
    const QColor a = base().pixelColor(10, 25), b = base().pixelColor(70, 25);
    // Sums the differences of red, green and blue; alpha is left out. Blended or smoothed pixels
    // still get an answer this way, which an exact comparison would not give them.
    const auto distance = [&](const QColor& x) {
        return std::abs(c.red() - x.red()) + std::abs(c.green() - x.green()) + std::abs(c.blue() - x.blue());
    };
    // A pixel equally far from both colours counts as A.
    return distance(b) < distance(a);
}

// Sorts the styles by what they draw at progress 0: the first group must equal the base pixel by
// pixel, the second shows A over the full canvas.
TEST(TransitionPreviewCanvas, AtTheStartMostStylesShowOnlyTheBase)
{
    Style wipe = styleOf(Kind::wipe);
    Style zoom = styleOf(Kind::zoom);
    Style iris = styleOf(Kind::iris);
    for (const Style& s :
         {wipe, zoom, iris, styleOf(Kind::crossDissolve), styleOf(Kind::dipBlack), styleOf(Kind::dipWhite),
          styleOf(Kind::dipColor), styleOf(Kind::bandWipe), styleOf(Kind::checkerWipe), styleOf(Kind::clockWipe),
          styleOf(Kind::centerWipe), styleOf(Kind::blur), styleOf(Kind::spinBlur), styleOf(Kind::flash),
          styleOf(Kind::filmBurn), styleOf(Kind::glow), styleOf(Kind::prism), styleOf(Kind::puzzle)})
        EXPECT_EQ(canvas(s, 0), base()) << int(s.kind);
    // The probe at x 70 lies in the half where the base has B, so finding A there proves that the
    // style has covered the base.
    for (Kind k : {Kind::push, Kind::swap, Kind::reveal, Kind::flip, Kind::cube}) {
        const QImage drawn = canvas(styleOf(k), 0);
        EXPECT_FALSE(showsB(drawn, {70, 25})) << int(k) << ": A covers the whole canvas";
    }
}

// Points covered by B (and points still A) at one progress, by style.
TEST(TransitionPreviewCanvas, GeometryFollowsTheStyleAndProgress)
{
    const auto wipe = [](double angle) {
        Style s = styleOf(Kind::wipe);
        s.angle = angle;
        return s;
    };
    // A quarter of this push moves the pictures by 20 columns. B then begins at x 60, so 65 shows
    // B while 55 shows A, although the base has B at that place.
    Style leading = styleOf(Kind::push);
    leading.direction = Style::Edge::leading;
    Style closing = styleOf(Kind::iris);
    // A closing iris starts with A everywhere, even in the right half, and ends with B everywhere;
    // the two table rows for it probe two corners and the centre.
    closing.expanding = false;
    // List b names points that must show B, list a those that must still show A. For the wipe to
    // the right at 0.25, 0.25 * 80 = 20 columns are covered, so x 10 is B and x 30 is A. Downwards
    // it is 0.25 * 50 = 12.5 rows, so y 5 is B and y 45 is A. Points in the right half say little
    // about a wipe on their own, since the base has B there already.
    const struct {
        const char* name;
        Style style;
        double p;
        QList<QPoint> b, a;
    } cases[] = {
        {"wipe right, a quarter", wipe(0), 0.25, {{10, 25}}, {{30, 25}}},
        {"wipe left, a quarter", wipe(180), 0.25, {{70, 25}}, {{10, 25}, {30, 25}}},
        {"wipe down, a quarter", wipe(90), 0.25, {{10, 5}}, {{10, 45}}},
        {"wipe up, a quarter", wipe(270), 0.25, {{10, 45}}, {{10, 5}}},
        {"wipe right, half way", wipe(0), 0.5, {{20, 25}, {60, 25}}, {}},
        {"wipe right, done", wipe(0), 1, {{1, 1}, {78, 48}}, {}},
        {"push left, a quarter", leading, 0.25, {{65, 25}}, {{5, 25}, {55, 25}}},
        {"closing iris at the start", closing, 0, {}, {{1, 1}, {40, 25}, {78, 48}}},
        {"closing iris at the end", closing, 1, {{1, 1}, {40, 25}, {78, 48}}, {}},
        {"checker at 0.1: the first cell, 0.7 wide", styleOf(Kind::checkerWipe), 0.1, {{10, 8}}, {{17, 8}, {30, 8}}},
        {"checker done", styleOf(Kind::checkerWipe), 1, {{1, 1}, {30, 25}, {19, 48}}, {}},
        {"clock at a quarter: twelve to three", styleOf(Kind::clockWipe), 0.25, {{50, 15}}, {{30, 15}, {30, 40}}},
        {"centre wipe half way", styleOf(Kind::centerWipe), 0.5, {{35, 25}}, {{5, 5}}},
        {"reveal a quarter", styleOf(Kind::reveal), 0.25, {{10, 25}}, {{30, 25}, {70, 25}}},
    };
    for (const auto& c : cases) {
        // Drawn once per row and then probed at its points; the messages carry the row's name and
        // the coordinates.
        const QImage drawn = canvas(c.style, c.p);
        for (const QPoint& pt : c.b)
            EXPECT_TRUE(showsB(drawn, pt)) << c.name << " at " << pt.x() << "," << pt.y();
        for (const QPoint& pt : c.a)
            EXPECT_FALSE(showsB(drawn, pt)) << c.name << " at " << pt.x() << "," << pt.y();
    }
    // The four wipes no longer look alike.
    EXPECT_NE(canvas(wipe(0), 0.25), canvas(wipe(180), 0.25));
    // At a quarter, angle 90 has filled from the top and 270 from the bottom, so equal images
    // would mean that the angle is ignored.
    EXPECT_NE(canvas(wipe(90), 0.25), canvas(wipe(270), 0.25));
}

// Needs no store: the panels here get callbacks and, where they play something, a clock.
class TransitionPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }
    // Waits until the window is exposed and its layout has settled before saving. If it is never
    // exposed, no picture is written and the test is marked as failed.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    // Searches the tiles the panel currently lists, so the result is null for an entry that the
    // category or the search leaves out. Tests look a tile up again rather than keep it across
    // such a change.
    static TransitionTile* tile(ORYNTransitionBrowserPanel& panel, const char* name)
    {
        for (TransitionTile* t : panel.tiles())
            if (t->entry().name == QLatin1String(name))
                return t;
        return nullptr;
    }
    // Keeps the order of the tiles, so comparisons with it check the order as well.
    static QStringList names(ORYNTransitionBrowserPanel& panel)
    {
        QStringList n;
        for (TransitionTile* t : panel.tiles())
            n << t->entry().name;
        return n;
    }
    // Delivers the enter event directly, without moving the real pointer. sendEvent() returns
    // after the tile has handled it, so the hover state can be read on the next line.
    static void hover(TransitionTile* t)
    {
        QEnterEvent enter(QPointF(40, 25), QPointF(40, 25), QPointF(40, 25));
        QCoreApplication::sendEvent(t, &enter);
    }

    QString out;
    // The transition id and the duration in seconds, one pair per call of the browser's callback.
    QList<std::pair<QString, double>> applied;
};

// One panel is used from its first showing to the last search, so each step starts with the
// selection and duration the previous one left.
TEST_F(TransitionPanels, TheBrowserSelectsSearchesAndHandsOverTheIdAndDuration)
{
    ORYNTransitionBrowserPanel panel([this](const QString& id, double s) { applied.append({id, s}); });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(names(panel), (QStringList{"Cross Dissolve", "Flow", "Fade to Black", "Fade to White"}));
    EXPECT_TRUE(panel.applyBar()->isHidden());

    // A press at this point selects the tile and applies nothing; a press inside plusRect()
    // applies, as shown further down.
    QTest::mouseClick(tile(panel, "Flow"), Qt::LeftButton, {}, QPoint(40, 60));
    EXPECT_TRUE(tile(panel, "Flow")->isSelected());
    EXPECT_FALSE(panel.applyBar()->isHidden());
    EXPECT_EQ(panel.durationValue()->text(), QStringLiteral("1.0s"));
    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    ASSERT_EQ(applied.size(), 1);
    // The callback gets the id "flow", not the name on the tile.
    EXPECT_EQ(applied.last(), std::pair(QStringLiteral("flow"), 1.0));

    // The slider counts tenths of a second, so 23 stands for 2.3 s.
    panel.durationSlider()->setValue(23);
    EXPECT_EQ(panel.durationValue()->text(), QStringLiteral("2.3s"));
    QTest::mouseClick(tile(panel, "Fade to Black"), Qt::LeftButton, {}, QPoint(40, 60));
    // Selecting another tile replaces the chosen 2.3 s by that entry's own duration.
    EXPECT_EQ(panel.durationValue()->text(), QStringLiteral("0.8s"));

    // The plus of a hovered tile applies that tile's row; the selection stays.
    QTest::mouseClick(tile(panel, "Flow"), Qt::LeftButton, {}, QPoint(40, 60));
    TransitionTile* dissolve = tile(panel, "Cross Dissolve");
    hover(dissolve);
    EXPECT_TRUE(dissolve->isHovered());
    EXPECT_FALSE(tile(panel, "Flow")->isHovered());
    // The plus hands over the dissolve with its own duration, while "Flow" remains the tile that
    // the apply bar refers to.
    QTest::mouseClick(dissolve, Qt::LeftButton, {}, dissolve->plusRect().center());
    EXPECT_EQ(applied.last(), std::pair(QStringLiteral("crossfade"), 1.0));
    EXPECT_TRUE(tile(panel, "Flow")->isSelected());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(dissolve, &leave);
    EXPECT_FALSE(dissolve->isHovered());
    // Leaving has to put the animation back to its start, so that a tile at rest shows the
    // beginning of its preview.
    EXPECT_EQ(dissolve->animPhase(), 0.0);

    // Searching hides the categories and searches names only.
    panel.searchField()->setText(QStringLiteral("dip"));
    // None of these three was among the opening tiles, so the search reaches past the chosen
    // category. It ignores case too: "dip" finds "Dip".
    EXPECT_EQ(names(panel), (QStringList{"Dip to Color", "Dip to Black", "Dip to White"}));
    // Accepts either way of hiding: the container that holds the buttons, or the buttons
    // themselves.
    EXPECT_TRUE(panel.categoryButtons().first()->parentWidget()->isHidden()
                || !panel.categoryButtons().first()->isVisible());
    panel.searchField()->setText(QStringLiteral("crossfade"));
    // "crossfade" is the id of Cross Dissolve and appears in no name, hence the empty result.
    EXPECT_TRUE(names(panel).isEmpty());
    panel.searchField()->clear();
    EXPECT_TRUE(panel.categoryButtons().first()->isVisible());
    QTest::mouseClick(panel.categoryButtons()[3], Qt::LeftButton);
    EXPECT_EQ(names(panel).size(), 13);
    // The selection outlives the searches and the change of category, although the tile of "Flow"
    // is not part of the list now shown.
    EXPECT_EQ(panel.applyBar()->findChildren<QLabel*>().first()->text(), QStringLiteral("Flow"));
}

TEST_F(TransitionPanels, RendersTheBrowserOnBasicsAndOnWipesWithAHoveredTile)
{
    ORYNTransitionBrowserPanel panel([](const QString&, double) {});
    render(&panel, QStringLiteral("transition-browser-basics"));
    QTest::mouseClick(panel.categoryButtons()[3], Qt::LeftButton);
    // One tile is selected and another hovered, so a single picture shows both states side by
    // side.
    QTest::mouseClick(tile(panel, "Wipe Up"), Qt::LeftButton, {}, QPoint(40, 60));
    TransitionTile* hovered = tile(panel, "Wipe Left");
    hover(hovered);
    render(&panel, QStringLiteral("transition-browser-wipes"));
}

} // namespace

namespace {

// Chooses a preset, changes one of its values, plays it and applies it, to show that the applied
// settings are the tuned ones.
TEST_F(TransitionPanels, TheTitleAnimationsPanelTunesAPresetAndPreviewsIt)
{
    // Time passes only through advance(), so the preview can be stopped at a known moment without
    // real waiting.
    FakeScheduler clock;
    QList<TitleAnimationSettings> appliedSettings;
    ORYNTitleAnimationsPanel panel(clock, [&](const TitleAnimationSettings& s) { appliedSettings.append(s); });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.chips().size(), 9);
    EXPECT_EQ(panel.tiles().size(), 20);
    // Nothing is chosen yet, so there is nothing to tune, play or apply.
    EXPECT_TRUE(panel.settingsSection()->isHidden());
    EXPECT_FALSE(panel.applyButton()->isEnabled());
    EXPECT_FALSE(panel.previewButton()->isEnabled());
    render(&panel, QStringLiteral("title-animations-open"));

    QTest::mouseClick(panel.chips()[6], Qt::LeftButton); // "Glitch"
    EXPECT_EQ(panel.tiles().size(), 2);
    QTest::mouseClick(panel.chips()[0], Qt::LeftButton);
    ASSERT_EQ(panel.tiles().size(), 20);
    QWidget* typewriter = panel.tiles()[10];
    // Guards the index: if the order of the presets changes, the test stops here instead of
    // testing another preset's values.
    ASSERT_EQ(typewriter->objectName(), QStringLiteral("Typewriter"));
    QTest::mouseClick(typewriter, Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_FALSE(panel.settingsSection()->isHidden());
    EXPECT_EQ(panel.valueTexts()[0]->text(), QStringLiteral("1.50s"));
    EXPECT_EQ(panel.valueTexts()[1]->text(), QStringLiteral("0.05s"));
    EXPECT_EQ(panel.valueTexts()[2]->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(panel.applyButton()->isEnabled());
    // The position is in the slider's own units; 1000 stands for a strength of 2.00.
    panel.sliders()[2]->setValue(1000);
    EXPECT_EQ(panel.valueTexts()[2]->text(), QStringLiteral("2.00"));

    // The preview plays the animation on the scheduler, then the button returns.
    QTest::mouseClick(panel.previewButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.previewButton()->isEnabled());
    // 400 ms fall inside the 1.50 s animation, so the preview is still on show when it is
    // rendered; the later 5000 ms go well past its end.
    clock.advance(400);
    EXPECT_FALSE(panel.previewView()->isHidden());
    render(&panel, QStringLiteral("title-animations-preview"));
    clock.advance(5000);
    EXPECT_TRUE(panel.previewButton()->isEnabled());

    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    ASSERT_EQ(appliedSettings.size(), 1);
    // The duration is still the preset's own, while the strength is the one set by the slider.
    EXPECT_EQ(appliedSettings.last().duration, 1.5);
    EXPECT_EQ(appliedSettings.last().strength, 2.0);
    EXPECT_EQ(appliedSettings.last(), panel.animStore().settings());
}

} // namespace

namespace {

// Covers editing, resetting, previewing and applying. The apply button ends in a status message
// here, not in an edit.
TEST_F(TransitionPanels, TheTitleAnimatorPreviewsTheRealAnimationAndChangesNoClip)
{
    FakeScheduler clock;
    QStringList statuses;
    ORYNTitleAnimatorPanel panel(clock, [&](const QString& m) { statuses.append(m); });
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The row appears once an animation with a direction, such as the slide below, is picked.
    EXPECT_TRUE(panel.directionRow()->isHidden());
    EXPECT_EQ(panel.valueTexts()[0]->text(), QStringLiteral("0.5s"));
    EXPECT_EQ(panel.valueTexts()[1]->text(), QStringLiteral("0.0s"));
    EXPECT_EQ(panel.valueTexts()[2]->text(), QStringLiteral("0.5s"));
    render(&panel, QStringLiteral("title-animator-open"));

    QTest::mouseClick(panel.inTiles()[1], Qt::LeftButton); // Slide
    EXPECT_EQ(panel.store().config().inType, TitleAnimationType::slide);
    EXPECT_FALSE(panel.directionRow()->isHidden());
    panel.sliders()[0]->setValue(1000);
    EXPECT_EQ(panel.valueTexts()[0]->text(), QStringLiteral("3.0s"));
    QTest::mouseClick(panel.resetButton(), Qt::LeftButton);
    // Comparing with a fresh configuration covers both the type and the duration changed above,
    // along with the fields that were not touched.
    EXPECT_EQ(panel.store().config(), TitleAnimationConfig{});

    // With the defaults a preview takes 40 steps of 50 ms.
    QTest::mouseClick(panel.inTiles()[1], Qt::LeftButton);
    QTest::mouseClick(panel.previewButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.previewButton()->isEnabled());
    clock.advance(300);
    // 300 ms are 6 steps of 50 ms, and each adds 1 / 40 = 0.025, which gives 0.15. The tolerance
    // allows for the rounding of repeated additions.
    EXPECT_NEAR(panel.store().previewProgress(), 6 * 0.025, 1e-9);
    render(&panel, QStringLiteral("title-animator-preview"));
    // Together with the 300 ms before, this makes 2000 ms, exactly the 40 steps of a full preview.
    clock.advance(1700);
    EXPECT_FALSE(panel.store().isPreviewPlaying());
    EXPECT_TRUE(panel.previewButton()->isEnabled());

    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Animation settings kept; no clip was changed.")});
}

// Strict means that a gap or a wrong spelling makes the read fail; it is not filled in with a
// default.
TEST(TitleAnimator, TheConfigurationReadsBackStrictly)
{
    TitleAnimationConfig c;
    c.inType = TitleAnimationType::fly;
    c.repeatCount = 3;
    TitleAnimationConfig back;
    ASSERT_TRUE(fromJson(toJson(c), back));
    EXPECT_EQ(back, c);
    Json missing = toJson(c);
    // A single absent key is enough to reject the whole object.
    missing.erase("outDirection");
    EXPECT_FALSE(fromJson(missing, back));
    Json capitalised = toJson(c);
    // Type names in the JSON are matched with their case, so the capitalised form is refused. The
    // capitalised label checked below is for display.
    capitalised["inType"] = "Fade";
    EXPECT_FALSE(fromJson(capitalised, back));
    EXPECT_EQ(TitleAnimationConfig::label(TitleAnimationType::typewriter), QStringLiteral("Typewriter"));
}

} // namespace
