#include "Views/Components/PanelSwitch.h"

#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QSignalBlocker>

namespace oryn {

PanelSwitch::PanelSwitch(Binding<bool> value, QWidget* parent)
    : QAbstractButton(parent)
    , m_value(std::move(value))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { m_value.set(on); });
    sync();
}

void PanelSwitch::sync()
{
    const QSignalBlocker block(this);
    setChecked(m_value.get());
    update();
}

QSize PanelSwitch::sizeHint() const
{
    // The platform switch (38 × 22) at 70 %.
    return {27, 16};
}

void PanelSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? ZODColor::accent() : ZODColor::bgHi());
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 3;
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}

} // namespace oryn
