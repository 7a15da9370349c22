#include "Views/Components/PinnedPanelFoot.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QLayoutItem>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace oryn {
namespace {

// The kit names its action bar so that the frame can find it.
constexpr const char* kActionBarName = "panelActionBar";
// The tallest row still taken for a bar of buttons.
constexpr int kMostBarHeight = 64;

int leastOf(QLayoutItem* item);

int leastOfWidget(const QWidget* w)
{
    if (w->isHidden())
        return 0;
    int least = 0;
    if (qobject_cast<const QAbstractScrollArea*>(w)) {
        least = w->minimumSizeHint().height(); // a list scrolls itself
    } else if (QLayout* layout = w->layout()) {
        least = leastOf(layout);
    } else {
        // A control or a painted view keeps the height it asks for.
        least = w->hasHeightForWidth() && w->width() > 0 ? w->heightForWidth(w->width()) : w->sizeHint().height();
    }
    return std::clamp(least, w->minimumHeight(), w->maximumHeight());
}

int leastOf(QLayoutItem* item)
{
    if (const QWidget* w = item->widget())
        return leastOfWidget(w);
    QLayout* layout = item->layout();
    if (!layout)
        return 0; // a spacer or a stretch
    const QMargins margins = layout->contentsMargins();
    int least = 0;
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    const bool stacked =
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
    if (!box) {
        // Grids and the rest: the height they ask for.
        least = layout->sizeHint().height() - margins.top() - margins.bottom();
    } else {
        int shown = 0;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* child = layout->itemAt(i);
            if (child->isEmpty() && !child->spacerItem())
                continue;
            const int h = leastOf(child);
            if (stacked) {
                // Spacing between shown items; a spacer's own room gives way.
                if (!child->spacerItem() && shown++ > 0)
                    least += std::max(0, box->spacing());
                least += h;
            } else {
                least = std::max(least, h);
            }
        }
    }
    return least + margins.top() + margins.bottom();
}

} // namespace

QWidget* PinnedPanelFoot::footOf(const QWidget* content)
{
    auto* column = content ? qobject_cast<QBoxLayout*>(content->layout()) : nullptr;
    if (!column || column->direction() != QBoxLayout::TopToBottom)
        return nullptr;
    for (int i = column->count() - 1; i > 0; --i) {
        QLayoutItem* item = column->itemAt(i);
        if (item->spacerItem())
            continue;
        QWidget* w = item->widget();
        if (!w)
            return nullptr;
        if (w->objectName() == QLatin1String(kActionBarName))
            return w;
        // A button alone at the foot (a sheet's Continue) is its own bar.
        if (qobject_cast<QAbstractButton*>(w))
            return w;
        // A row of the panel's own at its foot that holds its buttons: as short as a
        // bar, not a list.
        const bool bar = !qobject_cast<QAbstractScrollArea*>(w) && w->layout()
            && w->sizeHint().height() <= kMostBarHeight && !w->findChildren<QPushButton*>().isEmpty();
        return bar ? w : nullptr;
    }
    return nullptr;
}

int PinnedPanelFoot::leastHeight(const QWidget* content)
{
    if (!content)
        return 0;
    const int whole = content->sizeHint().expandedTo(content->minimumSize()).height();
    QLayout* layout = content->layout();
    return layout ? std::min(leastOf(layout), whole) : whole;
}

PinnedPanelFoot::PinnedPanelFoot(QWidget* content, QWidget* holder, Room room)
    : m_content(content)
    , m_holder(holder)
    , m_foot(footOf(content))
    , m_column(content ? qobject_cast<QBoxLayout*>(content->layout()) : nullptr)
    , m_room(room)
{
}

PinnedPanelFoot::~PinnedPanelFoot()
{
    delete m_standIn.data();
}

int PinnedPanelFoot::height() const
{
    if (!m_pinned || !m_foot)
        return 0;
    return m_foot->sizeHint().expandedTo(m_foot->minimumSize()).height() + m_spacingBefore;
}

void PinnedPanelFoot::setPinned(bool pinned)
{
    if (pinned == m_pinned || !canPin() || !m_content || !m_holder)
        return;
    if (pinned) {
        m_index = m_column->indexOf(m_foot.data());
        if (m_index < 0)
            return;
        m_stretch = m_column->stretch(m_index);
        m_alignment = m_column->itemAt(m_index)->alignment();
        // Beside its own height, the bar takes the column's spacing before it.
        m_spacingBefore = m_index > 0 ? std::max(0, m_column->spacing()) : 0;
        m_column->removeWidget(m_foot);
        if (m_room == Room::kept) {
            // An empty widget, not a spacer: the column puts its spacing before it
            // as it did before the bar.
            auto* standIn = new QWidget(m_content);
            standIn->setObjectName(QStringLiteral("pinnedFootRoom"));
            const QSize own = m_foot->sizeHint().expandedTo(m_foot->minimumSize());
            standIn->setFixedHeight(own.height());
            // As wide as the bar where it lies: a bar placed to one side, or one that
            // stops short of the column, keeps that width.
            standIn->setMaximumWidth(m_foot->maximumWidth());
            if (m_alignment & Qt::AlignHorizontal_Mask)
                standIn->setMinimumWidth(own.width());
            m_column->insertWidget(m_index, standIn, m_stretch, m_alignment);
            m_standIn = standIn;
        }
        // Out of the panel, the bar keeps the panel's control style (its pickers and
        // fields would draw in the platform's light look otherwise).
        m_ownStyle = m_foot->styleSheet();
        if (!m_content->styleSheet().isEmpty())
            m_foot->setStyleSheet(m_content->styleSheet() + u'\n' + m_ownStyle);
        m_foot->setParent(m_holder);
        m_foot->show();
        m_foot->raise();
        m_pinned = true;
        return;
    }
    m_pinned = false;
    delete m_standIn.data();
    m_foot->setStyleSheet(m_ownStyle);
    m_foot->setParent(m_content);
    m_column->insertWidget(std::min(m_index, int(m_column->count())), m_foot, m_stretch, m_alignment);
    m_foot->show();
}

} // namespace oryn
