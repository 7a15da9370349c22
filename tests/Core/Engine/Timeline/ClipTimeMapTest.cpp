// The one time map of a clip: which source frame each of its frames shows, checked
// by hand on ramps, keyframes, retime ramps, freezes and reverses, and drawn by the
// renderer against ffmpeg's own decode of the frames it names.
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Models/Animation/ClipRetimingSettings.h"
#include "Core/Models/Animation/SpeedRampPoint.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

// Takes pairs of normalised time and speed and stores them as JSON text, the form the time map
// reads. Two points at the same time make a sudden step. ADD_FAILURE is used because the fatal
// assertions need a function that returns void; after a failure the test goes on with an empty
// list.
Effect rampEffect(const QList<std::pair<double, double>>& points)
{
    QList<SpeedRampPoint> list;
    for (const auto& [at, speed] : points) {
        SpeedRampPoint p;
        p.normalizedTime = at;
        p.speedFactor = speed;
        list.append(p);
    }
    Effect e;
    e.id = QStringLiteral("ramp");
    e.type = EffectTypeName::speedRamp;
    const auto text = encodeValue(list);
    if (!text)
        ADD_FAILURE() << "the points do not encode";
    e.parameters.insert(QStringLiteral("pointsJSON"), QString::fromUtf8(text.value_or("[]")));
    return e;
}

Effect retimeEffect(const ClipRetimingSettings& settings)
{
    Effect e;
    e.id = QStringLiteral("retime");
    e.type = EffectTypeName::videoRetime;
    e.parameters.insert(QStringLiteral("settingsJSON"), QString::fromUtf8(*encodeValue(settings)));
    return e;
}

// The source range is as long as the clip, so it fits speed 1 exactly: clipOf(10, 60) covers
// source frames 10 up to 70. The drawing test relies on both ids, "c" to find the clip in the
// graph and "s" to match its asset.
Clip clipOf(qint64 in, qint64 duration)
{
    Clip c = test::clipAt("c", 0, duration);
    c.assetId = QStringLiteral("s");
    c.sourceInFrame = in;
    c.sourceOutFrame = in + duration;
    return c;
}

// Takes the clip by value, so the helpers can be nested. The reversed flag stays unset unless
// asked for, which is a different input from false.
Clip withSpeed(Clip c, double speed, bool reversed = false)
{
    c.editDetails().speed = speed;
    if (reversed)
        c.editDetails().reversed = true;
    return c;
}

Clip withEffect(Clip c, const Effect& e)
{
    c.editDetails().effects.append(e);
    return c;
}

// Keeps the keys in the order given, so that a test can pass them unsorted.
Clip withKeys(Clip c, QList<SpeedKeyframe> keys)
{
    c.editDetails().speedKeyframes = std::move(keys);
    return c;
}

SpeedKeyframe key(qint64 at, double velocity, bool ease)
{
    SpeedKeyframe k;
    k.timelineOffset = at;
    k.velocity = velocity;
    k.ease = ease;
    return k;
}

// On a clip of 60 frames the speed climbs from 1 to 2 over the first 10, and the picture freezes
// from frame 50 on. With source in at 10, frame 10 is at 10 + 10 × 1.5 = 25, and the freeze holds
// 25 + 40 × 2 = 105.
ClipRetimingSettings rampedRetime()
{
    ClipRetimingSettings s;
    s.speed = 2;
    s.rampInFrames = 10;
    s.freezeAtEnd = true;
    s.freezeDurationFrames = 10;
    return s;
}

