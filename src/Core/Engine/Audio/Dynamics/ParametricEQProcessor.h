#pragma once

#include "Core/Engine/Audio/AudioProcessor.h"
#include "Core/Engine/Audio/Dynamics/EQBand.h"
#include "Platform/Dsp/Biquad.h"

#include <QList>

#include <memory>
#include <optional>
#include <vector>

namespace oryn {

struct Effect;

/// The parametric equaliser: the enabled bands in list order, each one biquad of
/// `EQBand::design()`, so what the plot draws is what is heard.
///
/// The registry makes it for "parametric_eq" (parameter "bands": the band list,
/// as a JSON array or as its JSON text) and for the inspector's five-band
/// "audio_eq" ("low", "low_mid", "mid", "high_mid", "high" in dB: a low shelf at
/// 80 Hz, bells at 250 Hz, 1 kHz and 4 kHz, a high shelf at 12 kHz) or the
/// effect chain's three-band "audio_eq" ("lowGain", "midGain", "highGain" in dB
/// at "lowFreq", "midFreq", "highFreq" in Hz: a low shelf, a bell and a high
/// shelf, see `chainBands`).
class ParametricEQProcessor : public AudioProcessor {
public:
    explicit ParametricEQProcessor(QList<EQBand> bands);

    void prepare(const AudioProcessSetup& setup) override;
    void process(float* interleaved, int frames) override;
    void reset() override;

    /// The effect's "bands" (a JSON array or its text); none when they do not read.
    static std::optional<QList<EQBand>> bandsOf(const Effect& effect);
    /// Null when the effect's bands do not read: the caller reports the effect as
    /// not processed rather than guessing bands it never had.
    static std::unique_ptr<AudioProcessor> make(const Effect& effect);
    static std::unique_ptr<AudioProcessor> makeInspectorEQ(const Effect& effect);
    /// The gain in dB that `bands` (the enabled ones, in series) give a steady sine
    /// at `frequency` Hz when run at `sampleRate`: the sum of the magnitude
    /// responses of the very biquads `prepare` makes. Anything that draws an
    /// equaliser's curve reads it here, so the picture is what is heard.
    static double responseDB(const QList<EQBand>& bands, double frequency, double sampleRate);
    /// The five bands of the inspector's equaliser for the given gains in dB.
    static QList<EQBand> inspectorBands(double low, double lowMid, double mid, double highMid, double high);
    /// The effect chain's bands: a low shelf, a bell (Q 1) and a high shelf at
    /// the given corners and centre, gains in dB.
    static QList<EQBand> chainBands(double lowGain, double lowFrequency, double midGain, double midFrequency,
                                    double highGain, double highFrequency);

private:
    QList<EQBand> m_bands;
    std::vector<Biquad> m_filters;
};

} // namespace oryn
