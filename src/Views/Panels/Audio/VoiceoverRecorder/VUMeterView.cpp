#include "Views/Panels/Audio/VoiceoverRecorder/VUMeterView.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

VUMeterView::VUMeterView(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VUMeterView::setLevel(float level, bool isRecording)
{
    level = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    if (level == m_level && isRecording == m_recording)
        return;
    m_level = level;
    m_recording = isRecording;
    update();
}

void VUMeterView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QPainterPath track;
    track.addRoundedRect(box, 4, 4);
    p.fillPath(track, ZODColor::bgLift());
    if (m_level > 0) {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setColorAt(0.0, Kit::systemGreen());
        gradient.setColorAt(1.0 / 3, Kit::systemYellow());
        gradient.setColorAt(2.0 / 3, Kit::systemOrange());
        gradient.setColorAt(1.0, Kit::systemRed());
        QPainterPath bar;
        bar.addRoundedRect(QRectF(box.left(), box.top(), box.width() * m_level, box.height()), 4, 4);
        p.fillPath(bar, gradient);
    }
    for (const double tick : {0.5, 0.75, 0.9})
        p.fillRect(QRectF(box.width() * tick, 0, 1, box.height()), ZODColor::withOpacity(ZODColor::textPrimary(), 0.2));
    if (m_recording) {
        QFont font = p.font();
        font.setPointSizeF(7);
        font.setWeight(QFont::Black);
        font.setStyleHint(QFont::Monospace);
        font.setFamily(QStringLiteral("monospace"));
        p.setFont(font);
        const QRectF text = p.fontMetrics().boundingRect(QStringLiteral("REC"));
        const QRectF badge(4, (box.height() - text.height() - 2) / 2, text.width() + 8, text.height() + 2);
        QPainterPath shape;
        shape.addRoundedRect(badge, 4, 4);
        p.fillPath(shape, ZODColor::red());
        p.setPen(ZODColor::textPrimary());
        p.drawText(badge, Qt::AlignCenter, QStringLiteral("REC"));
    }
}

} // namespace oryn
