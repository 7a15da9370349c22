// Shots inside clips: every clip is looked at frame by frame, and its shot is split
// at the cuts found there. Its four sampled frames cannot tell that it holds none:
// a cutaway may lie between any two of them.

#include "AI/Provider/PerceptionGraphBuilder.h"

#include "AI/Provider/PerceptionMedia.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Media/PictureCells.h"

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace oryn::PerceptionGraphBuilder {

namespace {

/// The size a frame is converted at where its planes cannot be measured as they
/// are (see PictureCells): the detector averages cells of a 16 × 9 grid.
constexpr QSize kScanSize{64, 36};

} // namespace

LumaWarmth averageLuminanceAndWarmth(const FrameSignature& signature)
{
    double r = 0, g = 0, b = 0;
    const size_t cells = signature.cells.size() / 3;
    for (size_t c = 0; c < cells; ++c) {
        r += signature.cells[3 * c];
        g += signature.cells[3 * c + 1];
        b += signature.cells[3 * c + 2];
    }
    r /= double(cells);
    g /= double(cells);
    b /= double(cells);
    LumaWarmth look;
    look.luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    look.warmth = std::clamp((r - b) / std::max(r + g + b, 0.001) * 1.5, -1.0, 1.0);
    return look;
}

PerceptionCellsRequest cutSearchRequest(qint64 frame, double fps)
{
    const double f = double(frame);
    return {(f + 0.5) / fps, (f + 0.25) / fps, (f + 0.75) / fps};
}

ClipCuts findCutsInside(const Clip& clip, const QString& path, double fps, const PassContext& context,
                        const QMap<qint64, FrameSignature>& passed)
{
    ClipCuts found;
    if (path.isEmpty() || clip.durationFrames < 2 || context.cancelled())
        return found;
    // Opened for the first frame the sampler's reading did not measure on its way.
    std::unique_ptr<PerceptionFrameReader> reader;
    bool opened = false;
    ShotBoundaryDetector detector;
    // Each frame is measured into the same memory.
    PictureCells cells;
    // The looks at each frame, to tell each shot's own at its middle.
    std::vector<LumaWarmth> looks(size_t(clip.durationFrames));
    std::vector<bool> had(size_t(clip.durationFrames), false);
    for (qint64 k = 0; k < clip.durationFrames; ++k) {
        if (context.cancelled())
            return {};
        const qint64 frame = clip.sourceInFrame + k;
        FrameSignature signature;
        if (const auto early = passed.constFind(frame); early != passed.constEnd()) {
            signature = *early;
        } else {
            if (!opened) {
                opened = true;
                reader = context.media->openFrames(path, kScanSize);
                if (reader)
                    reader->setCancelFlag(context.cancel);
            }
            if (!reader)
                return found;
            bool measured = false;
            {
                FrameGate::Permit permit(*context.gate, context.cancel);
                const PerceptionCellsRequest request = cutSearchRequest(frame, fps);
                if (permit)
                    measured = reader->cellsInside(request.seconds, request.earliest, request.latest,
                                                   FrameSignature::kColumns, FrameSignature::kRows, cells);
            }
            if (!measured)
                continue;
            signature = FrameSignature::of(cells);
        }
        looks[size_t(k)] = averageLuminanceAndWarmth(signature);
        had[size_t(k)] = true;
        detector.push(clip.sourceInFrame + k, signature);
    }
    detector.finish();
    for (const ShotBoundaryDetector::Cut& cut : detector.takeCuts())
        if (cut.frame > clip.sourceInFrame)
            found.cuts.append(cut);
    qint64 start = clip.sourceInFrame;
    for (qsizetype i = 0; i <= found.cuts.size(); ++i) {
        const qint64 end = i < found.cuts.size() ? found.cuts[i].frame : clip.sourceInFrame + clip.durationFrames;
        const size_t middle = size_t((start + end) / 2 - clip.sourceInFrame);
        const size_t quarter = size_t(start + (end - start) / 4 - clip.sourceInFrame);
        found.looks.append(looks[middle]);
        // The clip's own figure spans the cut; each shot is measured inside itself.
        found.motions.append(had[middle] && had[quarter]
                                 ? std::min(4.0 * std::abs(looks[middle].luma - looks[quarter].luma), 1.0)
                                 : 0.0);
        start = end;
    }
    return found;
}

QList<PerceptionShot> splitShotsAtCuts(const QList<PerceptionShot>& shots, const QList<Clip>& clips,
                                       const std::vector<ClipCuts>& cuts)
{
    QList<PerceptionShot> split;
    split.reserve(shots.size());
    for (qsizetype i = 0; i < shots.size(); ++i) {
        const ClipCuts* inside = size_t(i) < cuts.size() && i < clips.size() ? &cuts[size_t(i)] : nullptr;
        if (!inside || inside->cuts.isEmpty()) {
            split.append(shots[i]);
            continue;
        }
        const Clip& clip = clips[i];
        const qint64 offset = clip.timelineStartFrame - clip.sourceInFrame;
        for (qsizetype k = 0; k <= inside->cuts.size(); ++k) {
            PerceptionShot shot = shots[i];
            if (k > 0) {
                shot.id = QStringLiteral("shot_%1_%2").arg(i).arg(k);
                shot.startFrame = inside->cuts[k - 1].frame + offset;
                shot.confidence = std::min(3.0 * inside->cuts[k - 1].score + 0.5, 1.0);
            }
            if (k < inside->cuts.size())
                shot.endFrame = inside->cuts[k].frame + offset;
            if (k < inside->looks.size()) {
                const LumaWarmth& look = inside->looks[k];
                shot.tags.removeAll(QStringLiteral("dark"));
                shot.tags.removeAll(QStringLiteral("bright"));
                if (k > 0)
                    shot.tags.removeAll(QStringLiteral("hard_cut"));
                shot.luminanceBand = look.luma < 0.15 ? LuminanceBand::dark
                    : look.luma < 0.35                ? LuminanceBand::lowmid
                    : look.luma < 0.65                ? LuminanceBand::mid
                    : look.luma < 0.85                ? LuminanceBand::highmid
                                                      : LuminanceBand::bright;
                if (shot.luminanceBand == LuminanceBand::dark)
                    shot.tags.prepend(QStringLiteral("dark"));
                if (shot.luminanceBand == LuminanceBand::bright)
                    shot.tags.prepend(QStringLiteral("bright"));
                shot.dominantWarmth = look.warmth;
            }
            if (k < inside->motions.size())
                shot.motionLevel = inside->motions[k];
            if (k > 0)
                shot.tags.append(QStringLiteral("hard_cut"));
            split.append(shot);
        }
    }
    return split;
}

} // namespace oryn::PerceptionGraphBuilder
