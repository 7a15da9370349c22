#include "Platform/Media/LutTransform.h"

#include "support/LutFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cmath>
#include <functional>
#include <vector>

namespace oryn {
namespace {

namespace fx = test::LutFixtures;

// Named apart, so a batch of tests built as one file sees none of these.
namespace eight_bit {

using Look = std::function<std::array<double, 3>(double, double, double)>;

QByteArray decimalRow(const std::array<double, 3>& v)
{
    return QByteArray::number(v[0], 'f', 7) + ' ' + QByteArray::number(v[1], 'f', 7) + ' '
        + QByteArray::number(v[2], 'f', 7) + '\n';
}

/// The rows of a cube lattice of `n`³ points over `low`…`high` (red fastest).
QByteArray latticeRows(int n, const Look& look, double low = 0, double high = 1)
{
    QByteArray out;
    out.reserve(qsizetype(n) * n * n * 30);
    const auto at = [&](int i) { return low + (high - low) * i / (n - 1); };
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                out += decimalRow(look(at(r), at(g), at(b)));
    return out;
}

/// The rows of a 1D part of `n` rows over 0…1.
QByteArray curveRows(int n, const std::function<double(double)>& curve)
{
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        const double v = curve(double(i) / (n - 1));
        out += decimalRow({v, v, v});
    }
    return out;
}

std::array<double, 3> identityLook(double r, double g, double b)
{
    return {r, g, b};
}

/// A crossed look smooth enough that a 17-point lattice draws it within a code.
std::array<double, 3> smoothLook(double r, double g, double b)
{
    return {0.7 * r + 0.2 * g + 0.1 * b * b, 0.9 * std::pow(g, 1.2) + 0.1 * r, 0.2 + 0.6 * b + 0.2 * r * g};
}

/// A dark look: no value above 0.24.
std::array<double, 3> darkLook(double r, double g, double b)
{
    const auto v = smoothLook(r, g, b);
    return {v[0] * 0.24, v[1] * 0.2, v[2] * 0.22};
}

double shaper(double x)
{
    return std::pow(x, 1 / 2.2);
}

/// Whole-number 3dl rows of `look` on `n`³ points at `bits` (blue fastest).
QByteArray threeDLRows(int n, const Look& look, int bits)
{
    QByteArray out;
    const double top = double((1 << bits) - 1);
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                const auto v = look(double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1));
                out += QByteArray::number(std::lround(v[0] * top)) + ' ' + QByteArray::number(std::lround(v[1] * top))
                    + ' ' + QByteArray::number(std::lround(v[2] * top)) + '\n';
            }
    return out;
}

QByteArray meshLine(int n, int top)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += (i ? " " : "") + QByteArray::number(std::min<long>(top, std::lround(double(i) * (top + 1) / (n - 1))));
    return out + '\n';
}

