/*
 * Plays one creative effect on interleaved sound. make() turns a stored effect into settings, the
 * constructor derives clamped values from them, and prepare() sizes the buffers and sets up the
 * stages the effect type needs. process() then copies each piece of a block to a wet buffer, has
 * treat() change it and mixes it with the equally delayed dry sound. Effects that depend on the
 * place in the clip take it from the window given to setWindow(). process() leaves the sound
 * untouched until prepare() has run.
 */
#include "Core/Engine/Audio/Effects/CreativeAudioProcessor.h"

#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Models/Effects/Effect.h"
#include "Platform/Dsp/RubberBandPitchShifter.h"
#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr double kReverseReverbDecay = 1.5; // seconds
constexpr int kReverseReverbChunkSeconds = 1;
constexpr int kReverseReverbTailSeconds = 2; // the tail a chunk takes from later sound
constexpr double kScratchDepthMs = 60.0;
constexpr double kScratchRateHz = 3.0;
// Also the largest block the shifter is prepared for, so pitchRamp() must not hand it longer
// pieces.
constexpr int kPitchRampPiece = 512; // frames between two pitch settings

BiquadCoefficients design(BiquadDesign::Shape shape, double hz, double q, double rate, double gainDB = 0.0)
{
    BiquadDesign d;
    d.shape = shape;
    d.frequency = hz;
    d.width = q;
    d.gainDB = gainDB;
    return d.coefficients(rate);
}

// The finite test comes before the clamp because clamping NaN gives NaN. An infinite value takes
// the fallback too, not the nearer bound.
double finiteIn(double v, double fallback, double lo, double hi)
{
    return std::clamp(std::isfinite(v) ? v : fallback, lo, hi);
}

} // namespace

CreativeAudioProcessor::CreativeAudioProcessor(const AudioCreativeEffectSettings& settings)
    : m_s(settings)
    , m_intensity(finiteIn(settings.intensity, 0.7, 0.0, 1.0))
    , m_rate(finiteIn(settings.rate, 1.0, 0.1, 10.0))
{
    // A distortion of 0.5 gives drive 3. Types that set no drive keep 0, which filterAndClip()
    // takes as no clipping.
    if (m_s.effectType == AudioCreativeEffect::telephone)
        m_drive = float(1.0 + 4.0 * std::clamp(param("distortion"), 0.0, 1.0));
    if (m_s.effectType == AudioCreativeEffect::radioVoice) {
        m_drive = float(1.0 + 6.0 * std::clamp(param("distortion"), 0.0, 1.0));
        m_hiss = float(std::clamp(param("noise"), 0.0, 1.0) * 0.05);
    }
    // These are derived whatever the type. A key that neither the record nor the type's defaults
    // hold reads 0 and is clamped into a usable range, for example one division.
    m_division = int(std::clamp(std::round(param("stutterDivision")), 1.0, 64.0));
    m_gap = std::clamp(param("gap"), 0.0, 1.0);
    m_fromSemitone = std::clamp(param("startSemitone"), -24.0, 24.0);
    m_toSemitone = std::clamp(param("endSemitone"), -24.0, 24.0);
    // One bit goes to the sign: 8 bits give 2^7 = 128 steps per polarity, 1 bit gives a single
    // step.
    m_levels = float(std::exp2(std::clamp(std::round(param("bits")), 1.0, 24.0) - 1.0));
    // The cap of 0.98 keeps the divisor below away from zero. At rate 1, a reduction of 0.5 holds
    // each frame for 2 frames and 0.98 for 50; slower rates lengthen the hold up to 64.
    const double reduction = std::clamp(param("sampleRateReduction"), 0.0, 0.98);
    m_hold = int(std::clamp(std::round(1.0 / (1.0 - reduction) / m_rate), 1.0, 64.0));
}

// Defined here, where RubberBandPitchShifter is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CreativeAudioProcessor::~CreativeAudioProcessor() = default;

