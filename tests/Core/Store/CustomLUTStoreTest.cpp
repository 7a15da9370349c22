/*
 * Follows a LUT recipe from its curves and adjustments through the lattice to the text of each
 * file format, and then to an exported file. Expected values are worked out by hand or read back
 * through LutTransform, with ffmpeg as a second reader for most formats. Lattice and cube text run
 * red fastest, while 3dl rows run blue fastest, so row and index arithmetic differs between them.
 * The store tests add the editing state and the export, whose result arrives as a signal and
 * therefore needs the event loop.
 */
#include "Core/Store/CustomLUTStore.h"

#include "Core/Engine/LutTextWriter.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/LutTransform.h"
#include "support/ImageCompare.h"
#include "support/LutFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

namespace oryn {
namespace {

namespace fx = test::LutFixtures;

// split keeps empty parts, so a line break at the end of the text would add an empty last line.
// The line counts and the last() checks rely on there being none.
QList<QByteArray> linesOf(const QByteArray& text)
{
    return text.split('\n');
}

// A recipe that changes nothing: default curves and zero adjustments. The colour space fields are
// left out and keep their defaults.
CustomLUTRecipe identity(int size)
{
    return CustomLUTRecipe{size, CustomLUTStore::defaultCurves(), 0, 0, 0};
}

TEST(LutCreator, TheIdentityTextsHoldThePartsRows)
{
    const QList<QByteArray> cube =
        linesOf(CustomLUTStore::fileText(LUTFormat::cube, QStringLiteral("Id"), identity(33)));
    // Five header lines, the blank one included, then 33 x 33 x 33 = 35937 rows.
    ASSERT_EQ(cube.size(), 5 + 35937);
    EXPECT_EQ(cube[0], "# Created by ORYN Custom LUT Creator");
    EXPECT_EQ(cube[1], "TITLE \"Id\"");
    EXPECT_EQ(cube[2], "LUT_3D_SIZE 33");
    EXPECT_EQ(cube[3], "# Input range: 0.0 to 1.0");
    EXPECT_EQ(cube[4], "");
    EXPECT_EQ(cube[5], "0.000000 0.000000 0.000000");
    // Neighbouring points are 1/32 = 0.03125 apart. Red moves first, so green takes its first step
    // 33 rows later.
    EXPECT_EQ(cube[6], "0.031250 0.000000 0.000000");
    EXPECT_EQ(cube[5 + 33], "0.000000 0.031250 0.000000");
    EXPECT_EQ(cube.last(), "1.000000 1.000000 1.000000");

    const QList<QByteArray> threeD =
        linesOf(CustomLUTStore::fileText(LUTFormat::lut3dl, QStringLiteral("Id"), identity(17)));
    // Two header lines, then 17 x 17 x 17 = 4913 rows.
    ASSERT_EQ(threeD.size(), 2 + 4913);
    EXPECT_EQ(threeD[0], QStringLiteral("# Created by ORYN Custom LUT Creator \u2014 Id").toUtf8());
    // The input mesh in 10-bit codes, as Flame writes it beside 12-bit values.
    EXPECT_EQ(threeD[1], "0 64 128 192 256 320 384 448 512 576 640 704 768 832 896 960 1023");
    EXPECT_EQ(threeD[2], "0 0 0");
    // Blue moves first here, unlike in the cube text. One step is 4095 / 16 = 255.94 and is
    // written as 255, so values are cut down, not rounded.
    EXPECT_EQ(threeD[3], "0 0 255");
    EXPECT_EQ(threeD[2 + 17], "0 255 0");
    EXPECT_EQ(threeD.last(), "4095 4095 4095");
    // The mesh step is 1024 divided by the number of intervals: 16 for size 65 and 32 for size 33.
    // The last entry would be 1024 and is held at 1023.
    EXPECT_TRUE(linesOf(CustomLUTStore::fileText(LUTFormat::lut3dl, {}, identity(65)))[1].startsWith("0 16 32 48 "));
    EXPECT_TRUE(linesOf(CustomLUTStore::fileText(LUTFormat::lut3dl, {}, identity(33)))[1].endsWith(" 960 992 1023"));
}

TEST(LutCreator, CurvesAndAdjustmentsFollowTheTables)
{
    struct CurveCase {
        QList<LUTCurvePoint> points;
        double x, expected;
    };
    const LUTCurvePoint a{QStringLiteral("a"), 0.2, 0.3}, b{QStringLiteral("b"), 0.8, 0.9};
    const LUTCurvePoint twinFirst{QStringLiteral("t1"), 0.5, 0.1}, twinLast{QStringLiteral("t2"), 0.5, 0.7};
    // Outside its points a curve holds the nearest end's output, and between them it is a straight
    // line: at 0.5, halfway from a to b, 0.3 + 0.5 x 0.6 = 0.6. Without points the input comes
    // back unchanged.
    const CurveCase curves[] = {
        {{a, b}, 0.1, 0.3},
        {{a, b}, 0.95, 0.9},
        {{a, b}, 0.5, 0.6},
        {{}, 0.42, 0.42},
        {{a, twinFirst, twinLast, b}, 0.5, 0.1}, // the point added first wins inside
        {{a, twinFirst, twinLast}, 0.6, 0.7}, // the last two: the later holds above
    };
    for (const CurveCase& c : curves)
        EXPECT_NEAR(CustomLUTLattice::applyCurve(c.points, c.x), c.expected, 1e-12) << c.x;

    struct AdjustCase {
        double saturation, contrast, hue;
        std::array<double, 3> in, out;
    };
    // Luma with the Rec.709 weights, here 0.4706. Saturation moves a colour towards or away from
    // this grey.
    const double grey = 0.2126 * 0.8 + 0.7152 * 0.4 + 0.0722 * 0.2;
    // Saturation 100 doubles the distance from grey: 0.6 with a luma of 0.51404 becomes 0.68596.
    // Contrast 100 doubles the distance from 0.5, so 0.6 becomes 0.7, while 0.9 would reach 1.3
    // and is clamped to 1. A neutral grey stays put under saturation and hue.
    const AdjustCase adjustments[] = {
        {-100, 0, 0, {0.8, 0.4, 0.2}, {grey, grey, grey}},
        {100,
         0,
         0,
         {0.6, 0.5, 0.4},
         {0.6 + (0.6 - (0.2126 * 0.6 + 0.7152 * 0.5 + 0.0722 * 0.4)),
          0.5 + (0.5 - (0.2126 * 0.6 + 0.7152 * 0.5 + 0.0722 * 0.4)),
          0.4 - ((0.2126 * 0.6 + 0.7152 * 0.5 + 0.0722 * 0.4) - 0.4)}},
        {0, -100, 0, {0.9, 0.1, 0.3}, {0.5, 0.5, 0.5}},
        {0, 100, 0, {0.6, 0.4, 0.9}, {0.7, 0.3, 1.0}},
        {0, 0, 180, {1, 0, 0}, {0, 1, 1}},
        {0, 0, 90, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}},
        {50, 0, 0, {0.3, 0.3, 0.3}, {0.3, 0.3, 0.3}},
    };
    for (const AdjustCase& c : adjustments) {
        // Each case starts from a fresh identity and sets one adjustment, so these rows do not pin
        // down the order in which adjustments combine.
        CustomLUTRecipe recipe = identity(17);
        recipe.saturation = c.saturation;
        recipe.contrast = c.contrast;
        recipe.hue = c.hue;
        const auto out = CustomLUTLattice::colourAt(recipe, c.in[0], c.in[1], c.in[2]);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c.out[k], 1e-9)
                << c.saturation << ' ' << c.contrast << ' ' << c.hue << " channel " << k;
    }
    CustomLUTRecipe cyan = identity(33);
    cyan.hue = 180;
    const QList<QByteArray> rows = linesOf(CustomLUTStore::fileText(LUTFormat::cube, {}, cyan));
    // Row 32 after the header is the end of the first red run, pure red, which half a hue turn
    // makes cyan.
    EXPECT_EQ(rows[5 + 32], "0.000000 1.000000 1.000000");
}

