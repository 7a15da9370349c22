/*
 * Edits a family of hue, saturation and luma curves, one at a time, on a square canvas. Pointer
 * events on the canvas drive the HueSatCurvesEditorState it shares with the editor; the state
 * changes a copy of the adjustment, which is then written back through the binding. Drags, resets
 * and curve choice all end in sync, which brings the buttons, their dots, the axis labels and the
 * canvas in line with the binding and the active curve. The canvas reads its points from the
 * binding whenever it paints, so it has none of its own to refresh.
 */
#include "Views/Components/ORYNHueSatCurvesEditor.h"

#include "Core/Models/Color/CurveSpline.h"
#include "Core/Store/EditGestureHold.h"
#include "Core/Store/Inspector/HueSatCurvesEditorState.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

// The widget can be larger than the square it draws at its top left. Positions to the right of the
// square or below it neither start a drag nor hover over a point.
class HueSatCanvas : public QWidget {
public:
    explicit HueSatCanvas(ORYNHueSatCurvesEditor* editor)
        : QWidget(editor)
        , m_editor(editor)
    {
        setObjectName(QStringLiteral("hslCurveCanvas"));
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The smaller of the full canvas size and the current width. Hit testing, dragging and
    // painting share it, so a handle is found where it is drawn.
    double side() const { return std::min<double>(HueSatCurvesEditorState::kCanvasSize, width()); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // In a narrow column the widget keeps its full height while the square shrinks, which
        // leaves an empty strip below it. A press there must not add or move a point.
        if (e->button() != Qt::LeftButton || !insideSquare(e->position()))
            return;
        m_gesture.begin();
        dragTo(e->position());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        HueSatCurvesEditorState& state = *m_editor->m_state;
        // A held gesture shows that the press was accepted inside the square. Testing the button
        // alone would let a press from outside begin to edit on its first movement. Once begun,
        // the drag goes on even when the pointer leaves the square.
        if ((e->buttons() & Qt::LeftButton) && m_gesture.isHeld()) {
            dragTo(e->position());
            return;
        }
        const auto before = state.hoveredID;
        // Outside the square no position is passed, so a pointer in the empty strip is not matched
        // to a point.
        state.hover(m_editor->m_adjustment.get(),
                    insideSquare(e->position()) ? std::optional(e->position()) : std::nullopt, side());
        if (state.hoveredID != before)
            update();
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        // The state's drag ends first and the gesture last, with dragFinished in between, so
        // listeners run while the gesture is still held. A press that was refused leaves no
        // gesture and therefore sends no signal.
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
        // The menu is built for each request, so its title names the curve that is active now,
        // which is also the one resetCurve resets.
        menu.addAction(QStringLiteral("Reset ") + hslCurveName(m_editor->m_state->activeCurve)
                           + QStringLiteral(" Curve"),
                       m_editor, &ORYNHueSatCurvesEditor::resetCurve);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Drag to add/move points"))->setEnabled(false);
        menu.exec(e->globalPos());
    }
    void paintEvent(QPaintEvent*) override
    {
        const double s = side();
        const HueSatCurvesEditorState& state = *m_editor->m_state;
        const HSLCurveType type = state.activeCurve;
        const QColor accent = ORYNHueSatCurvesEditor::accentColor(type);
        const QList<HSLCurvePoint> points = state.currentPoints(m_editor->m_adjustment.get());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, s, s), 4, 4);
        p.setClipPath(clip);
        p.fillRect(QRectF(0, 0, s, s), ZODColor::literal(0.08, 0.08, 0.08));
        // Painted before the grid, the curve and the handles, so that these stay visible on top of
        // it.
        drawInputStrip(p, s, type);
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.06f), 0.5));
        for (int i = 1; i <= 3; ++i) {
            const double v = s * i / 4;
            p.drawLine(QPointF(0, v), QPointF(s, v));
            p.drawLine(QPointF(v, 0), QPointF(v, s));
        }
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.22f), 0.75));
        // The middle line at half height is the base from which the tinted area under or over the
        // curve is drawn.
        p.drawLine(QPointF(0, s / 2), QPointF(s, s / 2));
        // With fewer than two points no curve or tint is drawn; the strip, the grid and any handle
        // still are.
        if (points.size() > 1) {
            const QList<HSLCurvePoint> sorted = CurveSpline::sortedByX(points);
            // An output of 0.75 on a side of 200 lands at y = 50, since widget y grows downwards.
            QPainterPath path(QPointF(0, s - s * hslCatmullRomSample(0, sorted)));
            // Straight pieces stand in for the smooth curve: 160 of them on a side of 200 are 1.25
            // wide each.
            for (int i = 1; i <= 160; ++i) {
                const double t = i / 160.0;
                path.lineTo(s * t, s - s * hslCatmullRomSample(t, sorted));
            }
            p.setPen(QPen(accent, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            // The open path has been stroked by now. It is then led to the right end of the middle
            // line, back to the left end and closed, to bound the tint. Doing this before the
            // stroke would outline the middle line and both sides too.
            path.lineTo(s, s / 2);
            path.lineTo(0, s / 2);
            path.closeSubpath();
            // Parts of the curve above and below the middle line enclose areas that run in
            // opposite directions; the winding rule fills both.
            path.setFillRule(Qt::WindingFill);
            p.fillPath(path, ZODColor::withOpacity(accent, 0.08));
        }
        for (const HSLCurvePoint& point : points) {
            const QPointF c = HueSatCurvesEditorState::position(point, s);
            const bool lit = point.id == state.draggingID || point.id == state.hoveredID;
            p.setPen(Qt::NoPen);
            p.setBrush(lit ? accent : ZODColor::literal(0.82, 0.82, 0.82));
            p.drawEllipse(c, 4, 4);
            p.setPen(QPen(accent, 1.5));
            p.setBrush(Qt::NoBrush);
            // The ring covers radii from 2.5 to 4, so it ends flush with the disc beneath it.
            p.drawEllipse(c, 3.25, 3.25);
        }
    }

private:
    // Tests the right and bottom edges only, as the square starts at the widget's origin. If the
    // width limits the side to 150, a position at y = 180 is outside.
    bool insideSquare(QPointF at) const { return at.x() <= side() && at.y() <= side(); }

    static void drawInputStrip(QPainter& p, double s, HSLCurveType type)
    {
        const QRectF band(0, s - 8, s, 8);
        if (type == HSLCurveType::lumaVsSat || type == HSLCurveType::satVsSat) {
            for (int i = 0; i < 20; ++i) {
                // Each step is 1 wider than its share, which closes hairline gaps between
                // neighbours. The last one runs past the square and is cut by the clip set in
                // paintEvent.
                const QRectF step(s * i / 20, band.top(), s / 20 + 1, band.height());
                // The greys run from 0.05 to 0.905, so neither end is pure black or white; the
                // saturation steps run from 0 to 0.95 at one fixed hue.
                const QColor c = type == HSLCurveType::lumaVsSat
                    ? QColor::fromRgbF(float(i / 20.0 * 0.9 + 0.05), float(i / 20.0 * 0.9 + 0.05),
                                       float(i / 20.0 * 0.9 + 0.05), 0.65f)
                    : QColor::fromHsvF(0.08f, float(i / 20.0), 0.85f, 0.65f);
                p.fillRect(step, c);
            }
            return;
        }
        // Seven edges bound six bands of unequal width, each in the hue of its left edge: the
        // fourth runs from 0.5 to 0.67 and is cyan.
        const double edges[] = {0, 0.17, 0.33, 0.5, 0.67, 0.83, 1};
        for (int k = 0; k < 6; ++k)
            p.fillRect(QRectF(s * edges[k], band.top(), s * (edges[k + 1] - edges[k]), band.height()),
                       QColor::fromHsvF(float(edges[k]), 0.85f, 0.9f, 0.7f));
    }

    void dragTo(QPointF at)
    {
        HSLCurveAdjustment adjustment = m_editor->m_adjustment.get();
        m_editor->m_state->drag(adjustment, at, side());
        m_editor->m_adjustment.set(adjustment);
        // A repaint of the canvas alone would not do: an edit can turn the curve's modified dot on
        // or off, and sync redraws the dots.
        m_editor->sync();
    }

    ORYNHueSatCurvesEditor* m_editor;
    EditGestureHold m_gesture;
};