// Builds a string and looks up the defaults on each call, so it serves the constructor and
// prepare(), while the process path reads the members derived from it.
double CreativeAudioProcessor::param(const char* key) const
{
    const QString k = QString::fromLatin1(key);
    const double fallback = creativeDefaultParams(m_s.effectType).value(k, 0.0);
    const double v = m_s.params.value(k, fallback);
    return std::isfinite(v) ? v : fallback;
}

void CreativeAudioProcessor::setWindow(const ClipSoundWindow& window)
{
    m_window = window;
}

void CreativeAudioProcessor::prepare(const AudioProcessSetup& setup)
{
    m_setup = setup;
    m_setup.channels = std::max(setup.channels, 1);
    m_setup.maxBlockFrames = std::max(setup.maxBlockFrames, 1);
    const double rate = std::clamp(setup.sampleRate, 8000, 384000);
    // Upper limit for the adjustable filter corners, kept a little under half the sample rate:
    // 21600 Hz at 48 kHz.
    const double nyquist = 0.45 * rate;
    m_wet.assign(size_t(m_setup.maxBlockFrames) * 2, 0.0f);
    // The effects work on stereo pairs whatever the channel count, so the extra buffer is needed
    // only when the caller's sound is not already stereo.
    m_mono.assign(m_setup.channels == 2 ? 0 : size_t(m_setup.maxBlockFrames) * 2, 0.0f);
    m_filters.clear();
    m_latency = 0;
    using S = BiquadDesign::Shape;
    const auto band = [&](double lo, double hi) {
        m_filters.emplace_back(design(S::highPass, std::clamp(lo, 10.0, nyquist), M_SQRT1_2, rate));
        m_filters.emplace_back(design(S::lowPass, std::clamp(hi, 10.0, nyquist), M_SQRT1_2, rate));
    };
    switch (m_s.effectType) {
    case AudioCreativeEffect::reverse:
    case AudioCreativeEffect::stutter:
    case AudioCreativeEffect::bitCrush: break;
    case AudioCreativeEffect::pitchRamp: {
        RubberBandPitchShifter::Setup r;
        r.sampleRate = int(rate);
        r.channels = 2;
        r.maxBlockFrames = kPitchRampPiece;
        // Twelve semitones double the pitch, so a start of -6 gives a scale of about 0.707.
        // pitchRamp() replaces this value before each piece.
        r.pitchScale = std::exp2(m_fromSemitone / 12.0);
        r.variablePitch = true;
        m_shifter = std::make_unique<RubberBandPitchShifter>(r);
        m_latency = m_shifter->latencyFrames();
        break;
    }
    case AudioCreativeEffect::reverseReverb: {
        ReverbNetwork::Tuning t;
        t.decaySeconds = kReverseReverbDecay;
        t.damping = 0.4;
        m_reverb.prepare(int(rate), t);
        // Interleaved stereo: at 48 kHz the chunk holds 48000 frames and the work buffer 144000,
        // the chunk plus its tail.
        m_chunk.assign(size_t(rate) * kReverseReverbChunkSeconds * 2, 0.0f);
        m_reversed.assign(size_t(rate) * (kReverseReverbChunkSeconds + kReverseReverbTailSeconds) * 2, 0.0f);
        break;
    }
    case AudioCreativeEffect::vinylScratch: {
        ModulatedDelay::Tuning t;
        // Base and depth are equal, so the sweep reaches down to no delay at its lowest point. The
        // reported latency is the base delay, which lines the dry sound up with the middle of the
        // sweep.
        t.baseMs = kScratchDepthMs;
        t.depthMs = kScratchDepthMs;
        t.rateHz = kScratchRateHz * m_rate;
        // The stage gives only its delayed sound, since process() does the dry and wet mix by the
        // intensity.
        t.dry = 0.0;
        t.wet = 1.0;
        t.stereoPhase = 0.0;
        m_mod.prepare(int(rate), t);
        m_latency = m_mod.baseFrames();
        break;
    }
    case AudioCreativeEffect::telephone: band(param("lowCut"), param("highCut")); break;
    case AudioCreativeEffect::underwater: {
        const double q = M_SQRT1_2 + 4.0 * std::clamp(param("resonance"), 0.0, 1.0);
        m_filters.emplace_back(design(S::lowPass, std::clamp(param("lowPass"), 20.0, nyquist), q, rate));
        ModulatedDelay::Tuning t;
        const double chorus = std::clamp(param("chorus"), 0.0, 1.0);
        t.baseMs = 12.0;
        t.depthMs = 4.0;
        t.rateHz = 0.6 * m_rate;
        // The filtered sound still passes at half level when the chorus is full. Because this
        // direct path is not delayed, the latency stays 0.
        t.dry = 1.0 - 0.5 * chorus;
        t.wet = chorus;
        m_mod.prepare(int(rate), t);
        break;
    }
    case AudioCreativeEffect::radioVoice: {
        // A bandwidth of 0.2 gives one octave to each side, a band from 600 to 2400 Hz.
        const double octaves = 0.5 + 2.5 * std::clamp(param("bandwidth"), 0.0, 1.0);
        band(1200.0 / std::exp2(octaves), 1200.0 * std::exp2(octaves));
        break;
    }
    case AudioCreativeEffect::megaphone: {
        band(600.0, 4500.0);
        m_filters.emplace_back(design(S::peaking, 1800.0, 1.2, rate, std::clamp(param("midBoost"), -24.0, 24.0)));
        const double c = std::clamp(param("compression"), 0.0, 1.0);
        DynamicsStage::Settings d;
        // A compression of 0.5 gives a threshold of -20 dB, ratio 4.5 and 3 dB of makeup gain.
        d.thresholdDB = -10.0 - 20.0 * c;
        d.ratio = 1.0 + 7.0 * c;
        d.attackMs = 5.0;
        d.releaseMs = 80.0;
        d.makeupDB = 6.0 * c;
        m_dynamics.setSettings(d);
        m_dynamics.prepare(int(rate), 2);
        break;
    }
    }
    for (Biquad& f : m_filters)
        f.prepare(2);
    // The latency is known only after the switch above, and the delay needs its length before it
    // is prepared.
    m_dryDelay.frames = m_latency;
    m_dryDelay.prepare();
    reset();
}