TEST(LutCreator, EveryFormatReadsBackThroughOpenColorIOAndFfmpeg)
{
    const auto dir = test::makeTempDir();
    CustomLUTRecipe recipe = identity(17);
    recipe.saturation = 40;
    recipe.hue = 25;
    // Red alone gets a curve, so a reader that mixed up the channel order would not match the
    // lattice.
    recipe.curves[LUTChannel::red] = {
        {QStringLiteral("a"), 0, 0.05}, {QStringLiteral("b"), 0.6, 0.8}, {QStringLiteral("c"), 1, 1}};
    const auto lattice = *CustomLUTLattice::lattice(recipe);
    const QImage frame = fx::testsrc2(160, 90);
    ASSERT_FALSE(frame.isNull());
    // A name with quotes and a line break still gives a file both readers take.
    const QString name = QStringLiteral("My \"quoted\"\nlook");
    for (const LUTFormat format : {LUTFormat::cube, LUTFormat::lut3dl, LUTFormat::mga, LUTFormat::csp}) {
        const QByteArray text = CustomLUTStore::fileText(format, name, recipe);
        EXPECT_FALSE(text.contains("\nlook")) << extensionOf(format).toStdString();
        const QString path = dir->path() + u"/look." + extensionOf(format);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const auto lut = LutTransform::open(path);
        ASSERT_TRUE(lut.has_value()) << extensionOf(format).toStdString() << ": "
                                     << lut.error().description().toStdString();
        // Each lattice point comes back within one 12-bit step.
        for (const auto& [r, g, b] : {std::array{0, 0, 0}, std::array{16, 3, 7}, std::array{5, 12, 16},
                                      std::array{16, 16, 16}, std::array{8, 8, 8}}) {
            float v[3] = {float(r) / 16, float(g) / 16, float(b) / 16};
            lut->applyFloat(v, 1);
            // Red is the fastest axis and each point takes three floats. For 16,3,7 that is (7 x
            // 289 + 3 x 17 + 16) x 3 = 6270.
            const size_t i = (size_t(b) * 17 * 17 + size_t(g) * 17 + size_t(r)) * 3;
            // The step allows for formats that store whole 12-bit codes, and the extra 1e-6 for
            // decimal text and float rounding.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(v[k], lattice[i + size_t(k)], 1.0 / 4095 + 1e-6)
                    << extensionOf(format).toStdString() << " at " << r << ',' << g << ',' << b;
        }
        // ffmpeg's lut3d reads the same look (its Pandora reader under .m3d takes no
        // index column, so the mga file is checked by OpenColorIO alone).
        if (format == LUTFormat::mga)
            continue;
        // The LUT is applied to a copy, because frame is still needed unchanged for ffmpeg and for
        // the next format.
        QImage ours = frame;
        lut->apply(ours);
        const QImage peer = fx::ffmpegLut3d(frame, path);
        ASSERT_FALSE(peer.isNull()) << extensionOf(format).toStdString();
        EXPECT_LE(fx::maxDifference(ours, peer), 1) << extensionOf(format).toStdString();
    }
}

