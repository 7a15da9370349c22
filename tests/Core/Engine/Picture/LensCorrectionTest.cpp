// Lens correction: the settings value, the profiles and the "lens_correction" stage.
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FilterKernels.h"
#include "Core/Engine/Picture/LensCorrectionNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/LensCorrectionSettings.h"
#include "Core/Store/Video/LensCorrectionStore.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using Profile = LensCorrectionSettings::LensProfile;
using test::MediaFixtures;

TEST(LensCorrection, SettingsReadBackAsWrittenAndAFlawFailsTheRead)
{
    const LensCorrectionSettings defaults;
    const auto text = defaults.toJson();
    ASSERT_TRUE(text);
    const QJsonObject o = QJsonDocument::fromJson(*text).object();
    EXPECT_EQ(o.size(), 9);
    // The fallback is the opposite of the expected value, here and in the next check, so a missing
    // key fails the test and is not mistaken for the default.
    EXPECT_FALSE(o.value(u"enabled"_s).toBool(true));
    EXPECT_TRUE(o.value(u"scaleToFit"_s).toBool(false));
    EXPECT_EQ(o.value(u"lensProfile"_s).toString(), u"Custom"_s);
    EXPECT_EQ(LensCorrectionSettings::fromJson(*text), defaults);
    LensCorrectionSettings gopro;
    gopro.lensProfile = Profile::gopro11;
    EXPECT_TRUE(gopro.toJson()->contains("\"GoPro Hero 11\""));
    EXPECT_EQ(LensCorrectionSettings::fromJson(*gopro.toJson()), gopro);
    EXPECT_NE(gopro, defaults);
    // Three flaws are made by editing valid text: a key taken out, a profile name in the wrong
    // case and one without its space. If the written form changes so that a replacement finds
    // nothing, the text stays valid and the check below fails.
    QByteArray noFit = *text, caseName = *text, squeezed = *gopro.toJson();
    noFit.replace(R"(,"scaleToFit":true)", "");
    caseName.replace(R"("Custom")", R"("custom")");
    squeezed.replace("GoPro Hero 11", "GoPro Hero11");
    // Reading is all or nothing: one missing key or unknown name gives no settings at all, not
    // defaults for the flawed part.
    for (const QByteArray& bad : {noFit, caseName, squeezed})
        EXPECT_FALSE(LensCorrectionSettings::fromJson(bad)) << bad.toStdString();
}

TEST(LensCorrection, ProfilesWriteTheirValuesAsSeparateWrites)
{
    struct Case {
        Profile profile;
        double distortion, vignette, red, blue;
        int writes;
    };
    // The last number is how many change signals the profile causes. Profiles with 4 set
    // distortion, vignette and both colour shifts; those with 2 leave the shifts at the starting 1
    // and -1; custom writes nothing.
    for (const Case& c :
         {Case{Profile::gopro11, 0.55, 0.2, 0.3, -0.3, 4}, Case{Profile::djiMavic3, 0.15, 0.1, 1, -1, 2},
          Case{Profile::iphone15, 0.35, 0.15, 0.1, -0.1, 4}, Case{Profile::sonyA7, 0.08, 0.05, 1, -1, 2},
          Case{Profile::fujiXT5, 0.22, 0.12, 1, -1, 2}, Case{Profile::canonR5, 0.18, 0.08, 1, -1, 2},
          Case{Profile::custom, 0.5, 0.5, 1, -1, 0}}) {
        LensCorrectionStore store;
        LensCorrectionSettings s;
        s.enabled = true;
        s.horizontalShear = 0.2;
        s.verticalShear = -0.1;
        s.scaleToFit = false;
        s.lensProfile = Profile::iphone15;
        // The starting values differ from those of every profile that writes, so each write is a
        // real change and can be counted.
        s.distortionAmount = s.vignetteRemove = 0.5;
        s.chromaticRedShift = 1;
        s.chromaticBlueShift = -1;
        store.setSettings(s);
        // The spy is attached after setSettings(), so the signals counted come from applyProfile()
        // alone.
        QSignalSpy spy(&store, &LensCorrectionStore::changed);
        store.applyProfile(c.profile);
        EXPECT_EQ(spy.count(), c.writes) << rawValue(c.profile).toStdString();
        // Starting from s means that everything else must survive, including lensProfile: it stays
        // iphone15 whichever profile is applied, so choosing the name is a separate step for the
        // caller.
        LensCorrectionSettings expected = s;
        expected.distortionAmount = c.distortion;
        expected.vignetteRemove = c.vignette;
        expected.chromaticRedShift = c.red;
        expected.chromaticBlueShift = c.blue;
        EXPECT_EQ(store.settings(), expected) << rawValue(c.profile).toStdString();
    }
    LensCorrectionStore store;
    store.applyProfile(Profile::gopro11);
    // The second profile has no colour shifts of its own, so 0.3 and -0.3 stay from the first.
    // Applying a profile does not reset what an earlier one wrote.
    store.applyProfile(Profile::djiMavic3);
    EXPECT_DOUBLE_EQ(store.settings().distortionAmount, 0.15);
    EXPECT_DOUBLE_EQ(store.settings().vignetteRemove, 0.1);
    EXPECT_DOUBLE_EQ(store.settings().chromaticRedShift, 0.3);
    EXPECT_DOUBLE_EQ(store.settings().chromaticBlueShift, -0.3);
}