void CreativeAudioProcessor::reset()
{
    for (Biquad& f : m_filters)
        f.reset();
    m_dynamics.reset();
    m_mod.reset();
    m_dryDelay.reset();
    if (m_shifter)
        m_shifter->reset();
    // No chunk has index -1 as its sound, so the next frame inside the clip renders afresh. The
    // reverb is not reset here because reverseReverb() does so before each chunk.
    m_chunkIndex = -1;
    m_holdLeft = 0;
    // Starting from the same seed makes the hiss repeat exactly after a reset.
    m_noise = 0x9E3779B9u;
}

void CreativeAudioProcessor::process(float* io, int frames)
{
    if (m_wet.empty())
        return;
    const qint64 at = m_window.blockStart ? *m_window.blockStart : 0;
    // A block longer than the prepared maximum is cut to fit the buffers: with a maximum of 512,
    // 1000 frames run as 512 and 488. The position passed on moves along with each piece.
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, m_setup.maxBlockFrames);
        float* block = io + size_t(done) * size_t(m_setup.channels);
        // Sound that is not stereo is treated as stereo of its first channel.
        float* stereo = block;
        if (m_setup.channels != 2) {
            stereo = m_mono.data();
            for (int i = 0; i < n; ++i)
                stereo[2 * i] = stereo[2 * i + 1] = block[size_t(i) * size_t(m_setup.channels)];
        }
        // The wet copy must be taken before the dry delay runs, because that delay overwrites the
        // same samples in place.
        std::memcpy(m_wet.data(), stereo, size_t(n) * 2 * sizeof(float));
        treat(m_wet.data(), n, at + done);
        m_dryDelay.process(stereo, n);
        const float wet = float(m_intensity), dry = 1.0f - wet;
        for (int i = 0; i < n * 2; ++i) {
            const float v = dry * stereo[i] + wet * m_wet[size_t(i)];
            // One NaN or infinity becomes silence here and does not reach the processors that
            // follow.
            stereo[i] = std::isfinite(v) ? v : 0.0f;
        }
        if (m_setup.channels != 2) {
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < m_setup.channels; ++c)
                    block[size_t(i) * size_t(m_setup.channels) + size_t(c)] = stereo[2 * i];
        }
        done += n;
    }
}

