#pragma once

#include "Export/ExportCodecStrategy.h"
#include "Export/ExportFileFormat.h"
#include "Export/ExportFrameRate.h"
#include "Platform/Media/MediaTime.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct ExportDestination;
struct MediaAsset;
struct Timeline;

/// What the export entry derives from the timeline and the chosen destination
/// before it asks for a file and starts the render. Pure functions.
namespace ExportPlan {

/// The render settings a destination asks for.
struct RenderSettings {
    ExportFileFormat fileFormat = ExportFileFormat::mp4;
    ExportFrameRate frameRate = ExportFrameRate::fps24;
    ExportCodecStrategy codecStrategy = ExportCodecStrategy::auto_;
    bool operator==(const RenderSettings&) const = default;
};
RenderSettings renderSettings(const ExportDestination& destination);

/// The rate a destination holds a movie to: the one its card names ("… · 30fps"),
/// as the platforms it delivers to ask for it. None for a destination whose card
/// names no rate (H.264 Web, Apple TV, ProRes): it keeps the project's rate.
std::optional<double> fixedFrameRate(const ExportDestination& destination);
/// The rate the movie is written at: the destination's fixed rate, else the project's.
double movieFrameRate(const ExportDestination& destination, double projectRate);
/// The length of one of the movie's frames, exact for the broadcast rates (1001/30000 s at 29.97).
MediaTime movieFrameDuration(const ExportDestination& destination, double projectRate);
/// What the sheet says before the export when the movie's rate is not the
/// project's ("Exports at 30 fps: the project is 25 fps."); empty when they agree.
QString frameRateNotice(const ExportDestination& destination, double projectRate);
/// The catalogue entry that changes the least of a project of this size and rate:
/// same orientation, nearest picture size, then nearest movie rate; the earlier
/// entry on a tie. An unknown size counts as 1920×1080.
ExportDestination closestDestination(qint64 width, qint64 height, double projectRate);

/// The file name the save panel proposes: the output name (when given, even empty)
/// or the project name, "_range" when a mark is set, then the destination's
/// extension. Made safe for a file name: no separators, no leading dots, no control
/// characters, within 255 bytes (ExportFilenameTemplate::safeFileName).
QString proposedFileName(const std::optional<QString>& outputName, const QString& projectName, bool hasRange,
                         const ExportDestination& destination);

/// Where the save panel opens: the folder of the last export while it is still a
/// folder, else the folder that holds the project package, else none (the panel's
/// own fallback).
QString saveStartFolder(const QString& lastExportFolder, const QString& projectPackagePath);

/// The name filter of the save panel for a destination's extension.
QString fileTypeFilter(const QString& fileExtension);

} // namespace ExportPlan

} // namespace oryn
