/*
 * Runs the chroma and luma key nodes on small drawn pictures and checks the mattes and colours
 * they give. Most tests build an Effect, from keyerEffect() or from the panel's stored parameter
 * names, and pass it to keyed(), which finds the node in the shared registry and runs its kernel.
 * The result is then read pixel by pixel, compared with ffmpeg's own keyers through agreement()
 * and psnrOffEdges(), or compared with ReferenceKey, which works the key out a second time. Noise
 * comes from fixed seeds, so a failure repeats. Kernel output is a working frame with
 * premultiplied colour, so tests convert it before reading 8-bit values.
 */
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/MatteFilters.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "support/FfmpegFilterFrame.h"

#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace oryn {
namespace {

// nearEdge(), agreement() and psnrOffEdges() walk this size, not the size of the images they are
// given, so those images must be at least this large. The ffmpeg source strings below spell out
// the same 320x180.
constexpr QSize kSize(320, 180);

// A screen of one flat colour with camera-like noise, and a subject in front of it:
// a face-coloured oval, a grey board and a dark red block.
QImage screenShot(QColor screen, QColor extra)
{
    QImage image(kSize, QImage::Format_RGB32);
    // The seed is fixed, so repeated calls with the same colours give the same picture and pixel
    // checks at fixed places hold from run to run.
    QRandomGenerator noise(42);
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 0; x < kSize.width(); ++x) {
            // bounded(13) gives 0 to 12, so the jitter is -6 to 6: a red of 20 becomes 14 to 26.
            // The clamp keeps a channel near 0 or 255 from leaving its range.
            const auto jitter = [&](int c) { return std::clamp(c + int(noise.bounded(13)) - 6, 0, 255); };
            image.setPixel(x, y, qRgb(jitter(screen.red()), jitter(screen.green()), jitter(screen.blue())));
        }
    }
    QPainter p(&image);
    // Without a pen the shapes have no outline, so the grey board covers columns 170 to 229 and
    // nothing more. The edge shrink test counts on that left edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(205, 150, 120));
    p.drawEllipse(QRectF(40, 30, 90, 120));
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(QRectF(170, 40, 60, 100));
    p.setBrush(extra);
    p.drawRect(QRectF(250, 100, 50, 60));
    return image;
}

// Gives back the kernel's working frame for one picture, with the effect sampled at time 0.
// forViewer is the one thing that tells a viewer draw from an export here.
QImage keyed(const Effect& effect, const QImage& picture, bool forViewer = false)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const EffectNode* node = registry.find(effect.type);
    EXPECT_NE(node, nullptr) << effect.type.name().toStdString();
    // EXPECT_NE records the failure but goes on, and ASSERT cannot be used in a function that
    // returns a value. The early return keeps the null node from being used below.
    if (!node)
        return {};
    NodeContext context;
    context.frameSize = picture.size();
    context.projectSize = QSizeF(picture.size());
    context.forViewer = forViewer;
    return node->kernel({WorkingFrame::fromPicture(picture)}, registry.sample(effect, 0), context);
}

// The share of pixels whose keyed-or-kept call agrees, leaving out those within
// three pixels of an edge of the reference matte.
bool kept(const QImage& image, int x, int y)
{
    // Alpha 127 counts as keyed and 128 as kept. Only the side of the cut matters, so soft values
    // of 10 and 100 agree with each other.
    return qAlpha(image.pixel(x, y)) >= 128;
}

// Whether a pixel lies within three pixels of an edge of the reference matte,
// where two keyers' soft edges may fairly differ.
bool nearEdge(const QImage& matte, int x, int y)
{
    const bool here = kept(matte, x, y);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            // Neighbours beyond the picture are clamped to its border pixels, so the border itself
            // does not count as a matte edge.
            const int nx = std::clamp(x + dx, 0, kSize.width() - 1), ny = std::clamp(y + dy, 0, kSize.height() - 1);
            if (kept(matte, nx, ny) != here)
                return true;
        }
    return false;
}