void CreativeAudioProcessor::treat(float* wet, int n, qint64 at)
{
    switch (m_s.effectType) {
    case AudioCreativeEffect::reverse: readReversed(wet, n, at); break;
    case AudioCreativeEffect::stutter: stutter(wet, n, at); break;
    case AudioCreativeEffect::pitchRamp: pitchRamp(wet, n, at); break;
    case AudioCreativeEffect::reverseReverb: reverseReverb(wet, n, at); break;
    case AudioCreativeEffect::vinylScratch: m_mod.process(wet, n); break;
    case AudioCreativeEffect::bitCrush: bitCrush(wet, n); break;
    case AudioCreativeEffect::telephone: filterAndClip(wet, n, m_drive); break;
    case AudioCreativeEffect::underwater:
        filterAndClip(wet, n, 0.0f);
        m_mod.process(wet, n);
        break;
    case AudioCreativeEffect::radioVoice: {
        // The hiss goes in ahead of the filters, so it is limited to the same band and clipped
        // with the voice. Left and right draw separate noise values.
        for (int i = 0; i < n * 2; ++i)
            wet[i] += m_hiss * noise();
        filterAndClip(wet, n, m_drive);
        break;
    }
    case AudioCreativeEffect::megaphone:
        filterAndClip(wet, n, 0.0f);
        m_dynamics.process(wet, n);
        break;
    }
}

// Without a reader the wet buffer keeps its copy of the dry sound. For a clip of 1000 frames, a
// block of 100 at position 0 reads frames 900 to 999 and turns them round, so frame 999 plays
// first.
void CreativeAudioProcessor::readReversed(float* wet, int n, qint64 at)
{
    if (!m_window.read)
        return;
    // Output frame t plays clip frame length − 1 − t.
    m_window.read(m_window.length - at - n, n, wet);
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        std::swap(wet[2 * i], wet[2 * j]);
        std::swap(wet[2 * i + 1], wet[2 * j + 1]);
    }
}

void CreativeAudioProcessor::stutter(float* wet, int n, qint64 at)
{
    if (!m_window.read)
        return;
    const double beat = m_window.tempoBPM > 0 ? 60.0 / m_window.tempoBPM : 1.0;
    const int division = m_division;
    // At 120 BPM, 8 divisions, rate 1 and 48 kHz a slice is 3000 frames, and a gap of 0.3 leaves
    // 2100 of them sounding. The minimum of 1 keeps the divisions below from dividing by zero.
    const qint64 slice = std::max<qint64>(1, std::llround(beat / division / m_rate * m_setup.sampleRate));
    const qint64 played = std::max<qint64>(1, std::llround(double(slice) * (1.0 - m_gap)));
    const double ramp = std::max(1.0, 0.002 * m_setup.sampleRate);
    for (int i = 0; i < n;) {
        const qint64 t = at + i;
        const qint64 k = t / slice;
        const qint64 within = t - k * slice;
        // Integer division finds the first slice of the group: with 8 divisions, slice 10 belongs
        // to the group starting at slice 8, so it replays from frame 24000 when slices are 3000
        // long. At rate 2 a group covers half a beat.
        const qint64 groupStart = (k / division) * division * slice;
        // A run ends at the next change, either from sound to silence or into the next slice, so
        // each run needs one read or one fill.
        const int run = int(std::min<qint64>(n - i, within < played ? played - within : slice - within));
        float* out = wet + size_t(i) * 2;
        if (within >= played) {
            std::fill(out, out + size_t(run) * 2, 0.0f);
        } else {
            m_window.read(groupStart + within, run, out);
            for (int j = 0; j < run; ++j) {
                const double pos = double(within + j);
                // The lowest of the three wins: full level, the rise at the start or the fall at
                // the end. With a ramp of 96 frames the first and last sounding frames both get
                // 1/96.
                const float g = float(std::min({1.0, (pos + 1.0) / ramp, double(played - pos) / ramp}));
                out[2 * j] *= g;
                out[2 * j + 1] *= g;
            }
        }
        i += run;
    }
}

