#pragma once

#include "Core/Engine/Picture/EffectParameterSchema.h"
#include "Core/Engine/Picture/NodeContext.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QPainter;

namespace oryn {

struct Clip;
struct RenderClip;

/// An effect's parameters sampled at one frame: every key of its schema, within
/// its range (see `EffectNodeRegistry::sample`).
using EffectValues = QMap<QString, CodableValue>;

/// One kind of picture operation the compositor can run: an effect on a layer's
/// picture, a transition between two pictures, or a generator that makes one.
///
/// `kernel` is pure: it reads its inputs and values and returns a new picture (or
/// one of its inputs untouched). It may run on any thread, several frames at once.
/// An effect gets one input, a transition two (outgoing, incoming), a generator none.
/// Effects and transitions work on the working format (see `WorkingFrame`), except
/// that an effect with `onDecodedPicture` runs on the decoded picture (32-bit RGB)
/// before the layer is placed, as grades do, so it keeps the picture's own size.
struct EffectNode {
    enum class Role { effect, transition, generator };

    QString type;
    QStringList aliases; ///< other stored names of the same node
    Role role = Role::effect;
    QList<EffectParameterSchema> parameters;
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
    std::function<QImage(const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context)> kernel;
    /// How many of its layer's source frames on each side of the drawn one the
    /// kernel sees (`NodeContext::neighbours`): frame blending, denoise. Costs a
    /// decode per frame each, so keep it small (at most `kMaxNeighbourFrames`).
    int neighbourFrames = 0;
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
    /// Paints over the finished frame (guides, burned-in text); optional.
    std::function<void(QPainter& painter, const EffectValues& values, const NodeContext& context)> overlay;

    /// The schema of `key`, or null.
    const EffectParameterSchema* parameter(const QString& key) const;
    /// A number of `values` (its default when absent).
    double number(const EffectValues& values, const QString& key) const;
};

} // namespace oryn
