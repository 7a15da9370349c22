#pragma once

#include "Core/Style/ORYNType.h"
#include "Core/Style/OrynIcon.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace oryn {

/// Draws the design's symbols with the installed icon theme (Breeze). The program's
/// SymbolTable maps every symbol name the views use to a theme icon, each declared
/// in the `*.symbols.cpp` of the folder that draws it; the icon's one-colour vector drawing
/// is rendered at the device pixel ratio and recoloured. A name without an entry, or
/// without such a drawing, draws a visible placeholder (a framed question mark), never
/// nothing and never a silhouette of full-colour artwork.
struct OrynSymbols {
    /// Points the icon loader at the Breeze theme. Called once by the application and by
    /// the widget tests; harmless to call again.
    static void installTheme();
    /// The theme icon name for a symbol name, or empty when the table has none.
    static QString themeName(const QString& symbolName);
    /// Whether the symbol resolves to an installed theme icon.
    static bool isAvailable(const QString& symbolName);
    /// The one-colour vector drawing the symbol is rendered from at `size` points, or
    /// empty when the theme has none (full-colour artwork is never used).
    static QString glyphSource(const QString& symbolName, double size);
    /// The symbol at `size` points in `color` (monochrome), for device pixel ratio `dpr`.
    static QPixmap pixmap(const QString& symbolName, double size, const QColor& color, qreal dpr = 1.0);
    /// Paints the symbol centred in `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const QString& symbolName, double size,
                      const QColor& color);
    static QStringList tableSymbols();

private:
    static QPixmap drawSymbol(const QString& symbolName, double size, const QColor& color, qreal dpr);
};

/// `orynIcon(_:size:color:)`: the icon's symbol at `size` points in `color`.
QPixmap orynIcon(OrynIcon icon, double size, const QColor& color, qreal dpr = 1.0);

/// A small widget showing one symbol; the building block of icon buttons and rows.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    SymbolView(const QString& symbolName, double size, const QColor& color, QWidget* parent = nullptr);
    void setSymbol(const QString& symbolName);
    void setColor(const QColor& color);
    /// Rotation in degrees about the centre (the section chevron turns by 90°).
    void setRotation(double degrees);
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_symbol;
    double m_size;
    QColor m_color;
    double m_rotation = 0;
};

} // namespace oryn
