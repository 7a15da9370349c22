/*
 * Keeps the entries sorted by start as they are added, so a lookup walks them once and stops at
 * the first one still ahead.
 */
#include "Platform/Media/ValueRamp.h"

#include <algorithm>

namespace oryn {

void ValueRamp::setValue(float value, MediaTime at)
{
    setRamp(value, value, at, MediaTime::zero());
}

void ValueRamp::setRamp(float from, float to, MediaTime start, MediaTime duration)
{
    const Entry entry{start, duration, from, to};
    // Landing after entries with an equal start lets the one added last win.
    auto it = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                               [](const Entry& a, const Entry& b) { return a.start < b.start; });
    m_entries.insert(it, entry);
}

float ValueRamp::valueAt(MediaTime time) const
{
    float value = m_initial;
    for (const Entry& e : m_entries) {
        if (time < e.start)
            break;
        const double length = e.duration.seconds();
        const double into = time.seconds() - e.start.seconds();
        // A zero length skips the division. A ramp from 0 to 1 over 4 s, read 1 s in, gives 0.25.
        if (length > 0.0 && into < length)
            value = static_cast<float>(e.from + (e.to - e.from) * (into / length));
        else
            value = e.to;
    }
    return value;
}

} // namespace oryn
