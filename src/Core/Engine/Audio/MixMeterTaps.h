#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>

namespace oryn {

class AudioMeterTap;
class MeterReadingTap;

/// The meter taps of one mix: one per bus (its sound after its fader), one for
/// the master (what leaves the mix) and one per clip with effects (their gain
/// reduction). The playing mix writes them as it
/// renders; meters listen to the taps they show (see AudioMeterTap).
///
/// Thread-safe. A tap, once made, lives as long as this object, so the mix can
/// hold its address; `bus` and `master` are looked up off the audio thread (when
/// a mix is made), never per block.
class MixMeterTaps {
public:
    MixMeterTaps();
    ~MixMeterTaps();
    MixMeterTaps(const MixMeterTaps&) = delete;
    MixMeterTaps& operator=(const MixMeterTaps&) = delete;

    /// The taps of what the editor plays (the viewer's mix writes them), like
    /// AudioMeterTap::shared for the whole output; the mixer views meter from them.
    static const std::shared_ptr<MixMeterTaps>& shared();

    AudioMeterTap& bus(const QString& busID);
    AudioMeterTap& master();
    /// How far the clip's effects lower its sound while it plays.
    MeterReadingTap& clip(const QString& clipID);
    /// The master limiter's input peak and its reduction, in dB.
    MeterReadingTap& masterLimiterPeak();
    MeterReadingTap& masterLimiterReduction();

private:
    std::mutex m_mutex;
    std::map<QString, std::unique_ptr<AudioMeterTap>> m_buses;
    std::unique_ptr<AudioMeterTap> m_master;
    std::map<QString, std::unique_ptr<MeterReadingTap>> m_clips;
    std::unique_ptr<MeterReadingTap> m_limiterPeak;
    std::unique_ptr<MeterReadingTap> m_limiterReduction;
};

} // namespace oryn
