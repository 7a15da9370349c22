#include "Views/Panels/Color/ColorWheels/ORYNColorWheelPanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kWheelSide = 90;

// The hue disc in 2° sectors of 25 rings, drawn once per size.
QPixmap discOf(QSize size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double radius = std::min(c.x(), c.y());
    const auto at = [&](double r, double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    };
    for (int a0 = 0; a0 < 360; a0 += 2) {
        for (int i = 0; i < 25; ++i) {
            const double f = 0.04 * i;
            const double inner = radius * f, outer = std::min(radius * (f + 0.04), radius);
            QPolygonF cell{at(inner, a0), at(outer, a0), at(outer, a0 + 2.2), at(inner, a0 + 2.2)};
            p.setBrush(QColor::fromHsvF(float(a0 / 360.0), float(std::min(f + 0.02, 1.0)), 0.85f));
            p.drawPolygon(cell);
        }
    }
    return pixmap;
}

class WheelCanvas : public QWidget {
public:
    WheelCanvas(ORYNColorWheelPanel* panel, int index, QWidget* parent)
        : QWidget(parent)
        , m_panel(panel)
        , m_index(index)
    {
        setFixedSize(kWheelSide, kWheelSide);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_disc.isNull() || m_disc.deviceIndependentSize().toSize() != size()
            || m_disc.devicePixelRatio() != devicePixelRatioF())
            m_disc = discOf(size(), devicePixelRatioF());
        p.drawPixmap(0, 0, m_disc);
        const QPointF c(width() / 2.0, height() / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::white(), 153 / 255.0));
        p.drawEllipse(c, 4, 4);
        const QPointF handle = m_panel->wheelStore().handlePosition(m_index, size());
        p.setBrush(ZODColor::white());
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::black(), 128 / 255.0), 1));
        p.drawEllipse(handle, 5, 5);
        const bool active = m_panel->wheelStore().activeRegion() == m_index;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(active ? ZODColor::accent() : ZODColor::border(), 1.5));
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
    void mousePressEvent(QMouseEvent* e) override { m_panel->pressWheel(m_index, e->position()); }
    void mouseMoveEvent(QMouseEvent* e) override { m_panel->moveWheel(m_index, e->position()); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_panel->releaseWheel(m_index, e->position()); }

private:
    ORYNColorWheelPanel* m_panel;
    int m_index;
    QPixmap m_disc;
};

} // namespace

ORYNColorWheelPanel::ORYNColorWheelPanel(const std::array<ColorWheelRegion, 3>& regions, Commit onCommit,
                                         QWidget* parent)
    : QWidget(parent)
    , m_store(new ColorWheelStore(this))
    , m_onCommit(std::move(onCommit))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    m_store->setRegions(regions);
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 300));
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    auto* wheels = new QWidget(this);
    QHBoxLayout* wheelRow = Kit::row(wheels, {}, 12);
    for (int i = 0; i < 3; ++i) {
        auto* control = new QWidget(wheels);
        QVBoxLayout* c = Kit::column(control, {}, 8);
        m_titles[size_t(i)] = Kit::label(m_store->region(i).label, 10, ORYNFontWeight::semibold,
                                         ZODColor::textSecondary(), false, control);
        c->addWidget(m_titles[size_t(i)], 0, Qt::AlignHCenter);
        m_wheels[size_t(i)] = new WheelCanvas(this, i, control);
        c->addWidget(m_wheels[size_t(i)], 0, Qt::AlignHCenter);
        auto* brightness = new QWidget(control);
        QHBoxLayout* b = Kit::row(brightness, {}, 4);
        auto* caption = Kit::label(m_store->region(i).brightnessLabel(), 9, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, brightness);
        caption->setFixedWidth(22);
        b->addWidget(caption);
        m_sliders[size_t(i)] = new BoundSlider(Binding<double>{[this, i] { return m_store->region(i).brightness; },
                                                               [this, i](const double& v) {
                                                                   const double before = m_store->region(i).brightness;
                                                                   m_store->setBrightness(i, v);
                                                                   if (m_store->region(i).brightness != before)
                                                                       hand(true);
                                                               }},
                                               -1, 1, brightness);
        b->addWidget(m_sliders[size_t(i)], 1);
        m_values[size_t(i)] = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, brightness);
        m_values[size_t(i)]->setFixedWidth(32);
        b->addWidget(m_values[size_t(i)]);
        c->addWidget(brightness);
        m_readouts[size_t(i)] = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, control);
        c->addWidget(m_readouts[size_t(i)], 0, Qt::AlignHCenter);
        wheelRow->addWidget(control, 1);
    }
    column->addWidget(wheels);
    auto* resetRow = new QWidget(this);
    QHBoxLayout* r = Kit::row(resetRow);
    r->addStretch(1);
    m_resetAll = Kit::plainButton(u"Reset All"_s, 10, ZODColor::textSecondary(), resetRow);
    r->addWidget(m_resetAll);
    column->addWidget(resetRow);
    column->addStretch(1);
    connect(m_resetAll, &QPushButton::clicked, this, [this] {
        const auto before = m_store->regions();
        m_store->resetAll();
        if (m_store->regions() != before)
            hand(false);
    });
    m_sync->observe(m_store, &ColorWheelStore::changed);
    sync();
}

ORYNColorWheelPanel::~ORYNColorWheelPanel() = default;

void ORYNColorWheelPanel::showRegions(const std::array<ColorWheelRegion, 3>& regions)
{
    if (!m_dragging && !m_gesture.isHeld())
        m_store->setRegions(regions);
}

void ORYNColorWheelPanel::syncNow()
{
    m_sync->flush();
}

void ORYNColorWheelPanel::sync()
{
    for (int i = 0; i < 3; ++i) {
        const ColorWheelRegion& region = m_store->region(i);
        const bool active = m_store->activeRegion() == i;
        Kit::setTextColour(m_titles[size_t(i)], active ? ZODColor::accent() : ZODColor::textSecondary());
        m_readouts[size_t(i)]->setText(region.readout());
        m_values[size_t(i)]->setText(QString::asprintf("%+.2f", region.brightness));
        const QColor tint = region.brightness < 0 ? Kit::systemBlue() : Kit::systemOrange();
        Kit::setSheet(m_sliders[size_t(i)],
                      Kit::sliderSheet({.groove = 3,
                                        .track = ZODColor::bgLift(),
                                        .trackRadius = 1,
                                        .fill = tint,
                                        .handle = ZODColor::textPrimary(),
                                        .handleSize = 10}));
        {
            const QSignalBlocker block(m_sliders[size_t(i)]);
            m_sliders[size_t(i)]->sync();
        }
        m_wheels[size_t(i)]->update();
    }
}

void ORYNColorWheelPanel::hand(bool continuous)
{
    if (m_onCommit)
        m_onCommit(*m_store, continuous);
}

void ORYNColorWheelPanel::pressWheel(int index, QPointF at)
{
    m_store->setActiveRegion(index);
    m_dragging = true;
    m_gesture.begin();
    moveWheel(index, at);
}

void ORYNColorWheelPanel::moveWheel(int index, QPointF at)
{
    if (!m_dragging)
        return;
    const auto before = m_store->regions();
    m_store->updateFromPoint(index, at, m_wheels[size_t(index)]->size());
    if (m_store->regions() != before)
        hand(true);
}

void ORYNColorWheelPanel::releaseWheel(int index, QPointF at)
{
    if (!m_dragging)
        return;
    moveWheel(index, at);
    m_dragging = false;
    m_gesture.end();
}

} // namespace oryn