namespace {

PanelKit::SheetLook curveButtonLook(bool active, const QColor& accent)
{
    using PanelKit::SheetColour;
    return {.normal = {.text = SheetColour::hex(active ? accent : ZODColor::textSecondary()),
                       .fill = active ? SheetColour::hexArgb(ZODColor::withOpacity(accent, 0.15))
                                      : SheetColour::transparent(),
                       .edge = PanelKit::SheetEdge::nothing(),
                       .radius = 8,
                       .padding = {4, 8},
                       .fontPx = 9,
                       .weight = active ? std::optional<int>(600) : std::nullopt}};
}

} // namespace

QColor ORYNHueSatCurvesEditor::accentColor(HSLCurveType type)
{
    const auto& v = HueSatCurvesEditorState::vocabulary(type);
    // The three numbers are hue, saturation and value when hsb is set; otherwise they go to
    // ZODColor::literal.
    return v.hsb ? QColor::fromHsvF(float(v.c0), float(v.c1), float(v.c2)) : ZODColor::literal(v.c0, v.c1, v.c2);
}

ORYNHueSatCurvesEditor::ORYNHueSatCurvesEditor(Binding<HSLCurveAdjustment> adjustment, QWidget* parent)
    : QWidget(parent)
    , m_adjustment(std::move(adjustment))
    , m_state(std::make_unique<HueSatCurvesEditorState>())
{
    setObjectName(QStringLiteral("hueSatCurvesEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The curve buttons scroll sideways in a narrow column; Reset stays in sight beside them.
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the strip grow with the area, so the stretch at its end can take up the spare width and
    // keep the buttons at the left.
    m_scroll->setWidgetResizable(true);
    PanelKit::styleClearScrollArea(m_scroll);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget(m_scroll);
    strip->setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (HSLCurveType type : kAllHSLCurveTypes) {
        auto* b = new QToolButton(strip);
        b->setObjectName(hslCurveName(type));
        b->setToolTip(QString::fromLatin1(HueSatCurvesEditorState::vocabulary(type).fullName));
        b->setCursor(Qt::PointingHandCursor);
        // The icon place above the text holds the dot from sync, whose 8 by 8 pixmap is shown at 4
        // by 4.
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(4, 4));
        connect(b, &QToolButton::clicked, this, [this, type] { selectCurve(type); });
        // Indexed by the type's numeric value, which sync relies on to find the button again.
        m_buttons[static_cast<size_t>(type)] = b;
        row->addWidget(b);
    }
    row->addStretch(1);
    m_scroll->setWidget(strip);
    top->addWidget(m_scroll, 1);
    m_reset = new QToolButton(this);
    m_reset->setText(QStringLiteral("Reset"));
    m_reset->setObjectName(QStringLiteral("Reset"));
    PanelKit::styleLook(m_reset,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textSecondary()),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .fontPx = 9}});
    connect(m_reset, &QToolButton::clicked, this, &ORYNHueSatCurvesEditor::resetCurve);
    top->addWidget(m_reset);
    column->addLayout(top);

    m_canvas = new HueSatCanvas(this);
    // The square reaches below its 210-point region when the column is wide enough;
    // the row is as high as the largest square, so nothing of it is cut off.
    m_canvas->setFixedHeight(int(HueSatCurvesEditorState::kCanvasSize));
    column->addWidget(m_canvas);

    // Under the square: the input label at its left edge, the output label at its right.
    auto* axis = new QWidget(this);
    axis->setObjectName(QStringLiteral("axisLabels"));
    axis->setMaximumWidth(int(HueSatCurvesEditorState::kCanvasSize));
    auto* labels = new QHBoxLayout(axis);
    labels->setContentsMargins(0, 0, 0, 0);
    m_input = new QLabel(axis);
    m_output = new QLabel(axis);
    for (QLabel* l : {m_input, m_output}) {
        l->setTextFormat(Qt::PlainText);
        PanelKit::styleBox(l, {.text = PanelKit::SheetColour::hex(ZODColor::textSecondary()), .fontPx = 8});
    }
    labels->addWidget(m_input);
    labels->addStretch(1);
    labels->addWidget(m_output);
    column->addWidget(axis);
    // The buttons have no text and the axis labels are empty until this first call, which needs
    // all widgets to exist.
    sync();
}