TEST(LutCreator, ADarkLookIn3dlReadsBackAtItsOwnDepthHereAndInFfmpeg)
{
    // A look whose white is a quarter grey holds no 12-bit value above 1023: read
    // by the size of its values it would come back four times too bright.
    const auto dir = test::makeTempDir();
    CustomLUTRecipe recipe = identity(17);
    recipe.curves[LUTChannel::all] = {{QStringLiteral("a"), 0, 0}, {QStringLiteral("b"), 1, 0.25}};
    // The channel's own curve runs before the shared one: blue white goes to 0.8 and then to 0.8 x
    // 0.25 = 0.2. The other order would give 0.275.
    recipe.curves[LUTChannel::blue] = {{QStringLiteral("c"), 0, 0.1}, {QStringLiteral("d"), 1, 0.8}};
    const QString path = dir->path() + u"/dark.3dl";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CustomLUTStore::fileText(LUTFormat::lut3dl, QStringLiteral("Dark"), recipe));
    file.close();
    const auto lut = LutTransform::open(path);
    ASSERT_TRUE(lut.has_value()) << lut.error().description().toStdString();
    float white[3] = {1, 1, 1};
    lut->applyFloat(white, 1);
    // 0.25 x 4095 = 1023.75 is stored as 1023 and reads back as about 0.2498, inside the one-step
    // tolerance.
    EXPECT_NEAR(white[0], 0.25, 1.0 / 4095 + 1e-6);
    EXPECT_NEAR(white[2], 0.2, 1.0 / 4095 + 1e-6);
    const QImage frame = fx::testsrc2(160, 90);
    ASSERT_FALSE(frame.isNull());
    QImage ours = frame;
    lut->apply(ours);
    const QImage peer = fx::ffmpegLut3d(frame, path);
    ASSERT_FALSE(peer.isNull());
    EXPECT_LE(fx::maxDifference(ours, peer), 1);
}

