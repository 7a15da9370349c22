// LUT files of several steps (CLF process lists and cube files) drawn on 8-bit
// pictures give what the same files give 16-bit pictures, within one code: steps
// after a lattice, or a matrix before one, are drawn as the file means them and not
// as a lattice sampled from them.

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

// Named apart, so a batch of tests built as one file sees none of these.
namespace clf_eight_bit {

QByteArray numbers(const std::vector<double>& values)
{
    QByteArray out;
    for (const double v : values)
        out += QByteArray::number(v, 'f', 6) + ' ';
    return out;
}

QByteArray matrix(const std::vector<double>& m)
{
    return R"(<Matrix inBitDepth="32f" outBitDepth="32f"><Array dim="3 3">)" + numbers(m) + "</Array></Matrix>\n";
}

QByteArray range(double inLow, double inHigh, double outLow, double outHigh)
{
    return R"(<Range inBitDepth="32f" outBitDepth="32f"><minInValue>)" + QByteArray::number(inLow)
        + "</minInValue><maxInValue>" + QByteArray::number(inHigh) + "</maxInValue><minOutValue>"
        + QByteArray::number(outLow) + "</minOutValue><maxOutValue>" + QByteArray::number(outHigh)
        + "</maxOutValue></Range>\n";
}

QByteArray exponent(double power)
{
    return R"(<Exponent inBitDepth="32f" outBitDepth="32f" style="basicFwd"><ExponentParams exponent=")"
        + QByteArray::number(power) + "\"/></Exponent>\n";
}

QByteArray curve(int n, const std::function<double(double)>& f)
{
    std::vector<double> values;
    for (int i = 0; i < n; ++i)
        values.push_back(f(double(i) / (n - 1)));
    return R"(<LUT1D inBitDepth="32f" outBitDepth="32f"><Array dim=")" + QByteArray::number(n) + R"( 1">)"
        + numbers(values) + "</Array></LUT1D>\n";
}

std::array<double, 3> crossed(double r, double g, double b)
{
    return {0.6 * r + 0.3 * g * g + 0.1 * b, 0.2 * r + 0.7 * std::sqrt(g) + 0.1 * b * r,
            0.15 + 0.5 * b + 0.3 * r * g};
}

/// A lattice of `n`³ points of `crossed` (red slowest, as process lists order it).
QByteArray lattice(int n)
{
    std::vector<double> values;
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b)
                for (const double v : crossed(double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1)))
                    values.push_back(v);
    return R"(<LUT3D inBitDepth="32f" outBitDepth="32f" interpolation="tetrahedral"><Array dim=")"
        + QByteArray::number(n) + ' ' + QByteArray::number(n) + ' ' + QByteArray::number(n) + R"( 3">)"
        + numbers(values) + "</Array></LUT3D>\n";
}

QByteArray cdl()
{
    return R"(<ASC_CDL inBitDepth="32f" outBitDepth="32f" style="Fwd"><SOPNode><Slope>1.1 1.0 0.9</Slope>)"
           R"(<Offset>0.02 0 -0.01</Offset><Power>1.2 1.0 0.85</Power></SOPNode>)"
           R"(<SatNode><Saturation>0.7</Saturation></SatNode></ASC_CDL>)"
           "\n";
}

QByteArray processList(const QByteArray& steps)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<ProcessList id="chain" compCLFversion="3.0">
)" + steps + "</ProcessList>\n";
}

/// A cube file: an optional shaper of `n` rows, then a lattice of `crossed`.
QByteArray cube(int shaperRows, int n)
{
    QByteArray out;
    if (shaperRows > 0) {
        out += "LUT_1D_SIZE " + QByteArray::number(shaperRows) + '\n';
        for (int i = 0; i < shaperRows; ++i) {
            const double v = std::pow(double(i) / (shaperRows - 1), 1 / 2.2);
            out += numbers({v, v, v}) + '\n';
        }
    }
    out += "LUT_3D_SIZE " + QByteArray::number(n) + '\n';
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                out += numbers({crossed(double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1))[0],
                                crossed(double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1))[1],
                                crossed(double(r) / (n - 1), double(g) / (n - 1), double(b) / (n - 1))[2]})
                    + '\n';
    return out;
}

