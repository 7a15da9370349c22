#pragma once

#include "Core/Models/Export/RenderCacheSegment.h"
#include "Export/DeliveryMeasurementPlan.h"
#include "Export/ExportReadinessMeasurements.h"

#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
struct Clip;
struct MediaAsset;
struct RenderGraph;

/// A copy of what the export readiness checks need, taken on the GUI thread so
/// that the measuring runs on a worker: the delivery plan (the mix), the facts
/// read straight off the document, the programme's pictures for the black
/// detector and the files to look for and probe.
struct ExportReadinessPlan {
    /// A file the timeline plays.
    struct PlayedFile {
        QString path;
        QString name;
        std::optional<QString> proxyPath;
        bool isVideo = false;
    };
    /// A clip whose picture is fitted into the frame.
    struct FittedClip {
        QString clipID;
        QString path;
        std::optional<QSize> storedSize;
        bool letterboxed = false;
    };

    DeliveryMeasurementPlan delivery;
    ExportReadinessMeasurements facts;
    QList<PlayedFile> files;
    QList<FittedClip> fittedClips;
    /// Builds the programme's pictures (the render graph the export draws) from
    /// copies; called on the worker. None without a timeline.
    std::function<std::shared_ptr<const RenderGraph>()> pictures;
    QSize blackDetectionSize;
    /// Whether the render cache has a folder to look in; the renders of the timeline
    /// kept there, checked against its content (null when it keeps none).
    bool renderCacheKnown = false;
    std::function<QList<RenderCacheSegment>()> currentRenders;

    /// Whether the clip is heard: a sound clip, or a picture whose file has sound
    /// that was not detached; an enabled clip with media and length.
    static bool carriesSound(const Clip& clip, const MediaAsset* asset);

    /// The plan for the current timeline and project of `store`, with the
    /// production's stored metadata when there is one and the render cache in
    /// `renderCacheFolder` (empty: not looked at).
    static ExportReadinessPlan of(EditorStore& store, std::optional<ProjectMetadata> metadata,
                                  const QString& renderCacheFolder = QString());

    /// The stretches of [0, `programmeFrames`) that none of `renders` covers.
    static QList<QPair<qint64, qint64>> uncovered(qint64 programmeFrames, QList<RenderCacheSegment> renders);

    /// Looks for and probes the files, measures the mix and finds the black
    /// stretches. Blocks: run it from a job. A cancel leaves the rest unmeasured.
    ExportReadinessMeasurements measure(const std::function<void(double)>& progress,
                                        const std::atomic<bool>& cancel) const;
};

} // namespace oryn
