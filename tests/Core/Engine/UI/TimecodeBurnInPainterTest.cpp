/*
 * Checks which timecode text a timeline yields at a given frame and how that text ends up in a
 * picture. The helpers build bare clips and effects; a layer is then made from the timeline for
 * one render target and asked for its text, painted directly or installed as an overlay of a
 * composition. Drawing is judged by the share of changed pixels in an area against a reference, so
 * the tests depend on place and colour but not on exact glyphs.
 */
#include "Core/Engine/Playback/TimecodeBurnInPainter.h"
#include "Core/Engine/Timeline/TimecodeEffectEdits.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Media/Composition.h"
#include "Platform/Media/CompositionRenderer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The end is exclusive on both sides: start 60, duration 1800 and source in 1000 cover timeline
// frames 60 to 1859 and source frames 1000 to 2799.
Clip clip(const QString& id, qint64 start, qint64 duration, qint64 sourceIn = 0)
{
    Clip c;
    c.id = id;
    c.name = id + QStringLiteral(".mov");
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    return c;
}

// The settings are turned into parameters here, so a later change to them needs a new effect, and
// a new layer too.
Effect burnInEffect(const TimecodeBurnInSettings& s)
{
    Effect e;
    e.id = QStringLiteral("timecode_burnin_X");
    e.type = TimecodeEffectEdits::kBurnInType;
    e.parameters = TimecodeEffectEdits::parameters(s);
    return e;
}

Effect overlayEffect(const TimecodeOverlayConfig& c)
{
    Effect e;
    e.id = QStringLiteral("OVERLAY");
    e.type = TimecodeEffectEdits::kOverlayType;
    e.parameters = TimecodeEffectEdits::parameters(c);
    return e;
}

// No channel of the gradient exceeds 150, so a nearly white pixel can only come from drawn text.
// The fill covers the whole image, whose memory starts uninitialised.
QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(40, 90, 140));
    g.setColorAt(1, QColor(150, 110, 60));
    p.fillRect(image.rect(), g);
    return image;
}

// Share of pixels in `area` that differ from `reference` by more than a little.
double changedShare(const QImage& image, const QImage& reference, QRect area)
{
    qint64 changed = 0;
    // QRect's bottom and right are the last row and column inside it, hence the inclusive loops.
    // The area must not be empty and must lie within both images.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = reference.pixelColor(x, y);
            // The three channel differences are added up: 8 on each gives 24 and is ignored, one
            // step more counts as changed.
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24)
                ++changed;
        }
    }
    return double(changed) / double(area.width() * area.height());
}

TEST(TimecodeOverlayLayer, BurnInTextCountsSequenceOrSourceWithOffset)
{
    TimecodeBurnInSettings s;
    s.enabled = true;
    // The offset is added to the frame number before it is formatted: 1000 + 10 = 1010 = 33 × 30 +
    // 20, so clip B opens at 33 seconds and 20 frames.
    s.startOffset = 10;
    s.showSourceTimecode = true;
    Timeline t;
    t.frameRate = 29.97;
    t.primaryStoryline = {clip(QStringLiteral("A"), 0, 60), clip(QStringLiteral("B"), 60, 1800, 1000)};
    t.primaryStoryline[1].editDetails().effects = {burnInEffect(s)};
    auto layer = TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer);
    ASSERT_TRUE(layer);
    // Frame 59 is the last one of clip A, which carries no burn-in.
    EXPECT_EQ(layer->burnInTextAt(59), std::nullopt);
    // Source frame 1000 + 10 offset at 30 frames per timecode second.
    EXPECT_EQ(layer->burnInTextAt(60), QStringLiteral("00:00:33:20"));
    // 60 + 1800 = 1860 is the first frame after clip B.
    EXPECT_EQ(layer->burnInTextAt(1860), std::nullopt);

    s.showSourceTimecode = false;
    s.format = TimecodeFormat::hmsfDrop;
    t.primaryStoryline[1].editDetails().effects = {burnInEffect(s)};
    layer = TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer);
    // Sequence frame 1790 plus the offset is 1800. Drop-frame counting skips the labels 00 and 01
    // at the start of this minute, so the frame reads ;02.
    EXPECT_EQ(layer->burnInTextAt(1790), QStringLiteral("00:01:00;02"));
    // The composition's frame start times land on their frames.
    EXPECT_EQ(layer->frameAt(MediaTime(1790 * 1001, 30000)), 1790);
    // 59.72 s × 30000 / 1001 is about 1789.8, so the frame must be the nearest one; cutting off
    // the fraction would give 1789.
    EXPECT_EQ(layer->frameAt(MediaTime(29860, 500)), 1790); // 59.72 s, rounded to the 1/500 s scale
}

