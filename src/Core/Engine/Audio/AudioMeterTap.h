#pragma once

#include <QList>
#include <QPointF>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace oryn {

/// What one meter has received from the tap since it last looked.
struct MeterReading {
    static constexpr int kMaxChannels = 8;

    int channels = 0; ///< of the audio last written; 0 before any
    int sampleRate = 0;
    qint64 frames = 0; ///< frames written since the last reading
    std::array<double, kMaxChannels> sumSquares{};
    std::array<double, kMaxChannels> peak{}; ///< largest sample magnitude, linear
    /// First two channels (a mono signal counts as both): ΣLR, ΣL², ΣR².
    double sumLR = 0, sumLL = 0, sumRR = 0;
    /// The last stereo pairs (x = left, y = right), evenly picked from the frames.
    QList<QPointF> pairs;
    /// Loudness of everything written since the meter was reset, from the library's
    /// BS.1770 meter; −HUGE_VAL when there is too little audio yet.
    double momentaryLUFS = -HUGE_VAL;
    double shortTermLUFS = -HUGE_VAL;
    double integratedLUFS = -HUGE_VAL;
    double truePeak = 0; ///< largest 4× oversampled sample magnitude since the reset, linear

    /// RMS of channel `c` in dBFS over the reading (−HUGE_VAL for none or silence).
    double rmsDB(int c) const;
    double peakDB(int c) const;
};

/// The levels of the audio being played, taken where the playback mix leaves for
/// the audio sink: the player writes each buffer it hands to the sink, and every
/// meter that listens (the audio meter, the phase meter, the viewer's level meter)
/// reads what arrived since it last looked. Nothing is sent anywhere.
///
/// Thread-safe: `write` is called on the audio thread, `Listener::take` on the GUI
/// thread. Each write holds a short lock per listener; with no listener it costs
/// one atomic load, no lock.
class AudioMeterTap {
public:
    struct Accumulator;

    /// A meter's handle on the tap (see listen()).
    class Listener {
    public:
        ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

        /// What arrived since the last call; the loudness values cover everything since
        /// the last `resetLoudness`.
        MeterReading take();
        /// Starts the loudness measurement afresh.
        void resetLoudness();

    private:
        friend class AudioMeterTap;
        Listener(AudioMeterTap& tap, std::shared_ptr<Accumulator> accumulator);
        AudioMeterTap& m_tap;
        std::shared_ptr<Accumulator> m_accumulator;
    };

    static AudioMeterTap& shared();

    AudioMeterTap();
    ~AudioMeterTap();
    AudioMeterTap(const AudioMeterTap&) = delete;
    AudioMeterTap& operator=(const AudioMeterTap&) = delete;

    /// `frames` interleaved frames of `channels` channels at `sampleRate`.
    void write(const float* interleaved, qint64 frames, int channels, int sampleRate);

    /// A meter's handle; it listens until it is destroyed. `loudness` adds the
    /// BS.1770 measurement (momentary, short-term, integrated, true peak).
    std::unique_ptr<Listener> listen(bool loudness);

private:
    friend class Listener;
    void remove(Accumulator* accumulator);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Accumulator>> m_listeners;
    /// Read without the lock: a tap nobody listens to costs one load per write.
    std::atomic<int> m_listenerCount{0};
};

} // namespace oryn
