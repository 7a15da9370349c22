#pragma once

#include "Core/Models/CodableValue.h"

#include <QImage>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace oryn {

struct Clip;
struct RenderClip;

/// What a node asks of the renderer beside running its kernel, described in one
/// place: where its kernel runs, which of a clip's effects of its type draw and
/// when, and what the layer must hand it (neighbouring pictures, a per-clip
/// analysis). Every node carries one (`EffectNode` is one); the renderer reads
/// only this description, so a node that needs something new from the renderer
/// adds it here once, with its meaning, instead of a flag of its own.
struct EffectRendererNeeds {
    /// The kernel runs on the decoded picture (32-bit RGB) before the layer is
    /// placed, as grades do, so it keeps the picture's own size; otherwise on the
    /// working format (see `WorkingFrame`).
    bool onDecodedPicture = false;
    /// Only a clip's first enabled effect of this type draws (the one its inspector
    /// edits), as for the grade.
    bool firstOnly = false;
    /// The kernel returns a part of its decoded picture (a reframe), which is then
    /// placed in the frame in its stead: the source is decoded in full, never at
    /// the smaller size the whole picture would be shown at.
    bool cutsPicture = false;
    /// Draws after every other effect of its clip, whatever the stack order (a limiter).
    bool drawsLast = false;
    /// How many of its layer's source frames on each side of the drawn one the
    /// kernel sees (`NodeContext::neighbours`): frame blending, denoise. Costs a
    /// decode per frame each, so keep it small (at most `kMaxNeighbourFrames`).
    int neighbourFrames = 0;
    /// The kernel reads the code values its decoded pictures (and their neighbours)
    /// were converted from, where the file gives them (`DecodedCodeValues`). Such a
    /// kernel may be handed those pictures before their conversion to RGB, so that
    /// one drawn from its code values alone is never converted: it reads a
    /// picture's pixels only after `DecodedCodeValues::convert` (the renderer
    /// converts them before any other kernel, and what the kernel returns).
    bool codeValues = false;
    static constexpr int kMaxNeighbourFrames = 4;
    /// A per-clip analysis the kernel reads (`NodeContext::analyses[type]`):
    /// stabilisation paths, retiming vectors. Run once per clip on the decoding
    /// thread, with `frameAt` giving the clip's decoded source picture at a clip
    /// frame (null past the media), then cached; optional.
    std::function<QVariant(const Clip& clip, const std::function<QImage(qint64 clipFrame)>& frameAt)> analyse;
    /// A per-clip analysis that a service of its own runs from the clip's file
    /// rather than the renderer's pictures (a stabilisation pass), asked for on
    /// every prepared frame and handed to the kernel as `analyses[type]`. With
    /// `waits` (an export) it returns once the analysis is there; without (the
    /// viewer) it returns at once, and the kernel draws what it has meanwhile.
    std::function<QVariant(const RenderClip& clip, double timelineRate, bool waits)> clipPass;
    /// The clip holds one picture over its whole length (a freeze frame): the
    /// source frame (from the file's start, at the timeline's rate) its effect's
    /// sampled values name, drawn with the clip's other effects (see `FramePlan`);
    /// none holds nothing. Optional.
    struct HeldFrame {
        double sourceFrame = 0;
        /// The clip whose picture is held, for a clip without media of its own (a
        /// filled gap); empty for the clip's own.
        QString clipId;
    };
    std::function<std::optional<HeldFrame>(const QMap<QString, CodableValue>& values)> heldFrame;
};

} // namespace oryn
