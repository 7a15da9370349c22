#include "Theme/OrynIcons.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

// The symbol drawn the plain way: its glyph file parsed anew, drawn at the device
// pixel size keeping its aspect, centred, then recoloured.
QImage drawnFromTheFile(const QString& symbol, double size, const QColor& color, qreal dpr)
{
    const int box = std::max(1, int(std::ceil(size * 1.2)));
    const int pixels = int(box * dpr);
    QSvgRenderer svg(OrynSymbols::glyphSource(symbol, size));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = svg.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = QSizeF(svg.defaultSize());
    drawn.scale(pixels, pixels, Qt::KeepAspectRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF((pixels - drawn.width()) / 2, (pixels - drawn.height()) / 2), drawn));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// A glyph file is parsed once and then drawn at every size asked for: each size and
// each screen scale still shows exactly what drawing the file afresh shows, whichever
// size was drawn first.
TEST(OrynSymbolsDrawing, EverySizeAndScaleOfOneFileMatchesAFreshDrawing)
{
    struct Case {
        const char* symbol;
        double size;
        qreal dpr;
        QColor color;
    };
    // Two sizes on the same 16-point file (13 and 14 points), then 2x of both, then
    // a 22-point file at 1x and 2x: the later draws reuse the parsed file.
    const Case cases[] = {
        {"scissors", 13, 1.0, QColor(0xE0, 0xE0, 0xE0)},
        {"scissors", 14, 1.0, QColor(0x40, 0x90, 0xFF)},
        {"scissors", 13, 2.0, QColor(0xE0, 0xE0, 0xE0)},
        {"scissors", 14, 2.0, QColor(0x40, 0x90, 0xFF)},
        {"play.fill", 20, 1.0, Qt::white},
        {"play.fill", 20, 2.0, Qt::white},
        {"play.fill", 11, 2.0, QColor(0xFF, 0x80, 0x20)},
    };
    for (const Case& c : cases) {
        const QString symbol = QString::fromLatin1(c.symbol);
        SCOPED_TRACE(symbol.toStdString() + " at " + std::to_string(c.size) + " x" + std::to_string(c.dpr));
        ASSERT_FALSE(OrynSymbols::glyphSource(symbol, c.size).isEmpty());
        const QPixmap pixmap = OrynSymbols::pixmap(symbol, c.size, c.color, c.dpr);
        EXPECT_EQ(pixmap.devicePixelRatio(), c.dpr);
        const QImage shown = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage expected = drawnFromTheFile(symbol, c.size, c.color, c.dpr);
        ASSERT_EQ(shown.size(), expected.size());
        int inked = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
                inked += qAlpha(shown.pixel(x, y)) > 128;
            }
        EXPECT_GT(inked, 4);
    }
}

} // namespace
} // namespace oryn
