#pragma once

#include "Platform/Media/SubtitleLook.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace oryn {

/// The picture a caption panel previews a look with: the subtitle renderer's
/// output for `text` on a frame `scale` times a 1080-line one, cut to a strip of
/// `box` points around the text and laid on `background` with rounded corners
/// (`radius`). Drawn at `density` pixels per point.
struct SubtitlePreviewPicture {
    static QImage render(const SubtitleLook& look, const QString& text, QSize box, double scale,
                         const QColor& background, double radius, qreal density = 2);
};

} // namespace oryn
