#pragma once

#include "Core/Style/EdgeBorder.h"

#include <QBoxLayout>
#include <QColor>
#include <QImage>
#include <QMargins>
#include <QWidget>

#include <optional>

class QPainter;

namespace oryn {

/// A drop shadow: colour (with its opacity), blur radius and offset, in points.
struct ShadowSpec {
    QColor color = QColor(0, 0, 0, 102);
    double radius = 16;
    QPointF offset{0, 6};

    /// Room the shadow needs around a shape on each side.
    QMargins extent() const;
    /// The floating panels' standard shadow and its stronger variant.
    static ShadowSpec panel();
    static ShadowSpec panelStrong();

    bool operator==(const ShadowSpec&) const = default;
};

/// Paints a soft shadow of a rounded rectangle: the shape is rasterised once per size and
/// blurred (a box blur three times approximates the Gaussian), then drawn offset.
void paintDropShadow(QPainter& painter, const QRectF& shape, double cornerRadius, const ShadowSpec& shadow);

/// Paints the soft shadow a rounded rectangle casts (a floating panel's): the shape's
/// outline blurred at the painter's device pixel ratio (three box passes, as
/// paintDropShadow) and tinted, drawn offset. It is drawn from a nine-patch made once per
/// corner radius, shadow and pixel ratio, so a repaint is a few image copies whatever the
/// shape's size.
void paintPanelShadow(QPainter& painter, const QRectF& shape, double cornerRadius, const ShadowSpec& shadow);
/// Room paintPanelShadow needs around its shape on each side, offset included, at any
/// pixel ratio.
QMargins panelShadowRoom(const ShadowSpec& shadow);

/// The look of a card or panel background.
struct SurfaceStyle {
    QColor fill = Qt::transparent;
    double cornerRadius = 0;
    QColor borderColor = Qt::transparent; ///< drawn inside the outline
    double borderWidth = 0;
    std::optional<EdgeBorder> edges; ///< border along chosen edges only
    QColor edgeColor = Qt::transparent;
    std::optional<ShadowSpec> shadow;
    double opacity = 1.0;
};

/// Paints `style` for a shape filling `rect` (shadow first, then fill, border and edges).
void paintSurface(QPainter& painter, const QRectF& rect, const SurfaceStyle& style);

/// A container that draws a surface behind its children. With a shadow it keeps the
/// room the shadow needs as content margins, so the shadow is never clipped.
class Surface : public QWidget {
    Q_OBJECT
public:
    explicit Surface(SurfaceStyle style = {}, QWidget* parent = nullptr);
    void setStyle(const SurfaceStyle& style);
    const SurfaceStyle& style() const { return m_style; }
    /// The rectangle the shape fills (inside the shadow room).
    QRectF shapeRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SurfaceStyle m_style;
};

/// `border(width:edges:color:)`: overlays `widget` with a border along `edges`.
void addEdgeBorder(QWidget* widget, double width, QList<Edge> edges, const QColor& color);

/// Stacks with the design's spacing, margins and alignment. The layout is installed on
/// `parent` when given.
QHBoxLayout* hstack(QWidget* parent, int spacing, QMargins margins = {}, Qt::Alignment alignment = Qt::AlignVCenter);
QVBoxLayout* vstack(QWidget* parent, int spacing, QMargins margins = {}, Qt::Alignment alignment = {});
/// Adds a widget aligned within its stack row/column.
void addAligned(QBoxLayout* layout, QWidget* widget, Qt::Alignment alignment);

} // namespace oryn