struct Case {
    const char* name; ///< the file's name (its extension picks the reader)
    QByteArray text;
    Look truth; ///< what the file means, to about a code value (where its lattice is fine enough to say)
    enum Peer { none, lut3d, lut1d } peer = none; ///< how ffmpeg reads it, where it reads it right
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const int n : {2, 17, 33, 65}) {
        out.push_back({nullptr, "LUT_3D_SIZE " + QByteArray::number(n) + '\n' + latticeRows(n, identityLook),
                       identityLook, Case::lut3d});
        if (n > 2)
            out.push_back(
                {nullptr,
                 "TITLE \"steep\"\nLUT_3D_SIZE " + QByteArray::number(n) + '\n' + latticeRows(n, fx::steepLook),
                 {},
                 Case::lut3d});
    }
    // A lattice over part of 0…1 (inputs above 0.8 clamp to its edge), and one
    // reaching past both ends.
    const auto clamped = [](double top) {
        return [top](double r, double g, double b) {
            return smoothLook(std::min(r, top), std::min(g, top), std::min(b, top));
        };
    };
    for (const int n : {17, 33})
        out.push_back({nullptr,
                       "LUT_3D_SIZE " + QByteArray::number(n) + "\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 0.8 0.8 0.8\n"
                           + latticeRows(n, smoothLook, 0, 0.8),
                       clamped(0.8)});
    out.push_back({nullptr,
                   "DOMAIN_MAX 1.2 1.2 1.2\nDOMAIN_MIN -0.1 -0.1 -0.1\nLUT_3D_SIZE 33\n"
                       + latticeRows(33, identityLook, -0.1, 1.2),
                   identityLook});
    out.push_back(
        {nullptr, "LUT_3D_INPUT_RANGE 0 0.8\nLUT_3D_SIZE 33\n" + latticeRows(33, smoothLook, 0, 0.8), clamped(0.8)});
    // A shaper and a lattice, as grading tools write them: title, comments and blank
    // lines between the keywords and the rows.
    out.push_back({nullptr,
                   "# made by a grading tool\nTITLE \"shaped\"\n\nLUT_1D_SIZE 1024\n# shaper first\nLUT_3D_SIZE 17\n"
                   "LUT_1D_INPUT_RANGE 0.0 1.0\nLUT_3D_INPUT_RANGE 0.0 1.0\n\n"
                       + curveRows(1024, shaper) + "\n# the lattice\n"
                       + latticeRows(17,
                                     [](double r, double g, double b) {
                                         return smoothLook(std::pow(r, 2.2), std::pow(g, 2.2), std::pow(b, 2.2));
                                     }),
                   smoothLook});
    // Strong looks behind a domain and a shaper, where a lattice sampled over 0…1
    // at the file's size misses by several codes.
    out.push_back(
        {nullptr,
         "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 0.8 0.8 0.8\nLUT_3D_SIZE 33\n" + latticeRows(33, fx::steepLook, 0, 0.8),
         {}});
    out.push_back({nullptr,
                   "LUT_1D_SIZE 512\nLUT_3D_SIZE 17\n" + curveRows(512, [](double x) { return std::cbrt(x); })
                       + latticeRows(17, fx::steepLook),
                   {}});
    out.push_back(
        {nullptr, "LUT_1D_SIZE 1024\n" + curveRows(1024, [](double x) { return std::pow(x, 0.3); }), {}, Case::lut1d});
    // Curves alone, over the whole range and over part of it.
    const auto curve = [](double x) { return std::pow(x, 1.8) * 0.9 + 0.05; };
    out.push_back({nullptr, "TITLE \"curve\"\nLUT_1D_SIZE 4096\n" + curveRows(4096, curve),
                   [curve](double r, double g, double b) {
                       return std::array<double, 3>{curve(r), curve(g), curve(b)};
                   },
                   Case::lut1d});
    out.push_back({nullptr,
                   "LUT_1D_SIZE 256\nDOMAIN_MIN 0.1 0.1 0.1\nDOMAIN_MAX 0.9 0.9 0.9\n"
                       + curveRows(256, [](double x) { return std::pow(0.1 + 0.8 * x, 0.7); }),
                   [](double r, double g, double b) {
                       const auto f = [](double x) { return std::pow(std::clamp(x, 0.1, 0.9), 0.7); };
                       return std::array<double, 3>{f(r), f(g), f(b)};
                   }});
    // 3dl at each common depth: Flame's (10-bit mesh, 12-bit values, headerless),
    // Lustre's with its header at 10, 12 and 16 bits, and a dark look at 12 bits.
    out.push_back(
        {"flame.3dl", "# flame\n" + meshLine(17, 1023) + threeDLRows(17, smoothLook, 12), smoothLook, Case::lut3d});
    out.push_back({"dark.3dl", "# dark\n" + meshLine(17, 1023) + threeDLRows(17, darkLook, 12), darkLook, Case::lut3d});
    for (const int bits : {10, 12, 16})
        out.push_back({"lustre.3dl",
                       "3DMESH\nMesh 5 " + QByteArray::number(bits) + '\n' + meshLine(33, 1023)
                           + threeDLRows(33, darkLook, bits) + "\nLUT8\ngamma 1.0\n",
                       darkLook});
    out.push_back({"deep.3dl", meshLine(33, 4095) + threeDLRows(33, smoothLook, 16), smoothLook});
    return out;
}

