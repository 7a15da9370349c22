// A clip's motion over time: keyframes of the "transform" effect, animation curves
// and custom motion paths, drawn through the one placement.
#include "Core/Engine/Picture/ClipMotion.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Models/Animation/AnimCurve.h"
#include "Core/Models/Animation/ClipKeyframe.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace oryn {
namespace {

using test::MediaFixtures;

// Checks keyframe easing, the JSON form of curves and keyframes, and the transform that ClipMotion
// computes from a clip's effects. Small builders turn literal lists into keyframe, curve and path
// effects, movingClip puts them on a clip in stack order, and the tests ask
// ClipMotion::transformAt for a frame and compare it with values worked out by hand. The last test
// draws such clips and compares the pictures with ffmpeg's. Positions are pixels of this 160x90
// project, measured from the centre with y pointing up, while path nodes are fractions measured
// from the top left.
const QSizeF kProject(160, 90);

// Each key gets a new id, so two keys of one parameter, such as positionX at frames 0 and 20, stay
// distinct entries.
Keyframe keyAt(const char* parameter, qint64 frame, CodableValue value,
               KeyframeInterpolation interpolation = KeyframeInterpolation::linear)
{
    Keyframe k;
    k.id = newUuidString();
    k.parameter = QString::fromLatin1(parameter);
    k.frame = frame;
    k.value = std::move(value);
    k.interpolation = interpolation;
    return k;
}

// Keys of different parameters share one list; the parameter name in each key decides which value
// it drives.
Effect transformEffect(QList<Keyframe> keys)
{
    Effect e;
    e.id = QStringLiteral("t");
    e.type = EffectTypeName::transform;
    e.keyframes = std::move(keys);
    return e;
}

// Writes a single enabled curve in the nested form the effect stores: an array of curves, each
// with a param name and an array of keyframes. Times run from 0 to 1 over the clip. Values are in
// the curve's own units, so a Scale of 300 means 3 and an Opacity of 25 means 0.25.
Effect curvesEffect(const char* param, QList<std::tuple<double, double, const char*>> keys)
{
    CodableValue::Array keyframes;
    for (const auto& [t, v, interp] : keys)
        keyframes.append(
            CodableValue(CodableValue::Object{{QStringLiteral("id"), CodableValue(newUuidString())},
                                              {QStringLiteral("t"), CodableValue(t)},
                                              {QStringLiteral("v"), CodableValue(v)},
                                              {QStringLiteral("interp"), CodableValue(QString::fromUtf8(interp))}}));
    CodableValue::Array curves{
        CodableValue(CodableValue::Object{{QStringLiteral("param"), CodableValue(QString::fromUtf8(param))},
                                          {QStringLiteral("enabled"), CodableValue(true)},
                                          {QStringLiteral("keyframes"), CodableValue(std::move(keyframes))}})};
    Effect e;
    e.id = QStringLiteral("anim");
    e.type = EffectTypeName::videoAnimation;
    e.parameters.insert(QStringLiteral("curves"), CodableValue(std::move(curves)));
    return e;
}

// Takes (x, y, time) triples, all fractions: x and y of the frame, time of one pass along the
// path. The nodes keep their default easing, which slows both ends of a segment.
Effect pathEffect(QList<std::tuple<double, double, double>> points, QMap<QString, CodableValue> options = {})
{
    QList<MotionPathNode> nodes;
    for (const auto& [x, y, t] : points) {
        MotionPathNode n;
        n.normalizedX = x;
        n.normalizedY = y;
        n.normalizedTime = t;
        nodes.append(n);
    }
    Effect e;
    e.id = QStringLiteral("path");
    e.type = EffectTypeName::customMotion;
    e.parameters = std::move(options);
    // Goes in after the options, so the encoded nodes replace an option of the same name. If
    // encoding fails, the path becomes an empty list.
    e.parameters.insert(QStringLiteral("nodesJSON"), QString::fromUtf8(encodeValue(nodes).value_or("[]")));
    return e;
}

// With the default 41 frames the last frame is 40, so normalized time is frame / 40: frame 10 is
// 0.25, frame 20 is 0.5 and frame 24 is 0.6. Another duration shifts the expected curve and path
// values. The asset id has to match the asset the drawing test registers.
Clip movingClip(QList<Effect> effects, qint64 duration = 41)
{
    Clip c = test::clipAt("c", 0, duration);
    c.assetId = QStringLiteral("s");
    c.sourceOutFrame = duration;
    c.editDetails().effects = std::move(effects);
    return c;
}

TEST(KeyframeCurves, ValuesFollowTheEasingTable)
{
    // Keeps the keyframes in the order given, which lets the last case pass in an unsorted curve.
    const auto curve = [](AnimatableParam param, QList<std::tuple<double, double, InterpolationType>> keys) {
        AnimCurve c;
        c.param = param;
        for (const auto& [t, v, interp] : keys) {
            AnimKeyframe k;
            k.normalizedTime = t;
            k.value = v;
            k.interpolation = interp;
            c.keyframes.append(k);
        }
        return c;
    };
    using I = InterpolationType;
    // The easing cases sample a 0 to 100 segment at t = 0.25, where the earlier keyframe's
    // interpolation shapes the segment. Ease is 3t² - 2t³ = 0.15625, ease in is t² = 0.0625, and
    // ease out is 1 - (1 - t)² = 0.4375.
    struct Case {
        const char* name;
        AnimCurve curve;
        // Normalized time; it may lie past 1, as 1.5 does, and then the last value holds.
        double at;
        double value;
    } cases[] = {
        {"no keyframes: scale's default", curve(AnimatableParam::scale, {}), 0.3, 100},
        {"no keyframes: rotation's default", curve(AnimatableParam::rotation, {}), 0.3, 0},
        {"one keyframe everywhere", curve(AnimatableParam::opacity, {{0.4, 30, I::ease}}), 0.9, 30},
        {"before the first: the first value",
         curve(AnimatableParam::scale, {{0.5, 50, I::linear}, {1, 100, I::linear}}), 0.2, 50},
        {"at a keyframe", curve(AnimatableParam::scale, {{0.5, 50, I::linear}, {1, 100, I::linear}}), 0.5, 50},
        {"past the last", curve(AnimatableParam::scale, {{0.5, 50, I::linear}, {1, 100, I::linear}}), 1.5, 100},
        {"ease", curve(AnimatableParam::scale, {{0, 0, I::ease}, {1, 100, I::ease}}), 0.25, 15.625},
        {"ease in", curve(AnimatableParam::scale, {{0, 0, I::easeIn}, {1, 100, I::ease}}), 0.25, 6.25},
        {"ease out", curve(AnimatableParam::scale, {{0, 0, I::easeOut}, {1, 100, I::ease}}), 0.25, 43.75},
        {"linear", curve(AnimatableParam::scale, {{0, 0, I::linear}, {1, 100, I::ease}}), 0.25, 25},
        {"custom runs linearly", curve(AnimatableParam::scale, {{0, 0, I::custom}, {1, 100, I::ease}}), 0.25, 25},
        {"hold", curve(AnimatableParam::scale, {{0, 0, I::hold}, {1, 100, I::ease}}), 0.25, 0},
        {"hold ends at the next", curve(AnimatableParam::scale, {{0, 0, I::hold}, {1, 100, I::ease}}), 1, 100},
        {"stored out of order", curve(AnimatableParam::scale, {{1, 100, I::ease}, {0, 0, I::linear}}), 0.25, 25},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.value(c.at), c.value, 1e-9) << c.name;

    // The JSON form round-trips, and a parameter or interpolation that names no case fails.
    const AnimCurve original = cases[6].curve;
    // cases[6] is the "ease" row, whose text contains both names altered below. A row inserted
    // before it would change the curve under test, and if "Ease" were missing the replacement
    // would do nothing and the decode would succeed.
    const auto text = encodeValue(original);
    ASSERT_TRUE(text);
    EXPECT_EQ(decodeValue<AnimCurve>(*text), original);
    // Names match by exact case, so a lower-case spelling has to be refused instead of falling
    // back to a default.
    EXPECT_FALSE(decodeValue<AnimCurve>(QByteArray(*text).replace("\"Scale\"", "\"scale\"")));
    EXPECT_FALSE(decodeValue<AnimCurve>(QByteArray(*text).replace("\"Ease\"", "\"ease\"")));
}

TEST(KeyframeCurves, KeyframeListEntriesRoundTripTheirJson)
{
    ClipKeyframe k;
    k.parameter = QStringLiteral("opacity");
    k.frame = 12;
    k.value = 0.5;
    k.interpolation = ClipKeyframeInterpolation::bezier;
    const auto text = encodeValue(k);
    ASSERT_TRUE(text);
    EXPECT_EQ(decodeValue<ClipKeyframe>(*text), k);
    // The stored name is the short one; a longer, display-like spelling does not decode.
    EXPECT_FALSE(decodeValue<ClipKeyframe>(QByteArray(*text).replace("\"Bezier\"", "\"Custom Bezier\"")));
    // The copy keeps k's id, so equality has to look at the other fields too.
    ClipKeyframe moved = k;
    moved.frame = 13;
    EXPECT_NE(moved, k) << "the same id at another frame is another keyframe";
}

// Effects apply in list order. Each overwrites just the values it animates and leaves the others
// as the earlier effects or the clip's own transform set them.
TEST(ClipMotion, EffectsSetTheValuesTheyAnimateInStackOrder)
{
    struct Case {
        const char* name;
        Clip clip;
        qint64 frame;
        Transform expected;
    };
    // Frame 10 is midway between the keys at 0 and 20, so 0 to 100 gives 50 and 1 to 2 gives 1.5.
    Transform halfway;
    halfway.positionX = 50;
    halfway.scale = 1.5;
    Transform curved;
    curved.positionX = 50; // the keyframes' value stays
    curved.scale = 1.5;
    // Curves run on normalized time: 10 / 40 = 0.25, and a quarter of 180 is 45. The opacity curve
    // holds its first value, 25 percent, until the next keyframe.
    curved.rotation = 45;
    curved.opacity = 0.25;
    Transform later;
    later.positionX = 50;
    later.scale = 3; // the curve comes after the keyframes: it wins
    Transform pathQuarter;
    // Time 0.25 eased both ways is 0.15625, so x is 0.190625 of the width and positionX is -49.5.
    pathQuarter.positionX = (0.05 + 0.9 * 0.15625 - 0.5) * kProject.width(); // eased both ways
    pathQuarter.positionY = (0.5 - 0.5) * kProject.height();
    Transform looped; // loop twice, the second pass backwards: at 0.6, 0.8 along the path
    // Frame 24 is 0.6 of the clip; two loops make that 1.2 passes, 0.2 into the second, which
    // reversed is 0.8. The result is 48 and -27, negative because node y grows downwards.
    looped.positionX = (0.8 - 0.5) * kProject.width();
    looped.positionY = (0.5 - 0.8) * kProject.height();
    const QMap<QString, CodableValue> loopTwiceReversed{{QStringLiteral("loop"), CodableValue(true)},
                                                        {QStringLiteral("loopCount"), CodableValue(2)},
                                                        {QStringLiteral("reverseOnLoop"), CodableValue(true)}};
    Effect linearPath = pathEffect({{0.0, 0.0, 0.0}, {1.0, 1.0, 1.0}}, loopTwiceReversed);
    // Linear nodes without easing, so the pass runs evenly.
    {
        // The easing flags live inside the JSON text, so it is decoded, changed and written back.
        // With easing left on, 0.8 would become 0.896 and miss the expected point.
        auto nodes = *decodeValue<QList<MotionPathNode>>(
            linearPath.parameters[QStringLiteral("nodesJSON")].asString()->toUtf8());
        for (MotionPathNode& n : nodes)
            n.easeIn = n.easeOut = false;
        linearPath.parameters.insert(QStringLiteral("nodesJSON"), QString::fromUtf8(*encodeValue(nodes)));
    }
    const Effect keys =
        transformEffect({keyAt("positionX", 0, CodableValue(0.0)), keyAt("positionX", 20, CodableValue(100.0)),
                         keyAt("scale", 0, CodableValue(1.0)), keyAt("scale", 20, CodableValue(2.0))});
    // The clip owns its copy of the effect, so switching it off here leaves keys enabled for the
    // other cases.
    Clip disabled = movingClip({keys});
    disabled.editDetails().effects[0].enabled = false;
    const Case cases[] = {
        {"keyframes halfway", movingClip({keys}), 10, halfway},
        {"keyframes, then curves for other values",
         movingClip({keys, curvesEffect("Rotation", {{0, 0, "Linear"}, {1, 180, "Linear"}}),
                     curvesEffect("Opacity", {{0, 25, "Hold"}, {1, 100, "Linear"}})}),
         10, curved},
        {"a later effect wins", movingClip({keys, curvesEffect("Scale", {{0, 300, "Linear"}})}), 10, later},
        {"a disabled effect is left out", disabled, 10, Transform()},
        {"path at a quarter", movingClip({pathEffect({{0.05, 0.5, 0}, {0.95, 0.5, 1}})}), 10, pathQuarter},
        {"looped path played back", movingClip({linearPath}), 24, looped},
    };
    for (const Case& c : cases) {
        const Transform t = ClipMotion::transformAt(c.clip, c.frame, kProject);
        EXPECT_NEAR(t.positionX, c.expected.positionX, 1e-9) << c.name;
        EXPECT_NEAR(t.positionY, c.expected.positionY, 1e-9) << c.name;
        EXPECT_NEAR(t.scale, c.expected.scale, 1e-9) << c.name;
        EXPECT_NEAR(t.rotation, c.expected.rotation, 1e-9) << c.name;
        EXPECT_NEAR(t.opacity, c.expected.opacity, 1e-9) << c.name;
    }
}

TEST(ClipMotion, PathsTurnAlongTheirDirectionAndSmoothThroughTheirNodes)
{
    const QMap<QString, CodableValue> turning{{QStringLiteral("rotateToPath"), CodableValue(true)}};
    // Down and to the right at 45° on screen (in pixels) is a clockwise turn of 45°.
    const Clip diagonal = movingClip({pathEffect({{0.0, 0.0, 0}, {0.9, 1.6, 1}}, turning)});
    EXPECT_NEAR(ClipMotion::transformAt(diagonal, 20, kProject).rotation,
                std::atan2(1.6 * 90, 0.9 * 160) * 180 / std::numbers::pi, 1e-9);
    // A smooth path passes through every node at its time, and bends between them.
    const QMap<QString, CodableValue> smooth{{QStringLiteral("smoothPath"), CodableValue(true)}};
    const Clip arc = movingClip({pathEffect({{0.1, 0.7, 0}, {0.5, 0.15, 0.5}, {0.9, 0.7, 1}}, smooth)});
    // Frame 20 is time 0.5, exactly the middle node: centred in x and 0.35 * 90 = 31.5 pixels
    // above the centre.
    const Transform top = ClipMotion::transformAt(arc, 20, kProject);
    EXPECT_NEAR(top.positionX, 0, 1e-9);
    EXPECT_NEAR(top.positionY, (0.5 - 0.15) * 90, 1e-9);
    const Clip straight = movingClip({pathEffect({{0.1, 0.7, 0}, {0.5, 0.15, 0.5}, {0.9, 0.7, 1}})});
    // Frame 10 is halfway through the first segment, where the straight path sits at y 0.425, or
    // 6.75 pixels up. The smooth one must bulge over a pixel higher, which tells it from straight
    // lines that meet the same nodes.
    EXPECT_GT(ClipMotion::transformAt(arc, 10, kProject).positionY,
              ClipMotion::transformAt(straight, 10, kProject).positionY + 1);
}

TEST(ClipMotion, BadMotionGivesTheClipsOwnTransform)
{
    // The nodes parse as JSON, but a text stands where a number belongs, so decoding the list
    // fails.
    Effect broken = pathEffect({});
    broken.parameters.insert(QStringLiteral("nodesJSON"), QStringLiteral("[{\"normalizedX\": \"left\"}]"));
    Effect wrongCurves = curvesEffect("Scale", {{0, 200, "Linear"}});
    wrongCurves.parameters.insert(QStringLiteral("curves"), CodableValue(QStringLiteral("not a list")));
    // The two values are finite but their difference, -2e308, exceeds what a double can hold.
    // Interpolating as a + (b - a) * t would therefore give infinity at frame 5.
    const Effect huge =
        transformEffect({keyAt("positionX", 0, CodableValue(1e308)), keyAt("positionX", 10, CodableValue(-1e308))});
    for (const Clip& clip : {movingClip({broken}), movingClip({wrongCurves}), movingClip({huge})}) {
        // The first frame, one between the huge keys, and the clip's last frame, well past the key
        // at 10.
        for (qint64 f : {0, 5, 40}) {
            const Transform t = ClipMotion::transformAt(clip, f, kProject);
            for (double v : {t.positionX, t.positionY, t.scale, t.rotation, t.opacity})
                EXPECT_TRUE(std::isfinite(v));
        }
    }
    // An unreadable path must leave the transform exactly as it was, not merely finite.
    EXPECT_EQ(ClipMotion::transformAt(movingClip({broken}), 5, kProject), Transform());
}

// Drawn: at a keyframe the picture is the static placement of the keyframe's
// values, and a linear position ramp matches ffmpeg's overlay moving by the same
// expression.
TEST(ClipMotion, DrawnMotionMatchesTheStaticPlacementAndFfmpegOverlay)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source = fixtures.make(QStringLiteral("motion_testsrc2_80x46_2s_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=80x46:r=30:d=2", "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(source.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("s");
    asset.filePath = source;
    asset.frameRate = 30;
    asset.durationFrames = 60;
    asset.width = 80;
    asset.height = 46;
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};
    Effect asItIs;
    asItIs.id = QStringLiteral("conform");
    asItIs.type = EffectTypeName::spatialConform;
    // Draws the source at its own 80x46 size instead of fitting it to the frame, which the
    // overlay's fixed offsets rely on.
    asItIs.parameters.insert(QStringLiteral("mode"), QStringLiteral("none"));

    const Clip ramp = movingClip(
        {asItIs,
         transformEffect({keyAt("positionX", 0, CodableValue(0.0)), keyAt("positionX", 30, CodableValue(60.0))})},
        31);
    // The ramp moves 60 pixels in 30 frames, a whole 2 pixels per frame, so no resampling blurs
    // the comparison.
    test::TimelinePictures moving(test::timelineOf({ramp}), assets, QSize(160, 90));
    // An 80x46 picture centred in 160x90 starts at x = 40, y = 22. At 30 fps, 60*t matches the
    // ramp: frame 15 is t = 0.5, so x = 70, as with positionX 30. Working in gbrp keeps chroma
    // subsampling out of the reference.
    const QList<QImage> overlay =
        test::ffmpegFrames(source, QSize(160, 90),
                           QStringLiteral("color=black:s=160x90:r=30:d=2,format=gbrp[bg];[in]format=gbrp[src];"
                                          "[bg][src]overlay=x='40+60*t':y=22:shortest=1:format=gbrp[out]"));
    ASSERT_GE(overlay.size(), 31);
    for (qint64 f = 0; f <= 30; f += 3)
        EXPECT_GE(test::psnr(moving.frame(f).convertToFormat(QImage::Format_RGB32), overlay[f]), 35.0) << "frame " << f;

    // At the keyframe the moving clip is the still clip at the keyframe's values.
    Clip still = movingClip({asItIs}, 31);
    still.editDetails().transform.positionX = 60;
    test::TimelinePictures placed(test::timelineOf({still}), assets, QSize(160, 90));
    // Both pictures come from the same renderer, so the limit is near identity, unlike the 35 dB
    // allowed against ffmpeg.
    EXPECT_GE(test::psnr(moving.frame(30), placed.frame(30)), 99.0);
}

} // namespace
} // namespace oryn
