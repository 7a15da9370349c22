#pragma once

#include "Core/Engine/Picture/ConformMode.h"
#include "Core/Engine/Picture/KenBurns.h"
#include "Core/Models/Timeline/Transform.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <array>
#include <optional>

namespace oryn {

struct Effect;

/// Where a clip's picture lands in the output frame at one of its frames. The one
/// placement rule: the renderer's geometry step and the viewer's on-screen handles
/// both ask it, so the handles sit on the drawn picture.
///
/// In this order: conform (fit, fill or none: one source pixel per project pixel)
/// and the Ken Burns framing → crop (fractions of the source on each side; the kept
/// part stays where it was) → flips (about the kept part's centre) → scale about
/// the anchor (fractions of the source picture, 0.5 the centre) → rotation (degrees,
/// clockwise on screen) → position (project pixels, y up) → corner pin (each corner
/// of the kept part moved by its offset, project pixels, y down, a perspective warp)
/// → opacity.
///
/// Frame coordinates are pixels of the frame being drawn, y down; the frame may be
/// a scaled-down preview of the project (`project` is its full size), so one
/// placement rule serves the viewer at any scale and the export at full size.
struct ClipPlacement {
    QRectF sourceRect; ///< the kept part of the source, in source pixels
    QTransform toFrame; ///< source pixels → frame pixels (projective with a corner pin)
    double opacity = 1;

    /// Whether anything of the picture shows.
    bool isVisible() const;
    /// The frame positions of the kept part's corners: top-left, top-right,
    /// bottom-left, bottom-right.
    std::array<QPointF, 4> corners() const;

    /// The placement of a `source`-sized picture in a `frame`-sized frame of a
    /// `project`-sized programme. `progress` (0 first frame … 1 last) drives the Ken
    /// Burns ramp. The transform is made safe first (see `drawable`).
    static ClipPlacement of(const Transform& transform, QSizeF source, QSizeF frame, QSizeF project,
                            ConformMode conform = ConformMode::fit,
                            const std::optional<KenBurns>& kenBurns = std::nullopt, double progress = 0);

    /// A transform the renderer can draw whatever the document holds: a value that is
    /// not a finite number takes its identity value; scale stays within 0.001…100,
    /// position and corner offsets within 100 project sizes, crops within 0…1,
    /// the anchor within −10…10, opacity within 0…1.
    static Transform drawable(const Transform& transform, QSizeF project);

    /// The clip's conform mode: its enabled "spatial_conform" effect's "mode"
    /// ("fit", "fill", "none"), else fit.
    static ConformMode conformOf(const QList<Effect>& effects);
    /// The clip's enabled "ken_burns" effect, when it has one.
    static std::optional<KenBurns> kenBurnsOf(const QList<Effect>& effects);
    /// How far `clipFrame` lies along a clip of `durationFrames`: 0 on the first
    /// frame, 1 on the last, clamped.
    static double progressAt(qint64 clipFrame, qint64 durationFrames);
};

} // namespace oryn
