#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/RollingShutterNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Vision/RollingShutterKernel.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::TimelinePictures;

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr double kPan = 8.0; ///< pixels per frame, to the left
constexpr int kFrames = 24;

// A smooth random texture wide enough for the whole pan.
const QImage& texture()
{
    static const QImage image = [] {
        std::mt19937 random(7);
        QImage noise(120, 40, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x) {
                const int v = int(random() % 256);
                noise.setPixel(x, y, qRgb(v, (v * 3) % 256, 255 - v));
            }
        return noise.scaled(kWidth + int(kPan * (kFrames + 2)) + 16, kHeight, Qt::IgnoreAspectRatio,
                            Qt::SmoothTransformation);
    }();
    return image;
}

// The texture at horizontal offset `dx` (bilinear between columns).
QRgb at(double x, int y)
{
    const QImage& t = texture();
    const int x0 = std::clamp(int(std::floor(x)), 0, t.width() - 2);
    const double f = std::clamp(x - x0, 0.0, 1.0);
    const QRgb a = t.pixel(x0, y), b = t.pixel(x0 + 1, y);
    const auto mix = [f](int p, int q) { return int(std::lround(p + (q - p) * f)); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

// Frame n of a camera panning across the texture whose sensor reads top to
// bottom over `readout` of a frame: line y is caught readout × y/(h−1) later.
// With `sheared` false: the whole picture at the time of the middle line.
QImage panFrame(int n, double readout, bool sheared)
{
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        const double u = sheared ? double(y) / (kHeight - 1) : 0.5;
        const double offset = kPan * (n + readout * u);
        for (int x = 0; x < kWidth; ++x)
            frame.setPixel(x, y, at(x + offset + 8, y));
    }
    return frame;
}

QString shearedPan(MediaFixtures& fixtures, double readout)
{
    return fixtures.make(QStringLiteral("rolling_pan_%1_v1.mp4").arg(int(readout * 100)), [&](const QString& out) {
        const QString raw = out + QStringLiteral(".rgb");
        QFile file(raw);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (int n = 0; n < kFrames; ++n) {
            const QImage f = panFrame(n, readout, true).convertToFormat(QImage::Format_RGB888);
            for (int y = 0; y < kHeight; ++y)
                file.write(reinterpret_cast<const char*>(f.constScanLine(y)), kWidth * 3);
        }
        file.close();
        const bool ok = MediaFixtures::ffmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "320x180", "-r", "30", "-i",
                                               raw, "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p", out});
        QFile::remove(raw);
        return ok;
    });
}

// How far the bottom band of `picture` lies right of its top band, measured
// against the unsheared truth: 0 for an upright picture.
double skewOf(const QImage& picture, const QImage& truth)
{
    const QRect top(0, 10, kWidth, 40), bottom(0, kHeight - 50, kWidth, 40);
    const double t = RollingShutterKernel::globalMotion(truth.copy(top), picture.copy(top)).x();
    const double b = RollingShutterKernel::globalMotion(truth.copy(bottom), picture.copy(bottom)).x();
    return b - t;
}

Effect correction(const QString& amount, const QString& quality = QStringLiteral("Better (Slower)"))
{
    Effect e;
    e.type = EffectTypeName::rollingShutter;
    e.parameters = {{QStringLiteral("amount"), CodableValue(amount)},
                    {QStringLiteral("scanDirection"), CodableValue(QStringLiteral("Top to Bottom (common)"))},
                    {QStringLiteral("customStrength"), CodableValue(0.5)},
                    {QStringLiteral("useCustomStrength"), CodableValue(0.0)},
                    {QStringLiteral("renderQuality"), CodableValue(quality)}};
    return e;
}

