/*
 * Shows one angle as a tile with a caption and turns mouse events on the tile into the select,
 * set-active and delete callbacks. What is drawn is fixed at construction: the card never changes
 * its own active or selected state, so its owner has to build a new card to show a change. The
 * tile has no input logic; the card watches it through an event filter. A press starts a scheduled
 * task, and a non-zero m_press means that the task is still waiting, which decides whether a
 * release counts as a click.
 */
#include "Views/Editor/Multicam/AngleCard.h"

#include "Core/Engine/Timeline/MulticamEngine.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oryn {

namespace {

const QColor kActionBlue = ZODColor::literal(0.18, 0.47, 0.96);

/// The 120 × 90 tile: outline by state, camera label, active checkmark.
class Tile : public QWidget {
public:
    Tile(QString label, QColor labelColor, bool active, bool selected)
        : m_label(std::move(label))
        , m_labelColor(std::move(labelColor))
        , m_active(active)
        , m_selected(selected)
    {
        setFixedSize(120, 90);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double line = m_active ? 2 : 1;
        // The pen is centred on the path, so the rectangle moves in by half the line width to keep
        // the outline inside the widget. An active tile with a line of 2 gets a path of 118 × 88,
        // the others 119 × 89.
        const QRectF r = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        QPainterPath shape;
        shape.addRoundedRect(r, 8, 8);
        p.fillPath(shape, ZODColor::literal(0.1, 0.1, 0.1));
        const QColor outline = m_active ? kActionBlue
            : m_selected                ? ZODColor::literal(0.4, 0.4, 0.4)
                                        : ZODColor::literal(0.16, 0.16, 0.16);
        p.setPen(QPen(outline, line));
        p.drawPath(shape);
        p.setFont(ORYNType::systemFont(28, ORYNFontWeight::bold, true));
        p.setPen(m_labelColor);
        const QFontMetricsF fm(p.font());
        // Elided to the same 112 pixels that the 4-pixel margins leave of the 120, so a long label
        // ends in an ellipsis and is not cut at the edge.
        p.drawText(QRectF(rect()).adjusted(4, 0, -4, 0), Qt::AlignCenter,
                   fm.elidedText(m_label, Qt::ElideRight, width() - 8));
        // Puts the mark 8 pixels from the top right corner, at x = 98. The delete button uses the
        // opposite corner, so both fit on an active tile under the pointer.
        if (m_active)
            OrynSymbols::paint(p, QRectF(width() - 8 - 14, 8, 14, 14), QStringLiteral("checkmark.circle.fill"), 12,
                               kActionBlue);
    }

private:
    QString m_label;
    QColor m_labelColor;
    bool m_active;
    bool m_selected;
};

} // namespace

AngleCard::AngleCard(MulticamAngle angle, bool isActive, bool isSelected, std::optional<qint64> syncOffset,
                     std::function<void()> onSelect, std::function<void()> onSetActive, std::function<void()> onDelete,
                     Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_angle(std::move(angle))
    , m_active(isActive)
    , m_selected(isSelected)
    , m_onSelect(std::move(onSelect))
    , m_onSetActive(std::move(onSetActive))
    , m_onDelete(std::move(onDelete))
    , m_scheduler(scheduler)
{
    auto* col = PanelKit::column(this, {}, 8);
    // Reads m_angle and not the parameter, which was moved from in the initialiser list;
    // labelColor depends on m_angle as well.
    m_tile = new Tile(m_angle.cameraLabel, labelColor(), m_active, m_selected);
    m_tile->installEventFilter(this);
    col->addWidget(m_tile, 0, Qt::AlignHCenter);
    PanelButtonLook del;
    del.symbol = QStringLiteral("xmark.circle.fill");
    del.symbolSize = 12;
    del.symbolColor = ZODColor::red();
    del.padding = {};
    del.fixedSize = QSize(14, 14);
    m_delete = new PanelButton(del, [this] {
        if (m_onDelete)
            m_onDelete();
    });
    // As a child of the tile, the button can be pointed at without the tile receiving a leave
    // event, which would hide it.
    m_delete->setParent(m_tile);
    m_delete->move(8, 8);
    m_delete->hide();

    m_caption = new QWidget;
    auto* caption = PanelKit::column(m_caption, {}, 4);
    auto* name = PanelKit::label(m_angle.name, 10, ORYNFontWeight::medium, ZODColor::literal(0.78, 0.78, 0.78));
    name->setMaximumWidth(140);
    name->setText(name->fontMetrics().elidedText(m_angle.name, Qt::ElideRight, 140));
    caption->addWidget(name, 0, Qt::AlignHCenter);
    // No offset means no line at all, while an offset of 0 is shown, in green; other offsets are
    // amber.
    if (syncOffset)
        caption->addWidget(PanelKit::label(MulticamEngine::syncOffsetText(*syncOffset), 9, ORYNFontWeight::regular,
                                           *syncOffset == 0 ? ZODColor::literal(0.06, 0.72, 0.44)
                                                            : ZODColor::literal(0.95, 0.68, 0.08),
                                           true),
                           0, Qt::AlignHCenter);
    caption->addWidget(
        PanelKit::label(rawValue(m_angle.syncMethod), 8, ORYNFontWeight::regular, ZODColor::literal(0.3, 0.3, 0.3)), 0,
        Qt::AlignHCenter);
    col->addWidget(m_caption, 0, Qt::AlignHCenter);
}

AngleCard::~AngleCard()
{
    // The waiting task captures this card, so it must not run once the card is gone.
    if (m_press)
        m_scheduler.cancel(m_press);
}

QColor AngleCard::labelColor() const
{
    return MulticamEngine::colorFromHexString(m_angle.color).value_or(ZODColor::literal(0.6, 0.6, 0.6));
}

void AngleCard::setHovering(bool hovering)
{
    m_hovering = hovering;
    m_delete->setVisible(hovering);
}

// Returns what is displayed, so a name wider than 140 pixels comes back with its ellipsis. The
// order is that in which the labels were added to the caption.
QStringList AngleCard::captionTexts() const
{
    QStringList out;
    for (const QLabel* l : m_caption->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        out << l->text();
    return out;
}

// A left press and a release are consumed here; enter, leave and move still reach the tile through
// the base call.
bool AngleCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_tile)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter: setHovering(true); break;
    case QEvent::Leave: setHovering(false); break;
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        m_pressAt = e->position();
        m_longPressFired = false;
        m_press = scheduleFor(m_scheduler, kLongPressMs, this, [this] {
            // Cleared first, since the task has now run: the release that follows finds nothing
            // pending and does not select as well.
            m_press = 0;
            m_longPressFired = true;
            if (m_onSetActive)
                m_onSetActive();
        });
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Slop is measured from where the press began. Moving by (6, 8) is exactly 10 and keeps
        // the press; (7, 8) is about 10.6 and cancels it. The release then finds no pending press,
        // so a drag neither activates nor selects.
        if (m_press && QLineF(m_pressAt, e->position()).length() > kLongPressSlop) {
            m_scheduler.cancel(m_press);
            m_press = 0;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Saved before m_press is reset below, because the click test needs to know whether the
        // long press was still waiting.
        const bool pending = m_press != 0;
        if (m_press)
            m_scheduler.cancel(m_press);
        m_press = 0;
        // A press released before the long press fired, where it began, is a click.
        if (pending && !m_longPressFired && QRectF(m_tile->rect()).contains(e->position()) && m_onSelect)
            m_onSelect();
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oryn
