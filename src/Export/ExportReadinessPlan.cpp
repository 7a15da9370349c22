/*
 * Collects the inputs of the readiness checks in two steps. `of` reads the store once and copies
 * facts, file paths, clip shapes and two callables into a plan. `measure` takes no store: it
 * starts from a copy of those facts, probes the files, compares clip shapes, finds unrendered
 * ranges, and then runs the mix and the black detection side by side. Results that could not be
 * obtained stay unset or carry a problem text, so that the rules can tell "not measured" from
 * "nothing found".
 */
#include "Export/ExportReadinessPlan.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/ClipPlacement.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/VideoScaler.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/EditorStore.h"
#include "Export/AdvancedExportConfig.h"
#include "Export/BlackStretchDetector.h"
#include "Export/RenderCache.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Media/MediaFileFacts.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace oryn {

namespace {

} // namespace

bool ExportReadinessPlan::carriesSound(const Clip& clip, const MediaAsset* asset)
{
    if (clip.disabled || !clip.assetId || clip.durationFrames <= 0)
        return false;
    // A sound clip counts even when its asset is not found; a video clip needs the asset, because
    // only the asset says whether the file has sound.
    if (ClipKind::isAudio(clip.type))
        return true;
    // Unset values lean two ways: an unset `audioDetached` means still attached, an unset
    // `hasAudio` means no sound.
    return ClipKind::isVideo(clip.type) && !clip.details().audioDetached.value_or(false) && asset
        && asset->hasAudio.value_or(false);
}

namespace {

// Only an enabled spatial conform effect counts as a decision. Without one the answer is false,
// whatever mode the lookups below would give.
bool isLetterboxed(const QList<Effect>& effects)
{
    const bool decided = std::any_of(effects.begin(), effects.end(), [](const Effect& e) {
        return e.enabled && e.type == EffectTypeName::spatialConform;
    });
    if (!decided)
        return false;
    // The scaler's own configuration wins; the general conform mode is asked only when there is
    // none.
    if (const auto config = VideoScaler::configOf(effects))
        return config->conformMode == SpatialConformMode::fit;
    return ClipPlacement::conformOf(effects) == ConformMode::fit;
}

/// Entries past the programme's end, and entries that start before an earlier one
/// on their lane has ended.
void countCaptions(const Timeline& timeline, qint64 programmeEnd, ExportReadinessMeasurements& facts)
{
    for (const CaptionLane& lane : CaptionLaneEdits::lanes(timeline)) {
        QList<CaptionEntry> entries = CaptionLaneEdits::entries(timeline, lane.layerIndex);
        std::stable_sort(entries.begin(), entries.end(),
                         [](const CaptionEntry& a, const CaptionEntry& b) { return a.startFrame < b.startFrame; });
        // The lowest value, so that the first entry of a lane cannot count as overlapping.
        qint64 reach = std::numeric_limits<qint64>::min();
        for (const CaptionEntry& entry : std::as_const(entries)) {
            if (entry.endFrame > programmeEnd)
                ++facts.captionsPastEnd;
            // Entries that only touch do not overlap. With 0-100, 50-60 and 90-120, both later
            // entries count: the third starts before 100, although its direct neighbour ended at
            // 60.
            if (entry.startFrame < reach)
                ++facts.overlappingCaptions;
            reach = std::max(reach, entry.endFrame);
        }
    }
}

} // namespace

// Sweeps the renders by start frame, with `at` as the first frame not yet known to be covered. For
// 100 frames and renders 10-30, 20-50 and 80-120, `at` goes 0, 30, 50, 120 and the gaps are 0-10
// and 50-80.
QList<QPair<qint64, qint64>> ExportReadinessPlan::uncovered(qint64 programmeFrames, QList<RenderCacheSegment> renders)
{
    std::ranges::sort(renders, {}, &RenderCacheSegment::startFrame);
    QList<QPair<qint64, qint64>> gaps;
    qint64 at = 0;
    for (const RenderCacheSegment& r : std::as_const(renders)) {
        if (at >= programmeFrames)
            break;
        if (r.startFrame > at)
            gaps.append({at, std::min(r.startFrame, programmeFrames)});
        // The maximum keeps a short render lying inside a longer one from moving `at` back and
        // reporting covered frames as a gap.
        at = std::max(at, r.endFrame);
    }
    if (at < programmeFrames)
        gaps.append({at, programmeFrames});
    return gaps;
}

