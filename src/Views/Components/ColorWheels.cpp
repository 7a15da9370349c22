/*
 * Turns drags on hue discs into offsets and reports three of them together. A disc writes through
 * its wheel's offset binding; in the section that binding stores the value in m_offsets and calls
 * the change callback with all three. Drawing goes the other way: the disc reads the binding
 * afresh on each paint, so a value changed from outside appears after the wheel's sync(). The
 * section also owns the scopes, which are built hidden and receive data whether or not they are
 * shown.
 */
#include "Views/Components/ColorWheels.h"

#include "Core/Store/EditGestureHold.h"
#include "Core/Style/KitGeometry.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/SliderRowRules.h"
#include "Core/Style/ZODColor.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKitLooks.h"

#include <QConicalGradient>
#include <QGraphicsBlurEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>

namespace oryn {

namespace {

// The draggable hue disc of one wheel. It keeps no offset of its own: setOffset() writes to the
// binding and paintEvent() reads it back, so the indicator shows whatever the binding accepted.
class Disc : public QWidget {
public:
    Disc(double radius, Binding<QSizeF>* offset, std::function<void()> changed, QWidget* parent)
        : QWidget(parent)
        , m_radius(radius)
        , m_offset(offset)
        , m_changed(std::move(changed))
    {
        // Room for the glow ring that overflows the disc by 3.5 pt on every side.
        setFixedSize(static_cast<int>(2 * radius + 8), static_cast<int>(2 * radius + 8));
        setCursor(Qt::CrossCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Press to release is one gesture: the editor keeps the drag as one undo step.
        m_gesture.begin();
        // Later moves are measured from this point, not from the disc's centre. Pressing at (50,
        // 50) and dragging to (80, 45) gives the offset (30, -5), wherever the indicator stood
        // before.
        m_press = e->position();
        setOffset(QSizeF(0, 0));
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_gesture.end(); }
    // Mouse tracking is off by default, so moves arrive only while a button is held and m_press is
    // already set.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPointF d = e->position() - m_press;
        setOffset(QSizeF(d.x(), d.y()));
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const auto ind = ColorWheelIndicator::forOffset(m_offset->get(), m_radius);
        const QColor glow = ind.glowColor();
        if (glow.alpha() > 0) {
            // A soft ring: a few widening strokes at falling opacity stand in for the blur.
            for (int k = 2; k >= 0; --k) {
                // The widest stroke is drawn first: widths 7 and 5 at 35 % of the glow's alpha,
                // then width 3 at its full alpha on top.
                QColor g = glow;
                g.setAlphaF(glow.alphaF() * (k == 0 ? 1.0f : 0.35f));
                p.setPen(QPen(g, 3 + 2 * k));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(c, m_radius + 2, m_radius + 2);
            }
        }
        const QRectF disc(c.x() - m_radius, c.y() - m_radius, 2 * m_radius, 2 * m_radius);
        // The angular gradient runs clockwise on screen from the right, like the hue maths.
        QConicalGradient hue(c, 0);
        // QConicalGradient runs counter-clockwise, so each hue goes in at 1 - s to reverse it. Hue
        // 0.33 lands at 0.67, about 241° counter-clockwise, which is 119° clockwise. Capping the
        // last hue just under 1 keeps both ends red, so no seam shows on the right.
        const double stops[] = {0, 0.16, 0.33, 0.5, 0.66, 0.83, 1.0};
        for (double s : stops)
            hue.setColorAt(1.0 - s, QColor::fromHsvF(static_cast<float>(std::min(s, 0.9999)), 1.0f, 0.7f));
        p.setPen(Qt::NoPen);
        p.setBrush(hue);
        p.drawEllipse(disc);
        // Grey in the middle fades to nothing at the rim, so the hues look weakest near the
        // centre, where the offset is small.
        QRadialGradient centre(c, m_radius);
        centre.setColorAt(0, ZODColor::literal(0.3, 0.3, 0.3));
        centre.setColorAt(1, Qt::transparent);
        p.setBrush(centre);
        p.drawEllipse(disc);
        p.setPen(QPen(ZODColor::borderSubtle(), 0.5));
        p.setBrush(Qt::NoBrush);
        // Insetting by half the pen width keeps the 0.5-wide border within the disc.
        p.drawEllipse(disc.adjusted(0.25, 0.25, -0.25, -0.25));
        const QPointF dot = c + ind.position;
        p.setPen(Qt::NoPen);
        // The translucent black circle is 1 wider in radius than the dot above it, which leaves a
        // dark rim that separates the dot from bright hues.
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.3f));
        p.drawEllipse(dot, 5, 5);
        p.setBrush(ZODColor::textPrimary());
        p.drawEllipse(dot, 4, 4);
    }

private:
    // The order matters: the binding is written before the repaint is requested and before the
    // callback runs, so both see the new offset. The value is passed on unclamped.
    void setOffset(QSizeF o)
    {
        m_offset->set(o);
        update();
        if (m_changed)
            m_changed();
    }

    double m_radius;
    // Borrowed from the ORYNColorWheel that creates the disc; it points at that wheel's m_offset
    // member and must not outlive it.
    Binding<QSizeF>* m_offset;
    std::function<void()> m_changed;
    QPointF m_press;
    EditGestureHold m_gesture;
};

QLabel* tinyLabel(const QString& text, const QFont& f, const QColor& c, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setFont(f);
    // By style sheet, so no palette an ancestor's sheet or the application sets can override it.
    PanelKit::styleLook(l, {.normal = {.text = PanelKit::SheetColour::rgbaReal(c)}});
    return l;
}

} // namespace

