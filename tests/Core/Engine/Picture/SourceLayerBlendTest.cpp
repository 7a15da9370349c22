// Source clips stacked on the timeline draw as their own pictures composited one
// over the other by the compositing rule: a blended or faded layer straight onto
// what lies beneath, a keyed layer as its keyed picture laid over it.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/BlendFormulas.h"
#include "Core/Engine/Picture/ClipPlacement.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/AdvancedColorState.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace oryn {
namespace {

using test::MediaFixtures;

// The lavfi sources below spell out the same 320x180, so a change here must be made in those
// strings too, or the clips would no longer fill the frame one to one.
constexpr QSize kSize(320, 180);

// FFV1 in yuv444p keeps every sample without chroma subsampling, so a clip adds no coding noise
// that would use up the one code value the first test allows. Callers must check for an empty
// path, as both tests do before they build any asset.
QString lossless(MediaFixtures& fixtures, const QString& name, const QString& source)
{
    return fixtures.make(name + QStringLiteral("_v1.mkv"), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", source, "-t", "2", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
    });
}

MediaAsset assetOf(const char* id, const QString& path)
{
    MediaAsset a;
    a.id = QString::fromLatin1(id);
    a.name = a.id;
    a.filePath = path;
    a.frameRate = 30;
    // Two seconds at 30 frames a second, the length lossless() encodes, so this must change
    // together with the "-t" argument there.
    a.durationFrames = 60;
    a.width = kSize.width();
    a.height = kSize.height();
    return a;
}

Clip clipOf(const char* id, const char* asset, qint64 lane = 0)
{
    Clip c = test::clipAt(id, 0, 60, lane);
    c.assetId = QString::fromLatin1(asset);
    return c;
}

// The loop runs over a's size and reads b at the same places, so b must be at least as large.
// Alpha is left out: pixels (10, 20, 30) and (12, 20, 25) give 5, whatever their opacity.
int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

// The expected picture is worked out outside the timeline: each clip is rendered alone, then the
// two pictures are joined by BlendFormulas or, for the key, by the effect's kernel and drawPlaced.
// The stacked render has to agree with that.
TEST(BlendModes, SourceLayersDrawAsTheirPicturesCompositedByTheRule)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString base = lossless(fixtures, QStringLiteral("stack_base"), QStringLiteral("testsrc2=s=320x180:r=30"));
    const QString top =
        lossless(fixtures, QStringLiteral("stack_top"), QStringLiteral("testsrc2=s=320x180:r=30,hflip,hue=h=90"));
    const QString screen = lossless(fixtures, QStringLiteral("stack_screen"),
                                    QStringLiteral("color=c=0x14B43C:s=320x180:r=30,"
                                                   "drawbox=x=120:y=40:w=80:h=100:color=0xC89070:t=fill"));
    ASSERT_FALSE(base.isEmpty() || top.isEmpty() || screen.isEmpty());
    const QHash<QString, MediaAsset> assets{
        {"a", assetOf("a", base)}, {"b", assetOf("b", top)}, {"c", assetOf("c", screen)}};
    // The screen clip's background 0x14B43C is red 20, green 180, blue 60, so its hue is 60 × (2 +
    // (60 − 20) / 160) = 135, exactly the key's. The box, 0xC89070, has a hue near 22, far outside
    // the range of 30, and so stays in the picture.
    KeyerParams key;
    key.keyHue = 135;
    key.hueRange = 30;
    key.softness = 0.05;
    // Each mode name goes both into the clip's transform and through BlendFormulas::fromStored,
    // whose result is dereferenced unchecked, so a name added here must be one it knows. The keyed
    // case never reaches that call.
    const struct {
        const char* asset;
        const char* mode;
        double opacity;
        bool keyed;
    } cases[] = {{"b", "Multiply", 0.6, false},   {"b", "screen", 1.0, false}, {"b", "Normal", 0.5, false},
                 {"b", "Soft Light", 0.8, false}, {"b", "Hue", 0.7, false},    {"c", "Normal", 1.0, true}};
    // The lower clip is the same in each case, so its renderer is built once and serves them all.
    test::TimelinePictures under(test::timelineOf({clipOf("base", "a")}), assets, kSize);
    for (const auto& c : cases) {
        Clip layer = clipOf("layer", c.asset, 1);
        if (c.keyed)
            layer.editDetails().effects.append(key.toEffect());
        // Built from a fresh clip, not from layer, so it has neither the key nor the blend mode
        // nor the opacity: those are applied by hand below, and would count twice if they were
        // already in this picture.
        test::TimelinePictures alone(test::timelineOf({clipOf("layer", c.asset)}), assets, kSize);
        layer.editDetails().transform.blendMode = QString::fromLatin1(c.mode);
        layer.editDetails().transform.opacity = c.opacity;
        test::TimelinePictures stacked(test::timelineOf({clipOf("base", "a")}, {layer}), assets, kSize);
        for (const qint64 frame : {3, 31}) {
            const QImage below = under.frame(frame);
            QImage want;
            if (c.keyed) {
                // The key's own picture of the layer, laid over the frame beneath.
                const EffectNode* node = EffectNodeRegistry::shared().find(QStringLiteral("chroma_key"));
                ASSERT_NE(node, nullptr);
                NodeContext context;
                context.frameSize = kSize;
                context.projectSize = QSizeF(kSize);
                // The kernel works on the working form of a frame, hence fromPicture on the way
                // in. The parameters are sampled at the same frame number as the stacked render
                // uses.
                const QImage keyedLayer =
                    node->kernel({WorkingFrame::fromPicture(alone.frame(frame))},
                                 EffectNodeRegistry::shared().sample(key.toEffect(), frame), context);
                // drawPlaced draws into the canvas, so it gets pixels of its own; below is still
                // needed unchanged for the last check of the loop.
                QImage canvas = WorkingFrame::fromPicture(below).copy();
                LayerNodes::drawPlaced(canvas, keyedLayer,
                                       ClipPlacement::of({}, QSizeF(kSize), QSizeF(kSize), QSizeF(kSize)));
                want = WorkingFrame::toOutput(canvas);
            } else {
                want = WorkingFrame::toOutput(BlendFormulas::composite(
                    below, alone.frame(frame), *BlendFormulas::fromStored(QString::fromLatin1(c.mode)), c.opacity));
            }
            const QImage got = stacked.frame(frame);
            ASSERT_EQ(got.size(), kSize);
            // One code value is left for rounding, since the expected picture and the stacked one
            // reach their output by different routes.
            EXPECT_LE(largestDifference(got, want), 1) << c.mode << " at " << c.opacity << ", frame " << frame;
            // Agreement with want would prove little if the layer had no visible effect, so the
            // result must also differ from the bare lower frame.
            EXPECT_NE(got, below) << c.mode << ": the layer shows";
        }
    }
}

