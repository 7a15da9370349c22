// Tape restoration draws what it says: each step of the assistant's stack and the
// one-step restoration repair the fault they name on generated pictures, by a
// measured amount, and leave a clean picture alone where they look for a fault;
// the viewer and the export draw them alike.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/NodePictures.h"
#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Vision/TapeRepair.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <random>

namespace oryn::tape_restoration_test {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::meanDifference;
using Parameters = QMap<QString, CodableValue>;

// The rectangles and row numbers in the tests, and the size in the ffmpeg filters below, are
// written out for 320x180, so they have to change together with this.
constexpr QSize kSize{320, 180};

Parameters at(double intensity)
{
    return {{u"intensity"_s, CodableValue(intensity)}};
}

// A calm scene: a colour gradient, a warm box and a little grain.
QImage scene(int seed = 1)
{
    QImage picture(kSize, QImage::Format_RGB32);
    // The seed changes only the grain: scene(1) and scene(2) show the same gradient and box, and
    // the same seed gives the same picture again.
    std::mt19937 rng{unsigned(seed)};
    std::uniform_int_distribution<int> grain(-3, 3);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            const bool box = x >= 200 && x < 260 && y >= 40 && y < 140;
            // Integer division keeps the gradient gentle: red runs from 50 to 129 across the
            // width, green from 80 to 139 down the height. With grain of at most 3 the brightest
            // value is 203, so the clamp below never cuts anything off.
            const int r = box ? 200 : 50 + x / 4, g = box ? 150 : 80 + y / 3, b = box ? 110 : 120;
            // One draw serves all three channels, so the grain changes a pixel's brightness and
            // leaves the differences between its channels alone.
            const int n = grain(rng);
            picture.setPixel(x, y,
                             qRgb(std::clamp(r + n, 0, 255), std::clamp(g + n, 0, 255), std::clamp(b + n, 0, 255)));
        }
    return picture;
}

// Mean brightness over the area; an empty area, the default, stands for the whole picture.
double luma(const QImage& picture, QRect area = {})
{
    const QRect r = area.isEmpty() ? picture.rect() : area;
    double sum = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= here.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            sum += 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
        }
    return sum / (double(r.width()) * r.height());
}

// Standard deviation of the luma around its own mean, which serves as the measure of contrast:
// squeezing the tones together lowers it, while a plain shift in brightness does not.
double lumaSpread(const QImage& picture)
{
    const double mean = luma(picture);
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const double d = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p) - mean;
            sum += d * d;
        }
    return std::sqrt(sum / (double(picture.width()) * picture.height()));
}

// Mean distance of the colour from grey.
double chroma(const QImage& picture)
{
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const double m = (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
            // A grey pixel adds 0. The box colour (200, 150, 110) has a mean of 153.3 and adds
            // 46.7 + 3.3 + 43.3 = 93.3.
            sum += std::abs(qRed(p) - m) + std::abs(qGreen(p) - m) + std::abs(qBlue(p) - m);
        }
    return sum / (double(picture.width()) * picture.height());
}

// Mean step between horizontal neighbours: how sharp the picture is.
double sharpness(const QImage& picture)
{
    // Only green is read, and the steps are summed whatever their direction. An edge spread over
    // several pixels therefore keeps its sum (one step of 50 equals 16 + 17 + 17); what blurring
    // lowers is mainly the contribution of the grain.
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x + 1 < picture.width(); ++x)
            sum += std::abs(qGreen(picture.pixel(x + 1, y)) - qGreen(picture.pixel(x, y)));
    return sum / (double(picture.width() - 1) * picture.height());
}

// The picture is taken by value, so the caller's clean copy stays intact for comparison. Each
// pixel of a listed row is replaced by grey noise, and nothing of the original row is left to
// recover.
QImage withRows(QImage picture, std::initializer_list<int> rows, int seed)
{
    std::mt19937 rng{unsigned(seed)};
    std::uniform_int_distribution<int> noise(120, 255);
    for (const int y : rows)
        for (int x = 0; x < picture.width(); ++x) {
            const int v = noise(rng);
            picture.setPixel(x, y, qRgb(v, v, v));
        }
    return picture;
}

QImage withStreaks(QImage picture, const QList<QRect>& streaks)
{
    for (const QRect& s : streaks)
        for (int y = s.top(); y <= s.bottom(); ++y)
            for (int x = s.left(); x <= s.right(); ++x)
                picture.setPixel(x, y, qRgb(250, 250, 250));
    return picture;
}

