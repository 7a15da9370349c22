#include "Views/Editor/Timeline/Panel/PanelFitRow.h"

#include <numeric>

namespace oryn {

PanelFitRow::PanelFitRow(int spacing, QMargins margins, QWidget* parent)
    : QWidget(parent)
    , m_spacing(spacing)
    , m_margins(margins)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void PanelFitRow::addSegment(QWidget* segment, int priority, bool elides)
{
    segment->setParent(this);
    m_segments.append({segment, priority, elides});
    updateGeometry();
    place();
}

QSize PanelFitRow::sizeHint() const
{
    int w = m_margins.left() + m_margins.right();
    int h = 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const QSize s = m_segments[i].widget->sizeHint();
        w += s.width() + (i > 0 ? m_spacing : 0);
        h = std::max(h, s.height());
    }
    return {w, h + m_margins.top() + m_margins.bottom()};
}

QList<QWidget*> PanelFitRow::shownSegments() const
{
    QList<QWidget*> out;
    for (const Segment& s : m_segments)
        if (!s.widget->isHidden())
            out.append(s.widget);
    return out;
}

void PanelFitRow::resizeEvent(QResizeEvent*)
{
    place();
}

void PanelFitRow::place()
{
    const int available = width() - m_margins.left() - m_margins.right();
    QList<bool> shown(m_segments.size(), true);
    const auto needed = [&](bool atMinimum) {
        int w = 0, count = 0;
        for (qsizetype i = 0; i < m_segments.size(); ++i) {
            if (!shown[i])
                continue;
            const Segment& s = m_segments[i];
            w += (atMinimum && s.elides) ? s.widget->minimumSizeHint().width() : s.widget->sizeHint().width();
            ++count;
        }
        return w + std::max(0, count - 1) * m_spacing;
    };
    while (needed(false) > available) {
        qsizetype drop = -1;
        for (qsizetype i = 0; i < m_segments.size(); ++i)
            if (shown[i] && (drop < 0 || m_segments[i].priority <= m_segments[drop].priority))
                drop = i;
        if (drop < 0)
            break;
        // The next in line elides rather than hides while its minimum still fits.
        if (m_segments[drop].elides && needed(true) <= available)
            break;
        shown[drop] = false;
    }
    // What is left over after the natural widths is taken from the eliding segments.
    int shortfall = std::max(0, needed(false) - available);
    int x = m_margins.left();
    bool first = true;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        QWidget* w = m_segments[i].widget;
        w->setVisible(shown[i]);
        if (!shown[i])
            continue;
        const QSize hint = w->sizeHint();
        int width = hint.width();
        if (m_segments[i].elides && shortfall > 0) {
            const int give = std::min(shortfall, width - w->minimumSizeHint().width());
            width -= give;
            shortfall -= give;
        }
        if (!first)
            x += m_spacing;
        first = false;
        w->setGeometry(x, (height() - hint.height()) / 2, width, hint.height());
        x += width;
    }
}

} // namespace oryn
