/*
 * Shows one role as a header with an optional volume strip below and reports the user's changes
 * through callbacks. All drawn state comes from m_row, m_expanded and m_hovered, and sync()
 * rewrites the widgets from them after each change. Volume edits go into m_row first, so the row
 * shows the new level before the owner answers with setRow(). Opening is the row's own state,
 * while hiding is only reported and shows once a new row arrives.
 */
#include "Views/Editor/Timeline/Index/ORYNIndexRoleRow.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Store/TimelineIndex/TimelineIndexModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace oryn {

namespace {

// QSlider holds whole numbers, so a level from 0 to 1 is scaled: 0.25 is position 250, and one
// step is 0.001.
constexpr int kSliderSteps = 1000;

QPushButton* symbolPush(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    PanelKit::styleFlatButton(b, 0);
    b->setFixedSize(16, 16);
    return b;
}

void setSymbol(QPushButton* b, const QString& name, double size, const QColor& color)
{
    b->setIcon(QIcon(OrynSymbols::pixmap(name, size, color, 2.0)));
    b->setIconSize(QSize(int(size) + 2, int(size) + 2));
}

} // namespace

ORYNIndexRoleRow::ORYNIndexRoleRow(Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_Hover);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    // The painter reads m_row when it runs, so a new colour or hidden state needs only an update()
    // of the bar.
    m_bar = new PaintedView(
        [this](QPainter& p, const QRectF& r) {
            QPainterPath path;
            path.addRoundedRect(r, 2, 2);
            p.fillPath(path, ZODColor::withOpacity(m_row.color, m_row.hidden ? 0.35 : 1.0));
        },
        m_header);
    m_bar->setFixedSize(4, 20);
    row->addWidget(m_bar);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_name = PanelKit::label({}, 11, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_header);
    m_detail = PanelKit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_header);
    texts->addWidget(m_name);
    texts->addWidget(m_detail);
    row->addLayout(texts);
    row->addStretch(1);
    m_level = PanelKit::label({}, 9, ORYNFontWeight::medium, ZODColor::textSecondary(), true, m_header);
    m_level->setFixedWidth(24);
    m_level->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_level);
    m_expand = symbolPush(m_header);
    connect(m_expand, &QPushButton::clicked, this, [this] {
        if (m_row.count >= 1)
            setExpanded(!m_expanded);
    });
    row->addWidget(m_expand);
    m_hide = symbolPush(m_header);
    connect(m_hide, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onToggleHidden)
            m_callbacks.onToggleHidden();
    });
    row->addWidget(m_hide);
    col->addWidget(m_header);

    m_controls = new QWidget(this);
    auto* controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(16, 0, 16, 8);
    controls->setSpacing(8);
    controls->addWidget(new SymbolView(QStringLiteral("speaker.fill"), 9, ZODColor::textSecondary(), m_controls));
    m_slider = new QSlider(Qt::Horizontal, m_controls);
    m_slider->setRange(0, kSliderSteps);
    m_slider->setFocusPolicy(Qt::NoFocus);
    controls->addWidget(m_slider, 1);
    // Runs for changes by the user only, since sync() blocks the slider's signals. Position 333
    // becomes 0.333, and sync() rounds it back to 333, so the handle does not jump under the
    // pointer.
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_row.volume = double(v) / kSliderSteps;
        sync();
        if (m_callbacks.onVolume)
            m_callbacks.onVolume(m_row.volume);
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        if (m_callbacks.onVolumeEnd)
            m_callbacks.onVolumeEnd();
    });
    m_mute = PanelKit::plainButton(QStringLiteral("Mute"), 9, ZODColor::textSecondary(), m_controls);
    connect(m_mute, &QPushButton::clicked, this, [this] {
        // The earlier level is not remembered: a level of 0.4 goes to 0, and one below 0.01 goes
        // to full.
        const double to = m_row.volume < 0.01 ? 1.0 : 0.0;
        m_row.volume = to;
        sync();
        if (m_callbacks.onVolume)
            m_callbacks.onVolume(to);
        // A click has no slider release, so the end is sent here to close the change like a
        // finished drag.
        if (m_callbacks.onVolumeEnd)
            m_callbacks.onVolumeEnd();
    });
    controls->addWidget(m_mute);
    col->addWidget(m_controls);
    // Must come last, as sync() uses every widget made above.
    sync();
}

