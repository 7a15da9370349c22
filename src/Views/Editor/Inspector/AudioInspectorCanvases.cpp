#include "Core/Style/ZODColor.h"
#include "Views/Editor/Inspector/AudioWaveformView.h"
#include "Views/Editor/Inspector/EQCurveView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn {

EQCurveView::EQCurveView(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void EQCurveView::setGains(const EQBandGains& gains)
{
    if (gains == m_gains)
        return;
    m_gains = gains;
    update();
}

void EQCurveView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 4, 4);
    p.setClipPath(clip);
    p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgDeep(), 0.28));
    const double m = h * 0.5;
    const double a = m - 3;
    const auto y = [&](double g) { return m + a * (g / -12); };
    for (double g : {-12.0, -6.0, 0.0, 6.0, 12.0}) {
        p.setPen(QPen(ZODColor::withOpacity(Qt::white, g == 0 ? 0.18 : 0.07), g == 0 ? 0.75 : 0.4));
        p.drawLine(QPointF(0, y(g)), QPointF(w, y(g)));
    }
    p.setPen(QPen(ZODColor::withOpacity(Qt::white, 0.07), 0.4));
    for (double f : {0.23299, 0.56632, 0.89966})
        p.drawLine(QPointF(f * w, 0), QPointF(f * w, h));

    const int n = std::max(int(w), 1);
    QPainterPath curve;
    for (int x = 0; x <= n; ++x) {
        const QPointF pt(x, y(AudioInspectorRules::clampedGain(m_gains, AudioInspectorRules::curveFrequency(x, w))));
        if (x == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
    }
    QPainterPath fill = curve;
    fill.lineTo(w, m);
    fill.lineTo(0, m);
    fill.closeSubpath();
    p.fillPath(fill, ZODColor::withOpacity(ZODColor::accent(), 0.13));
    p.strokePath(curve, QPen(ZODColor::withOpacity(ZODColor::accent(), 0.85), 1.5));

    QFont font = p.font();
    font.setPixelSize(7);
    p.setFont(font);
    p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.3));
    const QRectF labels(8, h - 4 - 9, w - 16, 9);
    p.drawText(labels, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("100"));
    p.drawText(labels, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("1k"));
    p.drawText(labels, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("10k"));
}

AudioWaveformView::AudioWaveformView(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AudioWaveformView::setSamples(QList<float> samples)
{
    m_samples = std::move(samples);
    update();
}

void AudioWaveformView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), 4, 4);
    p.setClipPath(clip);
    p.fillRect(rect(), ZODColor::bgDeep());
    const qsizetype n = m_samples.size();
    const qsizetype stride = AudioInspectorRules::waveformStride(n, w);
    if (n == 0 || stride == 0)
        return;
    const double m = h * 0.5;
    QPainterPath upper(QPointF(0, m));
    QPainterPath lower(QPointF(0, m));
    for (qsizetype i = 0; i < n; i += stride) {
        const float s = std::isfinite(m_samples[i]) ? m_samples[i] : 0.0f;
        const double x = w * double(i) / double(n);
        upper.lineTo(x, m - 0.9 * m * s);
        lower.lineTo(x, m + 0.9 * m * s);
    }
    p.strokePath(upper, QPen(ZODColor::withOpacity(ZODColor::roleMusic(), 0.8), 1));
    p.strokePath(lower, QPen(ZODColor::withOpacity(ZODColor::roleMusic(), 0.5), 0.8));
}

} // namespace oryn
