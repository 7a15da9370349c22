/*
 * Keeps one settings record and turns it into short texts for display. Edits run on a copy that
 * replaces the record only after passing the checks, so listeners never see a half-made change.
 * The readouts are computed on each call from the record and the source length.
 */
#include "Core/Store/Motion/TimelapseStore.h"

#include "Platform/Foundation/PrintfText.h"

#include <cmath>
#include <limits>

namespace oryn {

TimelapseStore::TimelapseStore(QObject* parent)
    : QObject(parent)
{
}

void TimelapseStore::edit(const std::function<void(TimelapseSettings&)>& change)
{
    // One bad number rejects the whole edit, including other fields `change` set in the same call.
    TimelapseSettings next = m_settings;
    change(next);
    // A control that hands over something that is not a number changes nothing.
    for (const double v :
         {next.speedMultiplier, next.deflickerStrength, next.motionBlurAmount, next.rampInSeconds, next.rampOutSeconds})
        if (!std::isfinite(v))
            return;
    if (next == m_settings)
        return;
    m_settings = next;
    Q_EMIT changed();
}

void TimelapseStore::setOriginalDurationSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0 || seconds == m_originalDurationSeconds)
        return;
    m_originalDurationSeconds = seconds;
    Q_EMIT changed();
}

const QList<TimelapseSpeedPreset>& TimelapseStore::speedPresets()
{
    // Built on the first call and shared by all stores afterwards, so the returned reference stays
    // valid.
    static const QList<TimelapseSpeedPreset> presets = [] {
        QList<TimelapseSpeedPreset> list;
        for (const double m : {2, 4, 8, 10, 16, 30, 60, 120, 240, 600, 1800, 3600})
            list.append({QString::number(m) + QChar(0x00D7), m});
        return list;
    }();
    return presets;
}

QString TimelapseStore::speedLabel() const
{
    const double s = m_settings.speedMultiplier;
    // The larger limit comes first because 3600 also passes the test for 60. At 120 the text is
    // "120x (1min→0.5s)".
    if (s >= 3600)
        return PrintfText::format("%.0fx (1hr\u21921s)", s);
    if (s >= 60)
        return PrintfText::format("%.0fx (1min\u2192%.1fs)", s, 60.0 / s);
    return PrintfText::format("%.0fx", s);
}

QString TimelapseStore::sourceText() const
{
    const double d = m_originalDurationSeconds;
    // A qint64 ends near 9.22e18, and converting a larger double to it is undefined.
    if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
        return QStringLiteral("—");
    return QString::number(qint64(std::trunc(d))) + u's';
}

QString TimelapseStore::outputText() const
{
    const double s = m_settings.speedMultiplier;
    return s > 0 ? PrintfText::format("%.1fs", m_originalDurationSeconds / s) : QStringLiteral("—");
}

QString TimelapseStore::fpsText() const
{
    return PrintfText::format("%.0f", m_settings.outputFPS);
}

bool TimelapseStore::presetActive(const TimelapseSpeedPreset& preset) const
{
    // 2.4 matches the chip for 2, while 2.5 matches none. The chips lie at least 2 apart, so at
    // most one matches.
    return std::abs(m_settings.speedMultiplier - preset.multiplier) < 0.5;
}

} // namespace oryn
