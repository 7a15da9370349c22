#include "Core/Engine/Analysis/NearestFrame.h"

#include <algorithm>

namespace oryn {

NearestFrame::NearestFrame(const QList<qint64>& frames)
{
    m_sorted.reserve(size_t(frames.size()));
    for (qsizetype i = 0; i < frames.size(); ++i)
        m_sorted.emplace_back(frames.at(i), i);
    // By frame, then by place in the list: the first of each frame is the one kept.
    std::sort(m_sorted.begin(), m_sorted.end());
    m_sorted.erase(
        std::unique(m_sorted.begin(), m_sorted.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        m_sorted.end());
}

std::optional<qint64> NearestFrame::to(qint64 frame) const
{
    if (m_sorted.empty())
        return std::nullopt;
    // Only the nearest at or after the frame and the nearest before it can be nearest.
    const auto after = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), frame,
                                        [](const auto& entry, qint64 f) { return entry.first < f; });
    if (after == m_sorted.cbegin())
        return after->first;
    const auto before = after - 1;
    if (after == m_sorted.cend())
        return before->first;
    const __int128 up = __int128(after->first) - __int128(frame);
    const __int128 down = __int128(frame) - __int128(before->first);
    if (up != down)
        return up < down ? after->first : before->first;
    // As far on either side: the one the list holds first.
    return after->second < before->second ? after->first : before->first;
}

} // namespace oryn
