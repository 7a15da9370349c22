/*
 * Builds slider rows over a caller's value binding, which stays the only store of the number:
 * text, bubble and reset button are worked out from it again on each sync. A drag writes the
 * binding and then refreshes the row, while a change made elsewhere appears when sync() is called.
 * The full row adds a typed editor in place of the readout, and a decor layer that paints the
 * strip, ticks and bubble from values the row pushes into it. The inline slider is the compact
 * form, with just a readout.
 */
#include "Views/Components/SliderRow.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QToolButton>

namespace oryn {

namespace {

// Sets both text roles on a copy of the widget's palette, so its other colours stay as they were.
void setTextColor(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

QString accentSliderSheet()
{
    using PanelKit::SheetColour;
    return PanelKit::sliderSheet({.groove = 3,
                                  .track = SheetColour::hex(ZODColor::bgHi()),
                                  .trackRadius = 1,
                                  .fill = SheetColour::hex(ZODColor::accent()),
                                  .handle = SheetColour::hex(ZODColor::textPrimary()),
                                  .handleSize = 12,
                                  .overhang = 5});
}

// Draws the optional colour strip, the tick marks and the value bubble around the slider.
class SliderDecor : public QWidget {
public:
    SliderDecor(ORYNSliderRow* row, QWidget* parent)
        : QWidget(parent)
        , m_row(row)
    {
        // The layer lies over the slider, so without this it would take the clicks and drags meant
        // for it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    std::optional<QList<QColor>> gradient;
    bool ticks = false;
    // Position of the value along the track, 0 at the left end and 1 at the right; refreshed by
    // the row's sync().
    double fraction = 0;
    // The y just below the slider, from which the strip and ticks hang down and the bubble is
    // measured up. The row's event filter sets it.
    int sliderBottom = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        // Runs down the layer: the ticks start at the slider's bottom, or 3 lower when a strip was
        // drawn first.
        double y = sliderBottom;
        if (gradient && !gradient->isEmpty()) {
            QLinearGradient g(8, 0, w - 8, 0);
            // Spreads the colours evenly, so three land at 0, 0.5 and 1. A single colour is put at
            // 0, because the division would otherwise be 0 by 0.
            for (int i = 0; i < gradient->size(); ++i)
                g.setColorAt(gradient->size() == 1 ? 0 : double(i) / (gradient->size() - 1), gradient->at(i));
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(8, y, w - 16, 3), 1.5, 1.5);
            p.setOpacity(0.7);
            p.fillPath(capsule, g);
            p.setOpacity(1);
            y += 3;
        }
        if (ticks) {
            for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                // The track is taken to start and end 8 in from the edges, as for the strip and
                // bubble. At width 216 the ticks fall at 8, 58, 108, 158 and 208.
                const double x = 8 + t * (w - 16);
                p.setPen(QPen(ZODColor::literal(1, 1, 1, t == 0.5 ? 0.28 : 0.14), 1));
                p.drawLine(QPointF(x, y), QPointF(x, y + 4));
            }
        }
        if (m_row->bubbleShown()) {
            const QString text = m_row->displayString();
            p.setFont(ORYNType::systemFont(9, ORYNFontWeight::semibold, true));
            const QFontMetrics fm(p.font());
            const QSizeF box(fm.horizontalAdvance(text) + 8, fm.height() + 4);
            // Uses the same mapping as the ticks, so a fraction of 0.25 at width 216 centres the
            // bubble on the tick at 58.
            const QPointF centre(8 + fraction * (w - 16), sliderBottom - 10);
            const QRectF r(centre - QPointF(box.width() / 2, box.height() / 2), box);
            QPainterPath bubble;
            bubble.addRoundedRect(r, 4, 4);
            p.fillPath(bubble, ZODColor::accent());
            p.setPen(ZODColor::textPrimary());
            p.drawText(r, Qt::AlignCenter, text);
        }
    }

private:
    ORYNSliderRow* m_row;
};

} // namespace

