// Palette extraction: sample times, clustering with empty clusters dropped, names,
// hex codes and the three export texts, on generated media.
#include "Core/Engine/Analysis/PaletteExtraction.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;
using M = PaletteSampleMode;

TEST(PaletteExtraction, SampleTimesPerMode)
{
    // A clip shorter than a second gives no times, except in firstFrame mode, which takes its
    // middle up to 0.5 s at most. Keyframes mode steps by one second or a tenth of the clip,
    // whichever is longer: 60 s gives ten samples 6 s apart, and 5.3 s gives five.
    const struct {
        M mode;
        double duration;
        QList<double> times;
    } cases[] = {
        {M::keyframes, 0.8, {}},
        {M::everySecond, 0.8, {}},
        {M::allFrames, 0.8, {}},
        {M::firstFrame, 0.8, {0.4}},
        {M::firstFrame, 30, {0.5}},
        {M::keyframes, 1, {0.5}},
        {M::keyframes, 5.3, {0.5, 1.5, 2.5, 3.5, 4.5}},
        {M::keyframes, 60, {0.5, 6.5, 12.5, 18.5, 24.5, 30.5, 36.5, 42.5, 48.5, 54.5}},
        {M::allFrames, 10, {0.5, 2.5, 4.5, 6.5, 8.5}},
    };
    for (const auto& c : cases) {
        const QList<double> times = PaletteExtraction::sampleTimes(c.mode, c.duration);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(times.size(), c.times.size()) << rawValue(c.mode).toStdString() << " " << c.duration;
        for (qsizetype i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.times[i], 1e-9);
    }
}

TEST(PaletteExtraction, NamesAndHexCodes)
{
    // Several rows sit close to a border between names. An even 0.5 is still Dark Gray while a
    // slightly brighter gray is Light Gray, and a very dark blue is named Near Black, not by its
    // hue.
    const struct {
        double r, g, b;
        const char* name;
    } names[] = {
        {0.9, 0.85, 0.1, "Golden Yellow"},
        {0.85, 0.85, 0.1, "Golden Yellow"},
        {0.3, 0.6, 0.1, "Yellow-Green"},
        {0.1, 0.6, 0.3, "Forest Green"},
        {0.5, 0.4, 0.9, "Purple"},
        {0.1, 0.3, 0.8, "Deep Blue"},
        {0.5, 0.52, 0.55, "Light Gray"},
        {0.7, 0.5, 0.7, "Pastel"},
        {1, 0, 0, "Warm Red"},
        {0, 1, 0, "Forest Green"},
        {0, 0, 1, "Deep Blue"},
        {0.5, 0.5, 0.5, "Dark Gray"},
        {1, 1, 1, "Near White"},
        {0.03, 0.02, 0.06, "Near Black"},
        // Yellow and cyan by their hue, however a channel leans.
        {1, 1, 0, "Golden Yellow"},
        {1, 0.95, 0, "Golden Yellow"},
        {0.95, 1, 0, "Golden Yellow"},
        {0, 1, 1, "Cyan"},
        {0, 0.95, 1, "Cyan"},
        {0, 1, 0.95, "Cyan"},
        {1, 0.5, 0, "Orange"},
        {1, 0, 1, "Magenta"},
        {1, 0, 0.1, "Warm Red"},
    };
    for (const auto& n : names)
        EXPECT_EQ(PaletteExtraction::nameOf(n.r, n.g, n.b), QString::fromLatin1(n.name))
            << n.r << "," << n.g << "," << n.b;
    // Channels are cut down to whole bytes, not rounded: 0.5 × 255 = 127.5 becomes 7F, and 0.0392
    // × 255 = 9.996 becomes 09.
    EXPECT_EQ((ColorSwatch{{}, 0.5, 0.5, 0.5, 0, {}}).hex(), QStringLiteral("#7F7F7F"));
    EXPECT_EQ((ColorSwatch{{}, 1, 1, 1, 0, {}}).hex(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ((ColorSwatch{{}, 1, 0.0392, 0, 0, {}}).hex(), QStringLiteral("#FF0900"));
}

// Expands each run of a colour and a count into that many separate points, so a colour's share of
// the palette follows from its count.
QList<PaletteExtraction::Point> points(QList<std::tuple<double, double, double, int>> runs)
{
    QList<PaletteExtraction::Point> out;
    for (const auto& [r, g, b, n] : runs)
        for (int i = 0; i < n; ++i)
            out.append({r, g, b, 1});
    return out;
}

TEST(PaletteExtraction, ClustersThatTakeNoPixelAreDropped)
{
    // A uniform frame: one swatch of weight 1, not five empty blacks after it.
    const auto uniform = PaletteExtraction::palette(points({{0.2, 0.4, 0.8, 3600}}), 6);
    // Six swatches were asked for, but 3600 equal pixels can fill only one cluster.
    ASSERT_EQ(uniform.size(), 1);
    EXPECT_EQ(uniform[0].weight, 1.0);
    EXPECT_EQ(uniform[0].hex(), QStringLiteral("#3366CC"));
    // Fewer pixels than swatches: one centre each.
    EXPECT_EQ(PaletteExtraction::kMeans(points({{0, 0, 0, 1}, {1, 1, 1, 1}}), 6).size(), 2);
    // No pixels, or no clusters asked for, gives an empty result instead of a failure.
    EXPECT_TRUE(PaletteExtraction::kMeans({}, 6).isEmpty());
    EXPECT_TRUE(PaletteExtraction::kMeans(points({{1, 0, 0, 3}}), 0).isEmpty());
    // Three colours in unequal shares: sorted by size, weights adding to 1.
    const auto three = PaletteExtraction::palette(points({{1, 0, 0, 100}, {0, 1, 0, 300}, {0, 0, 1, 200}}), 3);
    // The input runs red, green, blue, but the output is ordered by share: green has 300 of 600
    // pixels, or 0.5, then blue, then red.
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].hex(), QStringLiteral("#00FF00"));
    EXPECT_EQ(three[1].hex(), QStringLiteral("#0000FF"));
    EXPECT_EQ(three[2].hex(), QStringLiteral("#FF0000"));
    EXPECT_NEAR(three[0].weight + three[1].weight + three[2].weight, 1.0, 1e-12);
    EXPECT_NEAR(three[0].weight, 0.5, 1e-12);
}

