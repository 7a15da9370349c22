#include "Core/Engine/Audio/ClipAudioAnalyzer.h"

#include "Platform/Media/AudioPcmReader.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace oryn::ClipAudioAnalyzer {

namespace {

constexpr qsizetype kMinimumSamples = 201;
constexpr int kFloorWindow = 256;
constexpr int kEnergyWindow = 512;
constexpr int kPredictorOrder = 12;
constexpr double kSteadyWithinDb = 6.0;

double levelDb(float linear)
{
    return linear > 0.000001f ? double(20.0f * std::log10(linear)) : -96.0;
}

/// The RMS of what a short linear predictor, fitted to the window by least squares
/// per channel, cannot foresee: close to the whole level for noise, close to nothing
/// for a sum of a few steady tones.
float unpredictableRms(std::span<const float> window, int channels)
{
    const qsizetype frames = qsizetype(window.size()) / channels;
    const int order = int(std::min<qsizetype>(kPredictorOrder, frames / 4));
    if (order < 2)
        return 0.0f;
    double residual = 0;
    qsizetype counted = 0;
    std::vector<double> xs(static_cast<size_t>(frames));
    for (int c = 0; c < channels; ++c) {
        for (qsizetype i = 0; i < frames; ++i)
            xs[size_t(i)] = double(window[size_t(i * channels + c)]);
        // Normal equations of the covariance method: phi a = psi over n = order … frames − 1.
        std::vector<double> phi(size_t(order * order), 0.0);
        std::vector<double> psi(size_t(order), 0.0);
        for (qsizetype n = order; n < frames; ++n) {
            for (int i = 0; i < order; ++i) {
                const double xi = xs[size_t(n - 1 - i)];
                psi[size_t(i)] += xi * xs[size_t(n)];
                for (int j = 0; j <= i; ++j)
                    phi[size_t(i * order + j)] += xi * xs[size_t(n - 1 - j)];
            }
        }
        double trace = 0;
        for (int i = 0; i < order; ++i)
            trace += phi[size_t(i * order + i)];
        if (trace <= 0)
            continue;
        // A touch of ridge keeps the rank-deficient system of a pure tone solvable.
        const double ridge = trace * 1e-9 + 1e-18;
        for (int i = 0; i < order; ++i)
            phi[size_t(i * order + i)] += ridge;
        // Cholesky (lower triangle in place), then forward and back substitution.
        bool solved = true;
        for (int j = 0; j < order && solved; ++j) {
            double d = phi[size_t(j * order + j)];
            for (int q = 0; q < j; ++q)
                d -= phi[size_t(j * order + q)] * phi[size_t(j * order + q)];
            if (!(d > 0)) {
                solved = false;
                break;
            }
            d = std::sqrt(d);
            phi[size_t(j * order + j)] = d;
            for (int i = j + 1; i < order; ++i) {
                double v = phi[size_t(i * order + j)];
                for (int q = 0; q < j; ++q)
                    v -= phi[size_t(i * order + q)] * phi[size_t(j * order + q)];
                phi[size_t(i * order + j)] = v / d;
            }
        }
        std::vector<double> coef(size_t(order), 0.0);
        if (solved) {
            for (int i = 0; i < order; ++i) {
                double v = psi[size_t(i)];
                for (int q = 0; q < i; ++q)
                    v -= phi[size_t(i * order + q)] * coef[size_t(q)];
                coef[size_t(i)] = v / phi[size_t(i * order + i)];
            }
            for (int i = order - 1; i >= 0; --i) {
                double v = coef[size_t(i)];
                for (int q = i + 1; q < order; ++q)
                    v -= phi[size_t(q * order + i)] * coef[size_t(q)];
                coef[size_t(i)] = v / phi[size_t(i * order + i)];
            }
        }
        for (qsizetype n = order; n < frames; ++n) {
            double e = xs[size_t(n)];
            for (int i = 0; i < order; ++i)
                e -= coef[size_t(i)] * xs[size_t(n - 1 - i)];
            residual += e * e;
            ++counted;
        }
    }
    return counted > 0 ? float(std::sqrt(residual / double(counted))) : 0.0f;
}

/// Whether the sound has no pause: the quietest tenth of its 50 ms levels lies
/// within kSteadyWithinDb of their median (50 ms, so a low tone's own cycle does
/// not read as pauses).
bool isSteady(std::span<const float> interleaved, int sampleRate, int channels)
{
    const qsizetype block = qsizetype(std::max(sampleRate, 1) / 20) * std::max(channels, 1);
    const qsizetype blocks = block > 0 ? qsizetype(interleaved.size()) / block : 0;
    if (blocks < 2)
        return true;
    std::vector<double> levels(size_t(blocks), 0.0);
    for (qsizetype b = 0; b < blocks; ++b) {
        double sum = 0;
        for (qsizetype i = 0; i < block; ++i) {
            const double v = interleaved[size_t(b * block + i)];
            sum += v * v;
        }
        levels[size_t(b)] = sum / double(block);
    }
    std::sort(levels.begin(), levels.end());
    const double tenth = levels[size_t(blocks / 10)], median = levels[size_t(blocks / 2)];
    return !(tenth > 0) ? median <= 0 : 10.0 * std::log10(median / tenth) < kSteadyWithinDb;
}

} // namespace

