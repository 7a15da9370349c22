#include "Platform/Media/LutTransform.h"

#include "support/ImageCompare.h"
#include "support/LutFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

namespace oryn {
namespace {

namespace fx = test::LutFixtures;

// The 8-bit picture through OpenColorIO's float processor, rounded: the reference.
QImage floatReference(const LutTransform& lut, const QImage& picture, double strength = 1.0)
{
    QImage out = picture;
    std::vector<float> row(size_t(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            row[size_t(3 * x)] = qRed(p) / 255.0F;
            row[size_t(3 * x + 1)] = qGreen(p) / 255.0F;
            row[size_t(3 * x + 2)] = qBlue(p) / 255.0F;
        }
        std::vector<float> drawn = row;
        lut.applyFloat(drawn.data(), picture.width());
        for (int x = 0; x < picture.width(); ++x) {
            int c[3];
            for (int k = 0; k < 3; ++k) {
                const double in = row[size_t(3 * x + k)], v = in + strength * (drawn[size_t(3 * x + k)] - in);
                c[k] = int(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            }
            out.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    }
    return out;
}

class LutApply : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = test::makeTempDir().release();
        s_cube = s_dir->path() + u"/steep.cube";
        ASSERT_TRUE(fx::writeCube(s_cube, 33, fx::steepLook));
        s_frame = new QImage(fx::testsrc2(1280, 720));
        ASSERT_FALSE(s_frame->isNull());
    }
    static void TearDownTestSuite()
    {
        delete s_frame;
        delete s_dir;
    }
    static inline QTemporaryDir* s_dir = nullptr;
    static inline QString s_cube;
    static inline QImage* s_frame = nullptr;
};

TEST_F(LutApply, MatchesFfmpegAndOpenColorIOOnCube3dlAndCsp)
{
    const QString threeD = s_dir->path() + u"/steep.3dl";
    const QString csp = s_dir->path() + u"/steep.csp";
    // ffmpeg reads a 3dl file as a 17³ lattice of 12-bit values only.
    ASSERT_TRUE(fx::bake(s_cube, QStringLiteral("flame"), threeD, 17));
    ASSERT_TRUE(fx::bake(s_cube, QStringLiteral("cinespace"), csp));
    for (const QString& file : {s_cube, threeD, csp}) {
        const auto lut = LutTransform::open(file);
        ASSERT_TRUE(lut.has_value()) << lut.error().description().toStdString();
        QImage ours = *s_frame;
        lut->apply(ours);
        const QImage peer = fx::ffmpegLut3d(*s_frame, file);
        ASSERT_FALSE(peer.isNull()) << file.toStdString();
        EXPECT_GE(test::psnr(ours, peer), 50.0) << file.toStdString();
        EXPECT_LE(fx::maxDifference(ours, peer), 1) << file.toStdString();
        const QImage reference = floatReference(*lut, *s_frame);
        EXPECT_GE(test::psnr(ours, reference), 50.0) << file.toStdString();
        EXPECT_LE(fx::maxDifference(ours, reference), 1) << file.toStdString();
    }
}

TEST_F(LutApply, StrengthMixesAndZeroLeavesEveryBit)
{
    const auto lut = LutTransform::open(s_cube);
    ASSERT_TRUE(lut.has_value());
    const QImage small = s_frame->scaled(320, 180);
    for (const double strength : {1.0, 0.25, 0.0}) {
        QImage ours = small;
        lut->apply(ours, strength);
        if (strength == 0) {
            EXPECT_EQ(ours, small);
            continue;
        }
        EXPECT_LE(fx::maxDifference(ours, floatReference(*lut, small, strength)), 1) << strength;
    }
}

TEST_F(LutApply, SixteenBitPicturesKeepFineStepsThroughASteepLut)
{
    // A 10-bit grey ramp in the 16-bit working format: an 8-bit step on the way would
    // show as jumps of several 10-bit codes.
    const auto lut = LutTransform::open(s_cube);
    ASSERT_TRUE(lut.has_value());
    QImage ramp(1024, 1, QImage::Format_RGBA64_Premultiplied);
    std::vector<float> reference;
    for (int x = 0; x < 1024; ++x) {
        const quint16 v = quint16(std::lround(x / 1023.0 * 65535));
        reinterpret_cast<QRgba64*>(ramp.scanLine(0))[x] = QRgba64::fromRgba64(v, v, v, 65535);
        const float f = float(v) / 65535.0F;
        reference.insert(reference.end(), {f, f, f});
    }
    lut->apply(ramp);
    lut->applyFloat(reference.data(), 1024);
    for (int x = 0; x < 1024; ++x) {
        const QRgba64 p = reinterpret_cast<const QRgba64*>(ramp.constScanLine(0))[x];
        const quint16 channels[3] = {p.red(), p.green(), p.blue()};
        for (int c = 0; c < 3; ++c) {
            const double ours = channels[c] / 65535.0 * 1023;
            const double theirs = std::clamp(double(reference[size_t(3 * x + c)]), 0.0, 1.0) * 1023;
            ASSERT_NEAR(ours, theirs, 1.0) << "x " << x << " channel " << c;
        }
        EXPECT_EQ(p.alpha(), 65535);
    }
}

// The test frame in the 16-bit working format, its alpha falling off to the right
// (premultiplied), with fine steps between the 8-bit codes.
QImage deepFrame(const QImage& frame)
{
    QImage out = frame.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < out.height(); ++y) {
        auto* px = reinterpret_cast<QRgba64*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const quint16 fine = quint16((x * 37 + y * 11) % 257);
            const auto at = [&](quint16 v) { return quint16(std::min(65535, v + fine)); };
            const quint16 alpha = x < out.width() / 2 ? 65535 : quint16(65535 - (x - out.width() / 2) * 97);
            px[x] = QRgba64::fromRgba64(at(px[x].red()), at(px[x].green()), at(px[x].blue()), alpha);
        }
    }
    return out.convertToFormat(QImage::Format_RGBA64_Premultiplied);
}

