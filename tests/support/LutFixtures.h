#pragma once
// LUT files and pictures for the colour tests, made at test time: cube text from a
// recipe, other formats baked from it by OpenColorIO's ociobakelut, pictures from
// ffmpeg's test sources, and ffmpeg's lut3d filter as the peer. Header-only so the
// benchmarks use the same files.

#include "MediaFixtures.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTextStream>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace oryn::test::LutFixtures {

using Recipe = std::function<std::array<double, 3>(double r, double g, double b)>;

/// A steep look with crossed channels: every output depends on two inputs, so the
/// interpolation method shows.
inline std::array<double, 3> steepLook(double r, double g, double b)
{
    return {std::clamp(std::pow(r, 1.6) * 0.8 + g * 0.25, 0.0, 1.0),
            std::clamp(std::pow(g, 0.6) * 0.9 + b * 0.1, 0.0, 1.0),
            std::clamp(1.0 - std::pow(1.0 - b, 1.4) * 0.95 - r * 0.05, 0.0, 1.0)};
}

/// A gentle warm look.
inline std::array<double, 3> warmLook(double r, double g, double b)
{
    return {std::min(1.0, r * 1.08 + 0.02), g * 0.98 + 0.01, b * 0.85};
}

/// Writes a cube file of `size`³ points (red fastest); true when written.
inline bool writeCube(const QString& path, int size, const Recipe& recipe,
                      const QString& title = QStringLiteral("test"))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "TITLE \"" << title << "\"\nLUT_3D_SIZE " << size << "\n";
    for (int b = 0; b < size; ++b)
        for (int g = 0; g < size; ++g)
            for (int r = 0; r < size; ++r) {
                const auto v = recipe(double(r) / (size - 1), double(g) / (size - 1), double(b) / (size - 1));
                out << QString::number(v[0], 'f', 6) << ' ' << QString::number(v[1], 'f', 6) << ' '
                    << QString::number(v[2], 'f', 6) << '\n';
            }
    out.flush();
    return file.error() == QFile::NoError;
}

/// `cube` baked by ociobakelut into `format` ("flame" for 3dl, "cinespace" for csp).
inline bool bake(const QString& cube, const QString& format, const QString& out, int size = 33)
{
    return MediaFixtures::run(QStringLiteral("ociobakelut"),
                              {QStringLiteral("--lut"), cube, QStringLiteral("--format"), format,
                               QStringLiteral("--cubesize"), QString::number(size), out});
}

/// Raw rgb24 bytes as a 32-bit RGB picture.
inline QImage fromRgb24(const QByteArray& bytes, int width, int height)
{
    if (bytes.size() != qsizetype(width) * height * 3)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + (qsizetype(y) * width + x) * 3;
            image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
        }
    return image;
}

inline QByteArray toRgb24(const QImage& image)
{
    QByteArray out;
    out.reserve(qsizetype(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            out.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
        }
    return out;
}

/// Runs ffmpeg with `arguments` and returns what it writes to standard output.
inline QByteArray ffmpegOutput(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + arguments);
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    process.waitForFinished(-1);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

/// One frame of ffmpeg's `testsrc2` (an RGB pattern with gradients), rgb24.
inline QImage testsrc2(int width, int height)
{
    const QString size = QStringLiteral("%1x%2").arg(width).arg(height);
    return fromRgb24(ffmpegOutput({"-f", "lavfi", "-i", "testsrc2=s=" + size + ":d=1", "-frames:v", "1", "-pix_fmt",
                                   "rgb24", "-f", "rawvideo", "-"}),
                     width, height);
}

/// `picture` through ffmpeg's lut3d filter with tetrahedral interpolation, on rgb24.
inline QImage ffmpegLut3d(const QImage& picture, const QString& lutFile)
{
    const QString size = QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
    return fromRgb24(
        ffmpegOutput({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", size, "-i", "-", "-vf",
                      "lut3d=file=" + lutFile + ":interp=tetrahedral", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"},
                     toRgb24(picture)),
        picture.width(), picture.height());
}

/// Every code of each channel with the others spread over their range, then a grid
/// of every fifth code on all three.
inline QImage everyCode()
{
    std::vector<QRgb> pixels;
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            for (const int other : {0, 37, 128, 201, 255}) {
                int rgb[3] = {other, (other * 7 + v) % 256, 255 - other};
                rgb[c] = v;
                pixels.push_back(qRgb(rgb[0], rgb[1], rgb[2]));
            }
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5)
                pixels.push_back(qRgb(r, g, b));
    const int width = 512;
    QImage out(width, int((pixels.size() + width - 1) / width), QImage::Format_RGB32);
    out.fill(Qt::black);
    for (size_t i = 0; i < pixels.size(); ++i)
        out.setPixel(int(i % width), int(i / width), pixels[i]);
    return out;
}

/// The largest difference of any red, green or blue sample of two equal-sized pictures.
inline int maxDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max(
                {most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

} // namespace oryn::test::LutFixtures
