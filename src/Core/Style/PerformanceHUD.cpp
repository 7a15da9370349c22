/*
 * Samples drawing rate and resident memory on a repeating scheduler task and announces updates
 * through `changed`. The overlay counts frames between samples; `sample` turns the count into a
 * rate and resets it. Visibility is read from the user defaults at construction and written back
 * by `setVisible`.
 */
#include "Core/Style/PerformanceHUD.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QFile>

#include <unistd.h>

namespace oryn {

PerformanceHUD& PerformanceHUD::shared()
{
    static PerformanceHUD instance(nullptr, Scheduler::shared(), readResidentBytes);
    return instance;
}

PerformanceHUD::PerformanceHUD(UserDefaults* defaults, Scheduler& scheduler,
                               std::function<std::optional<qint64>()> residentBytes, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
    , m_residentBytes(std::move(residentBytes))
{
    // Set before sampling starts, so the first interval is measured from construction rather than
    // from zero on the scheduler's clock.
    m_lastSampleAt = nowSeconds();
    m_visible = userDefaults().boolValue(visibleKey).value_or(false);
    startSampling();
}

PerformanceHUD::~PerformanceHUD()
{
    if (m_timer)
        m_scheduler.cancel(m_timer);
}

UserDefaults& PerformanceHUD::userDefaults() const
{
    return m_defaults ? *m_defaults : UserDefaults::shared();
}

void PerformanceHUD::setVisible(bool visible)
{
    // The member changes before the signal, so listeners read the new value; the defaults are
    // written only after they have run.
    m_visible = visible;
    Q_EMIT changed();
    userDefaults().setBool(visibleKey, visible);
}

void PerformanceHUD::setLastAIInferenceMs(double ms)
{
    m_lastAIInferenceMs = ms;
    Q_EMIT changed();
}

void PerformanceHUD::startSampling()
{
    // Each run schedules the next one, and m_timer is replaced with the new id, so the destructor
    // cancels the task that is actually pending.
    m_timer = scheduleFor(m_scheduler, 500, this, [this] {
        sample();
        startSampling();
    });
}

// Samples are timed on the same clock that schedules them.
double PerformanceHUD::nowSeconds() const
{
    return static_cast<double>(m_scheduler.now()) / 1000.0;
}

void PerformanceHUD::sample()
{
    const double now = nowSeconds();
    const double elapsed = now - m_lastSampleAt;
    // Avoids dividing by zero: without elapsed time the previous rate stands. 30 frames in 0.5 s
    // give 60.
    if (elapsed > 0)
        m_fps = m_frameCounter / elapsed;
    m_frameCounter = 0;
    m_lastSampleAt = now;
    const auto bytes = m_residentBytes ? m_residentBytes() : std::nullopt;
    // A failed read shows as 0 MB, not as the last known value.
    m_memoryMB = bytes ? static_cast<double>(*bytes) / 1024.0 / 1024.0 : 0.0;
    Q_EMIT changed();
}

std::optional<qint64> PerformanceHUD::readResidentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return std::nullopt;
    bool ok = false;
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes make
    // 104857600 bytes, or 100 MB.
    const qint64 pages = fields[1].toLongLong(&ok);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!ok || pages < 0 || pageSize <= 0)
        return std::nullopt;
    return pages * static_cast<qint64>(pageSize);
}

} // namespace oryn