TEST_F(LutApply, SixteenBitPicturesOfEachFormatFollowTheFloatReference)
{
    const QString threeD = s_dir->path() + u"/steep16.3dl";
    const QString csp = s_dir->path() + u"/steep16.csp";
    ASSERT_TRUE(fx::bake(s_cube, QStringLiteral("flame"), threeD, 17));
    ASSERT_TRUE(fx::bake(s_cube, QStringLiteral("cinespace"), csp));
    const QImage input = deepFrame(s_frame->scaled(320, 180)).convertToFormat(QImage::Format_RGBA64);
    for (const QString& file : {s_cube, threeD, csp}) {
        const auto lut = LutTransform::open(file);
        ASSERT_TRUE(lut.has_value()) << file.toStdString();
        QImage ours = input;
        lut->apply(ours);
        double worst = 0;
        for (int y = 0; y < input.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgba64*>(input.constScanLine(y));
            const auto* out = reinterpret_cast<const QRgba64*>(ours.constScanLine(y));
            std::vector<float> reference;
            for (int x = 0; x < input.width(); ++x)
                reference.insert(reference.end(),
                                 {in[x].red() / 65535.0F, in[x].green() / 65535.0F, in[x].blue() / 65535.0F});
            lut->applyFloat(reference.data(), input.width());
            for (int x = 0; x < input.width(); ++x) {
                const quint16 drawn[3] = {out[x].red(), out[x].green(), out[x].blue()};
                for (int c = 0; c < 3; ++c)
                    worst = std::max(
                        worst,
                        std::abs(drawn[c] / 65535.0 - std::clamp(double(reference[size_t(3 * x + c)]), 0.0, 1.0)));
                ASSERT_EQ(out[x].alpha(), in[x].alpha());
            }
        }
        EXPECT_LE(worst * 1023, 1.0) << file.toStdString();
    }
}

TEST_F(LutApply, AStackDrawnInOnePassIsThePictureOfOnePassPerLut)
{
    const QString threeD = s_dir->path() + u"/stack.3dl";
    const QString csp = s_dir->path() + u"/stack.csp";
    const QString warm = s_dir->path() + u"/warm.cube";
    ASSERT_TRUE(fx::bake(s_cube, QStringLiteral("flame"), threeD, 17));
    ASSERT_TRUE(fx::bake(s_cube, QStringLiteral("cinespace"), csp));
    ASSERT_TRUE(fx::writeCube(warm, 17, fx::warmLook));
    const auto steep = LutTransform::open(s_cube);
    const auto warmLut = LutTransform::open(warm);
    const auto flame = LutTransform::open(threeD);
    const auto cinespace = LutTransform::open(csp);
    ASSERT_TRUE(steep && warmLut && flame && cinespace);
    using Steps = QList<std::pair<LutTransform, double>>;
    const QImage deep = deepFrame(s_frame->scaled(320, 180));
    struct Case {
        const char* name;
        QImage input;
        Steps steps;
    };
    const Case cases[] = {
        {"two lattices, premultiplied", deep, Steps{{*steep, 1.0}, {*warmLut, 0.25}}},
        {"two lattices, straight", deep.convertToFormat(QImage::Format_RGBA64), Steps{{*warmLut, 0.6}, {*steep, 1.0}}},
        {"a lattice, a 3dl, a csp and nothing", deep,
         Steps{{*steep, 0.5}, {*flame, 1.0}, {*cinespace, 0.75}, {*warmLut, 0.0}}},
        {"8-bit", s_frame->scaled(320, 180), Steps{{*steep, 1.0}, {*warmLut, 0.25}}},
        {"nothing at all", deep, Steps{{*steep, 0.0}, {LutTransform(), 1.0}}},
    };
    for (const Case& c : cases) {
        QImage inTurn = c.input;
        LutTransform::applyInTurn(inTurn, c.steps);
        QImage onePassEach = c.input;
        for (const auto& [lut, strength] : c.steps)
            lut.apply(onePassEach, strength);
        EXPECT_EQ(inTurn, onePassEach) << c.name;
    }
    QImage untouched = deep;
    LutTransform::applyInTurn(untouched, Steps{{*steep, 0.0}});
    EXPECT_EQ(untouched, deep);
}

