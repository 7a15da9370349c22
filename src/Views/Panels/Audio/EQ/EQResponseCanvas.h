#pragma once

#include "Core/Store/EditGestureHold.h"

#include <QWidget>

namespace oryn {

class EQBandsStore;

/// The equaliser's plot: the grid, the summed response of the bands' filters and
/// a handle per enabled band. A press or drag anywhere moves the selected band to
/// the pointer; the whole drag is one undo step.
class EQResponseCanvas : public QWidget {
    Q_OBJECT
public:
    explicit EQResponseCanvas(EQBandsStore& store, QWidget* parent = nullptr);

    /// The colour a band's `color` text names ("purple" … "red"); the accent otherwise.
    static QColor bandColor(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dragTo(const QPointF& at);

    EQBandsStore& m_store;
    EditGestureHold m_gesture;
};

} // namespace oryn
