/*
 * Builds the editor row of one secondary correction and the small canvas that places its mask.
 * Controls read through m_actions.get and change the correction through write(), which stores the
 * result and then runs the functions in m_syncs so that the controls read it back. The first
 * function in m_syncs serves the header and stays as long as the row. The rest serve the body, and
 * rebuildBody() drops and recreates them whenever the row opens, closes or gets another mode from
 * its picker.
 */
#include "Views/Panels/Color/AdvancedColor/SecondaryRow.h"

#include "Core/Store/EditGestureHold.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

namespace {

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}
QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

constexpr int kCanvasHeight = 80;
constexpr int kCanvasMargin = 12;

/// The shape mask drawn on a small frame: drag anywhere to place its centre.
class SecondaryMaskCanvas : public QWidget {
public:
    SecondaryMaskCanvas(std::function<SecondaryColorCorrection()> get, std::function<void(const QPointF&)> place,
                        QWidget* parent)
        : QWidget(parent)
        , m_get(std::move(get))
        , m_place(std::move(place))
    {
        setObjectName(u"maskCanvas"_s);
        setFixedHeight(kCanvasHeight);
        setCursor(Qt::CrossCursor);
    }

    // The mask's area is the widget less 12 pixels on the left and right, so a 300 pixel wide
    // widget has a 276 by 80 canvas. Painting and dragging both use it, which puts the drawn
    // centre under the pointer.
    QRectF canvas() const { return QRectF(rect()).adjusted(kCanvasMargin, 0, -kCanvasMargin, 0); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const SecondaryColorCorrection c = m_get();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        p.setClipPath(clip);
        const QRectF area = canvas();
        QPainterPath fill;
        fill.addRoundedRect(area, 4, 4);
        p.fillPath(fill, ZODColor::bgDeep());
        const double w = area.width(), h = area.height();
        // Mask width and height are fractions of the canvas, and the frame is laid around the
        // origin so that it can turn about its own centre. On a 276 by 80 canvas, 0.5 by 0.5 gives
        // a 138 by 40 frame starting at (-69, -20).
        const QRectF frame(-w * c.maskWidth / 2, -h * c.maskHeight / 2, w * c.maskWidth, h * c.maskHeight);
        const QPointF centre(area.left() + w * c.maskCenterX, area.top() + h * c.maskCenterY);
        p.save();
        // The move has to come before the rotation: the other way round, the centre itself would
        // swing around the canvas corner.
        p.translate(centre);
        p.rotate(c.maskRotation);
        QPainterPath shape;
        // An ellipse fills the frame, so equal width and height fractions on this wide canvas show
        // a flat ellipse, not a round one.
        if (c.qualifierMode == SecondaryQualifierMode::rectangle)
            shape.addRoundedRect(frame, 2, 2);
        else
            shape.addEllipse(frame);
        p.fillPath(shape, withAlpha(ZODColor::accent(), 0.22));
        p.setPen(QPen(withAlpha(ZODColor::accent(), 0.6), 1));
        p.drawPath(shape);
        p.restore();
        // Drawn after the painter is restored, so the plus stays upright while the shape turns.
        OrynSymbols::paint(p, QRectF(centre - QPointF(5, 5), QSizeF(10, 10)), u"plus"_s, 8,
                           withAlpha(ZODColor::accent(), 0.8));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The gesture opens before the first write, so the jump to the pressed point belongs to
        // the same drag as the moves after it.
        m_gesture.begin();
        drag(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // A move event carries no single button, so the held buttons are tested instead.
        if (event->buttons() & Qt::LeftButton)
            drag(event->position());
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_gesture.end(); }

private:
    // Turns a widget position into canvas fractions. At x = 150 in a 300 pixel wide widget it
    // gives (150 - 12) / 276 = 0.5, and a drag past an edge stays on that edge.
    void drag(const QPointF& at)
    {
        const QRectF area = canvas();
        m_place(SecondaryRow::centreFor(at - area.topLeft(), area.size()));
    }

    std::function<SecondaryColorCorrection()> m_get;
    std::function<void(const QPointF&)> m_place;
    EditGestureHold m_gesture;
};

// Makes the small header button without an icon; setSymbol() supplies that, and can swap it later
// as the state changes.
QPushButton* symbolButton(const QString& name, QWidget* parent)
{
    auto* button = Kit::plainButton(QString(), 9, Kit::grey(0.4), parent);
    button->setObjectName(name);
    button->setFixedSize(20, 20);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void setSymbol(QPushButton* button, const QString& symbol, const QColor& colour)
{
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 10, colour, 2.0)));
    button->setIconSize(QSize(10, 10));
    // The icon cannot tell which symbol it was made from, so the name is kept beside it.
    button->setProperty("symbol", symbol);
}

