#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Picture/TitleAnimationNode.h"
#include "Core/Engine/Picture/TitleAnimator.h"
#include "Core/Engine/Picture/TitleFonts.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

TitleAnimationSettings fromPreset(const char* name)
{
    for (const TitleAnimationPreset& p : TitleAnimationPreset::catalogue()) {
        if (p.name == QLatin1String(name)) {
            TitleAnimationSettings s;
            s.presetID = p.id;
            s.duration = p.duration;
            s.easing = p.easing;
            s.stagger = p.stagger;
            s.direction = p.direction;
            s.trigger = p.trigger;
            return s;
        }
    }
    ADD_FAILURE() << name;
    return {};
}

class TitleAnimationRender : public ::testing::Test {
protected:
    NodeContext context() const
    {
        NodeContext c;
        c.frameSize = QSize(320, 180);
        c.projectSize = QSizeF(320, 180);
        return c;
    }
};

TEST_F(TitleAnimationRender, AtRestTheTitleIsTheStillTitleAndFramesRepeatExactly)
{
    const QString text = QStringLiteral("Hello Title");
    const QImage still = LayerNodes::title(text, TitleStyle{}, context());
    for (const char* preset : {"Fade In", "Slide Up In", "Typewriter", "Glitch In", "Blur Focus In", "Word Bounce"}) {
        const TitleAnimator a = TitleAnimator::of(fromPreset(preset));
        EXPECT_EQ(TitleAnimationNode::draw(a, text, TitleStyle{}, context(), 3.5, 4), still) << preset;
        const QImage mid = TitleAnimationNode::draw(a, text, TitleStyle{}, context(), 0.1, 4);
        EXPECT_NE(mid, still) << preset;
        EXPECT_EQ(TitleAnimationNode::draw(a, text, TitleStyle{}, context(), 0.1, 4), mid) << preset;
    }
}

// Only the first k characters' rectangles hold ink after k typewriter steps.
TEST_F(TitleAnimationRender, TypewriterDrawsTheFirstCharactersOnly)
{
    const QString text = QStringLiteral("TYPEWRITER");
    const QList<QRectF> units = LayerNodes::titleUnits(text, TitleStyle{}, context(), TitleUnitKind::character, 100);
    ASSERT_EQ(units.size(), 10);
    const TitleAnimator a = TitleAnimator::of(fromPreset("Typewriter"));
    const auto ink = [](const QImage& image, const QRectF& r) {
        const QImage out = WorkingFrame::toOutput(image);
        int count = 0;
        const QRect area = r.adjusted(1, 0, -1, 0).toAlignedRect().intersected(out.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(out.pixel(x, y)) > 128 ? 1 : 0;
        return count;
    };
    const int k = 4;
    const QImage drawn = TitleAnimationNode::draw(a, text, TitleStyle{}, context(), k * 0.05 + 1e-3, 4);
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (i < k)
            EXPECT_GT(ink(drawn, units[i]), 0) << i;
        else
            EXPECT_EQ(ink(drawn, units[i]), 0) << i;
    }
}

TEST_F(TitleAnimationRender, TenThousandCharactersAreDrawnInLargerParts)
{
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("abcdefghi ");
    const TitleAnimator a = TitleAnimator::of(fromPreset("Typewriter"));
    const QImage drawn = TitleAnimationNode::draw(a, text, TitleStyle{}, context(), 0.2, 4);
    EXPECT_EQ(drawn.size(), QSize(320, 180));
}

// The viewer draws a title clip's stored animation: "Slide Up In" over its first
// 0.4 s, then the still title.
TEST_F(TitleAnimationRender, TheViewerPlaysTheClipsStoredAnimation)
{
    Clip title = test::clipAt("t", 0, 120);
    title.type = NLEClipType::title;
    title.assetId.reset();
    title.editDetails().titleText = QStringLiteral("Rising Title");
    Effect animation;
    animation.id = QStringLiteral("anim");
    animation.type = EffectTypeName::titleAnimation;
    const TitleAnimationSettings settings = fromPreset("Slide Up In");
    animation.parameters.insert(QStringLiteral("settingsJSON"),
                                CodableValue(QString::fromUtf8(*encodeJson(toJson(settings)))));
    animation.parameters.insert(QStringLiteral("presetID"), CodableValue(settings.presetID));
    // Sizes are project pixels: a title that fits the small project.
    TitleStyle style;
    style.fontSize = 24;
    title.editDetails().effects = {animation, style.toEffect(QStringLiteral("style"))};
    const Timeline timeline = test::timelineOf({title});
    RenderGraphBuilder::Request request;
    request.projectSize = QSize(320, 180);
    RenderGraphRenderer viewer(std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, {}, request)),
                               QSize(320, 180));
    // The lowest row of ink climbs as the title rises into place.
    const auto lowestInk = [&](qint64 frame) {
        const QImage image = viewer.renderFrame(frame);
        for (int y = image.height() - 1; y >= 0; --y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 40)
                    return y;
        return -1;
    };
    EXPECT_EQ(lowestInk(0), -1) << "the first frame is fully transparent";
    const int early = lowestInk(4), later = lowestInk(8), settled = lowestInk(12);
    EXPECT_GT(early, later);
    EXPECT_GE(later, settled);
    EXPECT_EQ(lowestInk(60), settled);
    EXPECT_EQ(viewer.renderFrame(6), viewer.renderFrame(6)) << "each frame is drawn alike";
    QDir().mkpath(test::buildDir() + QStringLiteral("/ui-gallery"));
    viewer.renderFrame(5).save(test::buildDir() + QStringLiteral("/ui-gallery/viewer-mid-title-animation.png"));
}

