/*
 * Builds the plain widgets and style-sheet strings that give the browser its look. The row and the
 * divider get their colour through the palette, while the button style is text that the caller
 * applies and that takes its colours through css(). The legend is a private widget that paints
 * itself and is handed out as a bare QWidget. New widgets belong to the parent passed in; with a
 * null parent the caller owns them.
 */
#include "Views/Editor/Browser/BrowserPanelStyle.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QWidget>

namespace oryn::BrowserPanelStyle {

namespace {

// Draws three key caps with their labels, right-aligned, in two passes over the entries: the first
// measures the total width, the second draws from the start found with it.
class LegendRow : public QWidget {
public:
    explicit LegendRow(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), ZODColor::bgDeep());
        const QFont keyFont = ORYNType::systemFont(8, ORYNFontWeight::semibold, true);
        const QFont labelFont = ORYNType::systemFont(8);
        const QFontMetricsF lm(labelFont);
        const std::pair<const char*, const char*> entries[] = {{"J", "Rev"}, {"K", "Stop"}, {"L", "Play"}};
        double width = 0;
        for (const auto& [key, label] : entries)
            width += 14 + 4 + lm.horizontalAdvance(QString::fromUtf8(label));
        // Three entries have two gaps of 12 between them.
        width += 12 * 2;
        // With labels 14, 18 and 18 wide the total is 54 + 50 + 24 = 128, so in a row 300 wide
        // drawing starts at 164. `this->` is needed because the local `width` hides the method.
        double x = this->width() - 8 - width;
        const double midY = height() / 2.0;
        for (const auto& [key, label] : entries) {
            const QRectF cap(x, midY - 7, 14, 14);
            p.setPen(QPen(QColor::fromRgbF(0.28f, 0.28f, 0.28f), 0.5));
            p.setBrush(QColor::fromRgbF(0.18f, 0.18f, 0.18f));
            // The inset is half the 0.5 pen, so the outline stays within the 14-point cap.
            p.drawRoundedRect(cap.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
            p.setFont(keyFont);
            p.setPen(QColor::fromRgbF(0.6f, 0.6f, 0.6f));
            p.drawText(cap, Qt::AlignCenter, QString::fromUtf8(key));
            x += 14 + 4;
            const QString text = QString::fromUtf8(label);
            p.setFont(labelFont);
            p.setPen(QColor::fromRgbF(0.35f, 0.35f, 0.35f));
            // The extra point is slack against clipping the last glyph; the step to the next entry
            // leaves it out, so the measured total still holds.
            p.drawText(QRectF(x, 0, lm.horizontalAdvance(text) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
            x += lm.horizontalAdvance(text) + 12;
        }
    }
};

} // namespace

QString css(const QColor& c)
{
    // Red, green and blue are 0 to 255 but alpha is a fraction: red with alpha 128 gives
    // "rgba(255,0,0,0.502)".
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 3);
}

QWidget* panelRow(QWidget* parent, const QColor& background, QMargins margins, int spacing)
{
    auto* w = new QWidget(parent);
    // A child widget does not paint its palette's Window colour unless this is on.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    w->setPalette(pal);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    // The row comes back empty; callers add their widgets through its layout().
    return w;
}

QWidget* divider(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedHeight(1);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ZODColor::borderSubtle());
    w->setPalette(pal);
    return w;
}

QString buttonStyle(const QColor& background, const QColor& foreground, double radius, int vPad, int hPad)
{
    // The selectors cover both button classes, and the menu-indicator rule removes the arrow a
    // QToolButton with a menu would show.
    return QStringLiteral("QPushButton, QToolButton { background: %1; color: %2; border: none; border-radius: %3px; "
                          "padding: %4px %5px; } QToolButton::menu-indicator { image: none; width: 0; }")
        .arg(css(background), css(foreground))
        .arg(radius)
        .arg(vPad)
        .arg(hPad);
}

QWidget* transportLegend(QWidget* parent)
{
    return new LegendRow(parent);
}

} // namespace oryn::BrowserPanelStyle