QString twoPlaces(double v)
{
    return QString::asprintf("%.2f", v);
}

} // namespace

QPointF SecondaryRow::centreFor(const QPointF& point, const QSizeF& canvas)
{
    // std::clamp would let NaN through, so a value that is not finite becomes 0 first. That holds
    // for positive infinity too, which gives 0 and not 1.
    const auto pin = [](double v) { return std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0); };
    // A canvas without area would mean dividing by zero, so the centre falls back to the middle.
    // On a 276 by 80 canvas the point (138, 100) gives (0.5, 1).
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return {0.5, 0.5};
    return {pin(point.x() / canvas.width()), pin(point.y() / canvas.height())};
}

SecondaryRow::SecondaryRow(SecondaryRowActions actions, QWidget* parent)
    : QFrame(parent)
    , m_actions(std::move(actions))
{
    // The get action must be set before the row is built, as it is called right here; an empty
    // std::function would throw. The name is taken from this one read, so sync() does not refresh
    // the label, the tooltip or the remove button's accessible name.
    const SecondaryColorCorrection c = m_actions.get();
    setObjectName(u"SecondaryRow"_s);
    auto* column = Kit::column(this, QMargins(0, 0, 0, 6), 0);

    auto* header = new QWidget(this);
    auto* headerRow = Kit::row(header, QMargins(10, 6, 8, 6), 8);
    m_enable = symbolButton(u"enable"_s, header);
    m_enable->setAccessibleName(u"Enabled"_s);
    connect(m_enable, &QPushButton::clicked, this,
            [this] { write([](SecondaryColorCorrection& s) { s.enabled = !s.enabled; }, false); });
    headerRow->addWidget(m_enable);
    m_maskIcon = new QLabel(header);
    m_maskIcon->setObjectName(u"maskIcon"_s);
    headerRow->addWidget(m_maskIcon);
    auto* name = Kit::label(c.name, 11, ORYNFontWeight::regular, Kit::grey(0.82), false, header);
    name->setObjectName(u"name"_s);
    name->setToolTip(c.name);
    // In a narrow column the name gives way before the controls do.
    name->setMinimumWidth(30);
    headerRow->addWidget(name);
    headerRow->addStretch(1);
    QStringList modes;
    for (const auto& m : EnumTraits<SecondaryQualifierMode>::cases)
        modes << QString::fromLatin1(m.raw.data(), qsizetype(m.raw.size()));
    // The picker works with indexes that are cast straight to the enum, so the listed cases have
    // to be in enum order, counted from 0.
    auto* mode = new BoundMenuPicker(
        {[this] { return int(m_actions.get().qualifierMode); },
         [this](const int& index) {
             write([index](SecondaryColorCorrection& s) { s.qualifierMode = SecondaryQualifierMode(index); }, false);
             // Another mode may need other lines, so the body is rebuilt after the write, when
             // isShapeMask() already sees the new mode. The picker sits in the header and outlives
             // the rebuild that its own callback starts.
             rebuildBody();
         }},
        modes, header);
    mode->setObjectName(u"qualifierMode"_s);
    mode->setMinimumWidth(84);
    mode->setMaximumWidth(120);
    mode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Kit::decorate(mode);
    headerRow->addWidget(mode);
    auto* remove = symbolButton(u"remove"_s, header);
    remove->setAccessibleName(u"Remove "_s + c.name);
    setSymbol(remove, u"xmark"_s, Kit::grey(0.4));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_actions.onRemove)
            m_actions.onRemove();
    });
    headerRow->addWidget(remove);
    m_expand = symbolButton(u"expand"_s, header);
    m_expand->setAccessibleName(u"Show Controls"_s);
    connect(m_expand, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
    headerRow->addWidget(m_expand);
    column->addWidget(header);

    m_body = new QWidget(this);
    m_bodyColumn = Kit::column(m_body, QMargins(0, 2, 0, 2), 4);
    column->addWidget(m_body);
    // This must be the first function added, before rebuildBody() runs, because the rebuild keeps
    // index 0 and drops whatever follows.
    m_syncs.append([this, mode] {
        const SecondaryColorCorrection s = m_actions.get();
        setSymbol(m_enable, s.enabled ? u"circle.fill"_s : u"circle"_s,
                  s.enabled ? rgb(0.18, 0.47, 0.96) : Kit::grey(0.3));
        m_maskIcon->setVisible(isShapeMask());
        if (isShapeMask())
            m_maskIcon->setPixmap(OrynSymbols::pixmap(
                s.qualifierMode == SecondaryQualifierMode::circle ? u"circle.dashed"_s : u"rectangle.dashed"_s, 10,
                rgb(0.55, 0.78, 0.96), devicePixelRatioF()));
        setSymbol(m_expand, m_expanded ? u"chevron.up"_s : u"chevron.down"_s, Kit::grey(0.4));
        mode->sync();
    });
    // The row starts collapsed, so this call hides the empty body and runs the header's sync,
    // which gives the enable and expand buttons their first icons.
    rebuildBody();
}

