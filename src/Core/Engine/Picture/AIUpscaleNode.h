#pragma once

#include "Core/Engine/Picture/EffectNode.h"

#include <QRect>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace oryn {

/// "ai_upscale": a clip's picture enlarged by an upscaler rather than the plain
/// resampling of its placement. With an "aspect_ratio" other than "original"
/// ("16:9", "9:16", "1:1", "4:3") the picture is first cut, about its middle, to
/// that shape (a legacy 4:3 picture fills a 16:9 frame). Then, when the picture is
/// smaller than it is shown (fitted into the frame) and than the
/// "target_resolution" ("720p", "1080p", "4K" or "2160p", any case; another
/// text counts as 1080p) allows, it is enlarged to that size by `DetailUpscale`;
/// the placement then draws it at the size it has. A picture already as large as
/// it is shown, at its own aspect, is drawn as it is.
namespace AIUpscaleNode {

EffectNode node();

/// The height in project pixels `text` asks for (720, 1080 or 2160).
int targetHeight(const QString& text);
/// The width over the height `text` names; none for "original" or another text.
std::optional<double> aspectOf(const QString& text);

/// The part of a picture of `size` that an aspect of `aspect` keeps, about its middle.
QRect cutOf(QSize size, std::optional<double> aspect);
/// Whether the effect changes the picture of media of `media` pixels in a
/// project of `project` pixels: it cuts the picture, or the picture is shown
/// larger than it is.
bool changes(QSize media, QSizeF project, const QString& resolution, const QString& aspect);

} // namespace AIUpscaleNode

} // namespace oryn
