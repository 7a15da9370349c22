/*
 * Edits the curves of a colour adjustment by dragging points on a square canvas. Pointer events go
 * from the canvas to the ColorCurvesEditorState it shares with the editor; the state changes a
 * copy of the adjustment, which is then written back through the binding. The canvas stores no
 * points: it paints from the binding and from the state's active channel, dragged point and
 * hovered point. Channel choice and reset end in sync, which restyles the buttons and repaints,
 * while a drag repaints the canvas alone.
 */
#include "Views/Components/ORYNColorCurvesEditor.h"

#include "Core/Models/Color/CurveSpline.h"
#include "Core/Store/EditGestureHold.h"
#include "Core/Store/Inspector/ColorCurvesEditorState.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKitLooks.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

// Works directly on the editor's private binding and state, which it reaches as a friend.
class CurvesCanvas : public QWidget {
public:
    explicit CurvesCanvas(ORYNColorCurvesEditor* editor)
        : QWidget(editor)
        , m_editor(editor)
    {
        setObjectName(QStringLiteral("curveCanvas"));
        // Without tracking, moves arrive only while a button is down, and no point would light up
        // under a free pointer.
        setMouseTracking(true);
        setFixedHeight(int(ColorCurvesEditorState::kCanvasSize));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // A column narrower than the canvas size shrinks the square. Drag, hover and painting must all
    // use this one value, or the handles would not lie where the pointer finds them.
    double side() const { return std::min<double>(ColorCurvesEditorState::kCanvasSize, width()); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // Held before the first write, so the change made by the press itself belongs to the
        // gesture.
        m_gesture.begin();
        dragTo(e->position());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        ColorCurvesEditorState& state = *m_editor->m_state;
        if (e->buttons() & Qt::LeftButton) {
            dragTo(e->position());
            return;
        }
        const auto before = state.hoveredID;
        state.hover(m_editor->m_adjustment.get(), e->position(), side());
        // Repaints only when the hovered point changes, not for each movement.
        if (state.hoveredID != before)
            update();
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        // The order matters: the state's drag ends, dragFinished goes out while the gesture is
        // still held, and only then is the gesture released. If none is held, as after a right
        // press alone, no signal is sent.
        m_editor->m_state->endDrag();
        if (m_gesture.isHeld())
            Q_EMIT m_editor->dragFinished();
        m_gesture.end();
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_editor->m_state->hover(m_editor->m_adjustment.get(), std::nullopt, side());
        update();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Reset Channel"), m_editor, &ORYNColorCurvesEditor::resetChannel);
        // A disabled entry that serves as a hint and cannot be chosen.
        menu.addAction(QStringLiteral("Click canvas to add a point"))->setEnabled(false);
        menu.exec(e->globalPos());
    }
    void paintEvent(QPaintEvent*) override
    {
        const double s = side();
        const ColorCurvesEditorState& state = *m_editor->m_state;
        const QColor color = ORYNColorCurvesEditor::channelColor(state.activeChannel);
        const QList<CurvePoint> points = state.currentPoints(m_editor->m_adjustment.get());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, s, s), 4, 4);
        p.setClipPath(clip);
        p.fillRect(QRectF(0, 0, s, s), Qt::black);
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 0.5));
        // Three lines each way quarter the square: with a side of 200 they lie at 50, 100 and 150.
        for (int i = 1; i <= 3; ++i) {
            const double v = s * i / 4;
            p.drawLine(QPointF(0, v), QPointF(s, v));
            p.drawLine(QPointF(v, 0), QPointF(v, s));
        }
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 0.75));
        // Output equal to input. Widget y grows downwards, so this line runs from bottom left to
        // top right.
        p.drawLine(QPointF(0, s), QPointF(s, 0));
        if (points.size() >= 2) {
            // Sampling uses a copy in x order, sorted once for all 121 samples.
            const QList<CurvePoint> sorted = CurveSpline::sortedByX(points);
            // Flips the output into widget coordinates: with a side of 200, an output of 0.25
            // lands at y = 150.
            QPainterPath path(QPointF(0, s - s * catmullRomSample(0, sorted)));
            for (int i = 1; i <= 120; ++i) {
                const double t = i / 120.0;
                path.lineTo(s * t, s - s * catmullRomSample(t, sorted));
            }
            p.setPen(QPen(color, 1.5));
            p.drawPath(path);
        }
        for (const CurvePoint& point : points) {
            const QPointF c = ColorCurvesEditorState::position(point, s);
            const bool lit = point.id == state.draggingID || point.id == state.hoveredID;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? color : ZODColor::literal(0.85, 0.85, 0.85));
            p.drawEllipse(c, 4, 4);
            p.setPen(QPen(color, 1.5));
            p.setBrush(Qt::NoBrush);
            // The pen is 1.5 wide and centred on its path, so a radius of 3.25 puts the ring's
            // outer edge at 4, flush with the disc.
            p.drawEllipse(c, 3.25, 3.25);
        }
    }

