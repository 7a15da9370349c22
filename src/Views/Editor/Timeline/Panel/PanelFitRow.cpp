#include "Views/Editor/Timeline/Panel/PanelFitRow.h"

namespace oryn {

PanelFitRow::PanelFitRow(int spacing, QMargins margins, QWidget* parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_margins(margins)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PanelFitRow::addSegment(QWidget* segment)
{
    segment->setParent(this);
    m_segments.append(segment);
    updateGeometry();
    place();
}

QSize PanelFitRow::sizeHint() const
{
    int w = m_margins.left() + m_margins.right();
    int h = 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const QSize s = m_segments[i]->sizeHint();
        w += s.width() + (i > 0 ? m_spacing : 0);
        h = std::max(h, s.height());
    }
    return {w, h + m_margins.top() + m_margins.bottom()};
}

QList<QWidget*> PanelFitRow::shownSegments() const
{
    QList<QWidget*> out;
    for (QWidget* s : m_segments)
        if (!s->isHidden())
            out.append(s);
    return out;
}

void PanelFitRow::resizeEvent(QResizeEvent*)
{
    place();
}

void PanelFitRow::place()
{
    int x = m_margins.left();
    const int right = width() - m_margins.right();
    bool fits = true;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        QWidget* s = m_segments[i];
        const QSize hint = s->sizeHint();
        const int start = x + (i > 0 ? m_spacing : 0);
        int w = hint.width();
        if (i == 0 && start + w > right && right - start >= s->minimumSizeHint().width())
            w = right - start; // the first segment gives way by eliding, not by hiding
        fits = fits && start + w <= right;
        s->setVisible(fits);
        if (!fits)
            continue;
        s->setGeometry(start, (height() - hint.height()) / 2, w, hint.height());
        x = start + w;
    }
}

} // namespace oryn
