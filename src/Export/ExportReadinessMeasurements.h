#pragma once

#include "Core/Store/Notes/ProjectMetadata.h"
#include "Export/BlackStretch.h"
#include "Export/DeliveryMeasurements.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// What the export readiness checks measured of a timeline: the delivery
/// measurements (the mix's loudness and peak, colour spaces, captions, rate) and
/// what only the readiness checks look at. A value that could not be measured is
/// absent, so the check reads "not checked" and never passes. Made by
/// ExportReadinessPlan; read by ExportReadinessRules.
struct ExportReadinessMeasurements {
    DeliveryMeasurements delivery;
    bool hasProject = false;
    double projectFrameRate = 0;

    /// Clips that carry sound, and the names of those without a role.
    qsizetype clipsWithSound = 0;
    QStringList clipsWithoutRole;

    /// Video files whose rate differs from the timeline's: (file name, rate).
    QList<QPair<QString, double>> filesAtOtherRates;
    /// Video files whose rate could not be read.
    qsizetype filesWithoutRate = 0;

    /// Clips whose picture has another shape than the project's frame and that are
    /// not set to letterbox: their ids, and the first one's shape ("9:16").
    QStringList mismatchedClipIDs;
    QString mismatchedShape;

    /// Files the timeline plays that are not on disk, by name; those whose proxy
    /// stands in for them are proxy-only, not offline.
    QStringList offlineFiles;
    QStringList proxyOnlyFiles;

    /// The programme's black stretches; absent when they were not measured, with
    /// the reason.
    std::optional<QList<BlackStretch>> blackStretches;
    QString blackProblem;

    /// The production's metadata as stored with the project; absent without one.
    std::optional<ProjectMetadata> metadata;

    /// The programme's length in timeline frames (its captions left out), caption
    /// entries that run past it, and entries that overlap another on their lane.
    qint64 programmeFrames = 0;
    qsizetype captionsPastEnd = 0;
    qsizetype overlappingCaptions = 0;

    /// Stretches of the programme, [start, end) in timeline frames, that no current
    /// render of the render cache covers; absent when the cache could not be looked at.
    std::optional<QList<QPair<qint64, qint64>>> unrenderedRanges;

    bool operator==(const ExportReadinessMeasurements&) const = default;
};

} // namespace oryn
