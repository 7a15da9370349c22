#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Titles/TitleStyle.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace oryn {

struct ORYNBrowserTemplate;

/// What a title template of the browser makes: its look and the title clip it
/// adds, and the picture that clip gives, drawn through the render graph as the
/// viewer draws it. The browser's tile and the timeline share this one source,
/// so a tile shows what its template will add.
namespace TitleTemplateLook {

/// The project size the previews are composed at before they are drawn small.
inline constexpr QSize kPreviewProjectSize{1920, 1080};

/// The look a title made from the template named `name` starts with; the default
/// look for a name the catalogue does not hold.
TitleStyle style(const QString& name);
/// The connected title clip the template adds at `startFrame`, `lengthFrames`
/// long, on lane 2 with the template's text and look. Its id is left empty.
Clip clip(const ORYNBrowserTemplate& browserTemplate, qint64 startFrame, qint64 lengthFrames);
/// A clip of `type` named after the template, connected above the storyline on
/// `layer` from `startFrame` for `lengthFrames`, in the semantic `role`: the frame
/// of every clip a template adds.
Clip connectedClip(const ORYNBrowserTemplate& browserTemplate, NLEClipType type, int layer, const QString& role,
                   qint64 startFrame, qint64 lengthFrames);
/// The frame halfway through that clip, alone on a 30 fps timeline of
/// `kPreviewProjectSize`, drawn by the render graph at `size` (device pixels).
/// Null for an empty size. Draws through the renderer: call it off the GUI thread.
QImage preview(const ORYNBrowserTemplate& browserTemplate, QSize size);

} // namespace TitleTemplateLook
} // namespace oryn
