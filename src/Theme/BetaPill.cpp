/*
 * Draws a fixed-size label; the size hint and the painting share one font, so the text fits the
 * box measured for it.
 */
#include "Theme/BetaPill.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

namespace {
QFont pillFont()
{
    QFont f = ORYNType::systemFont(10, ORYNFontWeight::semibold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return f;
}
} // namespace

BetaPill::BetaPill(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BetaPill::sizeHint() const
{
    const QFontMetrics fm(pillFont());
    // Leaves 8 pixels at each side of the text and 2 above and below it.
    return {fm.horizontalAdvance(QStringLiteral("BETA")) + 16, fm.height() + 4};
}

void BetaPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    QPainterPath clip;
    clip.addRoundedRect(r, 4, 4);
    p.setClipPath(clip);
    p.fillPath(clip, ZODColor::withOpacity(ZODColor::aiPurple(), 0.12));
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.24), 1));
    // Inset by half the pen's width, so the 1-pixel line lies wholly inside the clip instead of
    // losing its outer half.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(pillFont());
    p.setPen(ZODColor::aiPurple());
    p.drawText(r, Qt::AlignCenter, QStringLiteral("BETA"));
}

} // namespace oryn
