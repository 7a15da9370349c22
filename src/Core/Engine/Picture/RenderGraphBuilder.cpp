/*
 * Turns a timeline into the graph the renderer draws from, and tells whether two timelines would
 * draw alike. Overlays are gathered first because their names go into the plan's options; the plan
 * then says which clips are drawn, and only those get an entry with their file, size and time map.
 * Nested timelines go through the same steps one level deeper and are kept under the id of the
 * clip that nests them. The comparison uses the same overlay and option helpers, so it plans as a
 * build does.
 */
#include "Core/Engine/Picture/RenderGraphBuilder.h"

#include "Core/Engine/Picture/SubtitleClips.h"
#include "Core/Engine/ProxyPlayback.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

bool regularFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

/// Whether the clip's kind draws a media file of its own (when it nests no timeline).
bool drawsFromAFile(const Clip& clip)
{
    bool fromFile = false;
    switch (clip.type) {
    case NLEClipType::video:
    case NLEClipType::multicam: fromFile = true; break;
    // Without an asset a generated clip has no file to look for, so it is not marked as missing.
    case NLEClipType::generated: fromFile = bool(clip.assetId); break;
    case NLEClipType::audio:
    case NLEClipType::title:
    case NLEClipType::adjustment:
    case NLEClipType::gap:
    case NLEClipType::compound:
    case NLEClipType::generator: fromFile = false; break;
    }
    return fromFile;
}

double graphRate(const Timeline& timeline)
{
    // Zero, negative and fractional rates below 1 become 1. The finite test is needed because
    // std::max would hand a NaN or infinite rate straight through.
    return std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 1.0;
}

// The overlays a graph draws: the timeline's subtitles, then the request's (at the top only).
QList<RenderOverlay> overlaysOf(const Timeline& timeline, const RenderGraphBuilder::Request& request, int depth)
{
    QList<RenderOverlay> overlays;
    // Nested graphs are built from the same request, so without the depth test each compound would
    // draw the overlays again inside its own picture.
    if (depth == 0 && request.burnSubtitles) {
        if (auto subtitles = SubtitleClips::overlay(timeline, request.plan.hiddenRoles))
            overlays.append(std::move(*subtitles));
    }
    if (depth == 0)
        overlays += request.overlays;
    return overlays;
}

FramePlan::Options planOptions(const QList<RenderOverlay>& overlays, double rate,
                               const QHash<QString, MediaAsset>& assetsByID, const RenderGraphBuilder::Request& request)
{
    FramePlan::Options options = request.plan;
    for (const RenderOverlay& overlay : overlays)
        options.overlays.append(overlay.name);
    for (const MediaAsset& asset : assetsByID) {
        // Lengths are counted at this timeline's rate, so a nested timeline with another rate
        // works out its own. An asset that gives no length adds no entry.
        if (const auto frames = FramePlan::mediaFrames(asset, rate))
            options.assetFrames.insert(asset.id, *frames);
    }
    return options;
}

