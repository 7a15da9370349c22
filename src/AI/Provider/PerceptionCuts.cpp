// Shots inside clips: every clip is looked at frame by frame (by the sampler's one
// pass over its file), and its shot is split at the cuts found there. Its four
// sampled frames cannot tell that it holds none: a cutaway may lie between any two
// of them.

#include "AI/Provider/PerceptionGraphBuilder.h"

#include "AI/Provider/PerceptionMedia.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Media/PictureCells.h"

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cmath>

namespace oryn::PerceptionGraphBuilder {

// Averages the cells, stored as consecutive red, green and blue values, into one colour and
// derives both figures from it. The signature needs at least one full cell, since the sums are
// divided by the cell count.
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
    // These are the Rec. 709 luma weights; they add up to 1, so luma stays on the scale of the
    // cells.
    look.luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // Red against blue relative to the total, so warmth depends little on brightness: 0.6, 0.5,
    // 0.4 gives 0.2 / 1.5 * 1.5 = 0.2. The floor of 0.001 keeps a black picture from dividing by
    // zero.
    look.warmth = std::clamp((r - b) / std::max(r + g + b, 0.001) * 1.5, -1.0, 1.0);
    return look;
}

// Aims at the middle of the frame, with bounds a quarter frame either side, so rounding cannot
// slip to a neighbour. Frame 10 at 25 fps gives 0.42, 0.41 and 0.43 seconds. The rate must not be
// zero.
PerceptionCellsRequest cutSearchRequest(qint64 frame, double fps)
{
    const double f = double(frame);
    return {(f + 0.5) / fps, (f + 0.25) / fps, (f + 0.75) / fps};
}

// Shots, clips and cuts are matched by index. A clip with n cuts yields n + 1 adjoining shots,
// which needs its cuts in ascending order.
QList<PerceptionShot> splitShotsAtCuts(const QList<PerceptionShot>& shots, const QList<Clip>& clips,
                                       const std::vector<ClipCuts>& cuts)
{
    QList<PerceptionShot> split;
    split.reserve(shots.size());
    for (qsizetype i = 0; i < shots.size(); ++i) {
        // A shot with no matching clip or cut entry passes through unchanged.
        const ClipCuts* inside = size_t(i) < cuts.size() && i < clips.size() ? &cuts[size_t(i)] : nullptr;
        if (!inside || inside->cuts.isEmpty()) {
            split.append(shots[i]);
            continue;
        }
        const Clip& clip = clips[i];
        // Cuts are in source frames and shots in timeline frames. A clip starting at 100 with
        // source in-point 40 has offset 60, so a cut at 70 lands at 130.
        const qint64 offset = clip.timelineStartFrame - clip.sourceInFrame;
        for (qsizetype k = 0; k <= inside->cuts.size(); ++k) {
            PerceptionShot shot = shots[i];
            // The first piece keeps the original id, start and confidence, so references to that
            // shot still resolve.
            if (k > 0) {
                shot.id = QStringLiteral("shot_%1_%2").arg(i).arg(k);
                shot.startFrame = inside->cuts[k - 1].frame + offset;
                // A score of 0.1 gives 0.8; from about 0.167 upwards the confidence is capped at
                // 1.
                shot.confidence = std::min(3.0 * inside->cuts[k - 1].score + 0.5, 1.0);
            }
            // The last piece keeps the original end.
            if (k < inside->cuts.size())
                shot.endFrame = inside->cuts[k].frame + offset;
            // Without a look for this piece, the copied band, tags and warmth stay.
            if (k < inside->looks.size()) {
                const LumaWarmth& look = inside->looks[k];
                shot.tags.removeAll(QStringLiteral("dark"));
                shot.tags.removeAll(QStringLiteral("bright"));
                // Removed here because it is appended again below; the first piece keeps its own.
                if (k > 0)
                    shot.tags.removeAll(QStringLiteral("hard_cut"));
                // Upper bounds are exclusive: a luma of exactly 0.15 is lowmid.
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
