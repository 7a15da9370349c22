#pragma once

#include "Core/Models/Export/BitratePoint.h"

#include <QList>
#include <QWidget>

namespace oryn {

/// The compression analyzer's bit-rate history: the area of the per-second rates,
/// the average as a line and a mark at every second that holds a key frame.
/// Draws nothing without points.
class BitrateGraph : public QWidget {
    Q_OBJECT
public:
    explicit BitrateGraph(QWidget* parent = nullptr);
    void setHistory(const QList<BitratePoint>& points, double averageKbps);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<BitratePoint> m_points;
    double m_average = 0;
};

} // namespace oryn