NodeContext contextOf(QSize size)
{
    NodeContext c{size, QSizeF(size)};
    c.clipID = u"clip"_s;
    return c;
}

// Where a small bright dot lands: the centroid of what is brighter than the ground.
QPointF dotIn(const QImage& picture)
{
    double sx = 0, sy = 0, total = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The ground of 20 is subtracted so that it carries no weight; otherwise the whole
            // picture would pull the centroid toward its middle.
            const double v = std::max(0, qGreen(picture.pixel(x, y)) - 20);
            // Adding 0.5 measures from pixel centres. A picture with no dot gives (-1, -1), which
            // lies outside it and fails the comparison.
            sx += v * (x + 0.5);
            sy += v * (y + 0.5);
            total += v;
        }
    return total > 0 ? QPointF(sx / total, sy / total) : QPointF(-1, -1);
}

// The panel's grid predicts the picture: a point of the source lands where the
// grid draws it, for barrel and pincushion alike.
TEST(LensCorrection, TheGridsMappingIsWhereThePictureGoes)
{
    const QSize size(400, 300);
    for (const double d : {1.0, 0.5, -0.5, -1.0}) {
        for (const QPointF at : {QPointF(0.3, 0.2), QPointF(-0.25, 0.3), QPointF(0.1, -0.35)}) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(qRgb(20, 20, 20));
            // Positions are fractions of the picture measured from its centre, so -0.25 across 400
            // columns is column 100.
            const int px = int((at.x() + 0.5) * size.width()), py = int((at.y() + 0.5) * size.height());
            // The dot covers px - 2 to px + 1, and with pixel centres at the half its centroid is
            // exactly px.
            for (int y = py - 2; y < py + 2; ++y)
                for (int x = px - 2; x < px + 2; ++x)
                    picture.setPixel(x, y, qRgb(255, 255, 255));
            LensCorrectionSettings s;
            s.enabled = true;
            // Fitting would scale the picture as well and move the dot away from where the bare
            // mapping puts it.
            s.scaleToFit = false;
            s.distortionAmount = d;
            const QPointF seen = dotIn(LensCorrectionNode::draw(picture, s, contextOf(size)));
            // The source position is worked out again from the whole pixel, since the conversion
            // to int may have dropped a fraction of the wanted one.
            const QPointF source(double(px) / size.width() - 0.5, double(py) / size.height() - 0.5);
            // The grid moves a point along the line from the centre by this one factor, applied to
            // both coordinates.
            const double k = LensCorrectionSettings::gridScale(d, source.x(), source.y());
            const QPointF drawn((source.x() * k + 0.5) * size.width(), (source.y() * k + 0.5) * size.height());
            EXPECT_NEAR(seen.x(), drawn.x(), 1.0) << d << " " << at.x();
            EXPECT_NEAR(seen.y(), drawn.y(), 1.0) << d << " " << at.y();
        }
    }
}

