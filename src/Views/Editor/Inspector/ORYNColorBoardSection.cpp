/*
 * Lays out four pads and a tab picker, turns mouse positions into puck offsets and passes them to
 * one callback. The section owns the state, which is the current tab and a single set of four
 * offsets shared by all tabs. A pad stores no position: it sends each touch to moved() and, when
 * painting, asks the section for the tab and its offset. A change to either therefore shows only
 * once the pads concerned have been told to repaint. Moving a puck and resetting reach the
 * callback, while switching tabs does not.
 */
#include "Views/Editor/Inspector/ORYNColorBoardSection.h"

#include "Core/Store/EditGestureHold.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

class ColorBoardPad : public QWidget {
public:
    ColorBoardPad(ORYNColorBoardSection* board, int index, QColor puck)
        : QWidget(board)
        , m_board(board)
        , m_index(index)
        , m_puck(std::move(puck))
    {
        // The height is fixed while the width follows the layout, so both mouse handlers pass the
        // current size() along with the position instead of assuming a width.
        setFixedHeight(60);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::CrossCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Other buttons never open the gesture, so dragging with one of them moves nothing either.
        if (e->button() != Qt::LeftButton)
            return;
        // The gesture opens before the first moved(), because the press alone already applies a
        // change and has to belong to the same edit as the drag that follows.
        m_gesture.begin();
        m_board->moved(m_index, e->position(), size());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Without mouse tracking Qt sends moves while any button is down; the held gesture tells a
        // drag begun with the left button from the others.
        if (m_gesture.isHeld())
            m_board->moved(m_index, e->position(), size());
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_gesture.end(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The outline is 0.5 wide and centred on its path, so it reaches 0.25 to each side.
        // Insetting by 0.25 keeps all of it inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath shape;
        shape.addRoundedRect(r, 8, 8);
        p.fillPath(shape, ZODColor::bgDeep());
        // The clip confines the gradient and the centre lines to the rounded corners. It is lifted
        // by the restore() below, so that the outline and the puck are not cut by it.
        p.save();
        p.setClipPath(shape);
        QLinearGradient g;
        switch (m_board->tab()) {
        case ColorBoardTab::color:
            g = QLinearGradient(r.topLeft(), r.bottomRight());
            g.setColorAt(0, ZODColor::literal(0.2, 0.1, 0.25));
            g.setColorAt(1, ZODColor::literal(0.12, 0.24, 0.4));
            break;
        case ColorBoardTab::saturation:
            // Running from bottom to top puts stop 0 at the lower edge, so the pad gets lighter
            // upwards; the exposure tab does the same.
            g = QLinearGradient(r.bottomLeft(), r.topLeft());
            g.setColorAt(0, ZODColor::literal(0.08, 0.08, 0.1));
            g.setColorAt(1, ZODColor::literal(0.2, 0.35, 0.15));
            break;
        case ColorBoardTab::exposure:
            g = QLinearGradient(r.bottomLeft(), r.topLeft());
            g.setColorAt(0, Qt::black);
            g.setColorAt(1, ZODColor::literal(0.35, 0.35, 0.35));
            break;
        }
        p.fillRect(r, g);
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.15f), 0.5));
        p.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
        p.drawLine(QPointF(width() / 2.0, 0), QPointF(width() / 2.0, height()));
        p.restore();
        p.setPen(QPen(ZODColor::borderSubtle(), 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        // Only the offset is stored. Its pixel position is worked out at every paint from the size
        // the pad has now, so a resize needs no correction of the pucks.
        const QPointF c = ColorBoardMapping::puckCentre(m_board->puck(m_index), size());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.5f));
        // The shadow has radius 7 and sits 1 lower than the puck of radius 6. Their tops meet at 6
        // above the centre, and the shadow shows 2 below it.
        p.drawEllipse(c + QPointF(0, 1), 7, 7);
        p.setBrush(m_puck);
        p.drawEllipse(c, 6, 6);
    }

private:
    ORYNColorBoardSection* m_board;
    int m_index;
    QColor m_puck;
    EditGestureHold m_gesture;
};

namespace {

// The label serves both as the text under a pad and as the pad's object name, so changing it also
// changes what a lookup by name finds.
struct PadRow {
    const char* label;
    QColor colour;
};

} // namespace

