// The video filter kernels, the blend formulas and the filter nodes, held to
// ffmpeg's filters with the same parameters where ffmpeg has one.
#include "Core/Engine/Picture/BlendFormulas.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FilterKernels.h"
#include "Core/Engine/Picture/FilterNodes.h"
#include "Core/Engine/Picture/SeededNoise.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/Keyframe.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MediaFixtures;
namespace K = FilterKernels;

constexpr QSize kSize(320, 240);

// One testsrc2 frame as a lossless picture file, and the picture it holds.
QString sourcePath()
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    return fixtures.make(u"filter_kernels_testsrc2_320x240_v1.png"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=1", "-frames:v", "1", "-f", "image2", "-vcodec", "png", out});
    });
}

QImage source()
{
    return QImage(sourcePath()).convertToFormat(QImage::Format_RGB32);
}

QImage ffmpegOf(const QString& filter)
{
    const QList<QImage> frames = test::ffmpegFrames(sourcePath(), kSize, filter);
    return frames.value(0);
}

TEST(VideoFilterKernels, KernelsMatchFfmpegFiltersWithTheSameParameters)
{
    ASSERT_FALSE(sourcePath().isEmpty());
    const QImage picture = source();
    ASSERT_EQ(picture.size(), kSize);
    const FilterPicture in = FilterPicture::from(picture);
    const auto posterized = [](FilterPicture p, double n) {
        K::posterize(p, n);
        return p;
    };
    const QString emboss = u"-2 -1 0 -1 1 1 0 1 2"_s;
    struct Case {
        const char* name;
        QString filter;
        std::function<FilterPicture()> ours;
        double minimum;
        /// Pixels left out at each edge: ffmpeg's directional blur ends its lines
        /// differently at each side (mirrored, repeated, or not filtered at all), so
        /// only the inside, where no edge reaches, is compared.
        int margin = 0;
    };
    const QList<Case> cases{
        {"gblur", u"format=gbrp,gblur=sigma=2.5:steps=6,format=rgb24"_s, [&] { return K::gaussianBlur(in, 2.5); }, 40},
        {"unsharp", u"format=gbrp,unsharp=5:5:1.0:5:5:1.0,format=rgb24"_s, [&] { return K::unsharpMask(in, 2, 1.0); },
         40},
        {"lutrgb posterize 4", u"lutrgb=r='floor(val*4/256)*85':g='floor(val*4/256)*85':b='floor(val*4/256)*85'"_s,
         [&] { return posterized(in, 4); }, 99},
        {"lutrgb posterize 6", u"lutrgb=r='floor(val*6/256)*51':g='floor(val*6/256)*51':b='floor(val*6/256)*51'"_s,
         [&] { return posterized(in, 6); }, 99},
        {"scale pixelate", u"scale=40:30:flags=neighbor,scale=320:240:flags=neighbor"_s,
         [&] { return K::pixelate(in, 8); }, 40},
        {"convolution emboss", u"format=gbrp,convolution='%1:%1:%1:%1',format=rgb24"_s.arg(emboss),
         [&] { return K::emboss(in, 1, 45); }, 40},
        // ffmpeg's angles turn clockwise on the screen, ours counter-clockwise.
        {"dblur 0", u"format=gbrp,dblur=angle=0:radius=6,format=rgb24"_s, [&] { return K::directionalBlur(in, 6, 0); },
         40, 36},
        {"dblur 45", u"format=gbrp,dblur=angle=45:radius=4,format=rgb24"_s,
         [&] { return K::directionalBlur(in, 4, -45); }, 40, 24},
        {"dblur 90", u"format=gbrp,dblur=angle=90:radius=10,format=rgb24"_s,
         [&] { return K::directionalBlur(in, 10, -90); }, 40, 60},
        {"dblur 135", u"format=gbrp,dblur=angle=135:radius=3,format=rgb24"_s,
         [&] { return K::directionalBlur(in, 3, 225); }, 40, 18},
        {"shear", u"format=gbrp,shear=shx=0.2:shy=0.1,format=rgb24"_s, [&] { return K::shear(in, 0.2, 0.1); }, 40},
        {"rgbashift", u"format=gbrp,rgbashift=rh=2:bh=-3,format=rgb24"_s,
         [&] { return K::channelShift(in, 2, 0, -3, 0); }, 99},
        {"lenscorrection", u"format=gbrp,lenscorrection=k1=-0.2:k2=0.05,format=rgb24"_s,
         [&] { return K::radialDistortion(in, -0.2, 0.05, true); }, 35},
        {"lenscorrection barrel", u"format=gbrp,lenscorrection=k1=0.3:k2=-0.1,format=rgb24"_s,
         [&] { return K::radialDistortion(in, 0.3, -0.1, true); }, 35},
    };
    for (const Case& c : cases) {
        const QImage reference = ffmpegOf(c.filter);
        ASSERT_FALSE(reference.isNull()) << c.name;
        const QRect inside = QRect(QPoint(0, 0), kSize).adjusted(c.margin, c.margin, -c.margin, -c.margin);
        const double db = test::psnr(c.ours().toImage().copy(inside), reference.copy(inside));
        EXPECT_GE(db, c.minimum) << c.name;
        std::printf("%-22s %6.2f dB\n", c.name, db);
    }
}