TEST(LensCorrection, WholePixelShiftsMatchRgbashiftExactly)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(u"lens_shift_testsrc2_320x240_v1.png"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=1", "-frames:v", "1", "-f", "image2", "-vcodec", "png", out});
    });
    ASSERT_FALSE(path.isEmpty());
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage reference =
        test::ffmpegFrames(path, picture.size(), u"format=gbrp,rgbashift=rh=3:bh=-2,format=rgb24"_s).value(0);
    ASSERT_FALSE(reference.isNull());
    LensCorrectionSettings s;
    s.enabled = true;
    // These are the same shifts as rh=3 and bh=-2 in the filter above. Whole pixels need no
    // blending between neighbours, so an exact match can be asked for instead of a tolerance.
    s.chromaticRedShift = 3;
    s.chromaticBlueShift = -2;
    EXPECT_EQ(test::psnr(LensCorrectionNode::draw(picture, s, contextOf(picture.size())), reference), 99);
}

TEST(LensCorrection, ScaleToFitLeavesNoEmptyBorder)
{
    QImage white(200, 120, QImage::Format_RGB32);
    // On an all-white picture, anything dark in the result must come from outside the source.
    white.fill(qRgb(255, 255, 255));
    struct Case {
        double distortion, h, v;
    };
    for (const Case& c : {Case{-1, 0, 0}, Case{-0.4, 0.2, 0}, Case{0, 0.3, -0.2}, Case{0.6, -0.5, 0.5}}) {
        LensCorrectionSettings s;
        s.enabled = true;
        s.distortionAmount = c.distortion;
        s.horizontalShear = c.h;
        s.verticalShear = c.v;
        s.chromaticRedShift = 2;
        const QImage fitted = LensCorrectionNode::draw(white, s, contextOf(white.size()));
        // The corners are joined by a point on the top edge and one on the left, since a curved
        // outline can leave a gap between corners. Green is read because it has no shift of its
        // own.
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(199, 0), QPoint(0, 119), QPoint(199, 119), QPoint(100, 0), QPoint(0, 60)})
            EXPECT_GE(qGreen(fitted.pixel(corner)), 250) << c.distortion << " " << c.h << " " << c.v;
        // The same settings without fitting must show a dark corner. This proves that each case
        // would leave a border, so the check above has something to find.
        s.scaleToFit = false;
        const QImage bare = LensCorrectionNode::draw(white, s, contextOf(white.size()));
        EXPECT_LT(qGreen(bare.pixel(0, 0)), 128) << c.distortion << " " << c.h << " " << c.v;
    }
}