TEST_F(LutApply, AWholePictureIsDrawnAsEachOfItsPixelsAlone)
{
    // Wide runs of opaque pixels are drawn several at a time; a picture of one pixel
    // goes through the one-pixel form. Every pixel of the whole picture must be the
    // pixel drawn alone: opaque runs, runs broken by a covered-in-part or empty
    // pixel, row ends that are not a whole run, the 16-bit and 8-bit formats, mixed
    // strengths.
    const QString warm = s_dir->path() + u"/alone-warm.cube";
    ASSERT_TRUE(fx::writeCube(warm, 17, fx::warmLook));
    const auto steep = LutTransform::open(s_cube);
    const auto warmLut = LutTransform::open(warm);
    ASSERT_TRUE(steep && warmLut);
    QImage base = s_frame->scaled(203, 37).convertToFormat(QImage::Format_RGBA64_Premultiplied);
    for (int y = 0; y < base.height(); ++y) {
        auto* px = reinterpret_cast<QRgba64*>(base.scanLine(y));
        for (int x = 0; x < base.width(); ++x) {
            const quint16 fine = quint16((x * 37 + y * 11) % 257);
            px[x] = QRgba64::fromRgba64(quint16(std::min(65535, px[x].red() + fine)), px[x].green(),
                                        quint16(std::max(0, px[x].blue() - fine)), 65535);
            if ((x + 3 * y) % 23 == 0)
                px[x] = QRgba64::fromRgba64(20000, 9000, 30000, 40000);
            if ((x + 5 * y) % 41 == 0)
                px[x] = QRgba64::fromRgba64(0, 0, 0, 0);
        }
    }
    using Steps = QList<std::pair<LutTransform, double>>;
    const Steps stacks[] = {Steps{{*steep, 1.0}}, Steps{{*steep, 0.6}, {*warmLut, 0.25}},
                            Steps{{*warmLut, 1.0}, {*steep, 1.0}}};
    for (const QImage::Format format :
         {QImage::Format_RGBA64_Premultiplied, QImage::Format_RGBA64, QImage::Format_ARGB32, QImage::Format_RGB32}) {
        const QImage input = base.convertToFormat(format);
        for (const Steps& steps : stacks) {
            QImage whole = input;
            LutTransform::applyInTurn(whole, steps);
            for (int y = 0; y < input.height(); ++y)
                for (int x = 0; x < input.width(); ++x) {
                    QImage alone = input.copy(x, y, 1, 1);
                    LutTransform::applyInTurn(alone, steps);
                    const int bytes = whole.depth() / 8;
                    const QByteArray a(reinterpret_cast<const char*>(whole.constScanLine(y)) + x * bytes, bytes);
                    const QByteArray b(reinterpret_cast<const char*>(alone.constScanLine(0)), bytes);
                    ASSERT_EQ(a, b) << "format " << int(format) << " steps " << steps.size() << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(LutApply, PremultipliedEdgesKeepTheirAlphaAndTransparentPixelsStayEmpty)
{
    const auto lut = LutTransform::open(s_cube);
    ASSERT_TRUE(lut.has_value());
    QImage picture(3, 1, QImage::Format_RGBA64_Premultiplied);
    auto* px = reinterpret_cast<QRgba64*>(picture.scanLine(0));
    px[0] = QRgba64::fromRgba64(0, 0, 0, 0);
    px[1] = QRgba64::fromRgba64(16000, 16000, 16000, 32768); // half-covered grey of about 0.49
    px[2] = QRgba64::fromRgba64(32000, 32000, 32000, 65535);
    lut->apply(picture);
    EXPECT_EQ(px[0], QRgba64::fromRgba64(0, 0, 0, 0));
    EXPECT_EQ(px[1].alpha(), 32768);
    // The edge pixel is drawn as its straight colour, then covered again by half.
    const QRgba64 solid = px[2];
    EXPECT_NEAR(px[1].red(), solid.red() / 2, 64);
    EXPECT_NEAR(px[1].blue(), solid.blue() / 2, 64);
}

} // namespace
} // namespace oryn
