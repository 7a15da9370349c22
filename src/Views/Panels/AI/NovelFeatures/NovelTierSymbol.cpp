/*
 * Draws one symbol centred on a fixed square tile with rounded corners. The constructor stores the
 * look and fixes the size, and each paint renders the symbol afresh from those values.
 */
#include "Views/Panels/AI/NovelFeatures/NovelTierSymbol.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

NovelTierSymbol::NovelTierSymbol(const QString& symbol, double symbolSize, int tile, bool gradient, const QColor& color,
                                 QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_symbolSize(symbolSize)
    , m_gradient(gradient)
    , m_color(color)
{
    setFixedSize(tile, tile);
}

void NovelTierSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(tile, ZODColor::bgLift());

    // The glyph is rendered at this widget's own pixel ratio, so it stays sharp on dense screens.
    const qreal dpr = devicePixelRatioF();
    QPixmap glyph = OrynSymbols::pixmap(m_symbol, m_symbolSize, m_gradient ? QColor(Qt::white) : m_color, dpr);
    if (m_gradient) {
        // The one-colour drawing masks the gradient.
        QPainter fill(&glyph);
        // SourceIn keeps the gradient only where the glyph has alpha, so white serves as a mask
        // and never shows.
        fill.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const QRectF area(QPointF(0, 0), QSizeF(glyph.size()) / dpr);
        fill.fillRect(area, ZODColor::aiGradient(area));
    }
    const QSizeF size = QSizeF(glyph.size()) / glyph.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), glyph);
}

} // namespace oryn