// The share of pixels off the edges whose keyed-or-kept call agrees.
double agreement(const QImage& ours, const QImage& reference)
{
    qint64 counted = 0, agreed = 0;
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 0; x < kSize.width(); ++x) {
            // Only the reference's edges are left out. If our matte has an edge somewhere else,
            // the pixels between the two edges are counted and lower the share.
            if (nearEdge(reference, x, y))
                continue;
            ++counted;
            agreed += kept(ours, x, y) == kept(reference, x, y) ? 1 : 0;
        }
    }
    // A reference made of nothing but edges leaves no pixel to count. That gives 0, which fails
    // the thresholds below instead of passing them.
    return counted ? double(agreed) / double(counted) : 0.0;
}

// PSNR of two composites over the pixels off the reference matte's edges.
double psnrOffEdges(const QImage& a, const QImage& b, const QImage& matte)
{
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            if (nearEdge(matte, x, y))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
            // Three channels are added for each pixel, so the mean is per channel value. A
            // difference of 8 everywhere gives a mean square of 64 and about 30.1 dB, just above
            // the 30 dB the tests ask for.
            n += 3;
        }
    const double mse = n ? sum / double(n) : 0;
    // Equal pictures would divide by zero, so they get a fixed high value.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Lays a keyed layer over a background through the same drawing step the layers use, then brings
// the canvas to 8 bits. The layer must be the premultiplied working frame that keyed() returns,
// not a copy converted to straight alpha.
QImage over(const QImage& background, const QImage& keyedLayer)
{
    // The copy gives the canvas pixels of its own before the layer is drawn onto it.
    QImage canvas = WorkingFrame::fromPicture(background).copy();
    const QSizeF s(kSize);
    // One size is passed for all three sizes because the comparison with ffmpeg's overlay needs
    // the layer to land pixel on pixel.
    LayerNodes::drawPlaced(canvas, keyedLayer, ClipPlacement::of({}, s, s, s));
    return WorkingFrame::toOutput(canvas);
}

// Builds a keyer effect from the settings the tests vary and fixes the rest. Luma tests pass 0 for
// hue and range and use the last two arguments instead. Tests that need another setting overwrite
// it in the returned effect by its stored name.
Effect keyerEffect(KeyerParams::Mode mode, double hue, double range, double softness, double midpoint = 0.5,
                   double lumaRange = 0.3)
{
    KeyerParams params;
    params.mode = mode;
    params.keyHue = hue;
    params.hueRange = range;
    params.satThreshold = 0.3;
    params.softness = softness;
    // With spill suppression at 0 the kept colours are not pulled away from the shot, which the
    // composite comparisons with ffmpeg need. The spill tests set their own amount.
    params.spillSuppression = 0.0;
    params.lumaMidpoint = midpoint;
    params.lumaRange = lumaRange;
    return params.toEffect();
}

TEST(ChromaKeyRender, GreenAndBlueScreensKeyAsFfmpegChromakeyDoes)
{
    const QImage background = test::ffmpegSourceFrame(QStringLiteral("testsrc2=size=320x180"), kSize);
    ASSERT_FALSE(background.isNull());
    // Hues are in degrees and the hex strings are the screen colours again. For green (20, 180,
    // 60) the hue is 60 * ((60 - 20) / 160 + 2) = 135. Blue (25, 50, 200) comes to about 231, well
    // inside the range of 30 around 233.
    const struct {
        const char* name;
        QColor screen;
        QColor extra;
        double hue;
        const char* ffmpegColour;
    } screens[] = {{"green", QColor(20, 180, 60), QColor(120, 30, 40), 135, "0x14B43C"},
                   {"blue", QColor(25, 50, 200), QColor(200, 190, 40), 233, "0x1932C8"}};
    for (const auto& s : screens) {
        const QImage shot = screenShot(s.screen, s.extra);
        // Our key measures distance in hue degrees, while chromakey measures it in the chroma
        // plane, so the two sets of numbers cannot be equal. They are chosen to make the same
        // keyed-or-kept calls on these shots.
        const QImage oursLayer = keyed(keyerEffect(KeyerParams::Mode::chroma, s.hue, 30, 0.05), shot);
        const QImage unpremultiplied = oursLayer.convertToFormat(QImage::Format_ARGB32);
        // The last argument is set here, where the result's alpha is read as the matte; the
        // composite further down leaves it off.
        const QImage reference =
            test::ffmpegFilterFrame({shot},
                                    QStringLiteral("[0:v]format=yuva444p,chromakey=color=%1:similarity=0.12:blend=0.03")
                                        .arg(QLatin1String(s.ffmpegColour)),
                                    true);
        ASSERT_FALSE(reference.isNull()) << s.name;
        EXPECT_GE(agreement(unpremultiplied, reference), 0.99) << s.name;

        // The order of the inputs matters: the background is input 0 and the shot input 1, so the
        // key is applied to [1:v] here, while the matte above reads the shot as [0:v].
        const QImage referenceComposite =
            test::ffmpegFilterFrame({background, shot},
                                    QStringLiteral("[1:v]format=yuva444p,chromakey=color=%1:similarity=0.12:blend=0.03,"
                                                   "format=rgba[k];[0:v][k]overlay=format=rgb,format=rgb24")
                                        .arg(QLatin1String(s.ffmpegColour)));
        ASSERT_FALSE(referenceComposite.isNull()) << s.name;
        EXPECT_GE(psnrOffEdges(over(background, oursLayer), referenceComposite, reference), 30.0) << s.name;
    }
}

