#pragma once

#include "Core/Models/Color/SecondaryColorCorrection.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace oryn {

/// The editor of one secondary correction: a header (enable, mask icon, name,
/// qualifier mode, remove, expand) over a body that is shown while expanded: the
/// qualifier's centre, width and softness, or for a shape mask a canvas the mask is
/// placed on by dragging and its six sliders; then saturation, invert and (shape
/// masks) the blend. Every change is written at once through the actions; the row
/// keeps no copy of the correction and starts collapsed.
class SecondaryRow : public QFrame {
    Q_OBJECT

public:
    struct SecondaryRowActions {
        std::function<SecondaryColorCorrection()> get;
        /// Writes the changed correction; `continuous` while a slider or the canvas
        /// is being dragged, so the steps fold into one undo step.
        std::function<void(const SecondaryColorCorrection& correction, bool continuous)> set;
        std::function<void()> onRemove;
    };

    explicit SecondaryRow(SecondaryRowActions actions, QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isShapeMask() const;
    /// Re-reads the correction into every control.
    void sync();

    /// The canvas rectangle position of the mask centre for a point on the canvas:
    /// each coordinate a fraction of the canvas, pinned to 0…1.
    static QPointF centreFor(const QPointF& point, const QSizeF& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildLastRow(bool shape);
    void addSliderLine(const QString& label, std::function<double(const SecondaryColorCorrection&)> toPosition,
                       std::function<void(SecondaryColorCorrection&, double)> fromPosition,
                       std::function<QString(const SecondaryColorCorrection&)> readout);
    void addFieldLine(const QString& label, double SecondaryColorCorrection::*field);
    void addShapeMaskLines();
    void addQualifierLines();
    void rebuildBody();
    void write(const std::function<void(SecondaryColorCorrection&)>& change, bool continuous);

    SecondaryRowActions m_actions;
    bool m_expanded = false;
    QPushButton* m_enable = nullptr;
    QLabel* m_maskIcon = nullptr;
    QPushButton* m_expand = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyColumn = nullptr;
    QList<std::function<void()>> m_syncs;
};

} // namespace oryn