// A title clip of "Harbour" in white at the default size, animated by `preset`.
Clip animatedTitle(const char* preset, qint64 frames)
{
    Clip title = test::clipAt("t", 0, frames);
    title.type = NLEClipType::title;
    title.assetId.reset();
    title.editDetails().titleText = QStringLiteral("Harbour");
    Effect animation;
    animation.id = QStringLiteral("anim");
    animation.type = EffectTypeName::titleAnimation;
    const TitleAnimationSettings settings = fromPreset(preset);
    animation.parameters.insert(QStringLiteral("settingsJSON"),
                                CodableValue(QString::fromUtf8(*encodeJson(toJson(settings)))));
    TitleStyle style;
    style.posY = 0.5;
    title.editDetails().effects = {animation, style.toEffect(QStringLiteral("style"))};
    return title;
}

constexpr QSize kDrawtextFrame(1920, 1080);

QString fontFileOf(const QString& family)
{
    QProcess fc;
    fc.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), family});
    fc.waitForFinished(600'000);
    return QString::fromLocal8Bit(fc.readAllStandardOutput()).trimmed();
}

// `frames` frames at 30 fps of black with ffmpeg's drawtext over them.
QList<QImage> drawtextFrames(const QString& options, int frames)
{
    const QSize size = kDrawtextFrame;
    return test::ffmpegRawFrames(
        {"-f", "lavfi", "-i", QStringLiteral("color=c=black:s=%1x%2:r=30").arg(size.width()).arg(size.height()), "-vf",
         QStringLiteral("format=rgb24,drawtext=") + options, "-frames:v", QString::number(frames)},
        size);
}

// The top left of the part of `image` at least half covered with ink.
QPoint inkCorner(const QImage& image)
{
    int left = image.width(), top = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) >= 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return {left, top};
}

// A fade-in and a slide-up of a title at the default size in a 1080p frame, drawn
// as the export draws them, against ffmpeg's drawtext with the same font file and
// the same curve as alpha and y expressions (whole pixels: a picture moved only is
// placed at whole pixels, as drawtext places text). The glyphs themselves differ a
// little (about 38 dB at rest): drawtext draws FreeType's hinted bitmaps at
// whole-pixel advances.
TEST_F(TitleAnimationRender, FadeInAndSlideUpMatchDrawtextWithTheSameCurves)
{
    const QString font = fontFileOf(TitleFonts::resolvedFamily(QStringLiteral("HelveticaNeue")));
    if (!QFile::exists(font))
        GTEST_SKIP() << "no font file for the title's family";
    const QString base =
        QStringLiteral("fontfile=%1:text=Harbour:fontsize=%2:fontcolor=0xFFFFFF").arg(font).arg(TitleStyle{}.fontSize);
    // Where drawtext's ink lies for a known place gives the place that puts it on ours.
    const QList<QImage> probe = drawtextFrames(base + QStringLiteral(":x=100:y=100"), 1);
    ASSERT_EQ(probe.size(), 1);
    test::TimelinePictures still(test::timelineOf({animatedTitle("Fade In", 90)}), {}, kDrawtextFrame);
    const QImage rest = still.frame(60).convertToFormat(QImage::Format_RGB32);
    const QPoint offset = inkCorner(rest) - inkCorner(probe[0]);
    const int x = 100 + offset.x(), y = 100 + offset.y();

    // smoothstep over the preset's length, as drawtext expressions of t.
    const auto eased = [](double length) {
        const QString u = QStringLiteral("min(t/%1,1)").arg(length);
        return QStringLiteral("(%1*%1*(3-2*%1))").arg(u);
    };
    struct Case {
        const char* preset;
        QString placement;
        int frames;
    } cases[] = {
        {"Fade In", QStringLiteral(":x=%1:y=%2:alpha='%3'").arg(x).arg(y).arg(eased(0.5)), 20},
        // 0.1 of the frame's height below, rising into place; opaque at half way.
        {"Slide Up In",
         QStringLiteral(":x=%1:y='%2+floor((1-%3)*%4+0.5)':alpha='min(1,2*%3)'")
             .arg(x)
             .arg(y)
             .arg(eased(0.4))
             .arg(0.1 * kDrawtextFrame.height()),
         16},
    };
    for (const Case& c : cases) {
        const QList<QImage> peer = drawtextFrames(base + c.placement, c.frames);
        ASSERT_EQ(peer.size(), c.frames) << c.preset;
        test::TimelinePictures ours(test::timelineOf({animatedTitle(c.preset, 90)}), {}, kDrawtextFrame);
        for (int f = 0; f < c.frames; ++f) {
            const QImage drawn = ours.frame(f).convertToFormat(QImage::Format_RGB32);
            const double p = test::psnr(drawn, peer[f]);
            EXPECT_GE(p, 35.0) << c.preset << " frame " << f;
            if (p < 35.0) {
                drawn.save(test::buildDir()
                           + QStringLiteral("/title-anim-%1-%2-ours.png").arg(QLatin1String(c.preset)).arg(f));
                peer[f].save(test::buildDir()
                             + QStringLiteral("/title-anim-%1-%2-drawtext.png").arg(QLatin1String(c.preset)).arg(f));
            }
        }
    }
}

} // namespace
} // namespace oryn