TEST(ChromaKeyRender, SpillIsHeldToTheOtherChannels)
{
    QImage fringe(8, 8, QImage::Format_RGB32);
    fringe.fill(qRgb(150, 200, 120)); // a greenish edge, not the screen itself
    // The fringe has a hue of 97.5, which is 22.5 degrees from 120 and so outside the range of 5.
    // Its colour therefore changes through spill suppression alone.
    Effect effect = keyerEffect(KeyerParams::Mode::chroma, 120, 5, 0.01);
    // Green stands 50 above the larger of the other two channels (200 against 150), and the amount
    // takes off that share: 0.5 removes 25 and leaves 175, 1.0 brings it down to 150. Red and blue
    // must not move.
    for (const auto& [amount, green] : {std::pair{0.0, 200}, {0.5, 175}, {1.0, 150}}) {
        effect.parameters[QStringLiteral("spillSuppression")] = CodableValue(amount);
        effect.parameters[QStringLiteral("satThreshold")] = CodableValue(0.9); // keys nothing here
        const QRgb px = WorkingFrame::toOutput(keyed(effect, fringe)).pixel(4, 4);
        EXPECT_NEAR(qGreen(px), green, 1) << amount;
        EXPECT_EQ(qRed(px), 150);
        EXPECT_EQ(qBlue(px), 120);
    }
}

TEST(ChromaKeyRender, ThePanelsSettingsKeyWhenTheyAreStored)
{
    const QImage shot = screenShot(QColor(20, 180, 60), QColor(120, 30, 40));
    Effect panel;
    // These are the panel's own parameter names, such as hueTolerance and edgeShrink, written by
    // hand to check that the node reads this stored form as well as the one from
    // KeyerParams::toEffect().
    panel.type = EffectTypeName::chromaKey;
    panel.parameters = {{QStringLiteral("enabled"), CodableValue(true)},
                        {QStringLiteral("keyColor"), CodableValue(QStringLiteral("green"))},
                        {QStringLiteral("hue"), CodableValue(300.0)}, // ignored for "green"
                        {QStringLiteral("hueTolerance"), CodableValue(40.0)},
                        {QStringLiteral("saturationMin"), CodableValue(0.25)},
                        {QStringLiteral("lumaTolerance"), CodableValue(0.7)},
                        {QStringLiteral("edgeSoften"), CodableValue(0.0)},
                        {QStringLiteral("edgeShrink"), CodableValue(0.0)},
                        {QStringLiteral("spillSuppression"), CodableValue(0.5)},
                        {QStringLiteral("despill"), CodableValue(true)},
                        {QStringLiteral("viewMode"), CodableValue(QStringLiteral("Alpha"))}};
    // The view mode is already Alpha here, but this is an export draw, so real transparency is
    // expected. The points read are a screen corner, the centre of the oval and the centre of the
    // board.
    const QImage out = keyed(panel, shot).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 0) << "the screen";
    EXPECT_EQ(qAlpha(out.pixel(85, 90)), 255) << "the face";
    EXPECT_EQ(qAlpha(out.pixel(200, 90)), 255) << "the grey board";

    // Shrinking eats into the kept part; the board's edge goes first.
    panel.parameters[QStringLiteral("edgeShrink")] = CodableValue(4.0);
    // The board begins at column 170, so column 172 lies inside it by less than the shrink of 4
    // and must turn transparent.
    EXPECT_EQ(qAlpha(keyed(panel, shot).convertToFormat(QImage::Format_ARGB32).pixel(172, 90)), 0);

    // The Alpha view shows in the viewer only, as an opaque grey matte.
    panel.parameters[QStringLiteral("edgeShrink")] = CodableValue(0.0);
    // The third argument makes this a viewer draw. Keyed pixels come out black and kept ones
    // white, both with full alpha.
    const QImage view = keyed(panel, shot, true).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(view.pixel(5, 5), qRgba(0, 0, 0, 255));
    EXPECT_EQ(view.pixel(85, 90), qRgba(255, 255, 255, 255));

    // Switched off in the panel, the effect keys nothing.
    panel.parameters[QStringLiteral("enabled")] = CodableValue(false);
    // The switch is a stored parameter, and keyed() looks at no switch before running the kernel,
    // so the node has to honour it.
    EXPECT_EQ(qAlpha(keyed(panel, shot).convertToFormat(QImage::Format_ARGB32).pixel(5, 5)), 255);
}

