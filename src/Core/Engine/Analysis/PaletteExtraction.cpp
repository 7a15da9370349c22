/*
 * Boils a clip's frames down to a few named colours and writes them out as text. samplePixels
 * decodes small frames at the times sampleTimes gives and returns a point per pixel; palette
 * clusters such points with kMeans, names the centres and orders them by size. The export
 * functions take the finished swatches. Channels run from 0 to 1 until hex turns them into bytes.
 */
#include "Core/Engine/Analysis/PaletteExtraction.h"

#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn {

QString ColorSwatch::hex() const
{
    // The byte is cut, not rounded: 0.5 becomes 127, written 7F.
    const auto byte = [](double v) { return std::clamp(int(std::clamp(v, 0.0, 1.0) * 255.0), 0, 255); };
    return QStringLiteral("#%1%2%3")
        .arg(byte(r), 2, 16, QLatin1Char('0'))
        .arg(byte(g), 2, 16, QLatin1Char('0'))
        .arg(byte(b), 2, 16, QLatin1Char('0'))
        .toUpper();
}

namespace PaletteExtraction {

QList<double> sampleTimes(PaletteSampleMode mode, double duration)
{
    QList<double> out;
    // An infinite duration has to be refused here, since the loop below would never pass its last
    // time.
    if (!std::isfinite(duration) || duration <= 0)
        return out;
    // A clip shorter than a second is sampled at its middle, so 0.6 s gives 0.3.
    if (mode == PaletteSampleMode::firstFrame)
        return {std::min(0.5, duration / 2)};
    // The remaining mode aims at ten samples at least a second apart: 30 s gives 0.5, 3.5 and so
    // on to 27.5, while 5 s gives five.
    const double step = mode == PaletteSampleMode::allFrames ? 2.0 : std::max(duration / 10.0, 1.0);
    const double last = duration - 0.5;
    for (int i = 0;; ++i) {
        // Each time is computed from its index, so rounding errors do not add up; the small
        // allowance below keeps a last time that rounding pushed just over the limit.
        const double t = std::fma(double(i), step, 0.5);
        if (t > last + 1e-9)
            break;
        out.append(t);
    }
    return out;
}

QList<Point> kMeans(const QList<Point>& points, int k, int iterations)
{
    const qsizetype n = points.size();
    if (n == 0 || k < 1)
        return {};
    // No more clusters than points, which also keeps the step below at 1 or more.
    const qsizetype kk = std::min<qsizetype>(k, n);
    const qsizetype step = n / kk;
    QList<Point> centres;
    // The starting centres are spread evenly through the list, not drawn at random, so equal input
    // gives equal clusters. Ten points and three clusters start from points 0, 3 and 6.
    for (qsizetype i = 0; i < kk; ++i)
        centres.append(points[i * step]);
    for (int iteration = 0; iteration < iterations; ++iteration) {
        // The count is set to 0 explicitly because a Point starts with a count of 1.
        QList<Point> sums(kk, Point{0, 0, 0, 0});
        for (const Point& p : points) {
            double best = std::numeric_limits<double>::infinity();
            qsizetype winner = 0;
            for (qsizetype c = 0; c < kk; ++c) {
                const double dr = p.r - centres[c].r, dg = p.g - centres[c].g, db = p.b - centres[c].b;
                const double d = dr * dr + dg * dg + db * db;
                // On a tie the earlier centre wins, so of two identical centres the later one gets
                // no pixels.
                if (d < best) {
                    best = d;
                    winner = c;
                }
            }
            sums[winner].r += p.r;
            sums[winner].g += p.g;
            sums[winner].b += p.b;
            ++sums[winner].count;
        }
        for (qsizetype c = 0; c < kk; ++c) {
            // A cluster without pixels divides by 1 and becomes black with count 0. It still
            // competes in the next round, and palette drops it if it ends empty.
            const double m = double(std::max<qint64>(sums[c].count, 1));
            centres[c] = {sums[c].r / m, sums[c].g / m, sums[c].b / m, sums[c].count};
        }
    }
    return centres;
}

QString nameOf(double r, double g, double b)
{
    const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    // Dark and light by the strongest channel, so pure blue (luma 0.07) is blue.
    if (mx < 0.1)
        return QStringLiteral("Near Black");
    if (mn > 0.92)
        return QStringLiteral("Near White");
    if (mx - mn < 0.08)
        return l > 0.5 ? QStringLiteral("Light Gray") : QStringLiteral("Dark Gray");
    // The tests above leave the strongest channel at 0.1 or more and the spread at 0.08 or more,
    // so neither this division nor those for the hue meet a zero.
    if ((mx - mn) / mx < 0.35)
        return l > 0.5 ? QStringLiteral("Pastel") : QStringLiteral("Muted");
    // The hue, in degrees, names the colour.
    const double d = mx - mn;
    // Adding 6 before the remainder keeps the hue from going negative when blue exceeds green: (1,
    // 0, 0.5) gives 330, which is Magenta.
    double hue = mx == r ? 60 * std::fmod((g - b) / d + 6, 6.0)
        : mx == g        ? 60 * ((b - r) / d + 2)
                         : 60 * ((r - g) / d + 4);
    struct Band {
        double below;
        const char* name;
    };
    // Rows must stay in rising order, as the first bound above the hue wins. Red lies on both
    // sides of 0 and so has the first and the last row.
    static constexpr Band kBands[] = {
        {15, "Warm Red"}, {40, "Orange"},     {70, "Golden Yellow"}, {100, "Yellow-Green"}, {160, "Forest Green"},
        {200, "Cyan"},    {250, "Deep Blue"}, {290, "Purple"},       {345, "Magenta"},      {361, "Warm Red"}};
    for (const Band& band : kBands)
        if (hue < band.below)
            return QString::fromLatin1(band.name);
    return QStringLiteral("Warm Red");
}

QList<ColorSwatch> palette(const QList<Point>& points, int k)
{
    QList<Point> centres = kMeans(points, k);
    qint64 total = 0;
    for (const Point& c : centres)
        total += c.count;
    centres.removeIf([](const Point& c) { return c.count <= 0; });
    // Clusters of equal size keep the order kMeans gave them.
    std::stable_sort(centres.begin(), centres.end(), [](const Point& a, const Point& b) { return a.count > b.count; });
    QList<ColorSwatch> out;
    // The identifier is new on each call, so two palettes of the same points do not share ids.
    for (const Point& c : centres)
        out.append({QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), c.r, c.g, c.b,
                    double(c.count) / double(std::max<qint64>(total, 1)), nameOf(c.r, c.g, c.b)});
    return out;
}