// An equal row returns early and saves the restyling. A row without clips is closed for good, so
// it stays closed when clips come back.
void ORYNIndexRoleRow::setRow(const TimelineIndexRoleRow& row)
{
    if (row == m_row)
        return;
    m_row = row;
    if (m_row.count < 1)
        m_expanded = false;
    sync();
}

void ORYNIndexRoleRow::setExpanded(bool expanded)
{
    // A request to open a row without clips is turned into closing it, so m_expanded is never true
    // with a count below 1.
    m_expanded = expanded && m_row.count >= 1;
    sync();
}

void ORYNIndexRoleRow::sync()
{
    m_name->setText(ShownText::escaped(m_row.displayName));
    PanelKit::styleBox(m_name, {.text = m_row.hidden ? ZODColor::textDisabled() : ZODColor::textPrimary()});
    m_detail->setText(QStringLiteral("%1 \u00B7 %2").arg(CountText::of(m_row.count, u"clip")).arg(m_row.duration));
    m_level->setVisible(!m_row.hidden);
    const bool muted = m_row.volume < 0.01;
    m_level->setText(TimelineIndexModel::levelText(m_row.volume));
    PanelKit::styleBox(m_level, {.text = muted ? ZODColor::warning() : ZODColor::textSecondary()});
    // Without clips the arrow is drawn transparent instead of being hidden, so the button keeps
    // its place and the columns stay aligned.
    setSymbol(m_expand, m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 9,
              m_row.count >= 1 ? ZODColor::textSecondary() : Qt::transparent);
    m_expand->setEnabled(m_row.count >= 1);
    setSymbol(m_hide, m_row.hidden ? QStringLiteral("eye.slash") : QStringLiteral("eye"), 11,
              m_row.hidden ? ZODColor::textDisabled() : ZODColor::textSecondary());
    m_hide->setToolTip((m_row.hidden ? QStringLiteral("Show ") : QStringLiteral("Hide "))
                       + ShownText::escaped(m_row.displayName));
    PanelKit::setSheet(m_header, m_hovered ? PanelKit::boxDeclarations({.fill = ZODColor::bgHover()}) : QString());
    PanelKit::setDrawnOpacity(m_header, m_row.count != 0 ? 1.0 : 0.4);
    m_controls->setVisible(m_expanded && m_row.count > 0);
    {
        // Without the blocker a level coming from setRow() would be reported back as an edit by
        // the user. The slider also limits its value to its range: a level of 1.5 shows at 1000,
        // and thanks to the blocker m_row.volume stays 1.5.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(m_row.volume * kSliderSteps)));
    }
    // The role colour is put in by text replacement, so it takes effect only where the shared
    // sheet writes the accent exactly as QColor::name() does.
    m_slider->setStyleSheet(PanelKit::accentSliderStyleSheet().replace(ZODColor::accent().name(), m_row.color.name()));
    m_mute->setText(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
    PanelKit::styleFlatTextButton(m_mute, muted ? ZODColor::warning() : ZODColor::textSecondary());
    m_bar->update();
}

void ORYNIndexRoleRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The header's geometry is in this widget's coordinates, as is the event position. Releases
    // over the open volume strip fall outside it and do not close the row.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint())
        && m_row.count >= 1)
        setExpanded(!m_expanded);
    QWidget::mouseReleaseEvent(event);
}

void ORYNIndexRoleRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    sync();
    QWidget::enterEvent(event);
}

void ORYNIndexRoleRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    sync();
    QWidget::leaveEvent(event);
}

} // namespace oryn
