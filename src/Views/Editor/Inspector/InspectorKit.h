#pragma once

#include "Core/Style/ORYNType.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLayout;

namespace oryn {

/// A plain-text label in the system font.
QLabel* inspectorText(const QString& text, double size, const QColor& color, QWidget* parent,
                      ORYNFontWeight weight = ORYNFontWeight::regular, bool monospaced = false);
/// Gives `widget` and its children the inspector's dark palette (panel background,
/// deep fields, primary text), so scroll areas and fields never fall back to light ones.
void applyInspectorPalette(QWidget* widget);
/// A slider in the dark look: a deep groove, the accent up to a light handle.
void styleInspectorSlider(QWidget* slider);
/// A check box in the dark look: a deep square, filled with the accent and a check mark when on.
void styleInspectorCheckBox(QWidget* box);
/// Removes and deletes every item of `layout` (widgets and nested layouts).
void clearLayout(QLayout* layout);

/// A borderless button drawn as a rounded fill behind a row of its own children
/// (labels, symbols); hovering lifts the fill a little.
class InspectorFillButton : public QAbstractButton {
    Q_OBJECT
public:
    InspectorFillButton(const QColor& fill, double cornerRadius, QWidget* parent = nullptr);
    /// The row the caller adds the label's parts to.
    QHBoxLayout* row() const { return m_row; }
    void setFill(const QColor& fill);
    void setOutline(const QColor& color, double width);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QColor m_fill;
    QColor m_outline = Qt::transparent;
    double m_outlineWidth = 0;
    double m_radius;
    bool m_hovered = false;
    QHBoxLayout* m_row;
};

/// A borderless button showing one symbol.
class InspectorSymbolButton : public QAbstractButton {
    Q_OBJECT
public:
    InspectorSymbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent = nullptr);
    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QString m_symbol;
    double m_size;
    QColor m_color;
    bool m_hovered = false;
};

/// A round colour swatch; a selected swatch carries a ring inside its edge.
class ColorSwatchButton : public QAbstractButton {
    Q_OBJECT
public:
    ColorSwatchButton(const QColor& color, double diameter, bool selected, QWidget* parent = nullptr);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    double m_diameter;
    bool m_selected;
};

/// A small shape painted by name: "rhombus.fill", "bookmark.fill", "square",
/// "checkmark.square.fill", "circle.fill" (a filled dot for anything else).
class ShapeGlyph : public QWidget {
    Q_OBJECT
public:
    ShapeGlyph(const QString& shape, double size, const QColor& color, QWidget* parent = nullptr);
    QString shape() const { return m_shape; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_shape;
    double m_size;
    QColor m_color;
};

} // namespace oryn
