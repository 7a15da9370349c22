#pragma once

#include "Core/Engine/Picture/ClipPlacement.h"
#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Engine/Picture/TitleUnitKind.h"
#include "Core/Models/Titles/TitleStyle.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace oryn {

class EffectNodeRegistry;
struct Effect;

/// The layer nodes of the picture engine: each makes or changes one picture in the
/// working format (see `WorkingFrame`). Pure functions of their inputs; any thread.
namespace LayerNodes {

/// Geometry, opacity and the normal blend in one step: `picture` placed by
/// `placement` over `canvas` (both working format, or `picture` any format).
/// Resampling is bilinear; a placement that puts each source pixel on one frame
/// pixel copies it exactly. This is the normal blend; the renderer draws other
/// blend modes through `BlendFormulas::composite`.
void drawPlaced(QImage& canvas, const QImage& picture, const ClipPlacement& placement);

/// `from` and `to` mixed by `progress` (0 all `from`), channel by channel in the
/// working format, so equal pictures stay exactly as they are.
QImage crossDissolve(const QImage& from, const QImage& to, double progress);

/// Generated pictures, frame-sized.
QImage solid(QSize size, const QColor& colour);
QImage gradient(QSize size, const QColor& top, const QColor& bottom);
/// Seven vertical bars at 75 %: white, yellow, cyan, green, magenta, red, blue.
QImage testPattern(QSize size);

/// A title's text laid out by Qt's text layout with the system's font fallback,
/// on a transparent frame-sized picture, centred on (posX, posY) of the frame: the
/// style's font, colour, traits, alignment, tracking, line gap and baseline shift,
/// its background plate, drop shadow and outline. Sizes and offsets are project
/// pixels, scaled by frame height ÷ project height (a 1080-line project when the
/// context has none).
QImage title(const QString& text, const TitleStyle& style, const NodeContext& context);
/// The rectangles (frame pixels) of a title's lines, words or characters as
/// `title` lays them out, in reading order, spaces left out; at most `limit`.
QList<QRectF> titleUnits(const QString& text, const TitleStyle& style, const NodeContext& context, TitleUnitKind kind,
                         qsizetype limit);

/// What a layer whose media cannot be read shows: a dark red frame that says so
/// and names the file.
QImage missingMedia(QSize size, const QString& name);

/// The clip's enabled effects that the registry knows, in stack order, that run on
/// the decoded picture (`decoded` true: grades) or on the placed working picture.
QImage applyEffects(const QImage& picture, const QList<Effect>& effects, bool decoded, const NodeContext& context,
                    const EffectNodeRegistry& registry);

} // namespace LayerNodes

} // namespace oryn
