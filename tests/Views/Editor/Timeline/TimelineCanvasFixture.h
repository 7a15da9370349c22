#pragma once

#include "Core/Store/StoreFixtures.h"
#include "Media/ThumbnailCache.h"
#include "Media/WaveformCache.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace oryn::test {

/// Filmstrip frames that show where in the file they come from: a hue ramp
/// with the frame number, so a render tells which part of an asset a clip shows.
inline QList<QImage> syntheticFilmstrip(int count)
{
    QList<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage img(160, 90, QImage::Format_RGB32);
        img.fill(QColor::fromHsvF(float(i) / float(count) * 0.8f, 0.55f, 0.75f));
        QPainter p(&img);
        p.setPen(QColor(20, 20, 24));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QPointF(80 + 40 * std::sin(i * 0.7), 45), 28, 28);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPixelSize(22);
        p.setFont(f);
        p.drawText(img.rect(), Qt::AlignBottom | Qt::AlignRight, QString::number(i));
        frames.append(img);
    }
    return frames;
}

/// A loudness outline with phrases and pauses, 2,000 values as the cache keeps.
inline QList<float> syntheticWaveform(int seed)
{
    QList<float> v;
    for (int i = 0; i < 2000; ++i) {
        const double phrase = std::abs(std::sin(i * 0.011 + seed));
        const double grain = 0.55 + 0.45 * std::abs(std::sin(i * 0.37 + seed * 3));
        v.append(float(phrase * grain));
    }
    return v;
}

/// A mouse drag in the canvas's viewport with the button held through the moves.
inline void drag(QWidget* viewport, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}, int steps = 4)
{
    QTest::mousePress(viewport, Qt::LeftButton, mods, from);
    for (int i = 1; i <= steps; ++i) {
        const QPointF p = QPointF(from) + (QPointF(to - from) * i / steps);
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, mods, to);
}

inline void hover(QWidget* viewport, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

} // namespace oryn::test