TEST(ChromaKeyRender, ShowMatteAndViewsNeverReachTheExport)
{
    const QImage shot = screenShot(QColor(20, 180, 60), QColor(120, 30, 40));
    KeyerParams params;
    params.keyHue = 135;
    params.showMatte = true;
    const Effect effect = params.toEffect();
    // Both draws use one effect and one shot; only forViewer differs. The screen must be
    // transparent in the export and opaque black in the viewer.
    const QImage exported = keyed(effect, shot, false).convertToFormat(QImage::Format_ARGB32);
    const QImage viewed = keyed(effect, shot, true).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(exported.pixel(5, 5)), 0) << "the export composites";
    EXPECT_EQ(viewed.pixel(5, 5), qRgba(0, 0, 0, 255)) << "the viewer shows the matte";
    EXPECT_EQ(viewed.pixel(200, 90), qRgba(255, 255, 255, 255));
}

TEST(ChromaKeyRender, HostileParametersGiveASanePicture)
{
    const QImage shot = screenShot(QColor(20, 180, 60), QColor(120, 30, 40));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // NaN compares false with everything, so a plain clamp lets it through, and the huge values do
    // not fit in an int. Both need handling before they become sizes, indices or pixel values.
    for (const double v : {nan, inf, -inf, 1e300, -1e300}) {
        Effect e = keyerEffect(KeyerParams::Mode::chroma, 120, 30, 0.1);
        for (auto it = e.parameters.begin(); it != e.parameters.end(); ++it)
            *it = CodableValue(v);
        // The loop has put a number in every stored parameter, so the colour's name is written
        // after it. The two edge settings are set by name so that they are covered whether or not
        // keyerEffect() stored them.
        e.parameters[QStringLiteral("keyColor")] = CodableValue(QStringLiteral("custom"));
        e.parameters[QStringLiteral("edgeSoften")] = CodableValue(v);
        e.parameters[QStringLiteral("edgeShrink")] = CodableValue(v);
        // Only the size is checked: no particular picture is expected from such values, just a
        // whole one.
        const QImage out = keyed(e, shot);
        ASSERT_EQ(out.size(), shot.size());
        // The same odd parameters are run through the luma key by changing the type alone.
        e.type = EffectTypeName::lumaKey;
        ASSERT_EQ(keyed(e, shot).size(), shot.size());
    }
}

// Bright shapes on a noisy black ground, keyed by brightness.
QImage darkShot()
{
    QImage image(kSize, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            // One value from 8 to 13 serves all three channels, so the ground is pure grey at
            // about 0.03 to 0.05 of full brightness, far below both shapes.
            const int v = 8 + int(noise.bounded(6));
            image.setPixel(x, y, qRgb(v, v, v));
        }
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QRectF(30, 30, 100, 100));
    p.setBrush(QColor(180, 160, 150));
    p.drawRect(QRectF(170, 50, 110, 80));
    return image;
}

