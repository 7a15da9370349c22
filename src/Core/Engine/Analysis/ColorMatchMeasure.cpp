/*
 * Puts numbers on the look of a source and a reference frame and works out the corrections between
 * them. measure() obtains a picture, from the image reader for a still or the frame generator for
 * a movie, and photometry() reduces it to averages; analysis() compares two results and
 * effective() scales the outcome. Failure travels as confidence: photometry() gives 0.9 to a
 * picture it could read, the other exits return an empty FramePhotometry, and analysis() turns a
 * confidence of zero or less into a message.
 */
#include "Core/Engine/Analysis/ColorMatchMeasure.h"

#include "Platform/Media/VideoFrameGenerator.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace oryn::ColorMatchMeasure {

namespace {

// Rounds to three decimals, so 0.12345 becomes 0.123.
double q(double x)
{
    return std::round(1000.0 * x) / 1000.0;
}

const QStringList& stillSuffixes()
{
    static const QStringList s{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                               QStringLiteral("tiff"), QStringLiteral("tif"),  QStringLiteral("bmp"),
                               QStringLiteral("heic"), QStringLiteral("heif")};
    return s;
}

} // namespace

FramePhotometry photometry(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double luma = 0, saturation = 0, red = 0, blue = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const double r = qRed(line[x]) / 255.0, g = qGreen(line[x]) / 255.0, b = qBlue(line[x]) / 255.0;
            luma += 0.2126 * r + 0.7152 * g + 0.0722 * b;
            const double hi = std::max({r, g, b});
            const double lo = std::min({r, g, b});
            // Saturation relative to the brightest channel, as in HSV. Black adds nothing, which
            // also avoids dividing by zero.
            if (hi > 0)
                saturation += (hi - lo) / hi;
            red += r;
            blue += b;
        }
    }
    const double n = double(rgb.width()) * rgb.height();
    FramePhotometry p;
    p.meanLuma = luma / n;
    p.saturation = saturation / n;
    p.confidence = 0.9;
    double r = red / n, b = blue / n;
    // With hardly any red or blue the ratio would be noise, so a dark frame gets the middle
    // temperature.
    if (r < 0.01 && b < 0.01) {
        p.estimatedTemp = 6500;
        return p;
    }
    // The floor bounds the ratio when one channel is missing: red 0.5 and blue 0 give 50, not a
    // division by zero.
    r = std::max(r, 0.01);
    b = std::max(b, 0.01);
    const double ratio = r / b;
    // Five steps, not a curve; a bluer frame gets the higher figure. Red 0.6 over blue 0.5 is 1.2
    // and gives 5500.
    p.estimatedTemp = ratio < 0.8 ? 9000 : ratio < 0.95 ? 7500 : ratio < 1.1 ? 6500 : ratio < 1.3 ? 5500 : 4000;
    return p;
}

bool isStillName(const QString& path)
{
    return stillSuffixes().contains(QFileInfo(path).suffix().toLower());
}

std::optional<QString> refusal(const QString& path)
{
    // Anything without a still suffix passes here; whether it opens as a movie shows only in
    // measure().
    if (!isStillName(path))
        return std::nullopt;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    const QByteArray format = suffix == "jpg" ? QByteArray("jpeg") : suffix == "tif" ? QByteArray("tiff") : suffix;
    if (QImageReader::supportedImageFormats().contains(format))
        return std::nullopt;
    return QStringLiteral("This kind of picture cannot be read here; choose a JPEG, PNG, BMP or TIFF file or a movie.");
}

FramePhotometry measure(const Frame& frame)
{
    if (frame.path.isEmpty())
        return {};
    if (isStillName(frame.path)) {
        const QFileInfo info(frame.path);
        if (!info.isFile() || refusal(frame.path))
            return {};
        QImageReader reader(frame.path);
        // The size is asked for before decoding, so an oversized still is refused without its
        // pixels being read. The product is taken in 64 bits because int could overflow.
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() > kMaxStillPixels)
            return {};
        return photometry(reader.read());
    }
    auto opened = VideoFrameGenerator::open(frame.path);
    if (!opened)
        return {};
    VideoFrameGenerator& generator = **opened;
    double start = frame.startSeconds;
    double length = frame.durationSeconds;
    // Written as a negation so that a NaN length also selects the whole file.
    if (!(length > 0)) {
        const auto whole = generator.duration();
        start = 0;
        length = whole ? whole->seconds() : 0;
    }
    if (!std::isfinite(start) || !std::isfinite(length) || length <= 0 || start < 0)
        return {};
    generator.setMaximumSize(kPictureSize);
    // The frame may come late but not early. Starting at a tenth and at most half the length late,
    // it stays within the range.
    generator.setTolerance(MediaTime::zero(), MediaTime::fromSeconds(std::min(0.5, length * 0.5)));
    auto image = generator.copyImage(MediaTime::fromSeconds(start + length * 0.1));
    return image ? photometry(*image) : FramePhotometry{};
}

std::expected<ColorMatchAnalysis, QString> analysis(const FramePhotometry& source, const FramePhotometry& reference)
{
    if (source.confidence <= 0 || reference.confidence <= 0) {
        const QString side = source.confidence != 0 ? QStringLiteral("reference clip")
            : reference.confidence != 0             ? QStringLiteral("source clip")
                                                    : QStringLiteral("source and reference clips");
        return std::unexpected(QStringLiteral("Could not read a frame from the ") + side
                               + QStringLiteral(" — check that the file is online and accessible."));
    }
    const double d = reference.meanLuma - source.meanLuma;
    ColorMatchAnalysis a;
    a.sourceMeanLuma = source.meanLuma;
    a.refMeanLuma = reference.meanLuma;
    a.sourceSaturation = source.saturation;
    a.refSaturation = reference.saturation;
    // Brightening from 0.4 to 0.6 gives d = 0.2, hence lift 0.08, gamma 0.1 and gain 0.06.
    a.liftAdjust = q(0.4 * d);
    a.gammaAdjust = q(0.5 * d);
    a.gainAdjust = q(0.3 * d);
    // Estimates of 5500 for the source and 6500 for the reference give 0.2.
    double t = (reference.estimatedTemp - source.estimatedTemp) / 5000.0;
    t = t >= 1 ? 1 : t < -1 ? -1 : t;
    a.warmthAdjust = q(t);
    // A nearly grey source keeps 1, as the quotient would explode; otherwise 0.6 over 0.2 is
    // capped from 3 to 2.
    a.saturationScale = source.saturation > 0.01 ? q(std::min(reference.saturation / source.saturation, 2.0)) : 1.0;
    return a;
}

ColorMatchAnalysis effective(const ColorMatchAnalysis& a, double strength, bool luma, bool colour, bool saturation)
{
    // clamp() would let NaN through, so a strength that is not finite counts as 0.
    const double s = std::isfinite(strength) ? std::clamp(strength, 0.0, 1.0) : 0.0;
    const double l = luma ? s : 0, c = colour ? s : 0, k = saturation ? s : 0;
    ColorMatchAnalysis e = a;
    e.liftAdjust *= l;
    e.gammaAdjust *= l;
    e.gainAdjust *= l;
    e.warmthAdjust *= c;
    // The neutral scale is 1, not 0, so the distance from 1 is what shrinks: 1.6 at half strength
    // gives 1.3.
    e.saturationScale = 1.0 + (a.saturationScale - 1.0) * k;
    return e;
}

} // namespace oryn::ColorMatchMeasure
