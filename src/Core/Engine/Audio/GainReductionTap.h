#pragma once

#include <QtGlobal>

#include <atomic>

namespace oryn {

/// How far a clip's effects lower its sound as the playing mix applies them, for
/// the panels' gain-reduction meters: the mix writes it on the audio thread after
/// each block (lock-free), a meter reads it on the GUI thread. A reading older
/// than `kStaleMs` is 0: the clip is not playing.
class GainReductionTap {
public:
    static constexpr qint64 kStaleMs = 200;

    /// The reduction of the last block, in dB (0 or negative).
    void write(float reductionDB);
    /// The last reduction, or 0 when none was written within kStaleMs of `nowMs`.
    float readAt(qint64 nowMs) const;
    float read() const { return readAt(nowMs()); }

    /// The steady clock the tap stamps its writes with, in milliseconds.
    static qint64 nowMs();

private:
    std::atomic<float> m_reductionDB{0.0f};
    std::atomic<qint64> m_writtenAtMs{-1};
};

} // namespace oryn
