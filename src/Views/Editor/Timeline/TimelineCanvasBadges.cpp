#include "Views/Editor/Timeline/TimelineCanvasDrawing.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"

#include "Core/Models/Timeline/Clip.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "TimelineCanvas/ClipAppearance.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace oryn::TimelineCanvasPainter {

namespace {

using TimelineCanvasDrawing::alpha;

QFont badgeFont(QFont::Weight weight, bool mono = false)
{
    QFont f = mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    f.setPixelSize(7);
    f.setWeight(weight);
    return f;
}

void capsule(QPainter& p, const QRectF& r, const QColor& bg, double radius)
{
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(r, radius, radius);
}

/// The theme's symbol, or a text glyph where the theme has none.
void symbol(QPainter& p, const QRectF& rect, const QString& name, const QString& glyph, double size,
            const QColor& colour)
{
    if (OrynSymbols::isAvailable(name)) {
        OrynSymbols::paint(p, rect, name, size, colour);
        return;
    }
    QFont f;
    f.setPixelSize(int(std::lround(size + 1)));
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, glyph);
}

} // namespace

std::optional<QRectF> keywordsBadgeRect(const Clip& clip, QSizeF size)
{
    if (!clip.details().keywords || clip.details().keywords->isEmpty() || size.width() <= 24)
        return std::nullopt;
    // Tag symbol, one point, then the count; under the header band so the name stays readable.
    const double textW =
        QFontMetricsF(badgeFont(QFont::DemiBold)).horizontalAdvance(QString::number(clip.details().keywords->size()));
    const double left = clip.details().auditionGroupID ? 36.0 : 4.0;
    const double top = std::min(size.height() * 0.38, 16.0) + 3;
    return QRectF(left, top, 2 + 8 + 1 + textW + 2, 12);
}

void paintKeywordsBadge(QPainter& p, const Clip& clip, QSizeF size)
{
    const auto badge = keywordsBadgeRect(clip, size);
    if (!badge)
        return;
    const QColor green = alpha(ZODColor::green(), 0.85);
    capsule(p, *badge, alpha(ZODColor::bgDeep(), 0.4), 2);
    symbol(p, QRectF(badge->left() + 2, badge->top() + 2, 8, badge->height() - 4), QStringLiteral("tag.fill"),
           QStringLiteral("#"), 6, green);
    p.setFont(badgeFont(QFont::DemiBold));
    p.setPen(green);
    p.drawText(QRectF(badge->left() + 11, badge->top(), badge->width() - 13, badge->height()), Qt::AlignCenter,
               QString::number(clip.details().keywords->size()));
}

void paintEffectBadges(QPainter& p, const Clip& clip, QSizeF size)
{
    if (clip.details().effects.isEmpty() || size.width() <= 44)
        return;
    struct Badge {
        QString name;
        QString glyph;
        int count;
        QColor colour;
    };
    const Badge badges[] = {
        {QStringLiteral("sparkles"), QStringLiteral("\u2726"), ClipAppearance::enabledEffectCount(clip),
         ZODColor::literal(1, 1, 1, 0.7)},
        {QStringLiteral("rectangle.split.2x1"), QStringLiteral("\u25EB"), ClipAppearance::transitionCount(clip),
         alpha(ZODColor::accent(), 0.8)},
    };
    const QFont f = badgeFont(QFont::Bold, true);
    const QFontMetricsF fm(f);
    // Laid out from the trailing edge: transitions rightmost, effects before them.
    double right = size.width() - 4;
    for (auto it = std::rbegin(badges); it != std::rend(badges); ++it) {
        if (it->count < 1)
            continue;
        const QString text = QString::number(it->count);
        const double tw = fm.horizontalAdvance(text);
        const double bw = 4 + 8 + 4 + tw + 4;
        const QRectF r(right - bw, size.height() - 4 - 12, bw, 12);
        capsule(p, r, alpha(ZODColor::bgDeep(), 0.42), 6);
        symbol(p, QRectF(r.left() + 4, r.top() + 2, 8, 8), it->name, it->glyph, 7, it->colour);
        p.setFont(f);
        p.setPen(it->colour);
        p.drawText(QRectF(r.left() + 16, r.top(), tw + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        right = r.left() - 4;
    }
}

} // namespace oryn::TimelineCanvasPainter