ORYNSliderRow::ORYNSliderRow(const QString& label, Binding<double> value, double lower, double upper,
                             ORYNSliderRowOptions options, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_label(label)
    , m_value(std::move(value))
    , m_lower(lower)
    , m_upper(upper)
    , m_options(std::move(options))
    , m_scheduler(scheduler)
{
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    setToolTip(SliderRowRules::rowTooltip(label, lower, upper));
    setFixedHeight(m_options.showTicks ? 28 : 22);
    setAttribute(Qt::WA_Hover);

    auto* row = hstack(this, 8, {}, Qt::AlignVCenter);
    auto* labelView = new QLabel(this);
    labelView->setFont(ORYNType::systemFont(10, ORYNFontWeight::medium));
    setTextColor(labelView, ZODColor::textSecondary());
    labelView->setFixedWidth(100);
    // A label longer than its column ends in an ellipsis instead of being cut mid-letter;
    // the row's tooltip names it in full.
    labelView->setText(QFontMetrics(labelView->font()).elidedText(label, Qt::ElideRight, 100));
    labelView->setTextFormat(Qt::PlainText);
    row->addWidget(labelView);

    // Slider column: the slider with the decor layer over it.
    m_sliderColumn = new QWidget(this);
    auto* col = vstack(m_sliderColumn, 0);
    // Wraps the caller's binding so that a write from the slider also requests a sync; the
    // readout, bubble and reset button then follow the drag.
    Binding<double> own{[this] { return m_value.get(); },
                        [this](const double& v) {
                            m_value.set(v);
                            m_sync->request();
                        }};
    m_slider = new BoundSlider(own, lower, upper, m_sliderColumn);
    PanelKit::setSheet(m_slider, accentSliderSheet());
    m_slider->setFixedHeight(16);
    col->addWidget(m_slider);
    // Room under the slider for what the decor paints there: 3 for the strip and 4 for the ticks,
    // 7 with both. It must match the heights used in SliderDecor::paintEvent.
    const int extra = (m_options.gradient ? 3 : 0) + (m_options.showTicks ? 4 : 0);
    if (extra)
        col->addSpacing(extra);
    // The decor is a child of the column but not in its layout, so that it can overlap the slider;
    // eventFilter gives it its geometry.
    auto* decor = new SliderDecor(this, m_sliderColumn);
    decor->gradient = m_options.gradient;
    decor->ticks = m_options.showTicks;
    m_sliderColumn->installEventFilter(this);
    row->addWidget(m_sliderColumn, 1);

    // Value box: text or field.
    m_valueBox = new QWidget(this);
    m_valueBox->setFixedWidth(40);
    auto* stack = new QStackedLayout(m_valueBox);
    stack->setContentsMargins(4, 1, 4, 1);
    m_valueLabel = new QLabel(m_valueBox);
    m_valueLabel->setFont(ORYNType::systemFont(10, ORYNFontWeight::regular, true));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_valueLabel->setCursor(Qt::IBeamCursor);
    setTextColor(m_valueLabel, ZODColor::textPrimary());
    // QLabel has no click signal, so a press on the readout is caught by the event filter, which
    // opens the editor.
    m_valueLabel->installEventFilter(this);
    m_edit = new QLineEdit(m_valueBox);
    m_edit->setFrame(false);
    m_edit->setFont(m_valueLabel->font());
    m_edit->setAlignment(Qt::AlignRight);
    using PanelKit::SheetColour;
    PanelKit::styleLook(m_edit,
                        {.normal = {.text = SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = SheetColour::hex(ZODColor::bgHover()),
                                    .edge = PanelKit::SheetEdge(
                                        1, SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::accent(), 0.5))),
                                    .radius = 4}});
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &ORYNSliderRow::commitEdit);
    stack->addWidget(m_valueLabel);
    stack->addWidget(m_edit);
    row->addWidget(m_valueBox);

    // The button exists only when there is a default, so a non-null m_reset also means that
    // defaultValue may be dereferenced.
    if (m_options.defaultValue) {
        m_reset = new QToolButton(this);
        m_reset->setAutoRaise(true);
        m_reset->setIcon(
            QIcon(OrynSymbols::pixmap(QStringLiteral("arrow.counterclockwise"), 8, ZODColor::textSecondary(), 2)));
        m_reset->setToolTip(SliderRowRules::resetTooltip(*m_options.defaultValue));
        m_reset->setFixedSize(12, 12);
        PanelKit::styleFlatButton(m_reset);
        // Keep the slot's width while hidden, so the row never shifts.
        QSizePolicy sp = m_reset->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        m_reset->setSizePolicy(sp);
        connect(m_reset, &QToolButton::clicked, this, [this] {
            m_value.set(*m_options.defaultValue);
            m_sync->request();
        });
        row->addWidget(m_reset);
    }
    // Fills the readout and records the starting value, so the bubble does not appear merely
    // because the row was created.
    sync();
}

QString ORYNSliderRow::displayString() const
{
    return SliderRowRules::displayString(m_value.get(), m_options.format);
}

void ORYNSliderRow::sync()
{
    const double v = m_value.get();
    m_slider->sync();
    m_valueLabel->setText(displayString());
    // Compares with the previous sync before overwriting it. Going from 0.2 to 0.5 shows the
    // bubble, whoever made the change; a sync with an unchanged value does not, nor does the first
    // one, when nothing has been seen yet.
    if (m_lastSeen && *m_lastSeen != v)
        showBubble();
    m_lastSeen = v;
    // SliderDecor declares no Q_OBJECT, so it is found among the children by dynamic_cast instead
    // of qobject_cast.
    for (QObject* child : m_sliderColumn->children())
        if (auto* d = dynamic_cast<SliderDecor*>(child)) {
            d->fraction = SliderRowRules::bubbleFraction(v, m_lower, m_upper);
            d->update();
        }
    updateReset();
}