ORYNColorWheel::ORYNColorWheel(const QString& label, Binding<QSizeF> offset, Binding<double> saturation, double radius,
                               QWidget* parent)
    : QWidget(parent)
    , m_offset(std::move(offset))
    , m_saturation(std::move(saturation))
    , m_radius(radius)
{
    auto* col = vstack(this, 4, {}, Qt::AlignHCenter);
    m_disc = new Disc(radius, &m_offset, {}, this);
    col->addWidget(m_disc, 0, Qt::AlignHCenter);
    col->addWidget(tinyLabel(label, ORYNType::systemFont(9, ORYNFontWeight::medium), ZODColor::textSecondary(), this),
                   0, Qt::AlignHCenter);
    // Created without a parent and adopted by addLayout() at the end, so the widgets in it are
    // given this wheel as parent explicitly.
    auto* row = hstack(nullptr, 4);
    row->addWidget(tinyLabel(QStringLiteral("Sat"), ORYNType::systemFont(8), ZODColor::textDisabled(), this));
    // Wraps the caller's binding so that a slider change also refreshes the number beside it. The
    // setter uses m_satValue, which is assigned only after the slider is built, so it must not run
    // before then.
    Binding<double> own{[this] { return m_saturation.get(); },
                        [this](const double& v) {
                            m_saturation.set(v);
                            m_satValue->setText(SliderRowRules::fixed0(v));
                        }};
    m_sat = new BoundSlider(own, -100, 100, this);
    // What the caption and the number leave of the disc's width: a radius of 44 gives 48. The
    // radius has to stay above 20 for a positive width.
    m_sat->setFixedWidth(static_cast<int>(2 * radius - 40));
    m_satValue = tinyLabel(SliderRowRules::fixed0(m_saturation.get()),
                           ORYNType::systemFont(8, ORYNFontWeight::regular, true), ZODColor::textSecondary(), this);
    m_satValue->setFixedWidth(24);
    m_satValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_sat);
    row->addWidget(m_satValue);
    col->addLayout(row);
}

void ORYNColorWheel::sync()
{
    m_sat->sync();
    // The slider's own sync() does not write its binding, so the wrapper's setter does not run and
    // the number has to be refreshed here.
    m_satValue->setText(SliderRowRules::fixed0(m_saturation.get()));
    m_disc->update();
}

ORYNColorWheelsSection::ORYNColorWheelsSection(WheelChange onWheelChange, std::optional<ScopeViewData> scopeData,
                                               QWidget* parent, double wheelRadius)
    : QWidget(parent)
    , m_onWheelChange(std::move(onWheelChange))
{
    auto* col = vstack(this, 12, QMargins(0, 4, 0, 4));
    auto* wheels = hstack(nullptr, 8);
    const QString names[3] = {QStringLiteral("Shadows"), QStringLiteral("Midtones"), QStringLiteral("Highlights")};
    for (int i = 0; i < 3; ++i) {
        Binding<QSizeF> offset{[this, i] { return m_offsets[i]; },
                               [this, i](const QSizeF& o) {
                                   // An unchanged offset is not reported. Pressing on a wheel that
                                   // already rests at zero therefore calls nothing.
                                   if (m_offsets[i] == o)
                                       return;
                                   m_offsets[i] = o;
                                   if (m_onWheelChange)
                                       m_onWheelChange(m_offsets[0], m_offsets[1], m_offsets[2]);
                               }};
        // Saturation stays in m_sat and does not trigger the callback.
        Binding<double> sat{[this, i] { return m_sat[i]; }, [this, i](const double& v) { m_sat[i] = v; }};
        m_wheels[i] = new ORYNColorWheel(names[i], offset, sat, wheelRadius, this);
        // The section reports only the offsets, so a saturation value would reach
        // nothing: the slider is shown off-limits, saying why.
        BoundSlider* slider = m_wheels[i]->saturationSlider();
        slider->setEnabled(false);
        slider->setToolTip(kSaturationUnavailable);
        wheels->addWidget(m_wheels[i]);
    }
    col->addLayout(wheels);

    auto* toggle = new QPushButton(this);
    // Flat and without a style sheet of its own: a sheet on the button would drop the
    // palette its label is coloured with, leaving the label in the button's text colour.
    toggle->setFlat(true);
    auto* trow = hstack(toggle, 4);
    m_chevron = new SymbolView(QStringLiteral("chevron.right"), 9, ZODColor::textSecondary(), toggle);
    trow->addWidget(m_chevron);
    trow->addWidget(
        tinyLabel(QStringLiteral("Video Scopes"), ORYNType::systemFont(10), ZODColor::textSecondary(), toggle));
    trow->addStretch(1);
    connect(toggle, &QPushButton::clicked, this, &ORYNColorWheelsSection::toggleScopes);
    col->addWidget(toggle);

    m_scopes = new QWidget(this);
    auto* srow = hstack(m_scopes, 8);
    m_vectorscope = new ORYNVectorscopeView(scopeData, m_scopes);
    m_parade = new ORYNRGBParadeView(scopeData, m_scopes);
    srow->addWidget(m_vectorscope);
    srow->addWidget(m_parade, 1);
    // Matches the initial m_showScopes of false and the right-pointing chevron; toggleScopes()
    // changes the three together.
    m_scopes->hide();
    col->addWidget(m_scopes);
}

void ORYNColorWheelsSection::setScopeData(const std::optional<ScopeViewData>& scopeData)
{
    // Updates both views even while they are hidden, so opening the scopes shows the latest data.
    m_vectorscope->setData(scopeData);
    m_parade->setData(scopeData);
}

void ORYNColorWheelsSection::toggleScopes()
{
    m_showScopes = !m_showScopes;
    m_chevron->setSymbol(m_showScopes ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    m_scopes->setVisible(m_showScopes);
}

} // namespace oryn