TEST(PaletteExtraction, ExportTexts)
{
    // The swatches have equal weight, so the texts show that the exports keep the order of the
    // list they are given.
    const QList<ColorSwatch> palette{{u"a"_qs, 1, 0, 0, 0.5, u"Warm Red"_qs},
                                     {u"b"_qs, 0, 1, 0, 0.5, u"Forest Green"_qs}};
    EXPECT_EQ(PaletteExtraction::exportHex(palette), QStringLiteral("#FF0000\n#00FF00"));
    EXPECT_EQ(PaletteExtraction::exportCSS(palette), QStringLiteral("--color-0: #FF0000;\n--color-1: #00FF00;"));
    EXPECT_EQ(PaletteExtraction::exportASE(palette),
              QStringLiteral("/* ASE export — 2 swatches */\nWarm Red: #FF0000\nForest Green: #00FF00"));
    // An empty palette makes the hex and CSS texts empty, while the ASE text keeps its header line
    // and the newline after it.
    EXPECT_EQ(PaletteExtraction::exportHex({}), QString());
    EXPECT_EQ(PaletteExtraction::exportCSS({}), QString());
    EXPECT_EQ(PaletteExtraction::exportASE({}), QStringLiteral("/* ASE export — 0 swatches */\n"));
}

TEST(PaletteExtraction, SamplesTheClipsRangeOfARealFile)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // Two seconds of red, then two of blue: a clip of the last two seconds is blue.
    const QString path = fixtures.lavfiH264(
        QStringLiteral("pal_red_blue"),
        QStringLiteral("color=c=0xD02020:s=160x90:r=30:d=2[a];color=c=0x2030D0:s=160x90:r=30:d=2[b];[a][b]concat"));
    // The clip starts at 2 s and lasts 2 s, so the samples at 0.5 and 1.5 s are taken at 2.5 and
    // 3.5 s of the file. Without that offset the pixels would be red.
    const auto pixels = PaletteExtraction::samplePixels(path, 2.0, 2.0, M::keyframes, nullptr);
    ASSERT_TRUE(pixels);
    // Two samples, each scaled to half the 160×90 picture in both directions.
    EXPECT_EQ(pixels->size(), 2 * 80 * 45);
    const auto swatches = PaletteExtraction::palette(*pixels, 6);
    ASSERT_FALSE(swatches.isEmpty());
    EXPECT_GT(swatches[0].b, swatches[0].r);
    // Lossy coding may vary the blue a little, so the main swatch must hold most of the weight but
    // not all of it.
    EXPECT_GT(swatches[0].weight, 0.9);

    // Each of these files has no picture to sample, and the error is the same message that
    // compression analysis gives.
    for (const QString& bad : {QStringLiteral("/nonexistent/a.mov"), fixtures.zeroByteFile(QStringLiteral("mp4")),
                               fixtures.sineWav(48000), fixtures.undecodableStream()}) {
        const auto none = PaletteExtraction::samplePixels(bad, 0, 2.0, M::keyframes, nullptr);
        ASSERT_FALSE(none) << bad.toStdString();
        EXPECT_EQ(none.error(), ClipPictureSampler::unreadableMessage());
    }
}

} // namespace
} // namespace oryn