RenderGraph buildGraph(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID,
                       const RenderGraphBuilder::Request& request, int depth)
{
    RenderGraph graph;
    graph.projectSize = request.projectSize.isEmpty() ? QSize(1920, 1080) : request.projectSize;
    graph.frameRate = graphRate(timeline);
    graph.overlays = overlaysOf(timeline, request, depth);
    const auto exists = request.fileExists ? request.fileExists : regularFile;

    const FramePlan::Options options = planOptions(graph.overlays, graph.frameRate, assetsByID, request);
    graph.plan = FramePlan::build(timeline, options);

    // Clips the plan does not draw are left out before their file is looked up. If an id occurs
    // twice, the first clip wins, the primary storyline coming before connected clips.
    const QSet<QString> drawn = graph.plan.drawnClipIds();
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (!drawn.contains(clip.id) || graph.clips.contains(clip.id))
                continue;
            RenderClip rc;
            rc.clip = clip;
            // A clip that nests a timeline draws it rather than a file of its own.
            const bool needsMedia = drawsFromAFile(clip) && !FramePlan::drawsNested(clip);
            if (clip.assetId) {
                const auto it = assetsByID.constFind(*clip.assetId);
                if (it != assetsByID.constEnd()) {
                    rc.filePath = it->filePath;
                    rc.sourceFrameRate = std::isfinite(it->frameRate) && it->frameRate > 0 ? it->frameRate : 0;
                    rc.mediaName = it->name.isEmpty() ? QFileInfo(it->filePath).fileName() : it->name;
                    if (request.useProxies) {
                        const auto choice = ProxyPlayback::choose(*it, exists);
                        rc.filePath = choice.path;
                        rc.proxyMissing = choice.proxyMissing;
                    }
                    // The bounds are tested before the conversion to int. An absent, zero or
                    // oversized dimension leaves the size empty, which stands for unknown.
                    if (it->width && it->height && *it->width > 0 && *it->height > 0 && *it->width < 100000
                        && *it->height < 100000)
                        rc.sourceSize = QSize(int(*it->width), int(*it->height));
                }
            }
            {
                const auto asset = clip.assetId ? assetsByID.constFind(*clip.assetId) : assetsByID.constEnd();
                const double sourceRate = asset != assetsByID.constEnd() ? asset->frameRate : 0.0;
                rc.time = ClipTimeMap::of(clip, graph.frameRate,
                                          clip.assetId ? options.assetFrames.value(*clip.assetId) : 0, sourceRate);
            }
            // A video clip whose asset is not in the table has an empty path and counts as missing
            // without a file check; a title never counts as missing.
            if (needsMedia)
                rc.missing = rc.filePath.isEmpty() || !exists(rc.filePath);
            if (rc.mediaName.isEmpty())
                rc.mediaName = clip.name;
            // What a clip nests is resolved where the mix resolves it, so both agree.
            if (depth < NestedTimelines::kMaxDepth) {
                // The depth limit ends the recursion even if a timeline nests itself; a clip at
                // the limit still gets its entry, but no inner graph.
                if (const auto nested = NestedTimelines::played(clip, timeline, request.compoundTimelines)) {
                    auto inner =
                        std::make_shared<const RenderGraph>(buildGraph(*nested, assetsByID, request, depth + 1));
                    // The nested timeline is the clip's media: a retime holds its last
                    // frame past the end, never blends it with the empty frame after.
                    rc.time = ClipTimeMap::of(clip, graph.frameRate, inner->lengthFrames());
                    // The move comes after the inner length has been read for the time map, as it
                    // leaves the pointer empty.
                    graph.compounds.insert(clip.id, std::move(inner));
                }
            }
            // Inserted last because the hash stores a copy, and nesting may have replaced the time
            // map just above.
            graph.clips.insert(clip.id, rc);
        }
    }
    return graph;
}

} // namespace

QList<RenderClip> RenderGraph::missingMedia() const
{
    QList<RenderClip> missing;
    for (const RenderClip& clip : clips) {
        if (clip.missing)
            missing.append(clip);
    }
    // A hash has no useful order, so the clips are sorted by start frame, with the id settling
    // ties to keep the list stable.
    std::sort(missing.begin(), missing.end(), [](const RenderClip& a, const RenderClip& b) {
        return std::tie(a.clip.timelineStartFrame, a.clip.id) < std::tie(b.clip.timelineStartFrame, b.clip.id);
    });
    // Nested clips are added after the sort: their start frames count from their own timeline's
    // beginning and cannot be ranked against these.
    for (const auto& nested : compounds)
        missing += nested->missingMedia();
    return missing;
}

// Assets and request, compound timelines included, are shared by both sides, so only differences
// between the two timelines themselves can show here.
bool RenderGraphBuilder::samePictures(const Timeline& a, const Timeline& b,
                                      const QHash<QString, MediaAsset>& assetsByID, const Request& request)
{
    const QList<RenderOverlay> overlaysA = overlaysOf(a, request, 0);
    const QList<RenderOverlay> overlaysB = overlaysOf(b, request, 0);
    const FramePlan::Options optionsA = planOptions(overlaysA, graphRate(a), assetsByID, request);
    // Names are compared in order, since the name is all that an overlay adds to the plan's
    // options.
    const bool sameOverlays =
        std::equal(overlaysA.cbegin(), overlaysA.cend(), overlaysB.cbegin(), overlaysB.cend(),
                   [](const RenderOverlay& x, const RenderOverlay& y) { return x.name == y.name; });
    // Planned with other options, the two plans are compared whole.
    if (!sameOverlays || graphRate(a) != graphRate(b))
        return FramePlan::build(a, optionsA)
            == FramePlan::build(b, planOptions(overlaysB, graphRate(b), assetsByID, request));
    // With equal overlay names and rates, one set of options is valid for both timelines.
    return FramePlan::samePictures(a, b, optionsA);
}

RenderGraph RenderGraphBuilder::build(const Timeline& timeline, const QHash<QString, MediaAsset>& assetsByID,
                                      const Request& request)
{
    return buildGraph(timeline, assetsByID, request, 0);
}

} // namespace oryn
