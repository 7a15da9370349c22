// The mix plays a clip whose speed changes through the same time map as its picture.
#include "Core/Engine/ClipTimeMap.h"
#include "Core/Models/SpeedRampPoint.h"
#include "MixTestTimeline.h"
#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::kSamplesPerFrame;

TEST(ClipTimeMap, TheMixPlaysSoundThroughTheSameMap)
{
    // A ramp: sample n holds n / 1e6 on both sides, so each output sample names the
    // source position it played.
    QList<float> ramp(48000 * 4 * 2);
    for (qsizetype i = 0; i < ramp.size() / 2; ++i)
        ramp[2 * i] = ramp[2 * i + 1] = float(i) / 1e6f;
    test::MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("r"), ramp);
    Clip clip = test::soundClip("s", NLEClipType::audio, 0, 30, "r");
    clip.sourceInFrame = 10;
    QList<SpeedRampPoint> points;
    for (const auto& [at, speed] : {std::pair{0.0, 0.5}, {0.6, 1.5}, {0.6, 0.0}, {1.0, 0.0}}) {
        SpeedRampPoint p;
        p.normalizedTime = at;
        p.speedFactor = speed;
        points.append(p);
    }
    Effect e;
    e.type = QStringLiteral("speed_ramp");
    e.parameters.insert(QStringLiteral("pointsJSON"), QString::fromUtf8(encodeValue(points).value_or("[]")));
    clip.editDetails().effects.append(e);
    const ClipTimeMap map = ClipTimeMap::of(clip, 30);

    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {clip};
    auto mix = test::makeMix(timeline, sounds);
    ASSERT_NE(mix, nullptr);
    // In blocks smaller than the mix's own, so block edges fall inside the ramp.
    QList<float> out;
    for (qint64 at = 0; at < 30 * kSamplesPerFrame; at += 1000)
        out.append(test::renderMix(*mix, at, 1000));
    for (qint64 i = 0; i < 30 * kSamplesPerFrame; i += 97) {
        const double t = double(i) / double(kSamplesPerFrame);
        const double expected = t < 18 ? map.sourceFrameAt(t) * double(kSamplesPerFrame) / 1e6 : 0.0; // held: silent
        ASSERT_NEAR(out[2 * i], expected, 2e-6) << "sample " << i;
    }
}

} // namespace
} // namespace oryn
