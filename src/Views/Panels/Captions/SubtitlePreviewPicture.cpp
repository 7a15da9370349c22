/*
 * Renders one subtitle as a still on a full frame, finds the rows it touched and copies a strip
 * around them onto a rounded background.
 */
#include "Views/Panels/Captions/SubtitlePreviewPicture.h"

#include "Platform/Media/SubtitleRenderer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oryn {

QImage SubtitlePreviewPicture::render(const SubtitleLook& look, const QString& text, QSize box, double scale,
                                      const QColor& background, double radius, qreal density)
{
    // The cue runs from 0 to 2000 and is drawn at 1000, its middle, with animation off so no entry
    // or exit effect shows.
    SubtitleLook still = look;
    still.animation = SubtitleLook::Animation::none;
    const SubtitleRenderer renderer({SubtitleCue{text, 0, 2000, still}});
    const int strip = std::max(1, int(box.height() * density));
    // The frame is never lower than the strip, which keeps the clamp below valid. A 396 by 80 box
    // at scale 0.5 and density 2 gives a 792 by 1080 frame and a 160-pixel strip.
    const QSize frame(std::max(1, int(box.width() * density)), std::max(strip, int(1080 * scale * density)));
    const QImage layer = renderer.render(frame, 1000);
    int top = frame.height(), bottom = -1;
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        if (std::any_of(line, line + layer.width(), [](QRgb p) { return qAlpha(p) > 0; })) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    // The strip around the text, or the frame's foot when nothing shows.
    const int centre = bottom >= top ? (top + bottom) / 2 : frame.height() - strip / 2;
    // Text on rows 900 to 960 of a 1080 frame has centre 930, so a 160 strip starts at 850. Near
    // an edge the strip is shifted to stay inside the frame.
    const int from = std::clamp(centre - strip / 2, 0, frame.height() - strip);
    QImage shown(QSize(frame.width(), strip), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter p(&shown);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(shown.rect()), radius * density, radius * density);
    p.setClipPath(clip);
    p.fillPath(clip, background);
    p.drawImage(QPoint(0, 0), layer, QRect(0, from, frame.width(), strip));
    p.end();
    // Set after painting, because the coordinates above are in pixels and a ratio set earlier
    // would scale them again.
    shown.setDevicePixelRatio(density);
    return shown;
}

} // namespace oryn