void CreativeAudioProcessor::pitchRamp(float* wet, int n, qint64 at)
{
    if (!m_shifter)
        return;
    const double from = m_fromSemitone, to = m_toSemitone;
    const double length = double(std::max<qint64>(m_window.length, 1));
    for (int done = 0; done < n;) {
        const int piece = std::min(n - done, kPitchRampPiece);
        // Where the ramp is at the piece's middle where the shifter is heard with
        // the new ratio (it reads ahead of what it hands out); it runs `rate`
        // times over the clip.
        const double t = std::max(double(at + done - m_shifter->readAheadFrames()) + piece / 2.0, 0.0);
        // The remainder restarts the ramp when it has run through the clip. At rate 2 in a clip of
        // 1000 frames, frame 750 maps to 1500, wraps to 500 and gives 0.5.
        const double x = std::fmod(t * m_rate, length) / length;
        // The ramp is linear in semitones, not in the ratio, so the pitch moves evenly. Halfway
        // from -6 to 6 is 0 semitones, a scale of 1.
        m_shifter->setPitchScale(std::exp2((from + (to - from) * std::clamp(x, 0.0, 1.0)) / 12.0));
        m_shifter->process(wet + size_t(done) * 2, piece);
        done += piece;
    }
}

// Wet sound is rendered a whole chunk at a time and kept between calls, so a block that enters a
// new chunk carries the cost of the full render.
void CreativeAudioProcessor::reverseReverb(float* wet, int n, qint64 at)
{
    if (!m_window.read)
        return;
    const qint64 chunk = qint64(m_chunk.size() / 2);
    const qint64 span = qint64(m_reversed.size() / 2);
    const int piece = m_setup.maxBlockFrames;
    for (int i = 0; i < n;) {
        const qint64 t = at + i;
        // Negative positions are tested apart because integer division rounds toward zero and
        // would place frame -5 in chunk 0.
        const qint64 index = t >= 0 ? t / chunk : -1;
        if (index != m_chunkIndex) {
            // The reverb of the sound backwards from the end of the chunk's tail down
            // to the chunk's start, whose last `chunk` frames, turned round, are the
            // chunk's wet sound.
            m_chunkIndex = index;
            const qint64 start = index * chunk;
            // Reads run from the end of the span to its start in pieces no longer than the
            // prepared block, each stored at its forward place. The turning round is done
            // afterwards.
            for (qint64 done = 0; done < span; done += piece) {
                const int m = int(std::min<qint64>(piece, span - done));
                m_window.read(start + span - done - m, m, m_reversed.data() + (span - done - m) * 2);
            }
            for (qint64 a = 0, b = span - 1; a < b; ++a, --b) {
                std::swap(m_reversed[size_t(a) * 2], m_reversed[size_t(b) * 2]);
                std::swap(m_reversed[size_t(a) * 2 + 1], m_reversed[size_t(b) * 2 + 1]);
            }
            // Cleared so that no reverb from the chunk rendered before leaks into this one.
            m_reverb.reset();
            m_reverb.process(m_reversed.data(), m_reversed.data(), int(span));
            for (qint64 j = 0; j < chunk; ++j) {
                // Clip frame start + j now sits at span - 1 - j. At 48 kHz the chunk's first frame
                // comes from 143999 and its last from 96000, by when the reverb has already heard
                // the two seconds of later sound.
                const qint64 u = span - 1 - j;
                m_chunk[size_t(j) * 2] = m_reversed[size_t(u) * 2];
                m_chunk[size_t(j) * 2 + 1] = m_reversed[size_t(u) * 2 + 1];
            }
        }
        const qint64 within = t - m_chunkIndex * chunk;
        // With index -1 this runs up to clip frame 0: at t = -10 the silence lasts 10 frames at
        // most, and the next pass starts chunk 0.
        const int run = int(std::min<qint64>(n - i, chunk - within));
        if (index < 0)
            std::fill(wet + size_t(i) * 2, wet + size_t(i + run) * 2, 0.0f);
        else
            std::memcpy(wet + size_t(i) * 2, m_chunk.data() + within * 2, size_t(run) * 2 * sizeof(float));
        i += run;
    }
}

