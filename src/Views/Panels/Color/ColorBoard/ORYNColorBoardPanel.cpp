/*
 * Draws the Color Board and turns mouse gestures on it into puck moves. The board store holds the
 * state: buttons and gestures change it, its changed signal reaches sync() through the coalescer,
 * and sync() writes the widgets from it. The canvas keeps no state of its own; it paints from the
 * store and forwards press, move and release to the panel, which expects them in that order. Drag
 * steps, Apply and both resets then pass the whole store to the host through hand(), while mode,
 * tonal and Mix changes stay in the store until the next such call.
 */
#include "Views/Panels/Color/ColorBoard/ORYNColorBoardPanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 360;
constexpr int kBoardHeight = 160;
// Distance in pixels the pointer must travel from the press before it counts as a drag; a shorter
// movement is a click that only selects.
constexpr double kDragStart = 10;

QColor markerColour(ColorBoardTonal tonal)
{
    switch (tonal) {
    case ColorBoardTonal::master: return Qt::white;
    case ColorBoardTonal::shadows: return QColor::fromRgbF(0.3f, 0.3f, 0.8f);
    case ColorBoardTonal::midtones: return QColor::fromRgbF(0.3f, 0.7f, 0.3f);
    case ColorBoardTonal::highlights: return QColor::fromRgbF(0.9f, 0.8f, 0.2f);
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return Qt::white;
}

// Puck positions are fractions of the board with y growing downwards, so x 0.5, y 0.25 on a 400 by
// 160 board lies at (200, 40). Painting and hit testing share this mapping, which keeps a puck
// where the mouse finds it.
QPointF centreOf(const ColorBoardPuck& puck, QSizeF board)
{
    return {board.width() * puck.x, board.height() * puck.y};
}

// The board: the mode's background and its four pucks, pressed and dragged
// through the panel.
class BoardPuckCanvas : public QWidget {
public:
    BoardPuckCanvas(ORYNColorBoardPanel* panel, QWidget* parent)
        : QWidget(parent)
        , m_panel(panel)
    {
        setFixedHeight(kBoardHeight);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const ColorBoardStore& store = m_panel->boardStore();
        const double w = width(), h = height();
        p.fillRect(rect(), ZODColor::bgLift());
        if (store.mode() == ColorBoardMode::color) {
            // Hue runs left to right and saturation top to bottom, in 4 pixel cells to limit the
            // number of fills. At width 400 the cell at px 200 gets hue 0.5. The min keeps both
            // fractions within the range fromHsvF accepts.
            for (int py = 0; py < int(h); py += 4)
                for (int px = 0; px < int(w); px += 4)
                    p.fillRect(QRectF(px, py, 4, 4),
                               QColor::fromHsvF(float(std::min(px / w, 1.0)), float(std::min(py / h, 1.0)), 0.85f));
            p.fillRect(QRectF(w / 2 - 0.5, 0, 1, h), ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
            p.fillRect(QRectF(0, h / 2 - 0.5, w, 1), ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
        } else {
            QLinearGradient g(0, 0, 0, h);
            const QList<QColor> stops{QColor(255, 59, 48), QColor(255, 149, 0),  QColor(255, 204, 0),
                                      Qt::white,           QColor(50, 173, 230), QColor(0, 122, 255)};
            for (qsizetype i = 0; i < stops.size(); ++i)
                g.setColorAt(double(i) / double(stops.size() - 1), stops[i]);
            p.fillRect(rect(), g);
            p.fillRect(QRectF(0, h / 2 - 0.5, w, 1), ZODColor::withOpacity(ZODColor::textPrimary(), 0.5));
        }
        p.setRenderHint(QPainter::Antialiasing);
        const ColorBoardStore::Pucks pucks = store.pucks().value(store.mode());
        for (ColorBoardTonal t : kAllColorBoardTonals) {
            // A tonal without a stored puck is drawn at its neutral position; pressBoard uses the
            // same fallback, so such a puck can still be grabbed.
            const ColorBoardPuck puck = pucks.value(t, ColorBoardPuck::neutral(store.mode(), t));
            const bool selected = t == store.selectedPuckTonal();
            const double d = selected ? 18 : 14;
            const QPointF c = centreOf(puck, size());
            // Soft shadow: rings are painted from the widest inwards, so they overlap and darken
            // towards the puck. The division by (i + 1) is on integers, giving alphas of 16, 21,
            // 28 and 42 out of 255 for the selected puck's four rings and 28 and 42 for the two of
            // the others.
            for (int i = int(selected ? 4 : 2); i > 0; --i) {
                p.setPen(Qt::NoPen);
                p.setBrush(ZODColor::withOpacity(ZODColor::black(), 84 / (i + 1) / 255.0));
                p.drawEllipse(c, d / 2 + i, d / 2 + i);
            }
            p.setBrush(markerColour(t));
            p.setPen(QPen(ZODColor::textPrimary(), selected ? 2 : 1));
            p.drawEllipse(c, d / 2, d / 2);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { m_panel->pressBoard(e->position()); }
    void mouseMoveEvent(QMouseEvent* e) override { m_panel->moveBoard(e->position()); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_panel->releaseBoard(e->position()); }

private:
    ORYNColorBoardPanel* m_panel;
};

// Marks a strip button as on in one of two ways: black text on an accent fill for modes, or accent
// text on a transparent fill for tonals, whose icon already carries a colour.
void styleStripButton(QPushButton* button, bool on, bool accentFill)
{
    const QColor text = on ? (accentFill ? QColor(Qt::black) : ZODColor::accent()) : ZODColor::textSecondary();
    const QColor fill = on && accentFill ? ZODColor::accent() : QColor(Qt::transparent);
    button->setStyleSheet(Kit::buttonStyle(fill, text, 4, 4, 6));
}

} // namespace

ORYNColorBoardPanel::ORYNColorBoardPanel(const QMap<ColorBoardMode, ColorBoardStore::Pucks>& pucks, ColorBoardMode mode,
                                         ApplyBoard onApplyBoard, QWidget* parent)
    : QWidget(parent)
    , m_store(new ColorBoardStore(this))
    , m_onApplyBoard(std::move(onApplyBoard))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    m_store->setPucks(pucks);
    m_store->setMode(mode);
    QVBoxLayout* column = Kit::panelColumn(this, QSize(kWidth, kHeight));

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        Kit::header(this, u"squareshape.dashed.squareshape"_s, ZODColor::accent(), u"Color Board"_s, &headerRow));
    m_reset = Kit::plainButton(u"Reset"_s, 10, ZODColor::textSecondary(), this);
    m_resetAll = Kit::plainButton(u"Reset All"_s, 10, ZODColor::withOpacity(ZODColor::red(), 0.6), this);
    headerRow->addWidget(m_reset);
    headerRow->addWidget(m_resetAll);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* modeRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(8, 4, 8, 4), 4, &modeRow));
    for (ColorBoardMode m : kAllColorBoardModes) {
        auto* button = new QPushButton(colorBoardModeName(m), this);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        modeRow->addWidget(button, 1);
        // The enum value is the array index here and in sync(), so the enumerators must start at 0
        // and stay within the array; m_tonals follows the same rule.
        m_modes[size_t(m)] = button;
        connect(button, &QPushButton::clicked, this, [this, m] { m_store->setMode(m); });
    }
    column->addWidget(Kit::divider(this));

    m_board = new BoardPuckCanvas(this, this);
    column->addWidget(m_board);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* tonalRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(8, 4, 8, 4), 4, &tonalRow));
    for (ColorBoardTonal t : kAllColorBoardTonals) {
        auto* button = new QPushButton(colorBoardTonalName(t), this);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        tonalRow->addWidget(button, 1);
        m_tonals[size_t(t)] = button;
        connect(button, &QPushButton::clicked, this, [this, t] { m_store->setSelectedPuckTonal(t); });
    }
    column->addWidget(Kit::divider(this));

    QHBoxLayout* readout = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 6, 12, 6), 6, &readout, ZODColor::bgDeep()));
    m_readoutTonal = Kit::label({}, 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this);
    m_readoutValue = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::accent(), true, this);
    readout->addWidget(m_readoutTonal);
    readout->addWidget(Kit::label(u"·"_s, 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this));
    readout->addWidget(m_readoutValue);
    readout->addStretch(1);
    m_mix = new QCheckBox(u"Mix"_s, this);
    readout->addWidget(m_mix);
    column->addWidget(Kit::divider(this));
    column->addStretch(1);

    QHBoxLayout* applyRow = nullptr;
    column->addWidget(Kit::actionBar(this, &applyRow));
    applyRow->addStretch(1);
    m_apply = Kit::prominentButton(u"Apply Color Board"_s, this);
    applyRow->addWidget(m_apply);

    // Both resets change the store before calling hand(), so the host receives the board as it is
    // after the reset. Passing false marks the change as a finished step and not part of a drag.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_store->resetMode();
        hand(false);
    });
    connect(m_resetAll, &QPushButton::clicked, this, [this] {
        m_store->resetAll();
        hand(false);
    });
    connect(m_apply, &QPushButton::clicked, this, [this] { hand(false); });
    connect(m_mix, &QCheckBox::toggled, this, [this](bool on) { m_store->setMixEnabled(on); });
    // Observing starts once the widgets that sync() dereferences exist. The direct call below
    // fills them for the first time, since the pucks and mode set at the top were not being
    // observed yet.
    m_sync->observe(m_store, &ColorBoardStore::changed);
    sync();
}