ExportReadinessPlan ExportReadinessPlan::of(EditorStore& store, std::optional<ProjectMetadata> metadata,
                                            const QString& renderCacheFolder)
{
    ExportReadinessPlan plan;
    plan.delivery = DeliveryMeasurementPlan::of(store);
    ExportReadinessMeasurements& facts = plan.facts;
    facts.delivery = plan.delivery.facts;
    const std::optional<Project>& project = store.project();
    facts.hasProject = project.has_value();
    if (project)
        facts.projectFrameRate = project->frameRate;
    facts.metadata = std::move(metadata);
    const std::optional<Timeline> timeline = store.currentTimeline();
    // Without a timeline the plan keeps only the delivery, project and metadata facts. `pictures`
    // stays empty, which `measure` takes as no black detection to run.
    if (!timeline)
        return plan;

    const QHash<QString, MediaAsset> assets = TimelinePlayerCache::indexAssets(store.mediaAssets());
    QSet<QString> seenFiles;
    qint64 programmeEnd = 0;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (CaptionLaneEdits::isCaptionEntry(clip))
                continue;
            // Gaps do not lengthen the programme, but disabled clips do. A negative length counts
            // as zero.
            if (!ClipKind::isGap(clip.type))
                programmeEnd =
                    std::max(programmeEnd, clip.timelineStartFrame + std::max<qint64>(clip.durationFrames, 0));
            const auto found = clip.assetId ? assets.constFind(*clip.assetId) : assets.constEnd();
            const MediaAsset* asset = found != assets.constEnd() ? &*found : nullptr;
            if (!asset)
                continue;
            const bool picture = asset->type == NLEMediaAssetType::video || asset->type == NLEMediaAssetType::image;
            if (picture && !clip.disabled && clip.layerIndex >= 0 && ClipKind::isVideo(clip.type)) {
                std::optional<QSize> stored;
                // The cap of 65536 keeps the conversion to int in range. Without a usable stored
                // size `stored` stays empty, and `measure` falls back on the size it probes.
                if (asset->width && asset->height && *asset->width > 0 && *asset->height > 0)
                    stored = QSize(int(std::min<qint64>(*asset->width, 1 << 16)),
                                   int(std::min<qint64>(*asset->height, 1 << 16)));
                plan.fittedClips.append(
                    FittedClip{clip.id, asset->filePath, stored, isLetterboxed(clip.details().effects)});
            }
        }
    }
    // The clips heard and the files read, those inside what a clip nests (a compound
    // clip's) counted where they play.
    const QMap<QString, Timeline> nested =
        project ? project->compoundTimelines.value_or(QMap<QString, Timeline>{}) : QMap<QString, Timeline>{};
    NestedTimelines::forEachPlayedClip(*timeline, nested, [&](const Clip& clip, double) {
        if (CaptionLaneEdits::isCaptionEntry(clip))
            return;
        const auto found = clip.assetId ? assets.constFind(*clip.assetId) : assets.constEnd();
        const MediaAsset* asset = found != assets.constEnd() ? &*found : nullptr;
        // Counted per clip played, so two clips of one file add two, while the file itself is
        // listed once below.
        if (carriesSound(clip, asset)) {
            ++facts.clipsWithSound;
            if (clip.details().audio.role.trimmed().isEmpty())
                facts.clipsWithoutRole.append(clip.name);
        }
        if (asset && !seenFiles.contains(asset->id)) {
            seenFiles.insert(asset->id);
            const QString name = asset->name.isEmpty() ? QFileInfo(asset->filePath).fileName() : asset->name;
            plan.files.append(
                PlayedFile{asset->filePath, name, asset->proxyFilePath, asset->type == NLEMediaAssetType::video});
        }
    });
    facts.programmeFrames = programmeEnd;
    countCaptions(*timeline, programmeEnd, facts);
    // With no folder `unrenderedRanges` stays unset, and the render check reports "not checked"
    // instead of a failure.
    plan.renderCacheKnown = !renderCacheFolder.isEmpty();
    if (plan.renderCacheKnown)
        plan.currentRenders = RenderCache::currentCheck(store, renderCacheFolder);

    RenderGraphBuilder::Request request;
    // Used for the black detection when there is no project or its size is outside 1 to 16384.
    QSize frame(1920, 1080);
    if (project && project->width > 0 && project->height > 0 && project->width <= 16384 && project->height <= 16384) {
        frame = QSize(int(project->width), int(project->height));
        request.projectSize = frame;
        request.compoundTimelines = project->compoundTimelines.value_or(QMap<QString, Timeline>{});
    }
    // Everything is captured by value, so the worker can build the graph after this function has
    // returned and while the document is being edited.
    plan.pictures = [timeline = *timeline, assets, request] {
        return std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, request));
    };
    // At the project's size a cut that nothing is drawn over reaches the detector as
    // decoded, which costs no drawing at all.
    plan.blackDetectionSize = QSize(frame.width() & ~1, frame.height() & ~1);
    return plan;
}

