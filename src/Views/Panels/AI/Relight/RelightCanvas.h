#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

namespace oryn {

class AIRelightStore;

/// The relight panel's light-position canvas, one painted widget: the subject as
/// an ellipse, each enabled light as a dot with a line to the centre and its name,
/// the selected one ringed. A drag that has moved 10 points moves the enabled
/// light nearest to where it began (AIRelightStore::lightAt) and selects it.
class RelightCanvas : public QWidget {
    Q_OBJECT
public:
    explicit RelightCanvas(AIRelightStore& store, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    AIRelightStore& m_store;
    QPointF m_press;
    std::optional<QString> m_dragged;
    bool m_dragging = false;
};

} // namespace oryn