class RollingShutter : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    QImage corrected(const QString& path, const std::optional<Effect>& effect, qint64 frame)
    {
        MediaAsset a;
        a.id = QStringLiteral("A");
        a.filePath = path;
        a.frameRate = 30;
        a.width = kWidth;
        a.height = kHeight;
        Clip c;
        c.id = QStringLiteral("c");
        c.assetId = a.id;
        c.type = NLEClipType::video;
        c.durationFrames = kFrames - 4;
        c.sourceInFrame = 2;
        c.sourceOutFrame = kFrames - 2;
        if (effect)
            c.editDetails().effects = {*effect};
        Timeline t;
        t.frameRate = 30;
        t.primaryStoryline = {c};
        return TimelinePictures(t, {{a.id, a}}).frame(frame);
    }
};

// A pan sheared by a full-frame readout, corrected through the picture path at
// "Extra High (100%)": what is left of the skew is at most a tenth of it, with
// either resampling.
TEST_F(RollingShutter, APanningShearIsUndoneToATenthOfItsSkew)
{
    const QString path = shearedPan(fixtures, 1.0);
    ASSERT_FALSE(path.isEmpty());
    for (const qint64 frame : {0, 6, 12}) {
        const QImage truth = panFrame(int(frame) + 2, 1.0, false);
        const double before = skewOf(corrected(path, std::nullopt, frame), truth);
        EXPECT_NEAR(before, -kPan * 0.75, 1.0) << "the fixture leans as made, frame " << frame;
        for (const QString& quality : {QStringLiteral("Good (Faster)"), QStringLiteral("Best (Slowest)")}) {
            const double after =
                skewOf(corrected(path, correction(QStringLiteral("Extra High (100%)"), quality), frame), truth);
            EXPECT_LE(std::abs(after), 0.1 * std::abs(before)) << quality.toStdString() << " frame " << frame;
        }
    }
}

// The readout the settings ask for: each preset, the custom strength when chosen;
// a custom strength that is not a number falls back to the default.
TEST_F(RollingShutter, TheReadoutFollowsTheAmountOrTheCustomStrength)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(QStringLiteral("rolling_shutter"));
    ASSERT_TRUE(node);
    struct Case {
        QString amount;
        double custom;
        bool useCustom;
        double readout;
    };
    for (const Case& c :
         {Case{QStringLiteral("Low (25%)"), 0.9, false, 0.25}, Case{QStringLiteral("Medium (50%)"), 0.9, false, 0.5},
          Case{QStringLiteral("High (75%)"), 0.9, false, 0.75},
          Case{QStringLiteral("Extra High (100%)"), 0.9, false, 1.0}, Case{QStringLiteral("Low (25%)"), 0.9, true, 0.9},
          Case{QStringLiteral("Low (25%)"), std::nan(""), true, 0.5},
          Case{QStringLiteral("nonsense"), 0.9, false, 0.5}}) {
        Effect e = correction(c.amount);
        e.parameters[QStringLiteral("customStrength")] = CodableValue(c.custom);
        e.parameters[QStringLiteral("useCustomStrength")] = CodableValue(c.useCustom ? 1.0 : 0.0);
        EXPECT_DOUBLE_EQ(RollingShutterNode::readout(*node, EffectNodeRegistry::shared().sample(e, 0)), c.readout)
            << c.amount.toStdString() << " " << c.custom;
    }
}

// A picture without motion, or of one flat colour, comes through unchanged.
TEST_F(RollingShutter, StillOrFlatPicturesPassUntouched)
{
    QImage flat(64, 36, QImage::Format_RGB32);
    flat.fill(qRgb(40, 90, 200));
    EXPECT_EQ(RollingShutterKernel::globalMotion(flat, flat), QPointF());
    const QImage textured = panFrame(3, 0, false);
    EXPECT_EQ(RollingShutterKernel::correct(textured, {}, 1.0, RollingShutterKernel::ScanOrder::topToBottom, true),
              textured);
    EXPECT_EQ(RollingShutterKernel::correct(textured, {std::nan(""), 0}, 1.0,
                                            RollingShutterKernel::ScanOrder::leftToRight, true),
              textured);
}

} // namespace
} // namespace oryn