// Fills the rounded background itself and does not call the base class, so a frame style set on
// the row would not be drawn.
void SecondaryRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    p.fillPath(shape, rgb(0.08, 0.08, 0.08));
}

bool SecondaryRow::isShapeMask() const
{
    const SecondaryQualifierMode mode = m_actions.get().qualifierMode;
    return mode == SecondaryQualifierMode::circle || mode == SecondaryQualifierMode::rectangle;
}

// Opening builds the body and closing empties it, so a collapsed row has no slider lines to keep
// in step.
void SecondaryRow::setExpanded(bool expanded)
{
    m_expanded = expanded;
    rebuildBody();
}

void SecondaryRow::sync()
{
    // A sync function must not add to or shrink m_syncs, since that would upset the loop running
    // over it.
    for (const auto& s : m_syncs)
        s();
}

// Reads a fresh copy, lets the change touch its own fields and hands the whole correction back, so
// the other fields keep their current values. The set action has to store the value before it
// returns: the sync that follows reads through get, and would otherwise put the old value back on
// the controls.
void SecondaryRow::write(const std::function<void(SecondaryColorCorrection&)>& change, bool continuous)
{
    SecondaryColorCorrection c = m_actions.get();
    change(c);
    m_actions.set(c, continuous);
    sync();
}

void SecondaryRow::rebuildBody()
{
    // The body's sync functions hold plain pointers to its controls, so they go before the column
    // is cleared. An open shape mask row has 11 functions and an open qualifier row 6; either way
    // the header's one is left.
    m_syncs.resize(std::min<qsizetype>(m_syncs.size(), 1));
    Kit::clear(m_bodyColumn);
    m_body->setVisible(m_expanded);
    // Runs before the early return so that the chevron also turns when the row closes.
    sync();
    if (!m_expanded)
        return;

    const bool shape = isShapeMask();
    if (shape) {
        addShapeMaskLines();
    } else {
        addQualifierLines();
    }
    // Saturation runs from -1 to 1 and is mapped onto the 0 to 1 track. A stored 0 sits at 0.5 and
    // reads "0.50", and dragging to 0.25 stores -0.5. The readout shows the track position, not
    // the stored value.
    addSliderLine(
        u"Sat"_s, [](const SecondaryColorCorrection& s) { return (s.saturation + 1.0) * 0.5; },
        [](SecondaryColorCorrection& s, double x) { s.saturation = 2.0 * x - 1.0; },
        [](const SecondaryColorCorrection& s) { return twoPlaces((s.saturation + 1.0) * 0.5); });

    m_bodyColumn->addWidget(buildLastRow(shape));
    // The new controls registered themselves after the first sync, and their readouts are still
    // blank until this one.
    sync();
}

// Invert, and for a shape mask how it blends.
QWidget* SecondaryRow::buildLastRow(bool shape)
{
    auto* last = new QWidget(m_body);
    auto* lastRow = Kit::row(last, QMargins(12, 0, 12, 0), 12);
    auto* invert = new BoundToggle(
        {[this] { return m_actions.get().invertMask; },
         [this](const bool& on) { write([on](SecondaryColorCorrection& s) { s.invertMask = on; }, false); }},
        u"Invert"_s, last);
    invert->setObjectName(u"invert"_s);
    lastRow->addWidget(invert);
    lastRow->addStretch(1);
    m_syncs.append([invert] { invert->sync(); });
    if (shape) {
        QStringList blends;
        for (const auto& b : EnumTraits<ShapeMaskBlend>::cases)
            blends << QString::fromLatin1(b.raw.data(), qsizetype(b.raw.size()));
        // As in the mode picker, the index is cast straight to the enum. A pick or a toggle is one
        // finished step, so it is written as not continuous, unlike a slider.
        auto* blend = new BoundMenuPicker(
            {[this] { return int(m_actions.get().maskBlend); },
             [this](const int& index) {
                 write([index](SecondaryColorCorrection& s) { s.maskBlend = ShapeMaskBlend(index); }, false);
             }},
            blends, last);
        blend->setObjectName(u"maskBlend"_s);
        blend->setFixedWidth(100);
        Kit::decorate(blend);
        lastRow->addWidget(blend);
        m_syncs.append([blend] { blend->sync(); });
    }
    return last;
}