QString exportHex(const QList<ColorSwatch>& palette)
{
    QStringList lines;
    for (const ColorSwatch& s : palette)
        lines.append(s.hex());
    return lines.join(QLatin1Char('\n'));
}

QString exportCSS(const QList<ColorSwatch>& palette)
{
    QStringList lines;
    // Numbers follow the list order from 0, so a list from palette has its largest cluster as
    // --color-0.
    for (qsizetype i = 0; i < palette.size(); ++i)
        lines.append(QStringLiteral("--color-%1: %2;").arg(i).arg(palette[i].hex()));
    return lines.join(QLatin1Char('\n'));
}

QString exportASE(const QList<ColorSwatch>& palette)
{
    QStringList lines;
    for (const ColorSwatch& s : palette)
        lines.append(s.name + QStringLiteral(": ") + s.hex());
    // The result is plain text: a comment line with the count, then a name and hex value per line.
    return QStringLiteral("/* ASE export — ") + CountText::of(palette.size(), u"swatch", u"swatches")
        + QStringLiteral(" */\n") + lines.join(QLatin1Char('\n'));
}

std::expected<QList<Point>, QString> samplePixels(const QString& path, double startSeconds, double durationSeconds,
                                                  PaletteSampleMode mode, const std::atomic<bool>* cancel)
{
    const QList<double> times = sampleTimes(mode, durationSeconds);
    if (times.isEmpty() || !std::isfinite(startSeconds) || startSeconds < 0)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    auto opened = VideoFrameGenerator::open(path);
    if (!opened)
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    VideoFrameGenerator& generator = **opened;
    generator.setMaximumSize(kPictureSize);
    generator.setTolerance(MediaTime::fromSeconds(0.5), MediaTime::fromSeconds(0.5));
    QList<Point> points;
    for (const double t : times) {
        // Cancelling keeps the points gathered so far and can still return them as a success; a
        // caller that needs to know must look at the flag itself.
        if (cancel && cancel->load())
            break;
        auto image = generator.copyImage(MediaTime::fromSeconds(startSeconds + t));
        if (!image || image->isNull()) {
            // The times rise, so once the end is reached the later ones are not tried; any other
            // failed frame is just skipped.
            if (generator.reachedEnd())
                break;
            continue;
        }
        // One 32-bit format lets each row be read as QRgb values whatever the decoder delivered.
        const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                points.append({qRed(line[x]) / 255.0, qGreen(line[x]) / 255.0, qBlue(line[x]) / 255.0, 1});
        }
    }
    if (points.isEmpty())
        return std::unexpected(ClipPictureSampler::unreadableMessage());
    return points;
}

} // namespace PaletteExtraction

} // namespace oryn