ORYNColorBoardPanel::~ORYNColorBoardPanel() = default;

// Pucks that arrive during a drag are dropped, not queued. Each drag step is handed to the host,
// whose timeline change can come straight back here, and taking it would overwrite the position
// under the pointer.
void ORYNColorBoardPanel::showPucks(const QMap<ColorBoardMode, ColorBoardStore::Pucks>& pucks)
{
    if (!m_dragging)
        m_store->setPucks(pucks);
}

QString ORYNColorBoardPanel::readoutText() const
{
    return m_readoutTonal->text() + u" · "_s + m_readoutValue->text();
}

void ORYNColorBoardPanel::syncNow()
{
    m_sync->flush();
}

// Copies state one way, from the store to the widgets, and can be run repeatedly without changing
// the store.
void ORYNColorBoardPanel::sync()
{
    for (ColorBoardMode m : kAllColorBoardModes)
        styleStripButton(m_modes[size_t(m)], m == m_store->mode(), true);
    for (ColorBoardTonal t : kAllColorBoardTonals) {
        QPushButton* button = m_tonals[size_t(t)];
        const bool on = t == m_store->selectedPuckTonal();
        styleStripButton(button, on, false);
        QPixmap dot(14, 14);
        dot.fill(Qt::transparent);
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(markerColour(t));
        p.setPen(on ? QPen(ZODColor::accent(), 2) : Qt::NoPen);
        // The selected dot fills the 10 pixel square and its 2 pixel outline reaches 1 pixel
        // beyond it, which the 14 pixel pixmap has room for. The others are inset by 1 on each
        // side to 8 pixels and have no outline.
        p.drawEllipse(QRectF(2, 2, 10, 10).adjusted(on ? 0 : 1, on ? 0 : 1, on ? 0 : -1, on ? 0 : -1));
        // Painting has to finish before the pixmap is copied into the icon.
        p.end();
        button->setIcon(QIcon(dot));
    }
    m_readoutTonal->setText(colorBoardTonalName(m_store->selectedPuckTonal()));
    m_readoutValue->setText(m_store->colorSummary());
    {
        // Without the blocker, setChecked would emit toggled and write the value back into the
        // store that is being read.
        const QSignalBlocker block(m_mix);
        m_mix->setChecked(m_store->mixEnabled());
    }
    m_board->update();
}