private:
    void dragTo(QPointF at)
    {
        // Read afresh for each movement, so the drag builds on whatever the binding holds by then.
        CurveAdjustment adjustment = m_editor->m_adjustment.get();
        m_editor->m_state->drag(adjustment, at, side());
        m_editor->m_adjustment.set(adjustment);
        update();
    }

    ORYNColorCurvesEditor* m_editor;
    EditGestureHold m_gesture;
};

namespace {

PanelKit::SheetLook channelLook(bool active, const QColor& color)
{
    using PanelKit::SheetColour;
    return {.normal = {.text = SheetColour::hex(active ? color : ZODColor::literal(0.45, 0.45, 0.45)),
                       .fill = active ? SheetColour::hexArgb(ZODColor::withOpacity(color, 0.15))
                                      : SheetColour::transparent(),
                       .edge = PanelKit::SheetEdge::nothing(),
                       .radius = 4,
                       .padding = {4, 8},
                       .fontPx = 11,
                       .weight = active ? std::optional<int>(600) : std::nullopt}};
}

} // namespace

QColor ORYNColorCurvesEditor::channelColor(CurveChannel channel)
{
    switch (channel) {
    case CurveChannel::luma: return ZODColor::literal(0.75, 0.75, 0.75);
    case CurveChannel::red: return ZODColor::literal(0.95, 0.35, 0.35);
    case CurveChannel::green: return ZODColor::literal(0.35, 0.88, 0.45);
    case CurveChannel::blue: return ZODColor::literal(0.42, 0.65, 0.98);
    }
    // Reached only by a value outside the cases above; the result is an invalid QColor.
    return {};
}

ORYNColorCurvesEditor::ORYNColorCurvesEditor(Binding<CurveAdjustment> adjustment, QWidget* parent)
    : QWidget(parent)
    , m_adjustment(std::move(adjustment))
    , m_state(std::make_unique<ColorCurvesEditorState>())
{
    setObjectName(QStringLiteral("colorCurvesEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (CurveChannel channel : kAllCurveChannels) {
        auto* b = new QToolButton(this);
        b->setText(curveChannelName(channel));
        b->setObjectName(curveChannelName(channel));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, [this, channel] { selectChannel(channel); });
        // The channel's numeric value is the index, here and in sync, so it must stay within the
        // array's 0 to 3.
        m_channels[static_cast<size_t>(channel)] = b;
        row->addWidget(b);
    }
    row->addStretch(1);
    m_reset = new QToolButton(this);
    m_reset->setText(QStringLiteral("Reset"));
    m_reset->setObjectName(QStringLiteral("Reset"));
    PanelKit::styleLook(m_reset,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::literal(0.4, 0.4, 0.4)),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .fontPx = 10}});
    connect(m_reset, &QToolButton::clicked, this, &ORYNColorCurvesEditor::resetChannel);
    row->addWidget(m_reset);
    column->addLayout(row);
    m_canvas = new CurvesCanvas(this);
    column->addWidget(m_canvas);
    // Has to come last, because sync uses the buttons and the canvas.
    sync();
}

// Defined here because the header only forward declares the state, and unique_ptr needs the
// complete type to delete it.
ORYNColorCurvesEditor::~ORYNColorCurvesEditor() = default;

void ORYNColorCurvesEditor::selectChannel(CurveChannel channel)
{
    // Changes only what is shown and edited next; the adjustment is not written.
    m_state->activeChannel = channel;
    sync();
}

void ORYNColorCurvesEditor::resetChannel()
{
    // A reset is a single write outside a drag, so it sends no dragFinished.
    CurveAdjustment adjustment = m_adjustment.get();
    m_state->resetChannel(adjustment);
    m_adjustment.set(adjustment);
    sync();
}

void ORYNColorCurvesEditor::sync()
{
    for (CurveChannel channel : kAllCurveChannels)
        PanelKit::styleLook(m_channels[static_cast<size_t>(channel)],
                            channelLook(channel == m_state->activeChannel, channelColor(channel)));
    m_canvas->update();
}

} // namespace oryn