TEST(ClipTimeMap, SourcePositionIsTheIntegralOfTheVelocity)
{
    // The position is source in plus the area under the speed curve. For the ramped preset over
    // 100 frames, the first 30 average 0.6 and add 18, giving 28; the middle 40 at 0.2 add 8 and
    // the last 30 add 18, giving 54. Outside the points the speed is 1: 10 + 10 + 20 × 2 + 10 =
    // 70. A ramp at -1 starts from the range's end, 70, and comes back to 10.
    struct Case {
        const char* name;
        Clip clip;
        double at;
        double source;
    } cases[] = {
        {"constant double speed", withSpeed(clipOf(10, 60), 2), 3, 16},
        {"reversed starts at the range's end", withSpeed(clipOf(10, 60), 1, true), 0, 70},
        {"reversed ends at source in", withSpeed(clipOf(10, 60), 1, true), 60, 10},
        {"ramp hold keeps the frame reached",
         withEffect(clipOf(10, 60), rampEffect({{0, 1}, {0.5, 1}, {0.5, 0}, {1, 0}})), 45, 40},
        {"ramped preset, inside the slow part",
         withEffect(clipOf(10, 100), rampEffect({{0, 1}, {0.3, 0.2}, {0.7, 0.2}, {1, 1}})), 30, 28},
        {"ramped preset, at the end: the average speed",
         withEffect(clipOf(10, 100), rampEffect({{0, 1}, {0.3, 0.2}, {0.7, 0.2}, {1, 1}})), 100, 54},
        {"ramp reverse plays the range backwards", withEffect(clipOf(10, 60), rampEffect({{0, -1}, {1, -1}})), 0, 70},
        {"ramp reverse, its end", withEffect(clipOf(10, 60), rampEffect({{0, -1}, {1, -1}})), 60, 10},
        {"normal speed outside the points", withEffect(clipOf(10, 40), rampEffect({{0.25, 2}, {0.75, 2}})), 40, 70},
        {"before the first point", withEffect(clipOf(10, 40), rampEffect({{0.25, 2}, {0.75, 2}})), 10, 20},
        {"keyframe eases over a quarter second", withKeys(clipOf(10, 60), {key(0, 1, false), key(30, 2, true)}), 30,
         43.75},
        {"keyframe segment after the ease", withKeys(clipOf(10, 60), {key(0, 1, false), key(30, 2, true)}), 40, 63.75},
        {"keyframe without ease changes at once", withKeys(clipOf(0, 60), {key(20, 3, false)}), 30, 50},
        {"retime ramp in then double speed", withEffect(withSpeed(clipOf(10, 60), 2), retimeEffect(rampedRetime())), 10,
         25},
        {"retime end freeze holds", withEffect(withSpeed(clipOf(10, 60), 2), retimeEffect(rampedRetime())), 55, 105},
        {"a speed that is not a number plays normally", withSpeed(clipOf(10, 60), std::nan("")), 5, 15},
        {"a huge speed is limited", withSpeed(clipOf(0, 60), 1e300), 1, ClipTimeMap::kMaxSpeed},
    };
    for (const Case& c : cases) {
        // The rate of 30 makes the quarter-second ease 7.5 frames long, ending at its key. For the
        // key at 30, that is 22.5 frames at speed 1 and 7.5 averaging 1.5, so 10 + 22.5 + 11.25 =
        // 43.75; ten more frames at speed 2 give 63.75.
        const ClipTimeMap map = ClipTimeMap::of(c.clip, 30);
        EXPECT_NEAR(map.sourceFrameAt(c.at), c.source, 1e-9) << c.name;
    }
}