// One slider line: label, track over 0…1, readout. `toPosition` and `fromPosition`
// map a field onto the track; `readout` is the text beside it.
void SecondaryRow::addSliderLine(const QString& label,
                                 std::function<double(const SecondaryColorCorrection&)> toPosition,
                                 std::function<void(SecondaryColorCorrection&, double)> fromPosition,
                                 std::function<QString(const SecondaryColorCorrection&)> readout)
{
    auto* holder = new QWidget(m_body);
    holder->setObjectName(u"line:"_s + label);
    auto* row = Kit::row(holder, QMargins(12, 0, 12, 0), 6);
    auto* title = Kit::label(label, 10, ORYNFontWeight::regular, Kit::grey(0.45), false, holder);
    title->setFixedWidth(44);
    row->addWidget(title);
    auto* slider = new BoundSlider({[this, toPosition] { return toPosition(m_actions.get()); },
                                    [this, fromPosition](const double& x) {
                                        // Capturing by reference works because write() runs the
                                        // change before it returns.
                                        write([&](SecondaryColorCorrection& s) { fromPosition(s, x); }, true);
                                    }},
                                   0.0, 1.0, holder);
    slider->setObjectName(u"slider:"_s + label);
    slider->setStyleSheet(Kit::accentSliderStyleSheet());
    row->addWidget(slider, 1);
    auto* value = Kit::label(QString(), 10, ORYNFontWeight::regular, Kit::grey(0.55), true, holder);
    value->setObjectName(u"readout:"_s + label);
    value->setFixedWidth(34);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    m_bodyColumn->addWidget(holder);
    // The readout is set here and not in the slider's callback, so a line also follows changes
    // made elsewhere: dragging the mask on the canvas moves the X and Y lines.
    m_syncs.append([this, slider, value, readout] {
        slider->sync();
        value->setText(readout(m_actions.get()));
    });
}

// A line whose track is the field itself.
void SecondaryRow::addFieldLine(const QString& label, double SecondaryColorCorrection::*field)
{
    // The value goes onto the track unscaled, so this suits only fields that range from 0 to 1. A
    // width of 0.4 sits at 0.4 and reads "0.40".
    addSliderLine(
        label, [field](const SecondaryColorCorrection& s) { return s.*field; },
        [field](SecondaryColorCorrection& s, double x) { s.*field = x; },
        [field](const SecondaryColorCorrection& s) { return twoPlaces(s.*field); });
}

// The shape: dragged on its canvas, or set line by line.
void SecondaryRow::addShapeMaskLines()
{
    auto* canvas = new SecondaryMaskCanvas([this] { return m_actions.get(); },
                                           [this](const QPointF& centre) {
                                               // Both coordinates go into one write, so a drag step
                                               // never stores a new X with an old Y.
                                               write(
                                                   [&](SecondaryColorCorrection& s) {
                                                       s.maskCenterX = centre.x();
                                                       s.maskCenterY = centre.y();
                                                   },
                                                   true);
                                           },
                                           m_body);
    m_bodyColumn->addWidget(canvas);
    // The canvas keeps no copy of the mask; a repaint reads the correction again.
    m_syncs.append([canvas] { canvas->update(); });
    addFieldLine(u"X"_s, &SecondaryColorCorrection::maskCenterX);
    addFieldLine(u"Y"_s, &SecondaryColorCorrection::maskCenterY);
    addFieldLine(u"Width"_s, &SecondaryColorCorrection::maskWidth);
    addFieldLine(u"Height"_s, &SecondaryColorCorrection::maskHeight);
    // Degrees from -180 to 180 are spread over the track: 0 sits in the middle, and 90 at (90 +
    // 180) / 360 = 0.75, which maps back to 360 * 0.75 - 180 = 90. Here the readout shows the
    // stored degrees.
    addSliderLine(
        u"Rotate"_s, [](const SecondaryColorCorrection& s) { return (s.maskRotation + 180.0) / 360.0; },
        [](SecondaryColorCorrection& s, double x) { s.maskRotation = 360.0 * x - 180.0; },
        [](const SecondaryColorCorrection& s) -> QString {
            return QString::asprintf("%.0f", s.maskRotation) + u"\u00B0"_s;
        });
    addFieldLine(u"Feather"_s, &SecondaryColorCorrection::maskFeather);
}

void SecondaryRow::addQualifierLines()
{
    // "Width" is also a label among the shape mask lines, but for another field. The object names
    // do not clash, as a body holds one set of lines or the other.
    addFieldLine(u"Center"_s, &SecondaryColorCorrection::qualifierCenter);
    addFieldLine(u"Width"_s, &SecondaryColorCorrection::qualifierWidth);
    addFieldLine(u"Soft"_s, &SecondaryColorCorrection::qualifierSoftness);
}

} // namespace oryn