TEST(LutCreator, ExportWritesOnAWorkerAndAFailureKeepsNothing)
{
    const auto dir = test::makeTempDir();
    JobRegistry registry(1);
    CustomLUTStore store(registry);
    EXPECT_EQ(store.proposedFileName(), QStringLiteral("My Custom LUT.cube"));
    store.setLutSize(LUTSize::size17);
    store.setLutFormat(LUTFormat::lut3dl);
    QSignalSpy finished(&store, &CustomLUTStore::exportFinished);
    const QString path = dir->path() + u"/out.3dl";
    store.exportTo(path);
    // The state changes before exportTo returns, so it can be checked without running the event
    // loop.
    EXPECT_TRUE(store.isExporting());
    EXPECT_EQ(store.status(), QStringLiteral("Generating 17\u00b3 LUT\u2026"));
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(store.isExporting());
    EXPECT_EQ(store.status(), QStringLiteral("Exported out.3dl (17\u00b3 LUT)"));
    EXPECT_TRUE(QFile(path).exists());

    // The parent folder is absent and the export does not create it, which makes the write fail.
    store.exportTo(dir->path() + u"/no/such/folder/out.3dl");
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_FALSE(finished.last().first().toBool());
    EXPECT_EQ(store.status(), QStringLiteral("Export failed \u2014 check disk space and permissions."));
    EXPECT_FALSE(QFile::exists(dir->path() + u"/no/such/folder/out.3dl"));

    // A cancelled export leaves the earlier file as it was.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The new size and hue make a completed export differ from the earlier file. With 65 x 65 x 65
    // = 274625 points it also leaves the cancel more time to take effect.
    store.setLutSize(LUTSize::size65);
    store.setHueRotate(90);
    store.exportTo(path);
    store.cancelExport();
    ASSERT_TRUE(finished.wait(600'000));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The cancel races the worker. If the export had already succeeded, the file is rightly new,
    // so the old contents are required just when the signal reports false.
    if (!finished.last().first().toBool()) {
        EXPECT_EQ(after.readAll(), before);
        EXPECT_EQ(store.status(), QStringLiteral("Export cancelled."));
    }
}

TEST(LutCreator, PointsStaySortedAndResetsRestoreTheIdentity)
{
    CustomLUTStore store;
    store.addPoint(LUTChannel::red, 0.5, 0.7);
    // Both points share the input 0.5. The later one is placed after the earlier, between the two
    // default end points, so the outputs read 0.7 and then 0.2; applyCurve depends on this order.
    store.addPoint(LUTChannel::red, 0.5, 0.2);
    const QList<LUTCurvePoint> red = store.curves().value(LUTChannel::red);
    ASSERT_EQ(red.size(), 4);
    EXPECT_EQ(red[1].output, 0.7);
    EXPECT_EQ(red[2].output, 0.2);
    store.setSaturationAdjust(40);
    store.resetCurve(LUTChannel::red);
    EXPECT_EQ(store.curves().value(LUTChannel::red).size(), 2);
    // Resetting one curve gives its points new ids, whereas resetAll brings back the default
    // points, whose ids are the same in every channel compared here. A point id therefore needs
    // its channel beside it.
    EXPECT_NE(store.curves().value(LUTChannel::red)[0].id, store.curves().value(LUTChannel::all)[0].id);
    store.resetAll();
    EXPECT_EQ(store.saturationAdjust(), 0);
    EXPECT_EQ(store.curves().value(LUTChannel::red)[0].id, store.curves().value(LUTChannel::blue)[0].id);
    EXPECT_EQ(labelOf(LUTSize::size65), QStringLiteral("65\u00b3 (High Quality)"));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

TEST(LutCreator, TheChosenColourSpacesAreBakedIntoTheLattice)
{
    struct Case {
        const char* from;
        const char* to;
        double in, out, tolerance;
    };
    // Lattice index 8 of 17 is 0.5 on every axis.
    const Case cases[] = {
        {"Rec.709", "Rec.709", 0.5, 0.5, 0},
        {"Linear", "Rec.709", 0.5, std::pow(0.5, 1 / 2.4), 0.002},
        {"Rec.709", "Linear", 0.5, std::pow(0.5, 2.4), 0.002},
        {"sRGB", "Rec.709", 0.5, std::pow(std::pow((0.5 + 0.055) / 1.055, 2.4), 1 / 2.4), 0.003},
    };
    for (const Case& c : cases) {
        CustomLUTRecipe recipe{
            17, CustomLUTStore::defaultCurves(), 0, 0, 0, QString::fromLatin1(c.from), QString::fromLatin1(c.to)};
        const auto lattice = CustomLUTLattice::lattice(recipe);
        ASSERT_TRUE(lattice) << c.from << " to " << c.to;
        // (8 x 289 + 8 x 17 + 8) x 3 = 7368, the red value of the central point.
        const size_t mid = (size_t(8) * 17 * 17 + size_t(8) * 17 + 8) * 3;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((*lattice)[mid + size_t(k)], c.out, c.tolerance + 1e-9) << c.from << " to " << c.to;
        EXPECT_NEAR(lattice->back(), 1.0, 0.002) << c.from << " to " << c.to; // white stays white
    }
    // A space name that is not known yields no lattice at all, instead of one without the
    // conversion.
    CustomLUTRecipe unknown = CustomLUTRecipe{
        17, CustomLUTStore::defaultCurves(), 0, 0, 0, QStringLiteral("Rec.601"), QStringLiteral("Rec.709")};
    EXPECT_FALSE(CustomLUTLattice::lattice(unknown));
}

} // namespace
} // namespace oryn
