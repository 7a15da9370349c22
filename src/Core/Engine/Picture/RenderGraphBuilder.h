#pragma once

#include "Core/Engine/Picture/RenderGraph.h"

#include <QHash>
#include <QMap>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// Builds the `RenderGraph` of a timeline: the one place that decides what the
/// viewer and the export draw (storyline order, hold frames, retiming, dissolves,
/// connected clips by lane, titles, generators, adjustment layers, overlays).
///
/// Pure: it reads no media (whether a file exists is asked through `fileExists`,
/// so tests need no disk); call it on any thread with its own copies.
class RenderGraphBuilder {
public:
    RenderGraphBuilder() = delete;

    struct Request {
        QSize projectSize{1920, 1080};
        FramePlan::Options plan;
        /// Compound clips' timelines by id (the project's `compoundTimelines`).
        QMap<QString, Timeline> compoundTimelines;
        QList<RenderOverlay> overlays; ///< drawn last; their names join the plan
        /// Draws the timeline's subtitle and caption clips over the composed frame,
        /// under `overlays` (see `SubtitleClips`); off, they are not drawn at all.
        bool burnSubtitles = true;
        /// Plays proxies where an asset asks for them (the viewer); the export
        /// always reads originals.
        bool useProxies = false;
        std::function<bool(const QString& path)> fileExists; ///< default: a regular file on disk
    };

    static RenderGraph build(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID,
                             const Request& request);
    /// Whether the two timelines' graphs draw the same frames (their frame plans
    /// are equal), planning only what tells them apart (see `FramePlan::samePictures`).
    static bool samePictures(const Timeline& a, const Timeline& b, const QHash<QString, MediaAsset>& assetsByID,
                             const Request& request);
};

} // namespace oryn