TEST(TimecodeOverlayLayer, FinalExportDrawsOnlyBurnInsMarkedForIt)
{
    TimecodeBurnInSettings s;
    s.enabled = true;
    Timeline t;
    t.primaryStoryline = {clip(QStringLiteral("A"), 0, 60)};
    t.primaryStoryline[0].editDetails().effects = {burnInEffect(s)};
    // No layer at all is returned when nothing would be drawn for the target, so the presence of a
    // layer is the whole check in this test.
    EXPECT_TRUE(TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer));
    EXPECT_FALSE(TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::finalExport));
    s.showOnFinalExport = true;
    t.primaryStoryline[0].editDetails().effects = {burnInEffect(s)};
    EXPECT_TRUE(TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::finalExport));
    s.enabled = false;
    t.primaryStoryline[0].editDetails().effects = {burnInEffect(s)};
    EXPECT_FALSE(TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer));
    t.primaryStoryline[0].editDetails().effects = {burnInEffect({})};
    // This is the effect's own switch, separate from the enabled setting kept in its parameters.
    t.primaryStoryline[0].editDetails().effects[0].enabled = false;
    EXPECT_FALSE(TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer));
}

TEST(TimecodeOverlayLayer, OverlayTextShowsEachMode)
{
    Timeline t;
    t.frameRate = 30;
    // Frame 150, asked for below, lies 50 frames into this clip. At 30 frames per second the
    // sequence reads 5 s, the source frame is 30 + 50 = 80 or 2 s and 20 frames, and the elapsed
    // 1.666 s is cut to 1.66, not rounded up.
    t.primaryStoryline = {clip(QStringLiteral("A"), 100, 600, 30)};
    // A given time is passed to the layer so that the date text does not depend on the clock.
    const QDateTime when(QDate(2026, 12, 17), QTime(10, 5));
    struct Case {
        TimecodeDisplayMode primary;
        std::optional<TimecodeDisplayMode> secondary;
        const char* text;
    };
    const Case cases[] = {
        {TimecodeDisplayMode::sequence, TimecodeDisplayMode::elapsed, "00:00:05:00  |  00:00:01.66"},
        {TimecodeDisplayMode::source, std::nullopt, "00:00:02:20"},
        {TimecodeDisplayMode::dateTime, std::nullopt, "2026-12-17 10:05"},
        {TimecodeDisplayMode::clipName, TimecodeDisplayMode::custom, "A.mov  |  FOR REVIEW"},
    };
    for (const Case& c : cases) {
        TimecodeOverlayConfig config;
        config.primaryMode = c.primary;
        config.secondaryMode = c.secondary;
        // Stays on in all cases: where no secondary mode is set, the text must have no separator
        // either.
        config.showSecondary = true;
        config.customText = QStringLiteral("FOR REVIEW");
        t.primaryStoryline[0].editDetails().effects = {overlayEffect(config)};
        const auto layer = TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::finalExport, when);
        ASSERT_TRUE(layer);
        // A missing text becomes an empty string and fails the comparison, with no read from an
        // empty optional.
        EXPECT_EQ(layer->overlayTextAt(150).value_or(QString()).toStdString(), c.text);
    }
}

TEST(TimecodeBurnInPainter, DrawsWherePlacedInTheChosenColours)
{
    const QSize size(960, 540);
    const QImage reference = picture(size);
    // Covers columns 320 to 639 and rows 405 to 538 of the 960 by 540 picture.
    const QRect bottomMiddle(size.width() / 3, size.height() * 3 / 4, size.width() / 3, size.height() / 4 - 1);
    const QRect topLeft(0, 0, size.width() / 3, size.height() / 4);

    TimecodeBurnInSettings s;
    s.enabled = true;
    // The copy shares its pixels with the reference until it is painted on, when it detaches, so
    // the reference stays unchanged.
    QImage image = reference;
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&image);
        TimecodeBurnInPainter::paintBurnIn(p, size, s, QStringLiteral("00:01:00:00"));
    }
    EXPECT_GT(changedShare(image, reference, bottomMiddle), 0.02);
    EXPECT_EQ(changedShare(image, reference, topLeft), 0.0);

    s.position = BurnInPosition::topLeft;
    s.backgroundColor = QStringLiteral("transparent");
    // Full opacity must not bring a box back when the colour is transparent.
    s.backgroundOpacity = 1.0;
    s.fontColor = QStringLiteral("green"); // not a colour the panel offers: white
    image = reference;
    {
        QPainter p(&image);
        TimecodeBurnInPainter::paintBurnIn(p, size, s, QStringLiteral("00:01:00:00"));
    }
    EXPECT_EQ(changedShare(image, reference, bottomMiddle), 0.0);
    const double drawn = changedShare(image, reference, topLeft);
    EXPECT_GT(drawn, 0.005);
    EXPECT_LT(drawn, 0.2); // text only, no box behind it
    bool anyWhite = false;
    for (int y = topLeft.top(); y <= topLeft.bottom() && !anyWhite; ++y)
        for (int x = topLeft.left(); x <= topLeft.right() && !anyWhite; ++x)
            anyWhite = image.pixelColor(x, y).lightness() > 240;
    EXPECT_TRUE(anyWhite);

    EXPECT_EQ(burnInBoxColor(QStringLiteral("transparent"), 1.0), std::nullopt);
    EXPECT_NEAR(burnInBoxColor(QStringLiteral("white"), 0.5)->alphaF(), 0.5, 0.01);
    // An unknown name falls back to black. rgb() reports an opaque colour, so the opacity of 0.5
    // does not affect the comparison.
    EXPECT_EQ(burnInBoxColor(QStringLiteral("purple"), 0.5)->rgb(), QColor(Qt::black).rgb());
}