/// `picture` through the LUT's float reading, rounded to 8-bit codes.
QImage floatCodes(const LutTransform& lut, const QImage& picture)
{
    QImage out = picture;
    std::vector<float> row(size_t(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            row[size_t(3 * x)] = float(qRed(p)) / 255.0F;
            row[size_t(3 * x + 1)] = float(qGreen(p)) / 255.0F;
            row[size_t(3 * x + 2)] = float(qBlue(p)) / 255.0F;
        }
        lut.applyFloat(row.data(), picture.width());
        for (int x = 0; x < picture.width(); ++x) {
            int c[3];
            for (int k = 0; k < 3; ++k)
                c[k] = int(std::lround(std::clamp(double(row[size_t(3 * x + k)]), 0.0, 1.0) * 255));
            out.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    }
    return out;
}

/// `picture` through what the file means.
QImage truthCodes(const Look& look, const QImage& picture)
{
    QImage out = picture;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const auto v = look(qRed(p) / 255.0, qGreen(p) / 255.0, qBlue(p) / 255.0);
            const auto code = [](double c) { return int(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
            out.setPixel(x, y, qRgb(code(v[0]), code(v[1]), code(v[2])));
        }
    return out;
}

QImage ffmpegLut1d(const QImage& picture, const QString& lutFile)
{
    const QString size = QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    return fx::fromRgb24(
        fx::ffmpegOutput({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-i", "-", "-vf",
                          "lut1d=file=" + lutFile + ":interp=linear", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"},
                         fx::toRgb24(picture)),
        picture.width(), picture.height());
}

} // namespace eight_bit

TEST(LutEightBit, EveryShapeTheReaderTakesDrawsWithinOneCodeOfItsFloatReading)
{
    using namespace eight_bit;
    const auto dir = test::makeTempDir();
    const QImage codes = fx::everyCode();
    int index = 0;
    for (const Case& c : cases()) {
        const QString name = c.name ? QString::fromLatin1(c.name) : QStringLiteral("look.cube");
        const QString path = dir->path() + u'/' + QString::number(index++) + u'-' + name;
        const std::string label = path.section(u'/', -1).toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        const auto lut = LutTransform::open(path);
        ASSERT_TRUE(lut.has_value()) << label << ": " << lut.error().description().toStdString();

        // The file is read as it means (a reading that ignored its domain, shaper or
        // depth would be tens of codes off), and the 8-bit path draws that reading.
        const QImage reference = floatCodes(*lut, codes);
        if (c.truth) {
            EXPECT_LE(fx::maxDifference(reference, truthCodes(c.truth, codes)), 2) << label;
        }
        QImage ours = codes;
        lut->apply(ours);
        EXPECT_LE(fx::maxDifference(ours, reference), 1) << label;

        if (c.peer == Case::none)
            continue;
        const QImage peer = c.peer == Case::lut3d ? fx::ffmpegLut3d(codes, path) : ffmpegLut1d(codes, path);
        ASSERT_FALSE(peer.isNull()) << label;
        EXPECT_LE(fx::maxDifference(ours, peer), 1) << label;
    }
}

TEST(LutEightBit, StrengthMixesThePathsAlike)
{
    using namespace eight_bit;
    const auto dir = test::makeTempDir();
    const QString path = dir->path() + u"/curve.cube";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("LUT_1D_SIZE 64\n" + curveRows(64, [](double x) { return 1 - x; }));
    file.close();
    const auto lut = LutTransform::open(path);
    ASSERT_TRUE(lut.has_value()) << lut.error().description().toStdString();
    const QImage codes = fx::everyCode();
    QImage half = codes;
    lut->apply(half, 0.5);
    QImage none = codes;
    lut->apply(none, 0.0);
    EXPECT_EQ(none, codes);
    // Half of an inverting curve: every code lands near the middle grey.
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) {
            const QRgb p = half.pixel(x, y);
            ASSERT_NEAR(qRed(p), 127.5, 1.0);
            ASSERT_NEAR(qGreen(p), 127.5, 1.0);
            ASSERT_NEAR(qBlue(p), 127.5, 1.0);
        }
}

} // namespace
} // namespace oryn