TEST(LumaKeyRender, DarkGroundKeysAsFfmpegLumakeyDoes)
{
    const QImage shot = darkShot();
    const QImage background = test::ffmpegSourceFrame(QStringLiteral("testsrc2=size=320x180"), kSize);
    ASSERT_FALSE(background.isNull());
    // Softness 0.05, midpoint 0.05 and range 0.1 are the same numbers that lumakey gets below as
    // softness, threshold and tolerance. Hue and hue range are 0, as brightness decides this key.
    const Effect effect = keyerEffect(KeyerParams::Mode::luma, 0, 0, 0.05, 0.05, 0.1);
    const QImage layer = keyed(effect, shot);
    const QImage reference = test::ffmpegFilterFrame(
        {shot}, QStringLiteral("[0:v]format=yuva444p,lumakey=threshold=0.05:tolerance=0.1:softness=0.05"), true);
    ASSERT_FALSE(reference.isNull());
    EXPECT_GE(agreement(layer.convertToFormat(QImage::Format_ARGB32), reference), 0.99);
    const QImage referenceComposite =
        test::ffmpegFilterFrame({background, shot},
                                QStringLiteral("[1:v]format=yuva444p,lumakey=threshold=0.05:tolerance=0.1:softness=0."
                                               "05,format=rgba[k];[0:v][k]overlay=format=rgb,format=rgb24"));
    ASSERT_FALSE(referenceComposite.isNull());
    EXPECT_GE(psnrOffEdges(over(background, layer), referenceComposite, reference), 30.0);
}

TEST(LumaKeyRender, InvertKeepsOnlyWhatWasKeyed)
{
    Effect effect = keyerEffect(KeyerParams::Mode::luma, 0, 0, 0.05, 0.05, 0.1);
    // The flag is stored as the number 1.0 here and as true in the row test further down, so both
    // forms are tried.
    effect.parameters[QStringLiteral("invertMatte")] = CodableValue(1.0);
    const QImage out = keyed(effect, darkShot()).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(out.pixel(5, 5)), 255);
    // (80, 80) is the centre of the bright disc, which the key keeps when it is not inverted.
    EXPECT_EQ(qAlpha(out.pixel(80, 80)), 0);
}

// The chroma key written out again in double precision: the matte from the hue
// distance, saturation and brightness ramps, the edge filters, spill held down
// in the key colour's channel, the colour premultiplied by its alpha and matte.
struct ReferenceKey {
    // The test cases fill these by position, so their order matters. Hue values are in degrees and
    // the others are fractions of 1, except softenPixels, which is last and may be left out.
    double hue, tolerance, hueSoft, satMin, satSoft, valueMin, spill, softenPixels = 0;

    static double ramp(double x, double low, double high)
    {
        // With no width to the ramp it becomes a step that already gives 1 at high itself, and the
        // division by zero is avoided.
        if (high <= low)
            return x >= high ? 1.0 : 0.0;
        return std::clamp((x - low) / (high - low), 0.0, 1.0);
    }

