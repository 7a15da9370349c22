#pragma once

#include <QList>
#include <QWidget>

namespace oryn {

/// A row of segments that shows as many as fit, from the first: when the row is
/// narrower than its content, the trailing segments hide whole instead of being
/// cut through, and the first narrows down to its minimum (an eliding name). It never asks for more than nothing, so it
/// never widens its window.
class PanelFitRow : public QWidget {
    Q_OBJECT
public:
    explicit PanelFitRow(int spacing, QMargins margins = {}, QWidget* parent = nullptr);
    void addSegment(QWidget* segment);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    /// The segments shown at the current width.
    QList<QWidget*> shownSegments() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    int m_spacing;
    QMargins m_margins;
    QList<QWidget*> m_segments;
};

} // namespace oryn