// The lowest layer drawn on a frame of its own (a secondary correction, a key)
// is the canvas the layers above are laid on, with the very picture that laying it
// over a transparent frame gives: each case against the same stack above a layer
// that shows nothing, which makes the canvas first.
TEST(BlendModes, TheLowestLayerDrawnIsTheCanvasWithTheSamePicture)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString base = lossless(fixtures, QStringLiteral("stack_base"), QStringLiteral("testsrc2=s=320x180:r=30"));
    const QString top =
        lossless(fixtures, QStringLiteral("stack_top"), QStringLiteral("testsrc2=s=320x180:r=30,hflip,hue=h=90"));
    const QString screen = lossless(fixtures, QStringLiteral("stack_screen"),
                                    QStringLiteral("color=c=0x14B43C:s=320x180:r=30,"
                                                   "drawbox=x=120:y=40:w=80:h=100:color=0xC89070:t=fill"));
    ASSERT_FALSE(base.isEmpty() || top.isEmpty() || screen.isEmpty());
    const QHash<QString, MediaAsset> assets{
        {"a", assetOf("a", base)}, {"b", assetOf("b", top)}, {"c", assetOf("c", screen)}};
    // ASSERT_TRUE returns from the function it stands in, so it needs this lambda to return
    // nothing, and a failure leaves only the lambda, not the test.
    const auto corrected = [](Clip& c) {
        AdvancedColorState colour;
        colour.addSecondary();
        colour.secondaries.first().saturation = -0.3;
        colour.secondaries.first().gainR = 0.2;
        ASSERT_TRUE(colour.writeInto(c));
    };
    const auto keyed = [](Clip& c) {
        KeyerParams key;
        key.keyHue = 135;
        key.hueRange = 30;
        key.softness = 0.05;
        c.editDetails().effects.append(key.toEffect());
    };
    // Some of the changes hold corrected by reference, so it has to be declared before this table
    // and outlive it.
    const struct {
        const char* what;
        const char* asset;
        std::function<void(Clip&)> change;
        bool layerOnTop;
    } cases[] = {
        {"one corrected layer", "a", corrected, false},
        {"faded to half", "a",
         [&](Clip& c) {
             corrected(c);
             c.editDetails().transform.opacity = 0.5;
         },
         false},
        {"smaller than the frame and moved", "a",
         [&](Clip& c) {
             // At half size and shifted, the layer leaves part of the frame uncovered, so the case
             // also compares what the canvas holds where nothing was drawn.
             corrected(c);
             c.editDetails().transform.scale = 0.5;
             c.editDetails().transform.positionX = 30;
         },
         false},
        {"keyed, with see-through parts", "c", keyed, false},
        {"corrected, a blended layer on top", "a", corrected, true},
        {"keyed, a blended layer on top", "c", keyed, true},
    };
    for (const auto& c : cases) {
        Clip lowest = clipOf("lowest", c.asset);
        c.change(lowest);
        Clip over = clipOf("over", "b", 2);
        over.editDetails().transform.blendMode = QStringLiteral("Multiply");
        over.editDetails().transform.opacity = 0.6;
        // At opacity 0 this clip adds nothing to see, yet it takes the lowest place, so the layer
        // under test becomes one laid on an existing canvas.
        Clip nothing = clipOf("nothing", "b");
        nothing.editDetails().transform.opacity = 0;
        QList<Clip> above = c.layerOnTop ? QList<Clip>{over} : QList<Clip>{};
        test::TimelinePictures alone(test::timelineOf({lowest}, above), assets, kSize);
        // The first timeline already holds its own copy at lane 0. For the second the clip moves
        // to lane 1, above nothing and still below over at lane 2, so the order of the visible
        // layers is the same in both.
        lowest.layerIndex = 1;
        test::TimelinePictures overNothing(test::timelineOf({nothing}, QList<Clip>{lowest} + above), assets, kSize);
        for (const qint64 frame : {3, 31}) {
            const QImage got = alone.frame(frame);
            const QImage want = overNothing.frame(frame);
            ASSERT_EQ(got.size(), kSize) << c.what;
            // Both pictures come from the same renderer, so they must be equal to the bit, unlike
            // the first test with its tolerance. The difference is computed only when the check
            // fails, for the message.
            EXPECT_EQ(got, want) << c.what << ", frame " << frame << ": " << largestDifference(got, want)
                                 << " code values apart";
        }
    }
}

} // namespace
} // namespace oryn