ClipAudioAnalysis neutral()
{
    ClipAudioAnalysis a;
    a.rmsDb = -18;
    a.peakDb = -6;
    a.noiseFloorDb = -60;
    a.dynamicRange = 54;
    a.zcrRatio = 0.15;
    return a;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
/// The upper edge of the low band, Hz.
constexpr double kLowEdge = 120.0;
/// About the rate the low band is kept at: far above its edge, so nothing the
/// low-pass lets through folds back into it.
constexpr double kLowBandRate = 2000.0;

/// One RBJ biquad section, run in double.
struct Section {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    double run(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
    static Section pass(bool low, double hz, double q, double rate)
    {
        const double w = 2.0 * kPi * hz / rate;
        const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w), a0 = 1.0 + alpha;
        Section s;
        s.b0 = (low ? 1.0 - c : 1.0 + c) / 2.0 / a0;
        s.b1 = (low ? 1.0 - c : -(1.0 + c)) / a0;
        s.b2 = s.b0;
        s.a1 = -2.0 * c / a0;
        s.a2 = (1.0 - alpha) / a0;
        return s;
    }
};

/// The sound below 120 Hz: the mono mix through a fourth-order Butterworth
/// low-pass, kept at about kLowBandRate, with the share of the energy it holds.
struct LowBand {
    std::vector<double> samples;
    double rate = 0;
    double share = 0;
};

LowBand lowBandOf(std::span<const float> interleaved, int sampleRate, int channels)
{
    LowBand band;
    if (sampleRate <= 0 || channels <= 0)
        return band;
    const qsizetype frames = qsizetype(interleaved.size()) / channels;
    // Two sections whose Qs make a Butterworth of order four.
    const double edge = std::min(kLowEdge, 0.45 * sampleRate);
    Section sections[2] = {Section::pass(true, edge, 0.54119610, sampleRate),
                           Section::pass(true, edge, 1.30656296, sampleRate)};
    const qsizetype step = std::max<qsizetype>(1, qsizetype(double(sampleRate) / kLowBandRate));
    band.rate = double(sampleRate) / double(step);
    band.samples.reserve(size_t(frames / step + 1));
    double all = 0, low = 0;
    for (qsizetype f = 0; f < frames; ++f) {
        double mono = 0;
        for (int c = 0; c < channels; ++c)
            mono += double(interleaved[size_t(f * channels + c)]);
        mono /= double(channels);
        const double y = sections[1].run(sections[0].run(mono));
        all += mono * mono;
        low += y * y;
        if (f % step == 0)
            band.samples.push_back(y);
    }
    band.share = all > 0 ? std::clamp(low / all, 0.0, 1.0) : 0.0;
    return band;
}

/// The power of whole 1 s windows of the low band at each whole frequency from
/// `fromHz` to `toHz` (a Hann window, so a steady tone stays within a bin of its
/// own), one list per window.
std::vector<std::vector<double>> windowSpectra(const LowBand& band, int fromHz, int toHz)
{
    std::vector<std::vector<double>> spectra;
    const qsizetype n = qsizetype(std::lround(band.rate));
    if (n < 16 || toHz < fromHz)
        return spectra;
    std::vector<double> taper(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        taper[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(n));
    for (qsizetype at = 0; at + n <= qsizetype(band.samples.size()); at += n) {
        std::vector<double> power;
        power.reserve(size_t(toHz - fromHz + 1));
        for (int hz = fromHz; hz <= toHz; ++hz) {
            // Goertzel at hz over the windowed samples.
            const double coeff = 2.0 * std::cos(2.0 * kPi * double(hz) / band.rate);
            double s1 = 0, s2 = 0;
            for (qsizetype i = 0; i < n; ++i) {
                const double s = band.samples[size_t(at + i)] * taper[size_t(i)] + coeff * s1 - s2;
                s2 = s1;
                s1 = s;
            }
            power.push_back(std::max(0.0, s1 * s1 + s2 * s2 - coeff * s1 * s2));
        }
        spectra.push_back(std::move(power));
    }
    return spectra;
}

/// The bins of the hum test: the mains lines and 8 Hz either side.
constexpr int kHumFromHz = 42;
constexpr int kHumToHz = 68;
/// How far a mains line stands above the loudest bin 3 to 8 Hz from it, and above
/// each bin next to it (a tone 1 Hz off, a musical G at 49 Hz, is no mains line).
constexpr double kHumAboveSurroundDb = 10.0;
constexpr double kHumAboveNextDb = 3.0;
/// A line's level from window to window stays within this of its median: hum
/// is steady, a bass line's notes come and go.
constexpr double kHumSteadyWithinDb = 6.0;
/// The share of the windows in which the line must hum.
constexpr double kHumWindowsShare = 0.75;

std::optional<double> humOf(const LowBand& band)
{
    const std::vector<std::vector<double>> spectra = windowSpectra(band, kHumFromHz, kHumToHz);
    if (spectra.empty())
        return std::nullopt;
    const double n = double(std::lround(band.rate));
    struct Verdict {
        double hz = 0;
        qsizetype humming = 0;
        double medianAmplitude = 0;
    };
    std::optional<Verdict> best;
    for (const double mains : {50.0, 60.0}) {
        const auto at = [&](const std::vector<double>& p, double hz) { return p[size_t(int(hz) - kHumFromHz)]; };
        std::vector<double> amplitudes;
        for (const auto& p : spectra)
            // A steady sine of amplitude A gives |X| = A N / 4 through a Hann window.
            amplitudes.push_back(4.0 * std::sqrt(at(p, mains)) / n);
        std::vector<double> sorted = amplitudes;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        if (!(median > 0) || 20.0 * std::log10(median) < kQuietestHumDb)
            continue;
        qsizetype humming = 0;
        for (size_t w = 0; w < spectra.size(); ++w) {
            const auto& p = spectra[w];
            const double line = at(p, mains);
            double surround = 0;
            for (int d = 3; d <= 8; ++d)
                surround = std::max({surround, at(p, mains - d), at(p, mains + d)});
            const double next = std::max(at(p, mains - 1), at(p, mains + 1));
            const bool standsOut = line >= surround * std::pow(10.0, kHumAboveSurroundDb / 10.0)
                && line >= next * std::pow(10.0, kHumAboveNextDb / 10.0);
            const bool steady =
                amplitudes[w] > 0 && std::fabs(20.0 * std::log10(amplitudes[w] / median)) <= kHumSteadyWithinDb;
            humming += standsOut && steady;
        }
        if (double(humming) < kHumWindowsShare * double(spectra.size()))
            continue;
        const Verdict v{mains, humming, median};
        if (!best || v.humming > best->humming
            || (v.humming == best->humming && v.medianAmplitude > best->medianAmplitude))
            best = v;
    }
    return best ? std::optional(best->hz) : std::nullopt;
}

/// The band rumble lives in, Hz: below it is drift and sway no speaker plays.
constexpr int kRumbleFromHz = 20;
constexpr int kRumbleToHz = 110;
/// 200 ms of the rumble band whose quietest tenth lies within this of the median
/// is steady: a kick drum's beats fall silent between them, rumble does not.
constexpr double kRumbleSteadyWithinDb = 10.0;

bool rumbleOf(const LowBand& band)
{
    if (!(band.share > kRumbleShare))
        return false;
    // Noise, not notes: the rumble band's spectrum (the mean of its windows) is
    // flat by the measure of its geometric against its arithmetic mean, where a
    // bass line, an organ note or a drum's pitch give a few lines and little between.
    const std::vector<std::vector<double>> spectra = windowSpectra(band, kRumbleFromHz, kRumbleToHz);
    if (spectra.empty())
        return false;
    std::vector<double> mean(spectra.front().size(), 0.0);
    for (const auto& p : spectra)
        for (size_t i = 0; i < p.size(); ++i)
            mean[i] += p[i] / double(spectra.size());
    double logSum = 0, sum = 0;
    for (const double v : mean) {
        if (!(v > 0))
            return false;
        logSum += std::log(v);
        sum += v;
    }
    const double flatness = std::exp(logSum / double(mean.size())) / (sum / double(mean.size()));
    if (flatness < kRumbleFlatness)
        return false;
    // Steady: the band above 20 Hz in 200 ms blocks.
    Section high = Section::pass(false, double(kRumbleFromHz), 0.70710678, band.rate);
    const qsizetype block = std::max<qsizetype>(1, qsizetype(std::lround(0.2 * band.rate)));
    std::vector<double> energies;
    double energy = 0;
    for (size_t i = 0; i < band.samples.size(); ++i) {
        const double y = high.run(band.samples[i]);
        energy += y * y;
        if (qsizetype(i + 1) % block == 0) {
            energies.push_back(energy);
            energy = 0;
        }
    }
    if (energies.size() < 5)
        return false;
    std::sort(energies.begin(), energies.end());
    const double tenth = energies[energies.size() / 10], median = energies[energies.size() / 2];
    return tenth > 0 && 10.0 * std::log10(median / tenth) <= kRumbleSteadyWithinDb;
}

} // namespace

double lowFrequencyShare(std::span<const float> interleaved, int sampleRate, int channels)
{
    return lowBandOf(interleaved, sampleRate, channels).share;
}

bool hasRumble(std::span<const float> interleaved, int sampleRate, int channels)
{
    return rumbleOf(lowBandOf(interleaved, sampleRate, channels));
}

namespace {
/// A floor of what is not tone above this is noise the ear hears under speech:
/// hiss at -43 dBFS in the pauses of dialogue is not clean.
constexpr double kNoisyFloorDb = -50;
} // namespace

std::optional<double> humFrequency(std::span<const float> interleaved, int sampleRate, int channels)
{
    return humOf(lowBandOf(interleaved, sampleRate, channels));
}

QString classify(double rmsDb, double peakDb, double noiseFloorDb, double zcrRatio,
                 std::optional<bool> lowFrequencyFault)
{
    const bool noisy = noiseFloorDb > kNoisyFloorDb;
    const bool harsh = zcrRatio > 0.28;
    // How often the wave crosses zero tells only its main frequency against the
    // sample rate (a 1 kHz tone at 48 kHz crosses as seldom as rumble would at
    // 8 kHz): where the rumble and hum tests ran, they decide.
    const bool low = lowFrequencyFault.value_or(zcrRatio < 0.07);
    if (noisy && harsh)
        return QStringLiteral("Noisy outdoor / wind");
    if (noisy)
        return QStringLiteral("Noisy environment");
    if (harsh)
        return QStringLiteral("Harsh / sibilant audio");
    if (low)
        return QStringLiteral("Bass rumble / LF noise");
    if (rmsDb < -30)
        return QStringLiteral("Low signal level");
    if (peakDb > -2)
        return QStringLiteral("Hot signal \u2014 clipping risk");
    return QStringLiteral("Clean dialogue");
}

void recommend(ClipAudioAnalysis& a)
{
    const bool noisy = a.noiseFloorDb > kNoisyFloorDb;
    const bool harsh = a.zcrRatio > 0.28;
    const bool low = a.label == QLatin1String("Bass rumble / LF noise");
    const bool clean = a.label == QLatin1String("Clean dialogue");
    a.recNoiseRemoval = noisy ? std::clamp((-20 - a.noiseFloorDb) * 1.5, 15.0, 85.0) : 0.0;
    a.recHumRemoval = low ? 30 : 0;
    a.recLoudness = a.rmsDb < -22;
    a.recEQLow = low ? -5 : (a.peakDb > -2 ? -2 : 0);
    a.recEQLowMid = 0;
    a.recEQMid = clean ? 2 : (harsh ? -3 : 0);
    a.recEQHighMid = harsh ? -4 : 0;
    a.recEQHigh = harsh ? -5 : (clean ? 1 : 0);
}

std::optional<double> detectBPM(std::span<const float> interleaved, int sampleRate, int channels)
{
    if (sampleRate <= 0 || channels <= 0)
        return std::nullopt;
    const qsizetype frames = qsizetype(interleaved.size()) / channels;
    if (frames < 4411)
        return std::nullopt;
    // Energies of the mono mix, so every channel layout and rate reads one tempo.
    const qsizetype windows = frames / kEnergyWindow;
    if (windows < 21)
        return std::nullopt;
    std::vector<float> energy(size_t(windows), 0.0f);
    const float perChannel = 1.0f / float(channels);
    for (qsizetype w = 0; w < windows; ++w) {
        float sum = 0;
        const float* at = interleaved.data() + w * kEnergyWindow * channels;
        for (int i = 0; i < kEnergyWindow; ++i) {
            float mono = 0;
            for (int c = 0; c < channels; ++c)
                mono += at[i * channels + c];
            mono *= perChannel;
            sum += mono * mono;
        }
        energy[size_t(w)] = sum / float(kEnergyWindow);
    }
    std::vector<qsizetype> onsets;
    for (qsizetype i = 1; i < windows; ++i) {
        if (energy[size_t(i)] - energy[size_t(i - 1)] > 0.01f)
            onsets.push_back(i);
    }
    if (onsets.size() < 4)
        return std::nullopt;
    const float windowRate = float(sampleRate) / float(kEnergyWindow);
    // Bins in rising tempo order, so a tie goes to the slower bin every time.
    QHash<int, int> votes;
    for (size_t k = 1; k < onsets.size(); ++k) {
        const float d = float(onsets[k] - onsets[k - 1]);
        const float tempo = 60.0f / (d / windowRate);
        if (tempo < 60.0f || tempo > 200.0f)
            continue;
        ++votes[int(std::round(tempo / 5.0f)) * 5];
    }
    int best = 0;
    int bestVotes = 0;
    for (int bin = 60; bin <= 200; bin += 5) {
        const int v = votes.value(bin);
        if (v > bestVotes) {
            best = bin;
            bestVotes = v;
        }
    }
    if (bestVotes < 2)
        return std::nullopt;
    return double(best);
}

ClipAudioAnalysis measure(std::span<const qint16> interleaved, int sampleRate, int channels)
{
    const qsizetype n = qsizetype(interleaved.size());
    if (n < kMinimumSamples)
        return neutral();
    std::vector<float> x(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        x[size_t(i)] = float(interleaved[size_t(i)]) / 32768.0f;

    ClipAudioAnalysis a;
    // Sums of squares run in double: a float sum over 882,000 samples drifts by more
    // than the 0.1 dB a level read-out promises.
    double squares = 0;
    float peak = 0;
    for (float v : x) {
        squares += double(v) * double(v);
        peak = std::max(peak, std::abs(v));
    }
    a.rmsDb = levelDb(float(std::sqrt(squares / double(n))));
    a.peakDb = levelDb(peak);

    const qsizetype m = n / kFloorWindow;
    std::vector<float> windowRms;
    windowRms.reserve(size_t(m));
    for (qsizetype w = 0; w < m; ++w) {
        float sum = 0;
        for (int i = 0; i < kFloorWindow; ++i) {
            const float v = x[size_t(w * kFloorWindow + i)];
            sum += v * v;
        }
        windowRms.push_back(std::sqrt(sum / float(kFloorWindow)));
    }
    // Hum and rumble, found by their own tests, are the fault of the sound's lowest
    // band and not noise over it.
    const int lanes = std::max(channels, 1);
    const LowBand low = lowBandOf(x, sampleRate, lanes);
    const bool lowFault = humOf(low).has_value() || rumbleOf(low);
    // The floor is the level of the quietest tenth of the windows: a pause in
    // speech keeps its room noise. Steady sound (that tenth within kSteadyWithinDb
    // of the median) has no pause, and the pauses of sound over hum or rumble hold
    // that fault: the floor is then what of those windows is not tone or rumble,
    // as both are nearly all predictable from their own past.
    float floorMean = 0;
    if (!windowRms.empty()) {
        std::vector<qsizetype> order(static_cast<size_t>(m));
        for (qsizetype w = 0; w < m; ++w)
            order[size_t(w)] = w;
        const qsizetype k = m >= 10 ? m / 10 : 1;
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype l, qsizetype r) { return windowRms[size_t(l)] < windowRms[size_t(r)]; });
        float plain = 0;
        for (qsizetype i = 0; i < k; ++i)
            plain += windowRms[size_t(order[size_t(i)])];
        plain /= float(k);
        floorMean = plain;
        if (lowFault || isSteady(x, sampleRate, channels)) {
            float sum = 0;
            for (qsizetype i = 0; i < k; ++i) {
                const qsizetype w = order[size_t(i)];
                const float level = windowRms[size_t(w)];
                sum += level > 0
                    ? std::min(level,
                               unpredictableRms(std::span(x).subspan(size_t(w * kFloorWindow), kFloorWindow),
                                                std::max(channels, 1)))
                    : 0.0f;
            }
            floorMean = sum / float(k);
        }
    }
    a.noiseFloorDb = levelDb(floorMean);
    a.dynamicRange = std::max(a.peakDb - a.noiseFloorDb, 0.0);

    // Crossings of each channel along its own samples (interleaved neighbours are
    // two channels at one instant, not one channel's next sample).
    const qsizetype frames = n / lanes;
    qint64 crossings = 0;
    for (int c = 0; c < lanes; ++c)
        for (qsizetype j = 1; j < frames; ++j)
            if ((x[size_t(j * lanes + c)] >= 0) != (x[size_t((j - 1) * lanes + c)] >= 0))
                ++crossings;
    a.zcrRatio = frames > 1 ? double(crossings) / double(qint64(lanes) * (frames - 1)) : 0.0;
    a.estimatedBPM = detectBPM(x, sampleRate, channels);
    a.label = classify(a.rmsDb, a.peakDb, a.noiseFloorDb, a.zcrRatio, lowFault);
    recommend(a);
    return a;
}

ClipAudioAnalysis analyze(const QString& path, const std::atomic<bool>* cancel)
{
    if (path.isEmpty())
        return neutral();
    // The span the samples measured can cover: one channel at 4 kHz. Only that
    // much of a long movie's index is read.
    auto reader = AudioPcmReader::openHead(path, double(kReadLimit) / 4000.0);
    if (!reader || (*reader)->sampleRate() <= 0 || (*reader)->channelCount() <= 0)
        return neutral();
    std::vector<qint16> samples;
    samples.reserve(size_t(kReadLimit / 2));
    // A read error part-way ends the reading; what arrived is measured.
    (void)(*reader)->readInterleavedS16([&](std::span<const qint16> chunk) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        samples.insert(samples.end(), chunk.begin(), chunk.end());
        return qsizetype(samples.size()) < kReadLimit;
    });
    return measure(samples, (*reader)->sampleRate(), (*reader)->channelCount());
}

} // namespace oryn::ClipAudioAnalyzer
