#pragma once

#include <QList>
#include <QWidget>

namespace oryn {

/// A row of segments that shows what fits: when the row is narrower than its
/// content, segments hide whole (lowest priority first, the rightmost of equals
/// first) instead of being cut through, and an eliding segment narrows down to
/// its minimum before it hides. It never asks for more than nothing, so it never
/// widens its window.
class PanelFitRow : public QWidget {
    Q_OBJECT
public:
    explicit PanelFitRow(int spacing, QMargins margins = {}, QWidget* parent = nullptr);
    /// `elides`: the segment may be given less than its natural width, down to its minimum.
    void addSegment(QWidget* segment, int priority = 0, bool elides = false);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    /// The segments shown at the current width, in order.
    QList<QWidget*> shownSegments() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    struct Segment {
        QWidget* widget;
        int priority;
        bool elides;
    };
    void place();

    int m_spacing;
    QMargins m_margins;
    QList<Segment> m_segments;
};

} // namespace oryn