void CreativeAudioProcessor::filterAndClip(float* wet, int n, float drive)
{
    for (Biquad& f : m_filters)
        f.process(wet, n);
    if (drive <= 0.0f || !std::isfinite(drive))
        return;
    drive = std::clamp(drive, 1.0f, 20.0f);
    // Dividing by the drive keeps quiet sound at its level while loud sound flattens toward
    // 1/drive, which is 0.2 for a drive of 5.
    for (int i = 0; i < n * 2; ++i)
        wet[i] = std::tanh(drive * wet[i]) / drive;
}

void CreativeAudioProcessor::bitCrush(float* wet, int n)
{
    const float levels = m_levels;
    const int hold = m_hold;
    for (int i = 0; i < n; ++i) {
        // The count and the held frame survive between calls, so a hold continues across block
        // edges. With 128 levels, 0.3 becomes 38/128 = 0.296875.
        if (m_holdLeft <= 0) {
            m_held[0] = std::round(wet[2 * i] * levels) / levels;
            m_held[1] = std::round(wet[2 * i + 1] * levels) / levels;
            m_holdLeft = hold;
        }
        --m_holdLeft;
        wet[2 * i] = m_held[0];
        wet[2 * i + 1] = m_held[1];
    }
}

// A 32-bit xorshift generator, which needs a nonzero state and never reaches zero from one. The
// result is scaled to the range -1 to 1.
float CreativeAudioProcessor::noise()
{
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    return float(double(m_noise) / 2147483648.0 - 1.0);
}

std::unique_ptr<AudioProcessor> CreativeAudioProcessor::make(const Effect& effect)
{
    const std::optional<AudioCreativeEffect> type = creativeEffectOf(effect.type);
    if (!type)
        return nullptr;
    AudioCreativeEffectSettings s;
    // A settings entry that is present but unusable gives null and does not fall back to the
    // defaults; those serve only when the key is absent.
    if (const auto it = effect.parameters.constFind(QStringLiteral("settingsJSON"));
        it != effect.parameters.constEnd()) {
        const QString* text = it->asString();
        if (!text)
            return nullptr;
        const auto parsed = parseJson(text->toUtf8());
        if (!parsed || !fromJson(*parsed, s) || s.effectType != *type)
            return nullptr;
    } else {
        s = AudioCreativeEffectSettings::make(*type);
        s.intensity = EffectParameters::number(effect, QStringLiteral("intensity"), 0.7, 0.0, 1.0);
    }
    if (!s.enabled)
        return nullptr;
    return std::make_unique<CreativeAudioProcessor>(s);
}

} // namespace oryn
