// Colour fingerprints: hues averaged and compared around the circle, groups by the
// seed's window, assets measured in parallel, and the match stage moving a clip's
// means to its group's.
#include "Core/Engine/Analysis/ColorFingerprintAnalysis.h"

#include "Core/Engine/Analysis/HueCircle.h"
#include "Core/Engine/Picture/FingerprintMatchNode.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Color/ColorFingerprintStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

// The default of 8 by 4 pixels lets the tests repaint the columns x < 4 and get an exact
// half-and-half picture, 16 pixels of each colour.
QImage solid(QRgb colour, QSize size = {8, 4})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(ColorFingerprint, MeasuresEachFramesMeans)
{
    // Luminance is the middle of the largest and smallest channel, so every pure colour gives 0.5.
    // The dominant hue is the centre of a 30° bin: hue 30.1176, which is 60 × 128 / 255, lies in
    // 30…60 and reports 45. Grey has hue 0 and so falls in the first bin, 15.
    const struct {
        QImage picture;
        double hue, saturation, luminance, contrast, warmth, dominant;
    } cases[] = {
        {solid(qRgb(128, 128, 128)), 0, 0, 128 / 255.0, 0, 0, 15}, {solid(qRgb(255, 0, 0)), 0, 1, 0.5, 0, 1, 15},
        {solid(qRgb(0, 255, 0)), 120, 1, 0.5, 0, 0, 135},          {solid(qRgb(0, 0, 255)), 240, 1, 0.5, 0, -1, 255},
        {solid(qRgb(255, 128, 0)), 30.1176, 1, 0.5, 0, 1, 45},
    };
    for (const auto& c : cases) {
        const ColorFingerprint f = ColorFingerprintAnalysis::measure({c.picture}, QStringLiteral("a"));
        SCOPED_TRACE(testing::Message() << qRed(c.picture.pixel(0, 0)) << "," << qGreen(c.picture.pixel(0, 0)) << ","
                                        << qBlue(c.picture.pixel(0, 0)));
        EXPECT_NEAR(f.avgHue, c.hue, 1e-3);
        EXPECT_NEAR(f.avgSaturation, c.saturation, 1e-9);
        EXPECT_NEAR(f.avgLuminance, c.luminance, 1e-3);
        EXPECT_NEAR(f.contrastRatio, c.contrast, 1e-9);
        EXPECT_NEAR(f.warmthBias, c.warmth, 1e-9);
        EXPECT_EQ(f.dominantHue, c.dominant);
        EXPECT_TRUE(f.measured);
    }
    // Half black, half white: contrast 5.
    QImage halves = solid(qRgb(0, 0, 0));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            halves.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_NEAR(ColorFingerprintAnalysis::measure({halves}, {}).contrastRatio, 5.0, 1e-9);
    // Equal bins: the lower one is dominant.
    QImage tie = solid(qRgb(0, 255, 0));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            tie.setPixel(x, y, qRgb(255, 0, 0));
    // Red at 0° and green at 120° fill their bins with 16 pixels each. The answer 15 is the centre
    // of red's bin.
    EXPECT_EQ(ColorFingerprintAnalysis::measure({tie}, {}).dominantHue, 15);
}

