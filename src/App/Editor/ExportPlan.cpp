/*
 * Turns a chosen destination and the project's size, rate and paths into the values an export
 * starts from: render settings, frame timing, the closest catalogue entry and the save panel's
 * name, filter and folder. Nothing is kept between calls. The rate functions build on one another:
 * fixedFrameRate decides whether the card's rate binds, movieFrameRate falls back to the
 * project's, and the frame duration and the destination scoring both start from that result.
 */
#include "App/Editor/ExportPlan.h"

#include "Export/ExportFilenameTemplate.h"

#include "Core/Models/Project/ProjectFolderName.h"
#include "Core/Models/RationalFrameRate.h"
#include "Export/ExportDestination.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn::ExportPlan {

RenderSettings renderSettings(const ExportDestination& destination)
{
    RenderSettings s;
    s.fileFormat = destination.fileExtension == QLatin1String("mov") ? ExportFileFormat::mov : ExportFileFormat::mp4;
    // The rate drops to the nearest step at or below it, with 24 as the floor: 50 gives fps30 and
    // 25 gives fps24.
    s.frameRate = destination.frameRate >= 60 ? ExportFrameRate::fps60
        : destination.frameRate >= 30         ? ExportFrameRate::fps30
                                              : ExportFrameRate::fps24;
    // The match is a case-sensitive substring test, and H.264 wins if a codec text names both. A
    // codec that matches neither leaves the choice to auto_.
    if (destination.codec.contains(QLatin1String("H.264")))
        s.codecStrategy = ExportCodecStrategy::h264Compatible;
    else if (destination.codec.contains(QLatin1String("HEVC")) || destination.codec.contains(QLatin1String("H.265")))
        s.codecStrategy = ExportCodecStrategy::hevcEfficient;
    else
        s.codecStrategy = ExportCodecStrategy::auto_;
    return s;
}

std::optional<double> fixedFrameRate(const ExportDestination& destination)
{
    // The card is the promise: a rate it names is the rate written.
    if (destination.frameRate > 0 && destination.subtitle.contains(QLatin1String("fps"), Qt::CaseInsensitive))
        return destination.frameRate;
    return std::nullopt;
}

double movieFrameRate(const ExportDestination& destination, double projectRate)
{
    if (const auto fixed = fixedFrameRate(destination))
        return *fixed;
    // Zero, negative, infinite and NaN project rates all become 30, so callers can divide by the
    // result.
    return std::isfinite(projectRate) && projectRate > 0 ? projectRate : 30.0;
}

MediaTime movieFrameDuration(const ExportDestination& destination, double projectRate)
{
    // A frame lasts the inverse of the rate, so the fraction is swapped: 30000/1001 frames per
    // second becomes 1001/30000 s. The numerator is capped at kMaxTerm before it narrows to 32
    // bits.
    const RationalFrameRate rate =
        RationalFrameRate::fromFramesPerSecond(movieFrameRate(destination, projectRate)).normalized();
    return MediaTime(rate.denominator, qint32(std::min<qint64>(rate.numerator, RationalFrameRate::kMaxTerm)));
}

QString frameRateNotice(const ExportDestination& destination, double projectRate)
{
    const auto fixed = fixedFrameRate(destination);
    // With an unusable project rate there is nothing to compare against, so no notice is given
    // even though the destination fixes a rate.
    if (!fixed || !std::isfinite(projectRate) || projectRate <= 0)
        return {};
    const RationalFrameRate movie = RationalFrameRate::fromFramesPerSecond(*fixed);
    const RationalFrameRate project = RationalFrameRate::fromFramesPerSecond(projectRate);
    if (movie == project)
        return {};
    return QStringLiteral("Exports at %1 fps: the project is %2 fps.").arg(movie.label(), project.label());
}

// Scores each entry that has a picture size and keeps the lowest total. Size and rate add up in
// one sum, where a doubling of the pixel count weighs as much as 10 fps. For a 1920×1080 project
// at 25 fps, a 3840×2160 entry fixed at 30 has four times the pixels, so it scores 10 × 2 + 5 =
// 25.
ExportDestination closestDestination(qint64 width, qint64 height, double projectRate)
{
    if (width <= 0 || height <= 0) {
        width = 1920;
        height = 1080;
    }
    const double pixels = double(width) * double(height);
    // A square picture counts as landscape, here and for the entries below.
    const bool portrait = height > width;
    const ExportDestination* best = nullptr;
    double bestScore = 0;
    for (const ExportDestination& d : ExportDestination::all()) {
        if (d.width <= 0 || d.height <= 0)
            continue; // audio only
        // The 1000 points for the wrong orientation are meant to outweigh ordinary differences in
        // size and rate.
        double score = (d.height > d.width) == portrait ? 0.0 : 1000.0;
        score += 10.0 * std::abs(std::log2(double(d.width) * double(d.height) / pixels));
        const double rate = std::isfinite(projectRate) && projectRate > 0 ? projectRate : 30.0;
        // An entry that fixes no rate follows the project and adds nothing here.
        score += std::abs(movieFrameRate(d, rate) - rate);
        // The strict comparison keeps the earlier entry on a tie, so catalogue order matters.
        if (!best || score < bestScore) {
            best = &d;
            bestScore = score;
        }
    }
    return best ? *best : ExportDestination::all().first();
}

QString proposedFileName(const std::optional<QString>& outputName, const QString& projectName, bool hasRange,
                         const ExportDestination& destination)
{
    // The suffix joins the name before it is made safe, so "Trip" with a range goes in as
    // "Trip_range".
    const QString base = outputName.value_or(projectName) + (hasRange ? QStringLiteral("_range") : QString());
    return ExportFilenameTemplate::safeFileName(base, destination.fileExtension);
}

QString fileTypeFilter(const QString& fileExtension)
{
    if (fileExtension == QLatin1String("mp4"))
        return QStringLiteral("MPEG-4 Movie (*.mp4)");
    if (fileExtension == QLatin1String("mov"))
        return QStringLiteral("QuickTime Movie (*.mov)");
    return QStringLiteral("Data (*)");
}

QString saveStartFolder(const QString& lastExportFolder, const QString& projectPackagePath)
{
    // The remembered folder is checked on disk at each call, since it may have been removed or
    // unmounted since the last export.
    if (!lastExportFolder.isEmpty() && QFileInfo(lastExportFolder).isDir())
        return QFileInfo(lastExportFolder).absoluteFilePath();
    if (projectPackagePath.isEmpty())
        return {};
    // For a package at /films/Trip.pkg this is /films, the folder around the package and not the
    // package itself.
    const QString beside = QFileInfo(projectPackagePath).absolutePath();
    return QFileInfo(beside).isDir() ? beside : QString();
}

} // namespace oryn::ExportPlan
