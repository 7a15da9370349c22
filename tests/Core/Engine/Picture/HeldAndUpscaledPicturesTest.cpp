// The effects that pick, enlarge or colour a clip's picture draw what they say: a
// freeze holds its frame, an upscale enlarges a small picture more sharply than
// the plain resampling and fills a frame of another aspect, the colour record is
// graded, the portrait blur's lens settings show, and the Effects Browser's video
// noise reduction is added switched on.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/AIUpscaleNode.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/NodePictures.h"
#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Engine/Picture/VideoDenoiseNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace oryn::held_and_upscaled_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::meanDifference;
using Parameters = QMap<QString, CodableValue>;

constexpr QSize kSize{320, 180};

Effect effectOf(EffectType type, const Parameters& parameters)
{
    Effect e;
    e.id = u"e"_s + type.name();
    e.type = type;
    e.parameters = parameters;
    return e;
}

double sharpness(const QImage& picture, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x)
            sum += std::abs(qGreen(picture.pixel(x + 1, y)) - qGreen(picture.pixel(x, y)));
    return sum / (double(area.width() - 1) * area.height());
}

QString movie(const char* name, const char* source, const char* size)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    return fixtures.make(QString::fromLatin1(name), [source, size](const QString& out) {
        const QByteArray input = QByteArray(source) + "=s=" + size + ":r=30";
        return test::MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", input.constData(), "-t", "2", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
}

Clip movieClip(const char* id, qint64 start, qint64 length, qint64 sourceIn = 0)
{
    Clip clip = test::clipAt(id, start, length);
    clip.assetId = u"movie"_s;
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = sourceIn + length;
    return clip;
}

// A freeze holds one frame for the clip's whole length, in the viewer and the
// export; a gap filled from the clip before it holds that clip's frame.
TEST(EveryEffectDrawn, AFreezeFrameHoldsItsFrame)
{
    const QString path = movie("freeze_frames_v1.mkv", "testsrc2", "320x180");
    ASSERT_FALSE(path.isEmpty());
    const QHash<QString, MediaAsset> assets{{u"movie"_s, test::movieAsset(u"movie"_s, path, 60, kSize)}};
    for (const bool forViewer : {false, true}) {
        SCOPED_TRACE(forViewer ? "viewer" : "export");
        test::TimelinePictures plain(test::timelineOf({movieClip("a", 0, 60)}), assets, kSize, false, forViewer);
        const QImage held = plain.frame(10);
        ASSERT_GT(meanDifference(held, plain.frame(40)), 2) << "the movie moves";

        Clip frozen = movieClip("a", 0, 60);
        frozen.editDetails().effects = {
            effectOf(EffectTypeName::freezeFrame, {{u"sourceFrame"_s, CodableValue(10.0)}})};
        test::TimelinePictures still(test::timelineOf({frozen}), assets, kSize, false, forViewer);
        for (const qint64 f : {0, 10, 25, 59})
            EXPECT_EQ(meanDifference(still.frame(f), held), 0) << f;

        // The assistant's gap fill: a generator over the gap holding the last frame before it.
        Clip gap = test::clipAt("gap", 30, 20);
        gap.type = NLEClipType::generator;
        gap.assetId.reset();
        gap.editDetails().effects = {
            effectOf(EffectTypeName::freezeFrame,
                     {{u"sourceClipID"_s, CodableValue(u"a"_s)}, {u"sourceFrame"_s, CodableValue(29.0)}})};
        test::TimelinePictures filled(test::timelineOf({movieClip("a", 0, 30), gap}), assets, kSize, false, forViewer);
        const QImage last = plain.frame(29);
        for (const qint64 f : {30, 40, 49})
            EXPECT_EQ(meanDifference(filled.frame(f), last), 0) << f;
    }
}

// A picture smaller than the frame is enlarged more sharply than the plain
// placement does; one as large as the frame is left as it is; an aspect other
// than the picture's own fills the frame with the picture's middle.
TEST(EveryEffectDrawn, AnUpscaleEnlargesASmallPictureSharplyAndConvertsItsAspect)
{
    const QString small = movie("upscale_small_v1.mkv", "testsrc2", "160x90");
    const QString full = movie("upscale_full_v1.mkv", "testsrc2", "320x180");
    const QString legacy = movie("upscale_legacy_v1.mkv", "testsrc2", "240x180");
    ASSERT_FALSE(small.isEmpty() || full.isEmpty() || legacy.isEmpty());
    const auto frameOf = [](const QString& file, QSize size, const QList<Effect>& effects, bool forViewer) {
        const QHash<QString, MediaAsset> assets{{u"movie"_s, test::movieAsset(u"movie"_s, file, 60, size)}};
        Clip clip = movieClip("c", 0, 60);
        clip.editDetails().effects = effects;
        return test::TimelinePictures(test::timelineOf({clip}), assets, kSize, false, forViewer).frame(20);
    };
    const Effect upscale = effectOf(EffectTypeName::aiUpscale,
                                    {{u"target_resolution"_s, CodableValue(u"1080p"_s)},
                                     {u"aspect_ratio"_s, CodableValue(u"original"_s)},
                                     {u"algorithm"_s, CodableValue(u"ai_superres"_s)}});
    const QRect middle(20, 20, 280, 140);
    for (const bool forViewer : {false, true}) {
        SCOPED_TRACE(forViewer ? "viewer" : "export");
        const QImage plain = frameOf(small, {160, 90}, {}, forViewer);
        const QImage enlarged = frameOf(small, {160, 90}, {upscale}, forViewer);
        EXPECT_GT(sharpness(enlarged, middle), 1.15 * sharpness(plain, middle));
        EXPECT_LT(meanDifference(enlarged, plain), 20) << "the same picture, sharper";

        EXPECT_EQ(frameOf(full, kSize, {upscale}, forViewer), frameOf(full, kSize, {}, forViewer))
            << "a picture as large as the frame stays";

        // 4:3 in 16:9: pillarboxed as it is, filling the frame at 16:9.
        const QImage boxed = frameOf(legacy, {240, 180}, {}, forViewer);
        Effect wide = upscale;
        wide.parameters.insert(u"aspect_ratio"_s, CodableValue(u"16:9"_s));
        const QImage filled = frameOf(legacy, {240, 180}, {wide}, forViewer);
        EXPECT_EQ(qGray(boxed.pixel(10, 90)), 0) << "black bars beside the picture";
        EXPECT_GT(qRed(filled.pixel(10, 90)) + qGreen(filled.pixel(10, 90)) + qBlue(filled.pixel(10, 90)), 30);
    }
    EXPECT_TRUE(AIUpscaleNode::changes({160, 90}, {320, 180}, u"1080p"_s, u"original"_s));
    EXPECT_FALSE(AIUpscaleNode::changes({320, 180}, {320, 180}, u"4k"_s, u"original"_s));
    EXPECT_TRUE(AIUpscaleNode::changes({320, 180}, {320, 180}, u"1080p"_s, u"9:16"_s));
    EXPECT_FALSE(AIUpscaleNode::changes({1920, 1080}, {1920, 1080}, u"720p"_s, u"original"_s))
        << "a target below the picture's own size enlarges nothing";
}

// The colour record is graded by its values on the grade's scale.
TEST(EveryEffectDrawn, TheColourRecordIsGradedByItsValues)
{
    QImage grey(kSize, QImage::Format_RGB32);
    grey.fill(qRgb(110, 110, 110));
    EXPECT_EQ(test::drawnByNode(EffectTypeName::aiColor, grey, {}), grey) << "no values, no change";
    const QImage warm = test::drawnByNode(EffectTypeName::aiColor, grey, {{u"temperature"_s, CodableValue(60.0)}});
    EXPECT_GT(qRed(warm.pixel(160, 90)), qBlue(warm.pixel(160, 90)) + 8) << "warmer";
    const QImage bright = test::drawnByNode(EffectTypeName::aiColor, grey, {{u"exposure"_s, CodableValue(50.0)}});
    EXPECT_GT(qGray(bright.pixel(160, 90)), qGray(grey.pixel(160, 90)) + 15) << "brighter";
}

// A warm, textured subject in the middle of a dark picture with a few bright lights
// toward the corners: the lens settings of the portrait blur.
void paintSubject(QImage& picture)
{
    for (int y = 40; y < 140; ++y)
        for (int x = 130; x < 190; ++x)
            picture.setPixel(x, y, ((x / 3) + (y / 3)) % 2 ? qRgb(230, 190, 150) : qRgb(150, 100, 70));
}

QImage lightsInTheDark()
{
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(qRgb(20, 20, 20));
    for (const QPoint p : {QPoint(30, 30), QPoint(290, 40), QPoint(40, 150), QPoint(280, 150)})
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                picture.setPixel(p + QPoint(dx, dy), qRgb(255, 255, 255));
    paintSubject(picture);
    return picture;
}

// Mean of |red − blue| over `area`: how coloured a grey picture's fringes are.
double fringes(const QImage& picture, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += std::abs(qRed(picture.pixel(x, y)) - qBlue(picture.pixel(x, y)));
    return sum / (double(area.width()) * area.height());
}

QString dof(const char* shape, bool highlights, bool aberration, bool refocus)
{
    return QString::fromLatin1(R"j({"style":"Portrait (Shallow DOF)","blurRadius":24,"frontBlurRadius":0,)j"
                               R"j("focusPlaneDepth":0.3,"focusRange":0.2,"bokehShape":"%1","bokehHighlights":%2,)j"
                               R"j("chromaticAberration":%3,"edgeFeather":6,"subjectRefine":true,)j"
                               R"j("animateRefocus":%4,"refocusDurationSeconds":1})j")
        .arg(QString::fromLatin1(shape), highlights ? u"true"_s : u"false"_s, aberration ? u"true"_s : u"false"_s,
             refocus ? u"true"_s : u"false"_s);
}

double brightness(const QImage& picture, QRect area)
{
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(picture.pixel(x, y));
    return sum / (double(area.width()) * area.height());
}

TEST(EveryEffectDrawn, PortraitBlurDrawsItsBokehHighlightsFringesAndRefocus)
{
    const QImage lights = lightsInTheDark();
    const auto blurOf = [&](const QString& config, qint64 frame = 0, const QImage& input = {}) {
        return test::drawnByNode(EffectTypeName::aiPortraitBlur, input.isNull() ? lights : input,
                                 {{u"configJSON"_s, CodableValue(config)}}, {}, frame);
    };
    // Each shape spreads a light over its own aperture.
    const QImage circle = blurOf(dof("Circle", true, false, false));
    for (const char* shape : {"Hexagon", "Star", "Heart"}) {
        SCOPED_TRACE(shape);
        EXPECT_GT(meanDifference(blurOf(dof(shape, true, false, false)), circle, QRect(0, 0, 60, 60)), 1.0);
    }
    // Highlights: the blurred lights stand out brighter.
    const QRect aroundLight(18, 18, 24, 24);
    EXPECT_GT(brightness(circle, aroundLight),
              brightness(blurOf(dof("Circle", false, false, false)), aroundLight) + 10);
    // Chromatic aberration: a white light's blur gets coloured fringes.
    const QRect corner(250, 120, 60, 50);
    EXPECT_GT(fringes(blurOf(dof("Circle", true, true, false)), corner), fringes(circle, corner) + 1.0);

    // Refocus: at the clip's start the subject is soft and the background sharp;
    // after the refocus's second the other way round.
    QImage stripes(kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            stripes.setPixel(x, y, (x / 2) % 2 ? qRgb(40, 60, 40) : qRgb(160, 180, 160));
    paintSubject(stripes);
    const QRect away(5, 5, 60, 30), subject(150, 70, 20, 40);
    const QImage start = blurOf(dof("Circle", false, false, true), 0, stripes);
    const QImage later = blurOf(dof("Circle", false, false, true), 45, stripes);
    EXPECT_GT(sharpness(start, away), 3 * sharpness(later, away));
    EXPECT_LT(sharpness(start, subject), 0.5 * sharpness(later, subject));
}

// The assistant's portrait blur is drawn around the subject by its amount and kind.
TEST(EveryEffectDrawn, TheAssistantsPortraitBlurIsDrawnByItsAmountAndKind)
{
    QImage stripes(kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x)
            stripes.setPixel(x, y, (x / 2) % 2 ? qRgb(40, 60, 40) : qRgb(160, 180, 160));
    const QRect corner(5, 5, 60, 30);
    const double sharp = sharpness(stripes, corner);
    for (const char* kind : {"gaussian", "bokeh", "motion"}) {
        SCOPED_TRACE(kind);
        const QImage blurred = test::drawnByNode(
            EffectTypeName::portraitBlur, stripes,
            {{u"blurAmount"_s, CodableValue(20.0)}, {u"blurType"_s, CodableValue(QString::fromLatin1(kind))}});
        EXPECT_LT(sharpness(blurred, corner), 0.3 * sharp);
        EXPECT_EQ(test::drawnByNode(
                      EffectTypeName::portraitBlur, stripes,
                      {{u"blurAmount"_s, CodableValue(0.0)}, {u"blurType"_s, CodableValue(QString::fromLatin1(kind))}}),
                  stripes)
            << "no amount, no blur";
    }
}

// The browser's video noise reduction is added on, at the default amounts the
// inspector and the picture read, and its picture is quieter.
TEST(EveryEffectDrawn, TheBrowsersNoiseReductionIsAddedSwitchedOn)
{
    const auto action = EffectsBrowserCatalogue::action(u"noise_reduction_video"_s);
    ASSERT_TRUE(action);
    const Effect added = effectOf(action->effectType, action->parameters);
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(VideoDenoiseNode::kType.name(), EffectNode::Role::effect);
    ASSERT_TRUE(node);
    const VideoDenoiseSettings read = VideoDenoiseNode::settingsOf(registry.sample(added, 0));
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(CodableValue(read.lumaAmount), node->parameter(u"lumaAmount"_s)->defaultValue);
    EXPECT_EQ(CodableValue(read.chromaAmount), node->parameter(u"chromaAmount"_s)->defaultValue);

    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString noisy = fixtures.make(u"browser_denoise_v1.mkv"_s, [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0x606060:s=320x180:r=30,noise=alls=20:allf=t",
                                            "-t", "1", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
    ASSERT_FALSE(noisy.isEmpty());
    const QHash<QString, MediaAsset> assets{{u"movie"_s, test::movieAsset(u"movie"_s, noisy, 30, kSize)}};
    QImage flat(kSize, QImage::Format_RGB32);
    flat.fill(qRgb(96, 96, 96));
    Clip clip = movieClip("c", 0, 30);
    const QImage plain = test::TimelinePictures(test::timelineOf({clip}), assets).frame(12);
    clip.editDetails().effects = {added};
    const QImage quieter = test::TimelinePictures(test::timelineOf({clip}), assets).frame(12);
    EXPECT_LT(meanDifference(quieter, flat), 0.8 * meanDifference(plain, flat));
}

} // namespace
} // namespace oryn::held_and_upscaled_test