    QImage key(const QImage& picture) const
    {
        const QImage in = WorkingFrame::fromPicture(picture);
        const int w = in.width(), h = in.height();
        std::vector<float> matte(size_t(w) * size_t(h));
        std::vector<std::array<double, 4>> straight(matte.size());
        for (int y = 0; y < h; ++y) {
            const auto* px = reinterpret_cast<const QRgba64*>(in.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const double a = px[x].alpha() / 65535.0;
                std::array<double, 4> c{0, 0, 0, a};
                // Working pixels are premultiplied, so colour is divided by alpha to get it back.
                // A transparent pixel has no colour to recover and stays black. The limit of 1
                // catches a channel that rounding has left above its alpha.
                if (a > 0) {
                    c[0] = std::min(1.0, px[x].red() / 65535.0 / a);
                    c[1] = std::min(1.0, px[x].green() / 65535.0 / a);
                    c[2] = std::min(1.0, px[x].blue() / 65535.0 / a);
                }
                const double mx = std::max({c[0], c[1], c[2]}), mn = std::min({c[0], c[1], c[2]}), chroma = mx - mn;
                double keyed = 0;
                // A grey has no hue and is kept. A chroma above 0 also means mx is above 0, so the
                // saturation division below is defined.
                if (chroma > 0) {
                    // When red leads, the quotient runs from -1 to 1; adding 6 before the
                    // remainder wraps negative values round, so -0.5 becomes 5.5 and the hue 330.
                    const double hh = mx == c[0] ? 60 * std::fmod((c[1] - c[2]) / chroma + 6, 6)
                        : mx == c[1]             ? 60 * ((c[2] - c[0]) / chroma + 2)
                                                 : 60 * ((c[0] - c[1]) / chroma + 4);
                    double dist = std::abs(hh - hue);
                    // Hue is a circle, so the shorter way round counts: 350 and 10 are 20 degrees
                    // apart, not 340.
                    dist = dist > 180 ? 360 - dist : dist;
                    // The three ramps are multiplied, so one of them at 0 is enough to keep the
                    // pixel. With tolerance 30 and softness 9, a distance of 34.5 keys by half if
                    // saturation and brightness are full.
                    keyed = (1 - ramp(dist, tolerance, tolerance + hueSoft))
                        * ramp(chroma / mx, satMin - satSoft, satMin) * ramp(mx, valueMin * 0.5, valueMin);
                }
                matte[size_t(y) * size_t(w) + size_t(x)] = float(1 - keyed);
                straight[size_t(y) * size_t(w) + size_t(x)] = c;
            }
        }
        // The blur reads neighbours, so the whole matte must exist first; that is why colours wait
        // in a second array. Only the matte is softened, not the picture.
        MatteFilters::blur(matte, w, h, softenPixels);
        // Picks the primary nearest to the key hue: 135 gives 1 for green, 240 gives 2 for blue,
        // and 330 rounds to 3, which the remainder turns back into 0 for red.
        const int channel = int(std::lround(hue / 120.0)) % 3;
        QImage out(in.size(), WorkingFrame::kFormat);
        for (int y = 0; y < h; ++y) {
            auto* px = reinterpret_cast<QRgba64*>(out.scanLine(y));
            for (int x = 0; x < w; ++x) {
                std::array<double, 4> c = straight[size_t(y) * size_t(w) + size_t(x)];
                // Spill comes off the straight colour, before it is multiplied by the new alpha.
                // Where the key channel does not lead, the maximum is 0 and the pixel is
                // unchanged.
                c[size_t(channel)] -= spill
                    * std::max(0.0,
                               c[size_t(channel)] - std::max(c[size_t(channel + 1) % 3], c[size_t(channel + 2) % 3]));
                const double alpha = c[3] * matte[size_t(y) * size_t(w) + size_t(x)];
                const auto q = [](double v) { return quint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
                px[x] = qRgba64(q(c[0] * alpha), q(c[1] * alpha), q(c[2] * alpha), q(alpha));
            }
        }
        return out;
    }
};

// Both pictures must have the same size, as the loop follows the first. Comparing premultiplied
// 8-bit values means that the colour of a fully transparent pixel does not count.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage p = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage q = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const QRgb u = p.pixel(x, y), v = q.pixel(x, y);
            most = std::max({most, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)),
                             std::abs(qBlue(u) - qBlue(v)), std::abs(qAlpha(u) - qAlpha(v))});
        }
    return most;
}