TEST(ClipTimeMap, FramesArePickedByQualityAndHeldInsideTheMedia)
{
    // The default media length of 0 sets no upper edge, so the backwards case can still show 69.5;
    // only the last case passes a length, 90.
    const auto picked = [](Clip c, std::optional<RetimerQuality> quality, qint64 frame, qint64 media = 0) {
        c.editDetails().retimerQuality = quality;
        return ClipTimeMap::of(c, 30, media).shownAt(frame);
    };
    // Shown frames are given by their middles, and a weight of 0 means the first one alone.
    // Backwards, position 70 lies on a frame boundary and shows frame 69, hence 69.5. At speed
    // 0.25, frame 1 is at 10.25 and mixes a quarter of frame 11 into frame 10. At speed 4, frame
    // 50 would be at 210 and is held at the last of 90 frames, 89.5.
    struct Case {
        const char* name;
        ShownSourceFrames shown;
        ShownSourceFrames expected;
    } cases[] = {
        {"forward shows the frame on screen",
         picked(withSpeed(clipOf(10, 60), 1.5), RetimerQuality::none, 1),
         {11.5, 0, 0}},
        {"backwards shows the frame just before",
         picked(withSpeed(clipOf(10, 60), 1, true), RetimerQuality::none, 0),
         {69.5, 0, 0}},
        {"slow motion blends the neighbours",
         picked(withSpeed(clipOf(10, 60), 0.25), RetimerQuality::frameBlend, 1),
         {10.5, 11.5, 0.25f}},
        {"sampling does not blend", picked(withSpeed(clipOf(10, 60), 0.25), RetimerQuality::none, 3), {10.5, 0, 0}},
        {"past the media the edge frame holds",
         picked(withEffect(clipOf(10, 60), rampEffect({{0, 4}, {1, 4}})), RetimerQuality::none, 50, 90),
         {89.5, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.name;

    // The nearest-frame quality of the retime settings rounds the position.
    ClipRetimingSettings nearest;
    nearest.speed = 0.75;
    nearest.quality = RetimeQuality::nearestFrame;
    const Clip c = withEffect(withSpeed(clipOf(0, 60), 0.75), retimeEffect(nearest));
    // The position is 2 × 0.75 = 1.5, and the 1.5 expected is the middle of source frame 1;
    // rounding up would give 2.5.
    EXPECT_EQ(ClipTimeMap::of(c, 30).shownAt(2), ShownSourceFrames({1.5, 0, 0})); // halfway: the earlier
}

// Outside input never puts a number that is not finite into the map, nor a
// position outside what the speeds allow.
TEST(ClipTimeMap, BadRampsGiveASaneMap)
{
    QList<std::pair<double, double>> many;
    // 7919 shares no factor with 10000, so the times take each of the 10000 steps once in
    // scrambled order. Every third one is then made negative, and every fifth point gets a huge
    // speed.
    for (int i = 0; i < 10000; ++i)
        many.append({double((i * 7919) % 10000) / 10000.0 * (i % 3 == 0 ? -1 : 1), i % 5 == 0 ? 1e9 : -0.5});
    // The distance between times of -1e308 and 1e308 is more than a double can hold, so a plain
    // subtraction would give infinity and spoil what is computed from it.
    many.append({-1e308, 2});
    many.append({0.5, 1e308});
    many.append({1e308, -1e308});
    Effect malformed = rampEffect({});
    // Replaces the valid text under the same key with an array that is never closed.
    malformed.parameters.insert(QStringLiteral("pointsJSON"), QStringLiteral("[{\"id\":1}"));
    struct Case {
        const char* name;
        Clip clip;
    } cases[] = {
        {"10000 unsorted points, huge and negative", withEffect(clipOf(0, 300), rampEffect(many))},
        {"malformed points fall back to the clip's speed", withEffect(withSpeed(clipOf(0, 300), 2), malformed)},
        {"keyframes at negative and unsorted times",
         withKeys(clipOf(0, 300), {key(200, 2, true), key(-50, std::nan(""), true), key(100, 1e12, false)})},
    };
    for (const Case& c : cases) {
        const ClipTimeMap map = ClipTimeMap::of(c.clip, 30, 300);
        for (qint64 f = 0; f <= 300; f += 7) {
            const double s = map.sourceFrameAt(double(f));
            ASSERT_TRUE(std::isfinite(s)) << c.name << " at " << f;
            // The small tolerance is for rounding in the summed position; the frame to show,
            // checked below, has to lie inside the 300 frames exactly.
            EXPECT_GE(s, -1e-6) << c.name << " at " << f; // never before the file's start
            EXPECT_LE(std::abs(map.velocityAt(double(f))), ClipTimeMap::kMaxSpeed) << c.name;
            const ShownSourceFrames shown = map.shownAt(f);
            EXPECT_TRUE(shown.first >= 0 && shown.first < 300) << c.name << " at " << f;
        }
    }
    // Picks the malformed case by its place in the array, so reordering the cases breaks this
    // line. Speed 2 from source 0 puts frame 10 at 20.
    EXPECT_NEAR(ClipTimeMap::of(cases[1].clip, 30).sourceFrameAt(10), 20, 1e-9);
}

// Every frame the renderer draws for a retimed clip is ffmpeg's decode of the
// source frame the map names, and the clip keeps its length on the timeline.
TEST(ClipTimeMap, DrawnFramesAreTheSourceFramesTheMapNames)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QSize size(160, 90);
    // FFV1 is lossless and bgr0 keeps full colour for each pixel, so differences found below come
    // from drawing and not from the encoding of the source.
    const QString source = fixtures.make(QStringLiteral("timemap_testsrc2_160x90_3s_v1.mkv"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30:d=3", "-c:v", "ffv1", "-pix_fmt", "bgr0", out});
    });
    ASSERT_FALSE(source.isEmpty());
    const QList<QImage> reference = test::ffmpegFrames(source, size);
    ASSERT_EQ(reference.size(), 90);
    MediaAsset asset;
    asset.id = QStringLiteral("s");
    asset.filePath = source;
    asset.frameRate = 30;
    asset.durationFrames = 90;
    asset.width = size.width();
    asset.height = size.height();
    const QHash<QString, MediaAsset> assets{{asset.id, asset}};

    // Sets the quality to none so that one source frame is drawn at a time. The last case leaves
    // the quality unset and is expected to blend.
    const auto sampled = [](Clip c) {
        c.editDetails().retimerQuality = RetimerQuality::none;
        return c;
    };
    struct Case {
        const char* name;
        Clip clip;
        bool blends = false;
    } cases[] = {
        {"ramp 100→20→100", sampled(withEffect(clipOf(20, 45), rampEffect({{0, 1}, {0.3, 0.2}, {0.7, 0.2}, {1, 1}})))},
        {"ramp with a hold",
         sampled(withEffect(clipOf(20, 45), rampEffect({{0, 2}, {0.4, 2}, {0.4, 0}, {0.6, 0}, {0.6, 1}})))},
        {"ramp backwards", sampled(withEffect(clipOf(20, 45), rampEffect({{0, -1.5}, {1, -0.5}})))},
        {"ramp past the media holds its edge", sampled(withEffect(clipOf(20, 45), rampEffect({{0, 3}, {1, 3}})))},
        {"speed keyframes with ease",
         sampled(withKeys(clipOf(10, 45), {key(0, 0.5, false), key(20, 2, true), key(35, -1, true)}))},
        {"retime ramp and end freeze", sampled(withEffect(withSpeed(clipOf(10, 45), 2), retimeEffect(rampedRetime())))},
        {"blended slow ramp", withEffect(clipOf(20, 45), rampEffect({{0, 0.3}, {1, 0.6}})), true},
    };
    // Draws all 45 frames of each case. In the ramp past the media, frame 23 is at 20 + 23 × 3 =
    // 89, the last of the 90 source frames, and from frame 24 on that picture has to hold.
    for (const Case& c : cases) {
        test::TimelinePictures pictures(test::timelineOf({c.clip}), assets, size);
        const ClipTimeMap& map = pictures.graph().clips.value(QStringLiteral("c")).time;
        EXPECT_EQ(map, ClipTimeMap::of(c.clip, 30, 90, 30)) << c.name;
        // The clip covers frames 0 to 44 whatever its speed, so there must be a layer at 44 and
        // none at 45.
        EXPECT_FALSE(pictures.graph().plan.layersAt(44).isEmpty()) << c.name << ": the clip keeps its length";
        EXPECT_TRUE(pictures.graph().plan.layersAt(45).isEmpty()) << c.name;
        bool blended = false;
        for (qint64 f = 0; f < 45; ++f) {
            const ShownSourceFrames shown = map.shownAt(f);
            // The map names a frame by its middle, so rounding down gives its index: 20.5 is
            // picture 20.
            const int a = int(std::floor(shown.first));
            ASSERT_TRUE(a >= 0 && a < 90) << c.name << " frame " << f;
            QImage expected = reference[a];
            if (shown.weight > 0) {
                blended = true;
                const QImage& b = reference[int(std::floor(shown.second))];
                for (int y = 0; y < expected.height(); ++y) {
                    // The image shares its pixels with the reference until scanLine detaches it,
                    // so writing here leaves the reference unchanged for later frames and cases.
                    auto* line = reinterpret_cast<QRgb*>(expected.scanLine(y));
                    const auto* other = reinterpret_cast<const QRgb*>(b.constScanLine(y));
                    for (int x = 0; x < expected.width(); ++x) {
                        // Moves p towards q by the weight: 100 and 200 at 0.25 give 125.
                        const auto mix = [&](int p, int q) { return int(std::lround(p + (q - p) * shown.weight)); };
                        line[x] = qRgb(mix(qRed(line[x]), qRed(other[x])), mix(qGreen(line[x]), qGreen(other[x])),
                                       mix(qBlue(line[x]), qBlue(other[x])));
                    }
                }
            }
            const QImage drawn = pictures.frame(f).convertToFormat(QImage::Format_RGB32);
            // The bar is lower for blended frames, whose expected pixels are mixed and rounded
            // here instead of being decoded.
            EXPECT_GE(test::psnr(drawn, expected), shown.weight > 0 ? 40.0 : 45.0)
                << c.name << " frame " << f << " source " << a;
        }
        // Fails if a sampled case ever blends, and also if the blended case never does, which
        // would leave the mixing above untested.
        EXPECT_EQ(blended, c.blends) << c.name;
    }
}

} // namespace
} // namespace oryn
