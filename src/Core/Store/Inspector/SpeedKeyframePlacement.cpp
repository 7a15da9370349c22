/*
 * Picks a free frame for a new keyframe in two stages, a forward probe from the middle and then a
 * search outward from where it ended, and returns the extended list in order.
 */
#include "Core/Store/Inspector/SpeedKeyframePlacement.h"

#include <QSet>

#include <algorithm>

namespace oryn {

std::optional<QList<SpeedKeyframe>> SpeedKeyframePlacement::withSpeedKeyframe(QList<SpeedKeyframe> keyframes,
                                                                              std::optional<qint64> durationFrames,
                                                                              double velocity)
{
    const qint64 d = durationFrames.value_or(100);
    if (d <= 0)
        return std::nullopt;
    QSet<qint64> taken;
    for (const SpeedKeyframe& k : keyframes)
        taken.insert(k.timelineOffset);
    // With 100 frames and offsets 50 and 55 taken, the probe ends at 60.
    qint64 probe = d / 2;
    while (taken.contains(probe))
        probe += 5;
    // With 4 frames and offset 2 taken, the probe reaches 7 and is pulled back to 3.
    const qint64 target = std::min(probe, d - 1);
    std::optional<qint64> offset;
    // Outward from the target: at most d steps each way, inside [0, d).
    for (qint64 step = 0; step < d && !offset; ++step) {
        // The earlier frame is tried first, which settles ties.
        for (const qint64 candidate : {target - step, target + step}) {
            if (candidate >= 0 && candidate < d && !taken.contains(candidate)) {
                offset = candidate;
                break;
            }
        }
    }
    if (!offset)
        return std::nullopt;
    SpeedKeyframe added;
    added.timelineOffset = *offset;
    added.velocity = velocity;
    added.ease = true;
    keyframes.append(added);
    std::stable_sort(keyframes.begin(), keyframes.end(), [](const SpeedKeyframe& a, const SpeedKeyframe& b) {
        return a.timelineOffset < b.timelineOffset;
    });
    return keyframes;
}

} // namespace oryn
