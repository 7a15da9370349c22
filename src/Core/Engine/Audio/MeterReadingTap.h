#pragma once

#include <QtGlobal>

#include <atomic>

namespace oryn {

/// One reading of the playing mix for a panel's meter, in dB (how far a clip's
/// effects lower its sound, the master limiter's input peak or reduction): the
/// mix writes it on the audio thread after each block (lock-free), a meter reads
/// it on the GUI thread. A reading older than `kStaleMs` is 0: nothing plays.
class MeterReadingTap {
public:
    static constexpr qint64 kStaleMs = 200;

    /// The reading of the last block, in dB (a value that is not finite as 0).
    void write(float dB);
    /// The last reading, or 0 when none was written within kStaleMs of `nowMs`.
    float readAt(qint64 nowMs) const;
    float read() const { return readAt(nowMs()); }

    /// The steady clock the tap stamps its writes with, in milliseconds.
    static qint64 nowMs();

private:
    std::atomic<float> m_dB{0.0f};
    std::atomic<qint64> m_writtenAtMs{-1};
};

} // namespace oryn