TEST(LensCorrection, VignetteRemovalBrightensTowardTheCorners)
{
    QImage grey(100, 100, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    LensCorrectionSettings s;
    s.enabled = true;
    s.vignetteRemove = 1;
    const QImage out = LensCorrectionNode::draw(grey, s, contextOf(grey.size()));
    // The gain grows with distance from the centre: the middle stays within 1 of its value, and
    // the points toward the corner get steadily brighter.
    EXPECT_NEAR(qGreen(out.pixel(50, 50)), 100, 1);
    EXPECT_GT(qGreen(out.pixel(0, 0)), 150);
    EXPECT_GT(qGreen(out.pixel(25, 25)), qGreen(out.pixel(50, 50)));
    EXPECT_GT(qGreen(out.pixel(5, 5)), qGreen(out.pixel(25, 25)));
}

// Opaque 8-bit pictures are warped from a kept map, eight pixels at a time where
// the processor allows; pictures with alpha take the float path. Both draw the
// same picture, borders and the black beyond them included.
TEST(LensCorrection, OpaquePicturesWarpAsTheFloatPathDoes)
{
    // A width that is no multiple of eight, so rows end in a partial group.
    QImage picture(157, 93, QImage::Format_RGB32);
    // Blocks of 7 by 5 pixels switch between yellow and a changing pattern. At such hard edges a
    // small error in the sampled position shows up as a large difference in value.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y,
                             (x / 7 + y / 5) % 2 ? qRgb(250, 240, 10) : qRgb((x * 37) % 256, (y * 11) % 256, 128));
    struct Case {
        double distortion, red, blue, vignette, h, v;
        bool fit;
    };
    // The cases mix whole and fractional shifts, vignette, shear and fitting, and one has vignette
    // alone, so the two paths are compared with settings combined as well as single.
    for (const Case& c :
         {Case{-0.2, 0, 0, 0, 0, 0, false}, Case{0.6, 0, 0, 0, 0, 0, true}, Case{-1, 0, 0, 0.7, 0, 0, false},
          Case{0.3, 0, 0, 0, 0.2, -0.3, true}, Case{-0.4, 1.5, -0.75, 0.3, 0.1, 0, false}, Case{0, 0, 0, 1, 0, 0, true},
          Case{0.55, 0.3, -0.3, 0.2, 0, 0, true}, Case{-0.8, 3, -2, 0, 0, 0.2, false},
          Case{0.2, -4.5, 5, 0, -0.3, 0, false}}) {
        LensCorrectionSettings s;
        s.enabled = true;
        s.distortionAmount = c.distortion;
        s.chromaticRedShift = c.red;
        s.chromaticBlueShift = c.blue;
        s.vignetteRemove = c.vignette;
        s.horizontalShear = c.h;
        s.verticalShear = c.v;
        s.scaleToFit = c.fit;
        const QImage opaque = LensCorrectionNode::draw(picture, s, contextOf(picture.size()));
        // Converting to a format with alpha changes no colour and leaves every pixel opaque; it
        // only sends the same picture down the float path.
        const QImage floats =
            LensCorrectionNode::draw(picture.convertToFormat(QImage::Format_ARGB32), s, contextOf(picture.size()));
        // An opaque picture must come back in an opaque format.
        ASSERT_EQ(opaque.format(), QImage::Format_RGB32);
        int worst = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb a = opaque.pixel(x, y), b = floats.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1) << c.distortion << " " << c.red << " " << c.vignette << " " << c.h;
    }
}

TEST(LensCorrection, OffOrZeroLeavesThePictureAndOddValuesDrawSanely)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, 90));
    LensCorrectionSettings s;
    // The correction is not switched on yet, so an amount of 0.5 must leave the picture as it is.
    s.distortionAmount = 0.5;
    EXPECT_EQ(LensCorrectionNode::draw(picture, s, contextOf(picture.size())), picture);
    // Resetting first clears the 0.5, so this draw is switched on with nothing to correct.
    s = {};
    s.enabled = true;
    EXPECT_EQ(LensCorrectionNode::draw(picture, s, contextOf(picture.size())), picture);
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(u"lens_correction"_s);
    ASSERT_TRUE(node && node->kernel);
    Effect e;
    e.id = u"lc"_s;
    e.type = EffectTypeName::lensCorrection;
    // The odd values arrive as stored parameters and pass through the registry's sampling, as a
    // saved effect would. The lower-case profile name is one that the settings reader above
    // refuses.
    e.parameters = {{u"enabled"_s, CodableValue(true)},
                    {u"distortionAmount"_s, CodableValue(std::nan(""))},
                    {u"chromaticRedShift"_s, CodableValue(1e300)},
                    {u"horizontalShear"_s, CodableValue(-1e300)},
                    {u"lensProfile"_s, CodableValue(u"custom"_s)}};
    // The second input is a single pixel, the smallest picture there is. As with the keyer's odd
    // values, only the size of the result is held to a rule.
    for (const QImage& input : {picture, picture.copy(0, 0, 1, 1)}) {
        const QImage out = node->kernel({input}, registry.sample(e, 0), contextOf(input.size()));
        EXPECT_EQ(out.size(), input.size());
    }
}

} // namespace
} // namespace oryn