TEST(ColorFingerprint, HuesEitherSideOfRedAverageToRed)
{
    // Half the pixels just below 360°, half just above 0°: red, never cyan.
    QImage straddle = solid(qRgb(255, 0, 21), {8, 4});
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            straddle.setPixel(x, y, qRgb(255, 21, 0));
    const double hue = ColorFingerprintAnalysis::measure({straddle}, {}).avgHue;
    // Measured as a distance because a result of 359.999 is as right as 0.001.
    EXPECT_LT(HueCircle::distance(hue, 0), 0.01) << hue;
    // Greys do not pull the hue: it is weighted by saturation.
    QImage mixed = solid(qRgb(0, 0, 255));
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            mixed.setPixel(x, y, qRgb(200, 200, 200));
    EXPECT_NEAR(ColorFingerprintAnalysis::measure({mixed}, {}).avgHue, 240, 1e-6);

    // Opposite hues cancel: 90 and 270 leave only the 0, and 20 with weight 3 outweighs 200 with
    // weight 1. No hues at all give 0, and weights that are all zero fall back to equal weights,
    // so 100 and 140 give 120.
    const struct {
        QList<double> hues, weights;
        double mean;
    } means[] = {{{350, 10}, {1, 1}, 0},
                 {{10, 30, 50}, {0.5, 0.5, 0.5}, 30},
                 {{90, 270, 0}, {1, 1, 1}, 0},
                 {{20, 200}, {3, 1}, 20},
                 {{}, {}, 0},
                 {{100, 140}, {0, 0}, 120}};
    for (const auto& m : means)
        EXPECT_NEAR(HueCircle::distance(HueCircle::mean(m.hues, m.weights), m.mean), 0, 1e-6);
    EXPECT_DOUBLE_EQ(HueCircle::distance(359, 1), 2);
    // Unlike distance(), turn() has a sign: it is the short way from the first hue to the second,
    // positive when the hue increases.
    EXPECT_DOUBLE_EQ(HueCircle::turn(350, 10), 20);
    EXPECT_DOUBLE_EQ(HueCircle::turn(10, 350), -20);
}

ColorFingerprint print(double hue, double luminance = 0.5)
{
    // The id is the hue as text, so hues within one case must differ for the ids to be unique.
    ColorFingerprint f;
    f.id = QString::number(hue);
    f.clipName = f.id;
    f.avgHue = hue;
    f.avgLuminance = luminance;
    return f;
}

TEST(ColorFingerprint, GroupsCompareHuesAroundTheCircle)
{
    // Each hue is held against the group's seed, not its latest member: 50 joins 0, but 100 starts
    // a new group although it is only 50° from the clip before it. The window is open, so a
    // distance of exactly 54° is outside.
    const struct {
        QList<double> hues;
        QList<int> sizes; // in creation order
    } cases[] = {
        {{0, 50, 100}, {2, 1}},
        {{359, 1}, {2}}, // 2° apart across 0
        {{0, 54}, {1, 1}}, // exactly the window: apart
        {{0, 53.9}, {2}},
        {{10, 330}, {2}}, // 40° the short way
        {{}, {}},
    };
    for (const auto& c : cases) {
        QList<ColorFingerprint> prints;
        for (const double h : c.hues)
            prints.append(print(h));
        const auto groups = ColorFingerprintAnalysis::group(prints);
        ASSERT_EQ(groups.size(), c.sizes.size());
        for (qsizetype i = 0; i < groups.size(); ++i) {
            // Groups come back ordered by deviation, so the creation order has to be recovered
            // from the number in the name.
            const auto& g = *std::find_if(groups.begin(), groups.end(), [&](const SimilarityGroup& s) {
                return s.name == QStringLiteral("Group %1").arg(i + 1);
            });
            EXPECT_EQ(g.clips.size(), c.sizes[i]);
            for (const ColorFingerprint& f : g.clips)
                EXPECT_EQ(f.similarGroupID, g.id);
        }
    }
    // Deviation, its order and the outliers above 0.1 (not at it).
    const auto groups =
        ColorFingerprintAnalysis::group({print(0, 0.3), print(10, 0.5), print(180, 0.2), print(190, 0.6)});
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].name, QStringLiteral("Group 2"));
    EXPECT_NEAR(groups[0].avgDeviation, 0.2, 1e-9);
    EXPECT_NEAR(groups[1].avgDeviation, 0.1, 1e-9);
    EXPECT_EQ(ColorFingerprintAnalysis::outliersCount(groups), 2);
}

