#pragma once

#include <QtGlobal>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace oryn {

/// Which of a file's clips show each frame of it, for a reader that decodes the file
/// frame after frame: entry `i` shows the frames in [start, end) of its range (none
/// when end <= start).
///
/// The ranges are sorted by start once; frames asked in rising order then walk
/// forward through them, so that each answer costs the clips showing the frame plus
/// the clips begun or ended since the frame before, not every clip of the file. An
/// earlier frame than the one before starts the walk over from the first range.
class ClipsAtSourceFrame {
public:
    ClipsAtSourceFrame() = default;
    explicit ClipsAtSourceFrame(std::vector<std::pair<qint64, qint64>> ranges)
        : m_ranges(std::move(ranges))
        , m_dropped(m_ranges.size(), false)
        , m_byStart(m_ranges.size())
    {
        std::iota(m_byStart.begin(), m_byStart.end(), qsizetype(0));
        std::stable_sort(m_byStart.begin(), m_byStart.end(),
                         [this](qsizetype a, qsizetype b) { return m_ranges[a].first < m_ranges[b].first; });
    }

    /// The entries whose range holds `frame`, in entry order (valid until the next call).
    const std::vector<qsizetype>& at(qint64 frame)
    {
        walkTo(frame);
        return m_showing;
    }

    /// The least start of any entry's range (dropped or empty ones too) after `frame`;
    /// none when every range starts at or before it.
    std::optional<qint64> nextStartAfter(qint64 frame)
    {
        walkTo(frame);
        if (m_entered == m_byStart.size())
            return std::nullopt;
        return m_ranges[size_t(m_byStart[m_entered])].first;
    }

    /// Leaves entry `i` out of every later answer.
    void drop(qsizetype i)
    {
        m_dropped[size_t(i)] = true;
        const auto at = std::lower_bound(m_showing.begin(), m_showing.end(), i);
        if (at != m_showing.end() && *at == i)
            m_showing.erase(at);
    }

    /// How many ranges the answers so far have looked at, all told.
    qint64 checks() const { return m_checks; }

private:
    void walkTo(qint64 frame)
    {
        if (m_started && frame == m_frame)
            return;
        if (m_started && frame < m_frame) {
            m_entered = 0;
            m_showing.clear();
        }
        m_started = true;
        m_frame = frame;
        // The ranges ended by now leave; those begun by now and still running join.
        m_checks += qint64(m_showing.size());
        std::erase_if(m_showing, [&](qsizetype i) { return m_ranges[size_t(i)].second <= frame; });
        while (m_entered < m_byStart.size() && m_ranges[size_t(m_byStart[m_entered])].first <= frame) {
            const qsizetype i = m_byStart[m_entered++];
            ++m_checks;
            if (m_dropped[size_t(i)] || m_ranges[size_t(i)].second <= frame)
                continue;
            m_showing.insert(std::lower_bound(m_showing.begin(), m_showing.end(), i), i);
        }
    }

    std::vector<std::pair<qint64, qint64>> m_ranges;
    std::vector<bool> m_dropped;
    std::vector<qsizetype> m_byStart;
    /// Ranges in `m_byStart` up to here start at or before `m_frame`.
    size_t m_entered = 0;
    /// The entries showing `m_frame`, rising.
    std::vector<qsizetype> m_showing;
    qint64 m_frame = 0;
    bool m_started = false;
    qint64 m_checks = 0;
};

} // namespace oryn
