#pragma once

#include "Platform/Media/MediaTime.h"

#include <QList>

namespace oryn {

/// A value over time made of set points and linear ramps, like the volume and
/// opacity automation of a mix: before the first entry it is `initial`; a set
/// point holds from its time; a ramp goes linearly from `from` to `to` over its
/// duration and then holds `to`. Entries apply in time order (equal times in the
/// order they were added).
class ValueRamp {
public:
    explicit ValueRamp(float initial = 1.0f)
        : m_initial(initial)
    {
    }

    void setValue(float value, MediaTime at);
    void setRamp(float from, float to, MediaTime start, MediaTime duration);

    float valueAt(MediaTime time) const;
    bool isEmpty() const { return m_entries.isEmpty(); }

    struct Entry {
        MediaTime start;
        MediaTime duration; ///< zero for a set point
        float from = 0.0f;
        float to = 0.0f;
        bool operator==(const Entry&) const = default;
    };
    const QList<Entry>& entries() const { return m_entries; }

private:
    float m_initial;
    QList<Entry> m_entries;
};

} // namespace oryn
