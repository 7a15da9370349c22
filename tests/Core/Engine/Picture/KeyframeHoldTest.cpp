// Outside its keyframes a curve holds the nearest one: before the first keyframe
// its value, after the last the last one's. Checked on the curve and on the frames
// the render graph draws.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Models/Animation/AnimCurve.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

AnimCurve opacityCurve(QList<std::pair<double, double>> keys)
{
    AnimCurve curve;
    curve.param = AnimatableParam::opacity;
    for (const auto& [t, v] : keys) {
        AnimKeyframe k;
        k.normalizedTime = t;
        k.value = v;
        k.interpolation = InterpolationType::linear;
        curve.keyframes.append(k);
    }
    return curve;
}

TEST(KeyframeHold, ACurveHoldsItsFirstValueBeforeItAndItsLastAfterIt)
{
    struct Case {
        const char* name;
        AnimCurve curve;
        double at;
        double value;
    } cases[] = {
        {"at the start", opacityCurve({{0.25, 50}, {0.5, 100}}), 0, 50},
        {"just before the first", opacityCurve({{0.25, 50}, {0.5, 100}}), 0.2499, 50},
        {"halfway between", opacityCurve({{0.25, 50}, {0.5, 100}}), 0.375, 75},
        {"after the last", opacityCurve({{0.25, 50}, {0.5, 100}}), 0.9, 100},
        {"stored out of order", opacityCurve({{0.5, 100}, {0.25, 50}}), 0.1, 50},
        {"a falling curve", opacityCurve({{0.4, 80}, {0.6, 10}}), 0.1, 80},
        {"before a time below zero", opacityCurve({{0.4, 80}, {0.6, 10}}), -3, 80},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.value(c.at), c.value, 1e-9) << c.name;
}

// A white clip of two seconds keyed 50 % at 0.5 s and 100 % at 1 s: at 0.25 s it is
// drawn half covering black, as a clip set to 50 % throughout is.
TEST(KeyframeHold, TheDrawnFrameBeforeTheFirstKeyframeShowsItsOpacity)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString white = fixtures.make(QStringLiteral("keyframe_hold_white_64x36_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "color=c=white:s=64x36:r=30:d=2", "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(white.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("w");
    asset.filePath = white;
    asset.frameRate = 30;
    asset.durationFrames = 60;
    asset.width = 64;
    asset.height = 36;
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};

    Clip animated = test::clipAt("c", 0, 60);
    animated.assetId = asset.id;
    animated.sourceOutFrame = 60;
    Effect effect;
    effect.id = QStringLiteral("anim");
    effect.type = EffectTypeName::videoAnimation;
    effect.parameters.insert(QStringLiteral("curves"),
                             CodableValue(CodableValue::Array{storedForm(opacityCurve({{0.25, 50}, {0.5, 100}}))}));
    animated.editDetails().effects = {effect};
    test::TimelinePictures keyed(test::timelineOf({animated}), assets, QSize(64, 36));

    Clip half = animated;
    half.editDetails().effects.clear();
    half.editDetails().transform.opacity = 0.5;
    test::TimelinePictures still(test::timelineOf({half}), assets, QSize(64, 36));

    const QImage quarterSecond = keyed.frame(7).convertToFormat(QImage::Format_RGB32);
    const QImage halfOpacity = still.frame(7).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(quarterSecond.isNull());
    const int grey = qGray(quarterSecond.pixel(32, 18));
    EXPECT_NEAR(grey, qGray(halfOpacity.pixel(32, 18)), 2) << "drawn at 50 % before the first keyframe";
    EXPECT_LT(grey, 200) << "not fully opaque";
    EXPECT_GT(grey, 60) << "not transparent";
    EXPECT_EQ(quarterSecond, keyed.frame(0).convertToFormat(QImage::Format_RGB32)) << "held from the clip's start";
    // From the last keyframe on the clip is fully opaque.
    EXPECT_GE(qGray(keyed.frame(45).pixel(32, 18)), 250);
}

} // namespace
} // namespace oryn