// At angles off the grid the blur samples between rows: a flat picture stays
// flat and the picture's mean is kept.
TEST(VideoFilterKernels, TheDirectionalBlurKeepsFlatPicturesAndTheMeanAtAnyAngle)
{
    QImage flat(64, 40, QImage::Format_RGB32);
    flat.fill(qRgb(120, 60, 200));
    const FilterPicture in = FilterPicture::from(source());
    const auto mean = [](const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (image.width() * image.height());
    };
    for (const double angle : {0.0, 17.0, 30.0, 63.0, 90.0, 150.0, -200.0}) {
        const QImage out = K::directionalBlur(FilterPicture::from(flat), 7, angle).toImage();
        EXPECT_EQ(out.pixel(0, 0), flat.pixel(0, 0)) << angle;
        EXPECT_EQ(out.pixel(40, 22), flat.pixel(40, 22)) << angle;
        EXPECT_NEAR(mean(K::directionalBlur(in, 7, angle).toImage()), mean(source()), 1.0) << angle;
    }
}

TEST(VideoFilterKernels, TheCheckerGeneratorMatchesGeq)
{
    const QString reference = u"checker_geq_v1.png"_s;
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.make(reference, [](const QString& out) {
        const QString expr = u"if(mod(floor(X/40)+floor(Y/40)\\,2)\\,0\\,255)"_s;
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i",
             "color=black:s=320x240,format=rgb24,geq=r='" + expr + "':g='" + expr + "':b='" + expr + "'", "-frames:v",
             "1", "-f", "image2", "-vcodec", "png", out});
    });
    ASSERT_FALSE(path.isEmpty());
    const QImage geq = QImage(path).convertToFormat(QImage::Format_RGB32);
    EXPECT_GE(test::psnr(K::checker(kSize, 40, 1).toImage(), geq), 99);
}

