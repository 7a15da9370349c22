#pragma once

#include "Creator/StyleMeterReading.h"

#include <QColor>
#include <QWidget>

namespace oryn {

/// A small labelled gauge: caption, a 4-point bar whose fill shows a value the
/// caller has already scaled (1 fills the track; more runs past its end, clipped
/// by the cell), and the value as text. Holds no state and takes no input.
class StyleMeterCell : public QWidget {
    Q_OBJECT

public:
    StyleMeterCell(StyleMeterReading reading, QColor color, QWidget* parent = nullptr);

    /// The fill's width on a track `trackWidth` wide: value × width, never under
    /// 4 points (a value that is not a number shows the stub).
    static double fillWidth(double value, double trackWidth);
    /// The colour a meter tone is drawn in.
    static QColor colorOf(StyleMeterTone tone);

    const StyleMeterReading& reading() const { return m_reading; }
    void setReading(const StyleMeterReading& reading);
    /// The track's rectangle in the cell, as laid out at its current width.
    QRectF trackRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyleMeterReading m_reading;
    QColor m_color;
};

} // namespace oryn