ExportReadinessMeasurements ExportReadinessPlan::measure(const std::function<void(double)>& progress,
                                                         const std::atomic<bool>& cancel) const
{
    ExportReadinessMeasurements measured = facts;
    // Which encoders open here is learnt once per process by opening each: here
    // rather than on the GUI thread, where the rules ask for the delivery codec.
    AdvancedExportConfig::isAvailable(AdvancedExportConfig::VideoCodec::h264);
    // Maps the progress of one phase onto its part of the whole: from 0.05, span 0.95 and fraction
    // 0.5 give 0.525.
    const auto report = [&](double from, double span, double fraction) {
        if (progress)
            progress(from + span * std::clamp(fraction, 0.0, 1.0));
    };

    // Where the files are and what their headers say: quick.
    QHash<QString, MediaFileFacts> probed;
    const double rate = measured.delivery.frameRate;
    for (qsizetype i = 0; i < files.size() && !cancel; ++i) {
        const PlayedFile& file = files[i];
        const bool present = !file.path.isEmpty() && QFileInfo(file.path).isFile();
        if (!present) {
            // The proxy matters only when the original is missing, so a missing file lands in
            // exactly one of the two lists and is not probed.
            const bool proxy = file.proxyPath && !file.proxyPath->isEmpty() && QFileInfo(*file.proxyPath).isFile();
            (proxy ? measured.proxyOnlyFiles : measured.offlineFiles).append(file.name);
            continue;
        }
        const auto read = MediaFileFacts::read(file.path);
        if (read)
            probed.insert(file.path, *read);
        if (file.isVideo) {
            // A video that cannot be read, or states no usable rate, is counted apart from one
            // whose rate differs. The 0.01 tolerance lets 23.976 match 23.98 but not 24.
            if (!read || !read->frameRate || !std::isfinite(*read->frameRate) || *read->frameRate <= 0)
                ++measured.filesWithoutRate;
            else if (std::abs(*read->frameRate - rate) > 0.01)
                measured.filesAtOtherRates.append({file.name, *read->frameRate});
        }
        report(0, 0.05, double(i + 1) / double(files.size()));
    }
    // At least 1, so that the shape division below cannot divide by zero.
    const qint64 frameWidth = std::max<qint64>(measured.delivery.projectWidth, 1);
    const qint64 frameHeight = std::max<qint64>(measured.delivery.projectHeight, 1);
    for (const FittedClip& clip : fittedClips) {
        std::optional<QSize> size = clip.storedSize;
        if (!size) {
            const auto it = probed.constFind(clip.path);
            if (it != probed.constEnd() && it->frameSize && !it->frameSize->isEmpty())
                size = *it->frameSize;
        }
        if (!size)
            continue;
        const double shape = double(size->width()) / double(size->height());
        const double project = double(frameWidth) / double(frameHeight);
        // The shapes may differ by one percent: 1920x1088 passes in a 16:9 frame, 1440x1080 does
        // not. A letterboxed clip is accepted whatever its shape.
        if (std::abs(shape / project - 1.0) <= 0.01 || clip.letterboxed)
            continue;
        if (measured.mismatchedClipIDs.isEmpty()) {
            qint64 a = size->width();
            qint64 b = size->height();
            // Euclid's algorithm leaves the greatest common divisor in `a`: 1440 and 1080 give
            // 360, hence "4:3". Only the first mismatch is described this way.
            while (b != 0)
                a = std::exchange(b, a % b);
            measured.mismatchedShape = QStringLiteral("%1:%2")
                                           .arg(size->width() / std::max<qint64>(a, 1))
                                           .arg(size->height() / std::max<qint64>(a, 1));
        }
        measured.mismatchedClipIDs.append(clip.clipID);
    }
    // A null `currentRenders` counts as no renders, which makes the whole programme one unrendered
    // range.
    if (renderCacheKnown)
        measured.unrenderedRanges =
            uncovered(measured.programmeFrames, currentRenders ? currentRenders() : QList<RenderCacheSegment>{});
    if (cancel)
        return measured;

    // The mix (its loudness and true peak, as the delivery checklist measures it) on
    // a helper, beside the black stretches of the pictures the export draws: one
    // reads sound files, the other decodes pictures.
    std::mutex reporting;
    double mixDone = 0;
    // Without pictures this part counts as done, so the bar can still reach its end.
    double blackDone = pictures ? 0.0 : 1.0;
    const auto share = [&](double* part, double fraction) {
        // Both threads report here. The lock guards the two fractions and also keeps `progress`
        // from being called by both at once.
        const std::lock_guard lock(reporting);
        *part = std::clamp(fraction, 0.0, 1.0);
        report(0.05, 0.95, 0.3 * mixDone + 0.7 * blackDone);
    };
    // The job refers to locals of this function, so no return may come between here and
    // `mix.result()`.
    QFuture<DeliveryMeasurements> mix = DirectWork::run(
        DirectWork::longWork(), [&] { return delivery.measure([&](double f) { share(&mixDone, f); }, cancel); });
    if (pictures) {
        auto black = BlackStretchDetector::detect(
            pictures(), blackDetectionSize, [&](double f) { share(&blackDone, f); }, cancel);
        if (black)
            measured.blackStretches = *black;
        else
            measured.blackProblem = black.error();
    }
    // Waits for the helper, then replaces the delivery facts as a whole. The steps above have to
    // read the frame rate and project size before this.
    measured.delivery = mix.result();
    report(0, 1, 1);
    return measured;
}

} // namespace oryn
