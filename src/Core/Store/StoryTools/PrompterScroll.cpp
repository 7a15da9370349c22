#include "Core/Store/StoryTools/PrompterScroll.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

namespace oryn {

PrompterScroll::PrompterScroll(double speed, QObject* parent)
    : PrompterScroll(speed, {}, parent)
{
    m_clock = [] {
        static QElapsedTimer since = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return since.nsecsElapsed();
    };
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PrompterScroll::step);
}

PrompterScroll::PrompterScroll(double speed, Clock clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_speed(speed)
{
}

PrompterScroll::~PrompterScroll() = default;

void PrompterScroll::measure(double height)
{
    if (m_measured || !std::isfinite(height) || height <= 0)
        return;
    m_measured = true;
    m_textHeight = height;
}

void PrompterScroll::setRunning(bool on)
{
    if (on == m_running)
        return;
    m_running = on;
    if (on) {
        m_runSpeed = std::isfinite(m_speed) ? m_speed : 0;
        m_startOffset = m_offset;
        m_startTime = m_clock();
        if (m_timer)
            m_timer->start();
    } else if (m_timer) {
        m_timer->stop();
    }
    Q_EMIT changed();
}

void PrompterScroll::step()
{
    if (!m_running)
        return;
    const qint64 now = m_clock();
    m_offset = m_startOffset - m_runSpeed * double(now - m_startTime) / 1e9;
    if (std::abs(m_offset) > m_textHeight) {
        // Back to the start; the motion goes on from there.
        m_offset = 0;
        m_startOffset = 0;
        m_startTime = now;
    }
    Q_EMIT changed();
}

} // namespace oryn