// Kept out of the header, where the state is an incomplete type that unique_ptr could not delete.
ORYNHueSatCurvesEditor::~ORYNHueSatCurvesEditor() = default;

// Asks the binding each time, with the same test that sync uses to draw the dot.
bool ORYNHueSatCurvesEditor::showsModifiedDot(HSLCurveType type) const
{
    return !m_adjustment.get().isIdentity(type);
}

void ORYNHueSatCurvesEditor::selectCurve(HSLCurveType type)
{
    m_state->activeCurve = type;
    sync();
}

void ORYNHueSatCurvesEditor::resetCurve()
{
    // Changes a copy and writes it back in one step; the sync after it must read the new value to
    // clear the dot.
    HSLCurveAdjustment adjustment = m_adjustment.get();
    m_state->resetCurve(adjustment);
    m_adjustment.set(adjustment);
    sync();
}

void ORYNHueSatCurvesEditor::sync()
{
    // One read serves all the buttons, so their dots show the same moment.
    const HSLCurveAdjustment adjustment = m_adjustment.get();
    for (HSLCurveType type : kAllHSLCurveTypes) {
        QToolButton* b = m_buttons[static_cast<size_t>(type)];
        const QColor accent = accentColor(type);
        PanelKit::styleLook(b, curveButtonLook(type == m_state->activeCurve, accent));
        b->setText(hslCurveName(type));
        QPixmap dot(QSize(8, 8));
        // A curve at identity keeps this transparent pixmap, which also wipes a dot left from
        // before a reset.
        dot.fill(Qt::transparent);
        if (!adjustment.isIdentity(type)) {
            QPainter p(&dot);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawEllipse(QRectF(0, 0, 8, 8));
        }
        b->setIcon(QIcon(dot));
    }
    const auto& v = HueSatCurvesEditorState::vocabulary(m_state->activeCurve);
    m_input->setText(QString::fromLatin1(v.inputLabel));
    m_output->setText(QString::fromLatin1(v.outputLabel));
    // Measured after the loop, because the texts and styles set there decide the strip's height.
    // With both scroll bars off, a lower area would cut the buttons.
    m_scroll->setFixedHeight(m_scroll->widget()->sizeHint().height());
    m_canvas->update();
}

} // namespace oryn