void ORYNSliderRow::showBubble()
{
    m_bubbleShown = true;
    // A pending hide is cancelled first, so during a drag the bubble stays up and the delay counts
    // from the last change.
    if (m_bubbleTask)
        m_scheduler.cancel(m_bubbleTask);
    m_bubbleTask = scheduleFor(m_scheduler, 800, this, [this] {
        // Zero means no hide is pending; clearing it here keeps the next showBubble() from
        // cancelling a task that has already run.
        m_bubbleTask = 0;
        m_bubbleShown = false;
        m_sliderColumn->update();
        for (QObject* child : m_sliderColumn->children())
            if (auto* d = dynamic_cast<SliderDecor*>(child))
                d->update();
    });
}

void ORYNSliderRow::updateReset()
{
    if (m_reset)
        m_reset->setVisible(m_hovered && SliderRowRules::resetVisible(m_value.get(), *m_options.defaultValue));
}

void ORYNSliderRow::beginEdit()
{
    // The field is filled from the binding at each opening, so text rejected in an earlier edit
    // does not come back.
    m_edit->setText(SliderRowRules::editText(m_value.get()));
    m_editing = true;
    static_cast<QStackedLayout*>(m_valueBox->layout())->setCurrentWidget(m_edit);
    // The field takes focus a moment later, once it is on screen.
    scheduleFor(m_scheduler, 50, m_edit, [this] { m_edit->setFocus(Qt::OtherFocusReason); });
}

void ORYNSliderRow::commitEdit()
{
    if (!m_editing)
        return;
    // Cleared before anything else because hiding the field or clearing its focus can raise
    // FocusOut, which calls this method again through the event filter. The second call then
    // returns at the check above, and one edit is committed once.
    m_editing = false;
    // When the text yields no value the binding is left alone, and the sync below shows the old
    // number again.
    if (const auto v = SliderRowRules::committedValue(m_edit->text(), m_lower, m_upper))
        m_value.set(*v);
    static_cast<QStackedLayout*>(m_valueBox->layout())->setCurrentWidget(m_valueLabel);
    m_edit->clearFocus();
    // Syncs directly instead of through the coalescer, so the label is up to date as soon as it
    // replaces the field.
    sync();
}

void ORYNSliderRow::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    updateReset();
}

void ORYNSliderRow::leaveEvent(QEvent*)
{
    m_hovered = false;
    updateReset();
}

bool ORYNSliderRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_valueLabel && event->type() == QEvent::MouseButtonPress) {
        beginEdit();
        return true;
    }
    // Leaving the field commits like Return does. The event is not consumed, so the line edit
    // still handles its own loss of focus.
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        commitEdit();
    if (watched == m_sliderColumn && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        for (QObject* child : m_sliderColumn->children())
            if (auto* d = dynamic_cast<SliderDecor*>(child)) {
                // The decor overflows the column upward so the bubble can float over the slider.
                d->setGeometry(0, 0, m_sliderColumn->width(), m_sliderColumn->height());
                // QRect::bottom() is the last row inside the rectangle, so a slider at y 0 with
                // height 16 gives 15, and 1 more is the first row below it.
                d->sliderBottom = m_slider->geometry().bottom() + 1;
                d->raise();
            }
    }
    return QWidget::eventFilter(watched, event);
}

ORYNInlineSlider::ORYNInlineSlider(Binding<double> value, double lower, double upper, bool displayAsPercent,
                                   QWidget* parent)
    : QWidget(parent)
    , m_value(std::move(value))
    , m_percent(displayAsPercent)
{
    auto* row = hstack(this, 4);
    // Updates the readout in the setter itself, as there is no coalescer here. The lambda looks
    // m_readout up when it runs, so the label may be created after the slider, as long as no write
    // comes in between.
    Binding<double> own{[this] { return m_value.get(); },
                        [this](const double& v) {
                            m_value.set(v);
                            m_readout->setText(readout());
                        }};
    m_slider = new BoundSlider(own, lower, upper, this);
    PanelKit::setSheet(m_slider, accentSliderSheet());
    m_slider->setFixedWidth(80);
    m_readout = new QLabel(this);
    m_readout->setFont(ORYNType::systemFont(11, ORYNFontWeight::regular, true));
    // A fixed width keeps the row from shifting as the number of digits changes.
    m_readout->setFixedWidth(40);
    m_readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColor(m_readout, ZODColor::textPrimary());
    row->addWidget(m_slider);
    row->addWidget(m_readout);
    sync();
}

QString ORYNInlineSlider::readout() const
{
    return SliderRowRules::inlineReadout(m_value.get(), m_percent);
}

// Must be called when the value changes elsewhere, since only writes from this slider refresh the
// readout by themselves.
void ORYNInlineSlider::sync()
{
    m_slider->sync();
    m_readout->setText(readout());
}

} // namespace oryn
