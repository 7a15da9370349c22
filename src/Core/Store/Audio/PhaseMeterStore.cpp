#include "Core/Store/Audio/PhaseMeterStore.h"

#include "Platform/Foundation/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

double fraction(double rms)
{
    if (!(rms > 0))
        return 0;
    return std::clamp((20.0 * std::log10(rms) + 60.0) / 60.0, 0.0, 1.0);
}

double decibels(double energy, qint64 frames)
{
    return energy > 0 && frames > 0 ? 10.0 * std::log10(energy / double(frames)) : -60.0;
}

} // namespace

PhaseMeterStore::PhaseMeterStore(AudioMeterTap& tap, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_tap(tap)
    , m_scheduler(scheduler)
{
}

PhaseMeterStore::~PhaseMeterStore()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
}

QString PhaseMeterStore::correlationLabel() const
{
    if (!m_hasSignal)
        return QStringLiteral("No Signal");
    if (m_correlation > 0.7)
        return QStringLiteral("In Phase");
    if (m_correlation > 0.3)
        return QStringLiteral("Slight Spread");
    if (m_correlation > 0)
        return QStringLiteral("Wide Spread");
    if (m_correlation > -0.3)
        return QStringLiteral("Phase Issues");
    return QStringLiteral("Out of Phase!");
}

double PhaseMeterStore::correlation(double sumLR, double sumLL, double sumRR)
{
    const double denominator = std::sqrt(sumLL * sumRR);
    if (!(denominator > 0))
        return 0;
    return std::clamp(sumLR / denominator, -1.0, 1.0);
}

void PhaseMeterStore::start()
{
    if (m_isRunning)
        return;
    m_isRunning = true;
    m_listener = m_tap.listen(false);
    scheduleTick();
    Q_EMIT changed();
}

void PhaseMeterStore::stop()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
    m_timer = 0;
    m_listener.reset();
    if (!m_isRunning)
        return;
    m_isRunning = false;
    Q_EMIT changed();
}

void PhaseMeterStore::scheduleTick()
{
    m_timer = m_scheduler.schedule(kTickMs, [this] {
        m_timer = 0;
        if (!m_isRunning)
            return;
        tick();
        scheduleTick();
    });
}

void PhaseMeterStore::tick()
{
    if (!m_listener)
        return;
    const MeterReading r = m_listener->take();
    if (r.frames <= 0 || !(r.sumLL + r.sumRR > 0))
        return; // nothing played, or silence: the last picture holds
    m_hasSignal = true;
    m_correlation = correlation(r.sumLR, r.sumLL, r.sumRR);
    // Mid (L+R)/2 and side (L−R)/2 energies from the same sums.
    const double frames = double(r.frames);
    const double mid = std::max(0.0, (r.sumLL + r.sumRR + 2.0 * r.sumLR) / 4.0 / frames);
    const double side = std::max(0.0, (r.sumLL + r.sumRR - 2.0 * r.sumLR) / 4.0 / frames);
    m_midLevel = fraction(std::sqrt(mid));
    m_sideLevel = fraction(std::sqrt(side));
    m_balance = (decibels(r.sumLL, r.frames) - decibels(r.sumRR, r.frames)) / 30.0;
    m_points.clear();
    for (const QPointF& pair : r.pairs)
        m_points.push_back(QPointF((pair.x() - pair.y()) * 0.5, (pair.x() + pair.y()) * 0.5));
    Q_EMIT changed();
}

} // namespace oryn