TEST(ChromaKeyRender, BothFormsKeyAsTheRuleSaysWithinOneCodeValue)
{
    const QImage opaque = screenShot(QColor(20, 180, 60), QColor(120, 30, 40));
    // The same shot with its alpha running through transparent, partly covered and opaque.
    QImage partly = opaque.convertToFormat(QImage::Format_ARGB32);
    // Every third column is opaque and the others run through all levels: (1, 0) gets 7, and (1,
    // 83) gets 256 % 256 = 0.
    for (int y = 0; y < partly.height(); ++y)
        for (int x = 0; x < partly.width(); ++x) {
            const QRgb p = partly.pixel(x, y);
            partly.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), x % 3 == 0 ? 255 : (x * 7 + y * 3) % 256));
        }
    Effect inspector = keyerEffect(KeyerParams::Mode::chroma, 135, 30, 0.05);
    inspector.parameters[QStringLiteral("spillSuppression")] = CodableValue(0.5);
    Effect panel;
    panel.type = EffectTypeName::chromaKey;
    panel.parameters = {{QStringLiteral("enabled"), CodableValue(true)},
                        {QStringLiteral("keyColor"), CodableValue(QStringLiteral("green"))},
                        {QStringLiteral("hueTolerance"), CodableValue(40.0)},
                        {QStringLiteral("saturationMin"), CodableValue(0.25)},
                        {QStringLiteral("lumaTolerance"), CodableValue(0.7)},
                        {QStringLiteral("edgeSoften"), CodableValue(0.0)},
                        {QStringLiteral("edgeShrink"), CodableValue(0.0)},
                        {QStringLiteral("spillSuppression"), CodableValue(0.5)},
                        {QStringLiteral("despill"), CodableValue(true)}};
    Effect softened = panel;
    softened.parameters[QStringLiteral("edgeSoften")] = CodableValue(2.0);
    // Each effect is paired with the ramps it should lead to, in ReferenceKey's field order. The
    // panel's named green stands here as hue 120. If the node changes how it turns settings into
    // ramps, these numbers must change with it.
    const struct {
        const char* name;
        Effect effect;
        ReferenceKey reference;
    } cases[] = {
        {"inspector", inspector, {135, 30, 9, 0.3, 0.025, 0.1, 0.5}},
        {"panel", panel, {120, 40, 10, 0.25, 0.05, 0.15, 0.5}},
        {"panel, softened", softened, {120, 40, 10, 0.25, 0.05, 0.15, 0.5, 2.0}},
    };
    for (const auto& c : cases) {
        // Rows a few pixels short of a whole number of groups of four too.
        for (const QImage& shot :
             {opaque, partly.convertToFormat(QImage::Format_ARGB32_Premultiplied), opaque.copy(0, 0, 317, 45)}) {
            // The last shot is 317 wide, which is 79 groups of four and one pixel over.
            const QImage ours = keyed(c.effect, shot);
            ASSERT_EQ(ours.size(), shot.size()) << c.name;
            EXPECT_LE(largestDifference(ours, c.reference.key(shot)), 1)
                << c.name << (shot.hasAlphaChannel() ? ", partly covered" : "") << ", " << shot.width() << " wide";
        }
    }
}

// The keyer works through a row several pixels at a time, as wide as the processor
// allows; a pixel keyed in a long row has the same bits as when keyed in a row of
// four or fewer.
TEST(ChromaKeyRender, APixelKeysAlikeInLongRowsAndShortOnes)
{
    // Working pixels of every kind: opaque, transparent, partly covered; screen
    // green, near it, grey and other hues.
    QImage row(2048, 1, WorkingFrame::kFormat);
    QRandomGenerator random(7);
    for (int x = 0; x < row.width(); ++x) {
        // The first match wins, so column 36, a multiple of both 4 and 9, is opaque.
        const quint16 alpha = x % 4 == 0 ? 65535 : x % 9 == 0 ? 0 : quint16(random.bounded(65536));
        // The bound is alpha + 1, so a channel can reach its alpha but not pass it, as
        // premultiplied colour requires.
        const auto channel = [&] { return quint16(random.bounded(quint32(alpha) + 1)); };
        QRgba64 px = qRgba64(channel(), channel(), channel(), alpha);
        if (x % 3 == 0) // near the screen's green
            px = qRgba64(quint16(alpha / 10), quint16(alpha * 0.7), quint16(alpha / 4), alpha);
        reinterpret_cast<QRgba64*>(row.scanLine(0))[x] = px;
    }
    Effect spilled = keyerEffect(KeyerParams::Mode::chroma, 135, 30, 0.05);
    spilled.parameters[QStringLiteral("spillSuppression")] = CodableValue(0.5);
    // Softness 0 makes the ramps steps, where the smallest difference in arithmetic could turn a
    // pixel from keyed to kept.
    Effect inverted = keyerEffect(KeyerParams::Mode::chroma, 240, 20, 0.0);
    inverted.parameters[QStringLiteral("invertMatte")] = CodableValue(true);
    const struct {
        const char* name;
        Effect effect;
    } cases[] = {{"green with spill held", spilled}, {"blue, inverted, hard", inverted}};
    for (const auto& [name, effect] : cases) {
        const QImage whole = keyed(effect, row);
        ASSERT_EQ(whole.size(), row.size());
        for (int x = 0; x < row.width(); x += 4) {
            const QImage part = keyed(effect, row.copy(x, 0, 4, 1));
            // The raw 16-bit pixels are compared below, which makes sense only if both images
            // store them alike.
            ASSERT_EQ(part.format(), whole.format());
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(reinterpret_cast<const QRgba64*>(part.constScanLine(0))[i],
                          reinterpret_cast<const QRgba64*>(whole.constScanLine(0))[x + i])
                    << name << ", pixel " << x + i;
        }
    }
}

} // namespace
} // namespace oryn