TEST(ColorFingerprint, AssetsAreMeasuredOverTheWholeFileInParallel)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString red =
        fixtures.lavfiH264(QStringLiteral("fp_red"), QStringLiteral("color=c=0xE01020:s=160x90:r=30:d=4"));
    const QString blue =
        fixtures.lavfiH264(QStringLiteral("fp_blue"), QStringLiteral("color=c=0x2040D0:s=160x90:r=30:d=4"));
    // Red for its first tenth, then green: a frame a tenth in would call it red.
    const QString late = fixtures.lavfiH264(
        QStringLiteral("fp_late_green"),
        QStringLiteral("color=c=0xE01020:s=160x90:r=30:d=1[a];color=c=0x20C040:s=160x90:r=30:d=9[b];[a][b]concat"));
    // The missing file and the sound file stand between and after the good ones, so a result that
    // is dropped or finishes early would show in the order checked below.
    QList<MediaAsset> assets;
    for (const auto& [name, path] : {std::pair{"red", red},
                                     {"gone", QStringLiteral("/nonexistent/a.mov")},
                                     {"blue", blue},
                                     {"late", late},
                                     {"audio", fixtures.sineWav(48000)}}) {
        MediaAsset a;
        a.id = QString::fromLatin1(name);
        a.name = a.id;
        a.filePath = path;
        assets.append(a);
    }
    JobRegistry jobs;
    ColorFingerprintStore store(jobs);
    // Connected before analyze() so that no signal can be missed.
    QSignalSpy changed(&store, &ColorFingerprintStore::changed);
    store.analyze(assets);
    EXPECT_TRUE(store.isAnalyzing());
    // A change signal does not have to mean the end, so the state is checked again after each one.
    // The wait also runs the event loop.
    while (store.isAnalyzing())
        ASSERT_TRUE(changed.wait(600'000));
    ASSERT_EQ(store.fingerprints().size(), 5);
    QStringList names;
    for (const ColorFingerprint& f : store.fingerprints())
        names.append(f.clipName);
    EXPECT_EQ(names, (QStringList{"red", "gone", "blue", "late", "audio"}));
    EXPECT_LT(HueCircle::distance(store.fingerprints()[0].avgHue, 354), 10);
    // A file without a picture still keeps its place in the list, marked as not measured, with
    // dominantHue 0 rather than a bin centre such as 15.
    EXPECT_FALSE(store.fingerprints()[1].measured);
    EXPECT_EQ(store.fingerprints()[1].dominantHue, 0);
    EXPECT_NEAR(store.fingerprints()[2].avgHue, 228, 10);
    EXPECT_NEAR(store.fingerprints()[3].avgHue, 139, 10) << "most of the file is green";
    EXPECT_FALSE(store.fingerprints()[4].measured);
    EXPECT_EQ(store.unreadableCount(), 2);
    // Every fingerprint lands in exactly one group, the two unreadable ones included.
    int grouped = 0;
    for (const SimilarityGroup& g : store.groups())
        grouped += int(g.clips.size());
    EXPECT_EQ(grouped, 5);

    // A cancelled pass publishes nothing.
    store.analyze(assets);
    // Cancelling takes effect at once, with no event loop run in between. The list is empty
    // afterwards, so the results of the first pass are gone as well.
    store.cancel();
    EXPECT_FALSE(store.isAnalyzing());
    EXPECT_TRUE(store.fingerprints().isEmpty());
    jobs.shutdown();
}

TEST(ColorFingerprint, TheMatchStageMovesAClipsMeansToItsTargets)
{
    // Red runs from 40 to 103 and green from 60 to 91 under a constant blue of 150, so the picture
    // has a spread of hues while no channel starts near 0 or 255.
    QImage picture(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(40 + x, 60 + y, 150));
    const auto source = FingerprintMatchNode::meansOf({picture});
    // Adding 40° may pass 360, and subtracting 320 is the same turn taken back by one full circle.
    // The saturation and luminance shifts make all three means move at once.
    const FingerprintMatchNode::Means target{source.hue + 40 > 360 ? source.hue - 320 : source.hue + 40,
                                             source.saturation * 0.6, source.luminance + 0.12};
    // The means are measured again on the graded picture, so the test checks where the picture
    // ended up and not the numbers used to get there.
    const auto after = FingerprintMatchNode::meansOf({FingerprintMatchNode::apply(picture, source, target)});
    EXPECT_LT(HueCircle::distance(after.hue, target.hue), 2.0);
    EXPECT_NEAR(after.saturation, target.saturation, 0.02);
    EXPECT_NEAR(after.luminance, target.luminance, 0.01);
    // At its own means nothing changes.
    EXPECT_EQ(FingerprintMatchNode::apply(picture, source, source), picture);
}

} // namespace
} // namespace oryn
