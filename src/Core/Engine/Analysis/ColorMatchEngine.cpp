/*
 * Measures one decoded frame in the background and compares two such measurements.
 * sampleHistogram() starts a job that runs the static sample(), which opens the file and passes
 * its picture to computeHistogram(); the callback then stores the outcome, emits changed() and
 * calls done. matchParameters() stands apart from this path and needs only two histograms.
 */
#include "Core/Engine/Analysis/ColorMatchEngine.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>

namespace oryn {

QString ColorMatchEngine::description(Error error)
{
    switch (error) {
    case Error::assetFileNotFound: return QStringLiteral("Asset file not found.");
    case Error::couldNotSampleFrame: return QStringLiteral("Could not sample frame.");
    }
    return {};
}

ColorMatchEngine::ColorMatchEngine(QObject* parent)
    : QObject(parent)
    , m_job(std::make_unique<JobSlot<Result>>(JobRegistry::media()))
{
}

// Defined here because the header only declares JobSlot, and unique_ptr needs the complete type to
// destroy it.
ColorMatchEngine::~ColorMatchEngine() = default;

void ColorMatchEngine::sampleHistogram(const MediaAsset& asset, std::optional<double> seconds, Done done)
{
    // The busy flag and the cleared error are announced before the job starts. The last histogram
    // stays readable meanwhile, and also after a failure.
    m_isSampling = true;
    m_errorMessage.reset();
    Q_EMIT changed();
    const QString path = asset.filePath;
    // NaN, infinite and negative times all become 0.
    const double at = seconds && std::isfinite(*seconds) ? std::max(*seconds, 0.0) : 0.0;
    // The job gets copies of the path and time and touches no member, so `asset` need not outlive
    // this call.
    m_job->start([path, at](JobContext&) { return sample(path, at); },
                 [this, done = std::move(done)](const Result& result) {
                     // Members are settled before changed() and done run, so both see the final
                     // state.
                     m_isSampling = false;
                     if (result)
                         m_sampledHistogram = *result;
                     else
                         m_errorMessage = description(result.error());
                     Q_EMIT changed();
                     if (done)
                         done(result ? std::optional<ColorHistogram>(*result) : std::nullopt);
                 });
}

std::expected<ColorHistogram, ColorMatchEngine::Error> ColorMatchEngine::sample(const QString& filePath, double seconds)
{
    if (filePath.isEmpty() || !QFileInfo(filePath).isFile())
        return std::unexpected(Error::assetFileNotFound);
    auto generator = VideoFrameGenerator::open(filePath);
    if (!generator)
        return std::unexpected(Error::couldNotSampleFrame);
    (*generator)->setMaximumSize(QSize(256, 144));
    auto image = (*generator)->copyImage(MediaTime::fromSeconds(seconds));
    if (!image || image->isNull())
        return std::unexpected(Error::couldNotSampleFrame);
    return computeHistogram(*image);
}

ColorHistogram ColorMatchEngine::computeHistogram(const QImage& picture)
{
    ColorHistogram histogram;
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return histogram;
    // RGB888 stores red, green and blue as consecutive bytes, hence the index 3 * x + c. Rows may
    // be padded, so each is fetched by constScanLine().
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    double sums[3] = {0, 0, 0};
    double squares[3] = {0, 0, 0};
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            for (int c = 0; c < 3; ++c) {
                const double v = line[3 * x + c] / 255.0;
                sums[c] += v;
                squares[c] += v * v;
            }
        }
    }
    const double n = double(rgb.width()) * double(rgb.height());
    float means[3], spreads[3];
    for (int c = 0; c < 3; ++c) {
        const double mean = sums[c] / n;
        means[c] = float(mean);
        // Mean of the squares less the square of the mean. A channel half 0 and half 1 gives √(0.5
        // − 0.25) = 0.5; max() keeps rounding on a flat channel from producing the root of a
        // negative number.
        spreads[c] = float(std::sqrt(std::max(squares[c] / n - mean * mean, 0.0)));
    }
    histogram.rMean = means[0];
    histogram.gMean = means[1];
    histogram.bMean = means[2];
    histogram.rStdDev = spreads[0];
    histogram.gStdDev = spreads[1];
    histogram.bStdDev = spreads[2];
    return histogram;
}

QMap<QString, CodableValue> ColorMatchEngine::matchParameters(const ColorHistogram& source,
                                                              const ColorHistogram& target)
{
    // Spreads of 0.2 in the source and 0.1 in the target give a gain of 2. A nearly flat target
    // would give a huge quotient, so it keeps 1.
    const auto gain = [](float s, float t) { return t > 0.001f ? s / t : 1.0f; };
    return {
        {QStringLiteral("r_offset"), double(source.rMean - target.rMean)},
        {QStringLiteral("g_offset"), double(source.gMean - target.gMean)},
        {QStringLiteral("b_offset"), double(source.bMean - target.bMean)},
        {QStringLiteral("r_gain"), double(gain(source.rStdDev, target.rStdDev))},
        {QStringLiteral("g_gain"), double(gain(source.gStdDev, target.gStdDev))},
        {QStringLiteral("b_gain"), double(gain(source.bStdDev, target.bStdDev))},
    };
}

} // namespace oryn