const std::vector<double> kCrossing = {0.8, 0.15, 0.05, 0.1, 0.8, 0.1, 0.05, 0.2, 0.75};
const std::vector<double> kCrossingBack = {1.1, -0.05, -0.05, -0.1, 1.15, -0.05, 0.0, -0.1, 1.1};

struct Chain {
    const char* name;
    QByteArray text;
};

std::vector<Chain> chains()
{
    const auto gamma = [](double x) { return std::pow(x, 0.8) * 0.95 + 0.02; };
    return {
        {"multiple_ops.clf", processList(range(0, 1, 0.02, 0.98) + matrix(kCrossing) + exponent(1 / 2.2)
                                         + curve(17, gamma) + lattice(9) + matrix(kCrossingBack))},
        {"matrix-lattice.clf", processList(matrix(kCrossing) + lattice(17))},
        {"lattice-curve.clf", processList(lattice(17) + exponent(2.2))},
        {"lattice-matrix.clf", processList(lattice(9) + matrix(kCrossingBack))},
        {"curve-lattice-curve.clf", processList(curve(33, gamma) + lattice(9) + curve(33, gamma))},
        {"cdl-matrix-log.clf",
         processList(cdl() + matrix(kCrossing) + range(0, 1, 0.1, 1)
                     + R"(<Log inBitDepth="32f" outBitDepth="32f" style="log10"/>)"
                       "\n"
                     + range(-1, 0, 0, 1))},
        {"cdl-lattice.clf", processList(cdl() + lattice(17))},
        {"curve-lattice.clf", processList(curve(33, gamma) + lattice(17))},
        {"matrix.clf", processList(matrix(kCrossing))},
        {"curves.clf", processList(range(0, 1, 0.1, 0.9) + exponent(1.8) + curve(16, gamma))},
        {"shaper-lattice.cube", cube(64, 17)},
        {"lattice.cube", cube(0, 33)},
    };
}

} // namespace clf_eight_bit

TEST(ClfEightBit, EveryOperatorChainDrawsEightBitPicturesAsSixteenBitOnesWithinOneCode)
{
    using namespace clf_eight_bit;
    const auto dir = test::makeTempDir();
    const QImage picture = test::LutFixtures::everyCode();
    for (const Chain& chain : chains()) {
        const QString path = dir->filePath(QString::fromLatin1(chain.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(chain.text);
        file.close();
        const auto lut = LutTransform::open(path);
        ASSERT_TRUE(lut.has_value()) << chain.name << ": " << lut.error().description().toStdString();

        QImage eight = picture;
        lut->apply(eight);
        QImage sixteen = picture.convertToFormat(QImage::Format_RGBA64);
        lut->apply(sixteen);
        EXPECT_LE(test::LutFixtures::maxDifference(eight, sixteen.convertToFormat(QImage::Format_RGB32)), 1)
            << chain.name;
        // The chain changes the picture: a comparison of two unchanged pictures
        // would hold whatever the paths did.
        EXPECT_GT(test::LutFixtures::maxDifference(eight, picture), 8) << chain.name;
    }
}

// Strength mixes the drawn codes into the picture on the float path too.
TEST(ClfEightBit, StrengthMixesOnTheFloatPathAsOnTheOthers)
{
    using namespace clf_eight_bit;
    const auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("mixed.clf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(processList(matrix(kCrossing) + lattice(9) + exponent(2.2)));
    file.close();
    const auto lut = LutTransform::open(path);
    ASSERT_TRUE(lut.has_value());
    const QImage picture = test::LutFixtures::everyCode();
    QImage half = picture;
    lut->apply(half, 0.5);
    QImage sixteen = picture.convertToFormat(QImage::Format_RGBA64);
    lut->apply(sixteen, 0.5);
    EXPECT_LE(test::LutFixtures::maxDifference(half, sixteen.convertToFormat(QImage::Format_RGB32)), 1);
}

} // namespace
} // namespace oryn