// Passes the store itself, not a change, so callers must update it first. continuous is true for
// the steps of a drag and false for a finished action; an empty callback is ignored.
void ORYNColorBoardPanel::hand(bool continuous)
{
    if (m_onApplyBoard)
        m_onApplyBoard(*m_store, continuous);
}

// Only remembers which puck was hit and where. The store stays untouched until the press proves to
// be a drag or is released as a click; a press on empty board leaves m_pressed empty, so the later
// move and release return at once.
void ORYNColorBoardPanel::pressBoard(QPointF at)
{
    m_pressed.reset();
    m_dragging = false;
    m_pressAt = at;
    const ColorBoardStore::Pucks pucks = m_store->pucks().value(m_store->mode());
    // The puck drawn on top takes the press: the later tonal in order.
    for (auto t = kAllColorBoardTonals.rbegin(); t != kAllColorBoardTonals.rend(); ++t) {
        const ColorBoardPuck puck = pucks.value(*t, ColorBoardPuck::neutral(m_store->mode(), *t));
        // The diameters repeat those in paintEvent and must change with them. With the 2 pixel
        // margin, the selected puck is hit within 11 pixels of its centre and the others within 9.
        const double radius = (*t == m_store->selectedPuckTonal() ? 18 : 14) / 2.0;
        if (QLineF(centreOf(puck, m_board->size()), at).length() <= radius + 2) {
            m_pressed = *t;
            return;
        }
    }
}

void ORYNColorBoardPanel::moveBoard(QPointF at)
{
    if (!m_pressed)
        return;
    if (!m_dragging) {
        // Distance is measured from the press point and only until the drag starts. After that
        // even one pixel moves the puck, also back near the start, and the gesture is begun just
        // once per drag.
        if (QLineF(m_pressAt, at).length() < kDragStart)
            return;
        m_dragging = true;
        m_gesture.begin();
    }
    // The lower bound of 1 avoids a division by zero on a board without size. At x 100 on a 400
    // pixel wide board the fraction is 0.25; a pointer dragged outside gives values below 0 or
    // above 1, which are left to movePuck.
    const double w = std::max(1, m_board->width()), h = std::max(1, m_board->height());
    m_store->movePuck(*m_pressed, at.x() / w, at.y() / h);
    m_store->setSelectedPuckTonal(*m_pressed);
    hand(true);
}

void ORYNColorBoardPanel::releaseBoard(QPointF at)
{
    if (!m_pressed)
        return;
    if (m_dragging) {
        // The final position goes out as one more drag step while m_dragging is still set.
        // Clearing the flag first would make moveBoard test the start distance again and possibly
        // begin a second gesture.
        moveBoard(at);
        m_dragging = false;
        m_gesture.end();
    } else {
        // A press that never became a drag only selects the puck; nothing is handed to the host.
        m_store->setSelectedPuckTonal(*m_pressed);
    }
    m_pressed.reset();
}

} // namespace oryn
