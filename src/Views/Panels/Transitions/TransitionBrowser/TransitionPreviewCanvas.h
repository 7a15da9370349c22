#pragma once

#include "Core/Models/Effects/TransitionEntry.h"

#include <QColor>
#include <QWidget>

class QPainter;

namespace oryn {

/// A schematic picture of one transition at one moment: colour A stands for the
/// outgoing picture and colour B for the incoming one. It keeps no state of its
/// own: what it draws follows only from its style, its progress and its size.
class TransitionPreviewCanvas : public QWidget {
public:
    using Style = TransitionEntry::PreviewStyle;

    explicit TransitionPreviewCanvas(Style style, QWidget* parent = nullptr);

    void setPhase(double phase);
    double phase() const { return m_phase; }
    const Style& style() const { return m_style; }

    /// The drawing itself, into `size` at the painter's origin.
    static void paint(QPainter& painter, const Style& style, double phase, QSizeF size);
    static QColor colourA();
    static QColor colourB();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    double m_phase = 0;
};

} // namespace oryn
