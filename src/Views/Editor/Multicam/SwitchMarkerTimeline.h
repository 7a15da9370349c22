#pragma once

#include "Core/Models/Timeline/MulticamAngle.h"
#include "Core/Models/Timeline/MulticamSwitchMarker.h"
#include "Views/Components/SyncCoalescer.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace oryn {

/// The cuts strip of the angle editor: the group's length as coloured segments,
/// one per stretch between cuts in the colour of its live angle, a handle per
/// cut and the playhead. A click adds a cut to the first angle; dragging a handle
/// moves its cut. Every change is written through the markers binding at once.
class SwitchMarkerTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDragThreshold = 10;

    SwitchMarkerTimeline(Binding<QList<MulticamSwitchMarker>> markers, QList<MulticamAngle> angles, qint64 totalFrames,
                         std::function<qint64()> playheadFrame, QWidget* parent = nullptr);
    void setInputs(QList<MulticamAngle> angles, qint64 totalFrames);
    /// The segment colour (none: the secondary icon colour), label and help text at index i.
    QColor segmentColor(qsizetype i) const;
    std::optional<QString> segmentLabel(qsizetype i, double width) const;
    QString segmentHelp(qsizetype i) const;
    /// x of a frame on the strip.
    double xOf(qint64 frame) const;
    QSize sizeHint() const override { return {600, 24}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const MulticamAngle* angleOf(const QString& id) const;
    std::optional<QString> handleAt(double x) const;

    Binding<QList<MulticamSwitchMarker>> m_markers;
    QList<MulticamAngle> m_angles;
    qint64 m_total;
    std::function<qint64()> m_playhead;
    std::optional<QString> m_pressHandle;
    QPointF m_pressAt;
    bool m_dragging = false;
};

} // namespace oryn