ORYNColorBoardSection::ORYNColorBoardSection(Apply onApply, QWidget* parent)
    : QWidget(parent)
    , m_onApply(std::move(onApply))
{
    setObjectName(QStringLiteral("colorBoard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(8);
    // The picker is bound to m_tab and changes it through setTab(). Segment numbers are cast
    // straight to ColorBoardTab and back, so the names must stand in the order of the enum's
    // values.
    m_picker = new BoundSegmentedPicker(
        {[this] { return static_cast<int>(m_tab); }, [this](const int& i) { setTab(static_cast<ColorBoardTab>(i)); }},
        {QStringLiteral("Color"), QStringLiteral("Saturation"), QStringLiteral("Exposure")}, this);
    m_picker->setAccessibleName(QStringLiteral("Board Tab"));
    m_picker->setAttribute(Qt::WA_StyledBackground, true);
    PanelKit::styleSegments(m_picker, {.padding = {3, 0}});
    for (int i = 0; i < 3; ++i)
        m_picker->segment(i)->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_picker);

    // The position in this array is the index given to the pad, so the order must match puck(): 0
    // global, 1 shadows, 2 midtones, 3 highlights.
    const PadRow pads[] = {{"Global", Qt::white},
                           {"Shadows", ZODColor::literal(0.35, 0.55, 0.9)},
                           {"Midtones", ZODColor::literal(0.35, 0.8, 0.45)},
                           {"Highlights", ZODColor::literal(0.9, 0.55, 0.2)}};
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        auto* pad = new ColorBoardPad(this, i, pads[i].colour);
        pad->setObjectName(QString::fromLatin1(pads[i].label));
        m_boards[static_cast<size_t>(i)] = pad;
        cell->addWidget(pad);
        auto* label = new QLabel(QString::fromLatin1(pads[i].label), this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter);
        PanelKit::styleBox(label,
                           {.text = PanelKit::SheetColour::hex(ZODColor::textSecondary()), .fontPx = 8, .weight = 500});
        cell->addWidget(label);
        row->addLayout(cell, 1);
    }
    column->addLayout(row);

    auto* reset = new QToolButton(this);
    reset->setObjectName(QStringLiteral("Reset Board"));
    reset->setText(QStringLiteral("Reset Board"));
    PanelKit::styleLook(reset,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textSecondary()),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .fontPx = 11}});
    connect(reset, &QToolButton::clicked, this, &ORYNColorBoardSection::resetBoard);
    m_reset = reset;
    column->addWidget(reset, 0, Qt::AlignLeft);
    m_picker->sync();
}

// Returns a reference so that moved() can write the offset in place. Every index other than 0, 1
// or 2 gives the highlights; the pads pass 0 to 3.
QPointF& ORYNColorBoardSection::puck(int index)
{
    switch (index) {
    case 0: return m_pucks.global;
    case 1: return m_pucks.shadows;
    case 2: return m_pucks.midtones;
    default: return m_pucks.highlights;
    }
}

void ORYNColorBoardSection::setTab(ColorBoardTab tab)
{
    // Choosing the tab already shown leaves the pucks where they are.
    if (tab == m_tab)
        return;
    m_tab = tab;
    m_pucks = {};
    // The tab can also be set from code, without a click on the picker, so the picker has to read
    // it again.
    m_picker->sync();
    for (QWidget* b : m_boards)
        b->update();
}

// Handles a press or a drag step from one pad. With index 1 only the shadows offset changes and
// only that pad repaints, yet the callback receives all four offsets, with reset false.
void ORYNColorBoardSection::moved(int index, QPointF touch, QSizeF size)
{
    puck(index) = ColorBoardMapping::offsetAt(touch, size);
    m_boards[static_cast<size_t>(index)]->update();
    // Calling an empty std::function throws, so a board without a callback just moves its pucks.
    if (m_onApply)
        m_onApply(m_tab, m_pucks, false);
}

void ORYNColorBoardSection::resetBoard()
{
    m_pucks = {};
    for (QWidget* b : m_boards)
        b->update();
    // The offsets are cleared before the call. The true flag lets the receiver tell a reset from a
    // drag that happens to end in the centre.
    if (m_onApply)
        m_onApply(m_tab, m_pucks, true);
}

} // namespace oryn