TEST(TimecodeBurnInPainter, CompositorDrawsTheLayerOfTheFrame)
{
    TimecodeBurnInSettings s;
    s.enabled = true;
    s.fontSize = 48;
    TimecodeOverlayConfig overlay;
    overlay.position = TimecodePosition::topCenter;
    overlay.primaryMode = TimecodeDisplayMode::clipName;
    overlay.showSecondary = true;
    overlay.secondaryMode = TimecodeDisplayMode::source;
    overlay.hasOutline = true;
    overlay.hasBackground = false;
    Timeline t;
    t.frameRate = 25;
    // Frames 0 to 49 belong to the clip that gets both effects, frames 50 to 99 to one without
    // any.
    t.primaryStoryline = {clip(QStringLiteral("Interview"), 0, 50), clip(QStringLiteral("B"), 50, 50)};
    t.primaryStoryline[0].editDetails().effects = {burnInEffect(s), overlayEffect(overlay)};
    auto layer = TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer);
    ASSERT_TRUE(layer);

    Composition composition;
    composition.videoComposition.renderSize = QSize(640, 360);
    composition.videoComposition.frameDuration = MediaTime(1, 25);
    // Installing the layer must add to the overlays already present, not replace them.
    bool earlierOverlayRan = false;
    composition.videoComposition.overlays.append(
        [&earlierOverlayRan](QPainter&, QSize, MediaTime) { earlierOverlayRan = true; });
    installTimecodeOverlay(composition.videoComposition, std::move(*layer));
    CompositionVideoRenderer renderer(composition);
    // Time 12/25 s is frame 12, inside the first clip, and 60/25 s is frame 60, inside the second,
    // so the second picture serves as the one without text.
    const QImage withLayer = renderer.renderFrame(MediaTime(12, 25));
    const QImage withoutLayer = renderer.renderFrame(MediaTime(60, 25));
    EXPECT_TRUE(earlierOverlayRan);
    // Rows 270 to 358 hold the burn-in in its default place, and rows 0 to 89 below hold the
    // overlay set to the top.
    const QRect lowerThird(0, 270, 640, 89);
    const QRect upperThird(0, 0, 640, 90);
    EXPECT_GT(changedShare(withLayer, withoutLayer, lowerThird), 0.01);
    EXPECT_GT(changedShare(withLayer, withoutLayer, upperThird), 0.005);

    // An export whose programme time differs from timeline time maps it itself.
    Composition mapped;
    mapped.videoComposition = composition.videoComposition;
    // The copied composition already carries the layer installed above, which would draw by
    // unmapped time.
    mapped.videoComposition.overlays.clear();
    installTimecodeOverlay(mapped.videoComposition, *TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer),
                           [](MediaTime time) { return time.seconds() >= 2.0 ? qint64(12) : qint64(70); });
    CompositionVideoRenderer mappedRenderer(mapped);
    EXPECT_GT(changedShare(mappedRenderer.renderFrame(MediaTime(60, 25)), withoutLayer, lowerThird), 0.01);
    EXPECT_EQ(changedShare(mappedRenderer.renderFrame(MediaTime(12, 25)), withoutLayer, lowerThird), 0.0);

    // A picture for review: the burn-in and an outlined overlay on a frame.
    const QSize hd(1280, 720);
    QImage frame = picture(hd);
    {
        QPainter p(&frame);
        auto review = TimecodeOverlayLayer::forTimeline(t, TimecodeRenderTarget::viewer);
        review->paint(p, hd, 12);
    }
    const QString dir = oryn::test::buildDir() + QStringLiteral("/ui-gallery");
    // Saving does not create folders, and mkpath also succeeds when the folder exists.
    QDir().mkpath(dir);
    EXPECT_TRUE(frame.save(dir + QStringLiteral("/timecode-burnin-frame.png")));
}

} // namespace
} // namespace oryn