// Calls f once per pixel, row by row from the top left. That fixed order lets an f that draws from
// a seeded generator give the same noise on each run.
QImage mapped(const QImage& picture, const std::function<QRgb(QRgb, int x, int y)>& f)
{
    QImage out = picture;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, f(picture.pixel(x, y), x, y));
    return out;
}

// Rounds to the nearest whole number before limiting to 0..255, so 156.8 becomes 157 and 264
// becomes 255.
int channel(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

// Each repair that looks for a fault finds none on a clean picture and changes
// nothing there; on the fault it names, it takes most of the fault away.
TEST(EveryEffectDrawn, TapeRepairsMendTheFaultTheyNameAndLeaveACleanPictureAlone)
{
    const QImage clean = scene();
    // Neighbours with the same view but different grain: the repairs that compare pictures must
    // not take grain for flicker or movement.
    const QList<QImage> steady{scene(2), scene(3), scene(4), scene(5)};
    for (const EffectType type :
         {EffectTypeName::aiTrackingRepair, EffectTypeName::aiDropoutConceal, EffectTypeName::aiLineCleanup,
          EffectTypeName::aiFlickerNormalize, EffectTypeName::aiStabilize}) {
        SCOPED_TRACE(type.name().toStdString());
        EXPECT_LT(meanDifference(test::drawnByNode(type, clean, at(1), steady), clean), 0.05)
            << "a clean picture stays";
    }

    // Tracking lines: rows of tape noise laid anew from the rows around them.
    const QImage lined = withRows(clean, {60, 61, 130}, 7);
    // Rows 60 and 61 are damaged together, so each has one neighbour that is no help in rebuilding
    // it; row 130 stands alone and is checked separately.
    const QRect lines(0, 60, 320, 2);
    // Proves that the fault is there before the repair is judged; without it, the limits below
    // could pass on a picture that was never damaged.
    ASSERT_GT(meanDifference(lined, clean, lines), 40);
    const QImage tracked = test::drawnByNode(EffectTypeName::aiTrackingRepair, lined, at(0.65));
    EXPECT_LT(meanDifference(tracked, clean, lines), 5);
    EXPECT_LT(meanDifference(tracked, clean, QRect(0, 130, 320, 1)), 5);
    // Rows 0 to 39 lie well away from the damage, so a repair that smooths the whole picture fails
    // here.
    EXPECT_LT(meanDifference(tracked, clean, QRect(0, 0, 320, 40)), 0.05) << "sound rows stay";

    // Dropouts: short bright streaks filled from around them.
    const QList<QRect> streaks{QRect(40, 30, 14, 1), QRect(120, 100, 20, 1), QRect(220, 70, 12, 1)};
    // The first two streaks lie on the gradient and the third inside the warm box, so the fill has
    // to take its colour from the surroundings in each place.
    const QImage dropped = withStreaks(clean, streaks);
    const QImage concealed = test::drawnByNode(EffectTypeName::aiDropoutConceal, dropped, at(0.65));
    for (const QRect& s : streaks) {
        ASSERT_GT(meanDifference(dropped, clean, s), 80);
        EXPECT_LT(meanDifference(concealed, clean, s), 12);
    }

    // Line noise: rows brighter than their neighbours all along are levelled.
    const QImage streaky = mapped(clean, [](QRgb p, int, int y) {
        // Lifts rows 3, 10, 17 and so on by 24. The brightest clean value is 203, so nothing clips
        // and the lift is even along the whole row.
        const int lift = y % 7 == 3 ? 24 : 0;
        return qRgb(channel(qRed(p) + lift), channel(qGreen(p) + lift), channel(qBlue(p) + lift));
    });
    ASSERT_GT(meanDifference(streaky, clean, QRect(0, 3, 320, 1)), 20);
    const QImage levelled = test::drawnByNode(EffectTypeName::aiLineCleanup, streaky, at(1));
    EXPECT_LT(meanDifference(levelled, clean, QRect(0, 3, 320, 1)), 3);
    // Row 52 is lifted too (52 % 7 is 3) but also crosses the box, which row 3 does not, so
    // levelling has to cope with real picture detail in the row.
    EXPECT_LT(meanDifference(levelled, clean, QRect(0, 52, 320, 1)), 3);

    // Flicker: a picture 30 % brighter than its neighbours is drawn toward their level.
    const QImage bright = mapped(clean, [](QRgb p, int, int) {
        return qRgb(channel(qRed(p) * 1.3), channel(qGreen(p) * 1.3), channel(qBlue(p) * 1.3));
    });
    // The gap is measured, not taken as 30 %, because the box's red clips: 200 * 1.3 is 260, which
    // is cut to 255.
    const double gap = luma(bright) - luma(clean);
    const double after =
        luma(test::drawnByNode(EffectTypeName::aiFlickerNormalize, bright, at(1), steady)) - luma(clean);
    EXPECT_LT(std::abs(after), 0.3 * gap);
    EXPECT_LT(
        std::abs(luma(test::drawnByNode(EffectTypeName::aiFlickerNormalize, bright, at(0.5), steady)) - luma(clean)),
        std::abs(gap))
        << "a lower intensity does less, but some";

    // Shake: a picture 6 pixels off its neighbours is moved back most of the way.
    const QImage shaken = TapeRepair::shifted(clean, QPointF(6, 0));
    const QImage steadied = test::drawnByNode(EffectTypeName::aiStabilize, shaken, at(1), steady);
    // Checks the measuring tool before relying on it: a picture shifted by +6 reads as -6, the
    // move that would bring it back. The repaired picture may then be off by less than 2 of those
    // 6 pixels.
    EXPECT_NEAR(TapeRepair::offsetOf(shaken, clean).x(), -6, 0.5);
    EXPECT_LT(std::abs(TapeRepair::offsetOf(steadied, clean).x()), 2.0);
}

// The stack's steps that act on every picture: sharper, quieter, wider in
// contrast and in colour, by their intensity.
TEST(EveryEffectDrawn, TapeRestorationStepsSharpenDenoiseAndRecoverByTheirIntensity)
{
    const QImage clean = scene();
    QImage soft = clean;
    {
        // A box blur of three pixels along the rows: the picture a worn head gives.
        QImage blurred = clean;
        // Sums are read from the clean picture and written to the copy, so blurred pixels never
        // feed into their neighbours. The first and last columns lack a neighbour on one side and
        // keep their values.
        for (int y = 0; y < clean.height(); ++y)
            for (int x = 1; x + 1 < clean.width(); ++x) {
                int r = 0, g = 0, b = 0;
                for (int k = -1; k <= 1; ++k) {
                    r += qRed(clean.pixel(x + k, y));
                    g += qGreen(clean.pixel(x + k, y));
                    b += qBlue(clean.pixel(x + k, y));
                }
                blurred.setPixel(x, y, qRgb(r / 3, g / 3, b / 3));
            }
        soft = blurred;
    }
    EXPECT_GT(sharpness(test::drawnByNode(EffectTypeName::aiDeblur, soft, at(0.65))), 1.3 * sharpness(soft));
    EXPECT_GT(sharpness(test::drawnByNode(EffectTypeName::aiDeblur, soft, at(1))),
              sharpness(test::drawnByNode(EffectTypeName::aiDeblur, soft, at(0.3))));

    std::mt19937 rng{11};
    std::normal_distribution<double> noise(0, 14);
    // The generator and the distribution are captured by reference because each draw changes their
    // state. One value per pixel for all channels makes this brightness noise, unlike the colour
    // noise used for the one-step restoration.
    const QImage noisy = mapped(clean, [&](QRgb p, int, int) {
        const double n = noise(rng);
        return qRgb(channel(qRed(p) + n), channel(qGreen(p) + n), channel(qBlue(p) + n));
    });
    const double before = meanDifference(noisy, clean);
    EXPECT_LT(meanDifference(test::drawnByNode(EffectTypeName::aiDenoise, noisy, at(0.65)), clean), 0.7 * before);

    const QImage faded = mapped(clean, [](QRgb p, int, int) {
        // Pulls each value toward mid-grey: 200 becomes 157 and 50 becomes 97, so a range of 150
        // shrinks to 60.
        const auto f = [](int c) { return channel(128 + (c - 128) * 0.4); };
        return qRgb(f(qRed(p)), f(qGreen(p)), f(qBlue(p)));
    });
    EXPECT_GT(lumaSpread(test::drawnByNode(EffectTypeName::aiLumaRecover, faded, at(0.65))), 1.3 * lumaSpread(faded));

    const QImage pale = mapped(clean, [](QRgb p, int, int) {
        const double m = (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
        // Pulls each channel toward the pixel's own mean: (200, 150, 110) becomes (172, 152, 136),
        // which leaves 0.4 of its chroma.
        return qRgb(channel(m + (qRed(p) - m) * 0.4), channel(m + (qGreen(p) - m) * 0.4),
                    channel(m + (qBlue(p) - m) * 0.4));
    });
    const QImage coloured = test::drawnByNode(EffectTypeName::aiChromaRecover, pale, at(0.65));
    EXPECT_GT(chroma(coloured), 1.4 * chroma(pale));
    // Compared with the pale picture and not the clean one, since paling itself moves the weighted
    // luma: the box goes from about 160 to about 156.
    EXPECT_NEAR(luma(coloured), luma(pale), 2.0) << "the luma is kept";

    for (const EffectType type : {EffectTypeName::aiDeblur, EffectTypeName::aiDenoise, EffectTypeName::aiLumaRecover,
                                  EffectTypeName::aiChromaRecover}) {
        SCOPED_TRACE(type.name().toStdString());
        // Exact equality, not a tolerance: at intensity 0 not a single pixel may change, even on a
        // picture full of noise to work on.
        EXPECT_EQ(test::drawnByNode(type, noisy, at(0)), noisy) << "intensity 0 does nothing";
    }
}

// The one-step restoration: each of its options does its own part.
TEST(EveryEffectDrawn, TapeRestoreDrawsEachOfItsOptions)
{
    const QImage clean = scene();
    // Sets all four options on each call, so a test can switch on one part and be sure the others
    // are off. Denoise and sharpen are passed here as numbers such as 20, 60 and 80, not as the 0
    // to 1 intensity of the single steps.
    const auto restored = [](const QImage& picture, double denoise, bool tracking, bool chroma, double sharpen) {
        return test::drawnByNode(EffectTypeName::tapeRestore, picture,
                                 {{u"denoise"_s, CodableValue(denoise)},
                                  {u"tracking"_s, CodableValue(tracking)},
                                  {u"chroma"_s, CodableValue(chroma)},
                                  {u"sharpen"_s, CodableValue(sharpen)}});
    };
    EXPECT_EQ(restored(clean, 0, false, false, 0), clean) << "nothing asked, nothing done";

    const QImage lined = withRows(clean, {90, 91}, 3);
    EXPECT_LT(meanDifference(restored(lined, 0, true, false, 0), clean, QRect(0, 90, 320, 2)), 5);
    // The same damaged picture with tracking off must keep its lines, which shows that the option,
    // and not some other part of the effect, does the repair.
    EXPECT_GT(meanDifference(restored(lined, 0, false, false, 0), clean, QRect(0, 90, 320, 2)), 40);

    std::mt19937 rng{5};
    std::normal_distribution<double> noise(0, 14);
    const QImage speckled = mapped(clean, [&](QRgb p, int, int) {
        // Red and blue get independent noise and green none, so the disturbance is mostly in
        // colour.
        const double r = noise(rng), b = noise(rng);
        return qRgb(channel(qRed(p) + r), qGreen(p), channel(qBlue(p) + b));
    });
    const QImage calmed = restored(speckled, 0, false, true, 0);
    EXPECT_LT(meanDifference(calmed, clean), 0.6 * meanDifference(speckled, clean)) << "colour noise smoothed";

    // Continues the random sequence that the speckled picture began, so adding or moving a draw
    // above changes this picture as well.
    const QImage noisy = mapped(clean, [&](QRgb p, int, int) {
        const double n = noise(rng);
        return qRgb(channel(qRed(p) + n), channel(qGreen(p) + n), channel(qBlue(p) + n));
    });
    EXPECT_LT(meanDifference(restored(noisy, 80, false, false, 0), clean), 0.7 * meanDifference(noisy, clean));
    EXPECT_LT(meanDifference(restored(noisy, 80, false, false, 0), clean),
              meanDifference(restored(noisy, 20, false, false, 0), clean));
    EXPECT_GT(sharpness(restored(clean, 0, false, false, 60)), 1.2 * sharpness(clean));
}

// The repairs that only act on a fault, on a movie that has the fault: the
// viewer and the export both draw the repair, and leave a clean movie alone.
TEST(EveryEffectDrawn, TapeRepairsShowInTheViewerAndTheExport)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    // Makes a one-second movie with a flat background and a box in the same place as in scene(),
    // but without grain. FFV1 is lossless and yuv444p keeps full colour resolution, so encoding
    // does not blur faults that are one row high.
    const auto movie = [&](const char* name, const char* faults) {
        return fixtures.make(QString::fromLatin1(name), [faults](const QString& out) {
            QByteArray filter("color=c=0x305070:s=320x180:r=30,format=yuv444p,"
                              "drawbox=x=200:y=40:w=60:h=100:color=0xd09070:t=fill");
            // An empty string means the clean movie: the chain then ends without a stray comma.
            // Otherwise the fault is applied last, on top of the finished picture.
            if (*faults)
                filter.append(',').append(faults);
            return test::MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", filter.constData(), "-t", "1", "-c:v", "ffv1", "-pix_fmt", "yuv444p", out});
        });
    };
    const QString clean = movie("tape_clean_v1.mkv", "");
    ASSERT_FALSE(clean.isEmpty());
    const struct {
        const char* file;
        const char* faults;
        EffectType type;
        double intensity;
        // Where the fault is measured. For the shake it straddles the box's left edge at x = 200:
        // moved 6 pixels, the edge stands at 194, so 6 of the 16 columns change, while most of the
        // flat background would show no difference.
        QRect fault;
        // The frame that is drawn and compared. Faults present throughout use 12; flicker and
        // shake exist only where eq(n,13) holds, so they need 13, which has sound frames on both
        // sides.
        qint64 frame;
    } cases[] = {
        {"tape_tracking_v1.mkv", "drawbox=x=0:y=90:w=320:h=2:color=white:t=fill", EffectTypeName::aiTrackingRepair,
         0.65, QRect(0, 90, 320, 2), 12},
        {"tape_dropout_v1.mkv", "drawbox=x=60:y=50:w=16:h=1:color=white:t=fill", EffectTypeName::aiDropoutConceal, 0.65,
         QRect(60, 50, 16, 1), 12},
        {"tape_line_v1.mkv", "drawbox=x=0:y=120:w=320:h=1:color=white@0.2:t=fill", EffectTypeName::aiLineCleanup, 1,
         QRect(0, 120, 320, 1), 12},
        // One frame brighter than the two on either side.
        {"tape_flicker_v1.mkv", "eq=brightness='0.12*eq(n,13)':eval=frame", EffectTypeName::aiFlickerNormalize, 1,
         QRect(0, 0, 320, 180), 13},
        // One frame 6 pixels to the left of the two on either side.
        {"tape_shake_v1.mkv", "pad=340:180:10:0:color=0x305070,crop=320:180:x='if(eq(n,13),16,10)':y=0",
         EffectTypeName::aiStabilize, 1, QRect(192, 40, 16, 100), 13},
    };
    // Clean and faulty movies are registered under the same asset id, so one clip draws either of
    // them depending on which map is passed.
    const QHash<QString, MediaAsset> cleanAssets{{u"movie"_s, test::movieAsset(u"movie"_s, clean, 30, kSize)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString faulty = movie(c.file, c.faults);
        ASSERT_FALSE(faulty.isEmpty());
        const QHash<QString, MediaAsset> assets{{u"movie"_s, test::movieAsset(u"movie"_s, faulty, 30, kSize)}};
        Clip clip = test::clipAt("clip", 0, 30);
        clip.assetId = u"movie"_s;
        // Both this and the plain frame must be drawn before the effect is added to the clip
        // below, as they show the movies without any repair.
        const QImage reference = test::TimelinePictures(test::timelineOf({clip}), cleanAssets).frame(c.frame);
        const QImage plain = test::TimelinePictures(test::timelineOf({clip}), assets).frame(c.frame);
        Effect effect;
        effect.id = u"e"_s;
        effect.type = c.type;
        effect.parameters = at(c.intensity);
        clip.editDetails().effects = {effect};
        const double fault = meanDifference(plain, reference, c.fault);
        // Makes sure the fault is visible in the decoded frame; the limit below is a share of it,
        // so a fault of 20 may leave less than 7.
        ASSERT_GT(fault, 8);
        for (const bool forViewer : {false, true}) {
            SCOPED_TRACE(forViewer ? "viewer" : "export");
            const QImage repaired =
                test::TimelinePictures(test::timelineOf({clip}), assets, kSize, false, forViewer).frame(c.frame);
            EXPECT_LT(meanDifference(repaired, reference, c.fault), 0.35 * fault);
            const QImage untouched =
                test::TimelinePictures(test::timelineOf({clip}), cleanAssets, kSize, false, forViewer).frame(c.frame);
            // Measured over the whole frame, not just the fault's area, so a change anywhere in
            // the clean movie counts.
            EXPECT_LT(meanDifference(untouched, reference), 0.05) << "a clean movie stays as it is";
        }
    }
}

} // namespace
} // namespace oryn::tape_restoration_test