// The W3C formulas at hand-worked points, and the whole-colour modes keep what
// their names say.
TEST(VideoFilterKernels, BlendFormulasFollowTheCompositingFormulas)
{
    struct Case {
        BlendFormula mode;
        float backdrop, source, expected;
    };
    for (const Case& c :
         {Case{BlendFormula::normal, 0.2f, 0.7f, 0.7f},          Case{BlendFormula::add, 0.6f, 0.7f, 1.0f},
          Case{BlendFormula::subtract, 0.6f, 0.2f, 0.4f},        Case{BlendFormula::multiply, 0.5f, 0.4f, 0.2f},
          Case{BlendFormula::screen, 0.5f, 0.4f, 0.7f},          Case{BlendFormula::overlay, 0.25f, 0.8f, 0.4f},
          Case{BlendFormula::overlay, 0.75f, 0.2f, 0.6f},        Case{BlendFormula::hardLight, 0.8f, 0.25f, 0.4f},
          Case{BlendFormula::softLight, 0.25f, 0.25f, 0.15625f}, Case{BlendFormula::softLight, 0.16f, 0.75f, 0.279168f},
          Case{BlendFormula::difference, 0.3f, 0.8f, 0.5f},      Case{BlendFormula::exclusion, 0.5f, 0.5f, 0.5f},
          Case{BlendFormula::colorDodge, 0.3f, 0.5f, 0.6f},      Case{BlendFormula::colorDodge, 0.0f, 1.0f, 0.0f},
          Case{BlendFormula::colorBurn, 0.7f, 0.5f, 0.4f},       Case{BlendFormula::colorBurn, 1.0f, 0.0f, 1.0f},
          Case{BlendFormula::linearDodge, 0.3f, 0.4f, 0.7f},     Case{BlendFormula::linearBurn, 0.7f, 0.6f, 0.3f},
          Case{BlendFormula::darken, 0.3f, 0.6f, 0.3f},          Case{BlendFormula::lighten, 0.3f, 0.6f, 0.6f}})
        EXPECT_NEAR(BlendFormulas::channel(c.mode, c.backdrop, c.source), c.expected, 1e-5)
            << BlendFormulas::nameOf(c.mode).toStdString() << " " << c.backdrop << " " << c.source;
    const std::array<float, 3> red{0.8f, 0.2f, 0.2f}, grey{0.5f, 0.5f, 0.5f};
    const auto lum = [](const std::array<float, 3>& c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; };
    EXPECT_NEAR(lum(BlendFormulas::blend(BlendFormula::color, grey, red)), lum(grey), 1e-5);
    EXPECT_NEAR(lum(BlendFormulas::blend(BlendFormula::luminosity, red, grey)), lum(grey), 1e-5);
    const auto hueOnGrey = BlendFormulas::blend(BlendFormula::hue, grey, red);
    EXPECT_FLOAT_EQ(hueOnGrey[0], hueOnGrey[1]); // grey has no saturation to give the hue
    const auto saturated = BlendFormulas::blend(BlendFormula::saturation, red, grey);
    EXPECT_NEAR(saturated[0], saturated[1], 1e-5); // the source's zero saturation
    EXPECT_EQ(BlendFormulas::names().size(), BlendFormulas::kCount);
    EXPECT_EQ(BlendFormulas::fromName(u"Hard Light"_s), BlendFormula::hardLight);
    EXPECT_FALSE(BlendFormulas::fromName(u"hard light"_s).has_value());
    EXPECT_FALSE(BlendFormulas::fromName(u"hardLight"_s).has_value());
}

TEST(VideoFilterKernels, CompositingMixesByTheSourcesAlphaAndOpacity)
{
    QImage backdrop(4, 4, QImage::Format_ARGB32);
    backdrop.fill(qRgba(200, 100, 50, 255));
    QImage top(4, 4, QImage::Format_ARGB32);
    top.fill(qRgba(100, 100, 100, 255));
    for (int i = 0; i < BlendFormulas::kCount; ++i) {
        // Opacity 0 leaves the backdrop exactly.
        const QImage none =
            BlendFormulas::composite(backdrop, top, BlendFormula(i), 0).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(none.pixel(1, 1), backdrop.pixel(1, 1)) << i;
    }
    const QImage half =
        BlendFormulas::composite(backdrop, top, BlendFormula::multiply, 0.5).convertToFormat(QImage::Format_ARGB32);
    // 200·(1 − 0.5) + 0.5·(200·100/255)
    EXPECT_NEAR(qRed(half.pixel(2, 2)), 100 + 0.5 * 200 * 100 / 255.0, 1);
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QImage overClear =
        BlendFormulas::composite(clear, top, BlendFormula::difference, 1).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(overClear.pixel(0, 0), top.pixel(0, 0)); // nothing underneath: the source as it is
}

// Every filter node: its schema's defaults draw a picture of the same size with
// no crash on NaN, infinite or absurd settings, on a one-pixel picture too.
TEST(VideoFilterKernels, EveryNodeDrawsASanePictureWhateverItsSettings)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(qRgb(90, 140, 200));
    const QImage pixel = picture.copy(0, 0, 1, 1);
    for (const QString& type : FilterNodes::types()) {
        const EffectNode* node = registry.find(type);
        ASSERT_TRUE(node && node->kernel) << type.toStdString();
        for (const double odd : {0.0, std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e300}) {
            Effect e;
            e.id = u"e1"_s;
            e.type = test::storedEffectType(type);
            for (const EffectParameterSchema& p : node->parameters)
                e.parameters.insert(p.key, odd == 0 ? p.defaultValue : CodableValue(odd));
            for (const QImage& input : {picture, pixel}) {
                NodeContext context{input.size(), QSizeF(input.size())};
                context.clipID = u"clip"_s;
                const QImage out = node->kernel({input}, registry.sample(e, 0), context);
                if (node->role == EffectNode::Role::generator)
                    EXPECT_EQ(out.size(), input.size()) << type.toStdString();
                else
                    ASSERT_EQ(out.size(), input.size()) << type.toStdString();
            }
        }
    }
}

TEST(VideoFilterKernels, ParametersFollowTheirKeyframes)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    Effect e;
    e.id = u"b"_s;
    e.type = EffectTypeName::brightnessContrast;
    Keyframe a, b;
    a.frame = 0;
    a.parameter = u"brightness"_s;
    a.value = CodableValue(0.0);
    b.frame = 10;
    b.parameter = u"brightness"_s;
    b.value = CodableValue(0.4);
    e.keyframes = {a, b};
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(qRgb(100, 100, 100));
    const EffectNode* node = registry.find(e.type);
    ASSERT_TRUE(node);
    const auto redAt = [&](qint64 frame) {
        return qRed(
            node->kernel({grey}, registry.sample(e, frame), NodeContext{grey.size(), QSizeF(grey.size())}).pixel(3, 3));
    };
    EXPECT_EQ(redAt(0), 100);
    EXPECT_NEAR(redAt(5), 100 + 0.2 * 255, 1);
    EXPECT_NEAR(redAt(20), 100 + 0.4 * 255, 1);
}

// The noise generator is the same for the same clip and frame, differs between
// frames and between clips.
TEST(VideoFilterKernels, NoiseIsSeededByClipAndFrame)
{
    const auto draw = [](const QString& clip, qint64 frame) {
        return K::noise(QSize(64, 64), SeededNoise(clip, frame), 0.25, 1).toImage();
    };
    EXPECT_EQ(draw(u"a"_s, 3), draw(u"a"_s, 3));
    EXPECT_NE(draw(u"a"_s, 3), draw(u"a"_s, 4));
    EXPECT_NE(draw(u"a"_s, 3), draw(u"b"_s, 3));
}

// The library's parameter counts are the filter catalogue's (a centre, a pair of
// X and Y, counts as one).
TEST(VideoFilterKernels, NodesCarryTheCataloguesParameterCounts)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    struct Case {
        const char* type;
        int count;
    };
    for (const Case& c : {Case{"brightness_contrast", 2},
                          {"hue_saturation", 3},
                          {"levels", 5},
                          {"vignette", 3},
                          {"sharpen", 1},
                          {"gaussian_blur", 1},
                          {"motion_blur", 2},
                          {"prism_blur", 2},
                          {"zoom_blur_filter", 2},
                          {"bump", 3},
                          {"fisheye", 2},
                          {"twirl", 3},
                          {"ripple", 2},
                          {"posterize", 1},
                          {"pixelate", 1},
                          {"halftone", 2},
                          {"emboss", 2},
                          {"comic_book", 2},
                          {"checker", 2},
                          {"kaleidoscope", 3},
                          {"noise", 2}}) {
        const EffectNode* node = registry.find(QString::fromLatin1(c.type));
        ASSERT_TRUE(node) << c.type;
        int controls = 0;
        for (const EffectParameterSchema& p : node->parameters)
            controls += p.key == u"centerY"_s ? 0 : 1;
        EXPECT_EQ(controls, c.count) << c.type;
    }
    const EffectNode* solid = registry.find(u"color_solid"_s);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->role, EffectNode::Role::generator);
}

} // namespace
} // namespace oryn
