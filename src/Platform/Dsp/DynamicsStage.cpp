#include "Platform/Dsp/DynamicsStage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace oryn {

namespace {

double clampFinite(double v, double lo, double hi, double fallback)
{
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

constexpr double kFloor = 1.0e-30;
constexpr int kPiece = 256; ///< frames run through each pass at a time

} // namespace

DynamicsStage::Settings DynamicsStage::Settings::clamped() const
{
    const Settings d;
    Settings s = *this;
    s.thresholdDB = clampFinite(thresholdDB, -80.0, 0.0, d.thresholdDB);
    s.ratio = clampFinite(ratio, 1.0, 100.0, d.ratio);
    s.kneeDB = clampFinite(kneeDB, 0.0, 40.0, d.kneeDB);
    s.attackMs = clampFinite(attackMs, 0.01, 2000.0, d.attackMs);
    s.releaseMs = clampFinite(releaseMs, 0.1, 9000.0, d.releaseMs);
    s.makeupDB = clampFinite(makeupDB, -30.0, 30.0, d.makeupDB);
    s.maxReductionDB = clampFinite(maxReductionDB, 0.0, 600.0, d.maxReductionDB);
    return s;
}

namespace {

[[gnu::always_inline]] inline double curveOf(double x, const DynamicsStage::Settings& s)
{
    const double over = x - s.thresholdDB;
    const double slope = 1.0 / s.ratio - 1.0;
    if (s.kneeDB > 0.0 && 2.0 * std::fabs(over) <= s.kneeDB) {
        const double d = over + s.kneeDB / 2.0;
        return x + slope * d * d / (2.0 * s.kneeDB);
    }
    if (over <= 0.0)
        return x;
    return s.thresholdDB + over / s.ratio;
}

// Four doubles side by side (two SSE halves on a machine without AVX); the
// functions below take kGroups of them at once, step by step, so that the
// steps of one group wait less on each other. By reference: a 32-byte vector
// passed by value would change the calling convention between the two paths.
using Doubles = double __attribute__((vector_size(32)));
using Longs = std::int64_t __attribute__((vector_size(32)));
constexpr int kGroups = 2;
constexpr double kShift = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to a whole number
constexpr double kLn2Hi = 6.93147180369123816490e-01; // ln 2 with its low bits cleared
constexpr double kLn2Lo = 1.90821492927058770002e-10;

// e^x for |x| < 700: x = k ln 2 + r with |r| <= ln 2 / 2, e^r from its series to
// r^12 (the rest is under 2e-16), then 2^k put into the exponent. Within a few
// units in the last place of a double.
[[gnu::always_inline]] inline void expInPlace(Doubles (&x)[kGroups])
{
    const Doubles shift = Doubles{} + kShift;
    Doubles r[kGroups], p[kGroups];
    Longs whole[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        Doubles k = x[g] * std::numbers::log2e + shift;
        whole[g] = Longs(k) - Longs(shift);
        k -= shift;
        r[g] = (x[g] - k * kLn2Hi) - k * kLn2Lo;
        p[g] = Doubles{} + 1.0 / 479001600.0; // 1 / 12!
    }
    double factorial = 479001600.0;
    for (int n = 12; n >= 2; --n) {
        factorial /= n;
        for (int g = 0; g < kGroups; ++g)
            p[g] = p[g] * r[g] + 1.0 / factorial;
    }
    for (int g = 0; g < kGroups; ++g) {
        p[g] = p[g] * r[g] + 1.0;
        x[g] = Doubles(Longs(p[g]) + (whole[g] << 52));
    }
}

// ln x for positive normal x: x = 2^e m with m in [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh(s), s = (m - 1) / (m + 1), from its series to s^23.
[[gnu::always_inline]] inline void logInPlace(Doubles (&x)[kGroups])
{
    Doubles s[kGroups], z[kGroups], p[kGroups], e[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        const Longs bits = Longs(x[g]);
        Longs exponent = ((bits >> 52) & 0x7ff) - 1023;
        Doubles m = Doubles((bits & 0x000fffffffffffffLL) | 0x3ff0000000000000LL);
        const Longs big = m > std::numbers::sqrt2;
        m = big ? m * 0.5 : m;
        exponent -= big;
        // The whole number as a double, through the same rounding constant.
        e[g] = Doubles(exponent + Longs(Doubles{} + kShift)) - kShift;
        const Doubles f = m - 1.0;
        s[g] = f / (f + 2.0);
        z[g] = s[g] * s[g];
        p[g] = Doubles{} + 1.0 / 23.0;
    }
    for (int n = 21; n >= 1; n -= 2)
        for (int g = 0; g < kGroups; ++g)
            p[g] = p[g] * z[g] + 1.0 / n;
    for (int g = 0; g < kGroups; ++g)
        x[g] = e[g] * kLn2Hi + (2.0 * s[g] * p[g] + e[g] * kLn2Lo);
}

struct CurveConstants {
    double untouchedBelow, levelPerNeper, nepersPerDB, threshold, knee, ratio, slope, makeup, most;
};

constexpr int kRun = 4 * kGroups; ///< readings per step of reductionsOf

/// The reduction and the gain (before rounding to float) of each of `frames`
/// envelope readings, kRun at a time; the reading list has room for a whole run
/// past its end. The curve is the scalar one, select for select; returns the
/// deepest reduction. A run under the knee throughout is left at no reduction.
[[gnu::always_inline]] inline double reductionsOf(const CurveConstants& k, const double* envelope, int frames,
                                                  double* reductions, double* gains)
{
    Doubles deepest = {};
    for (int i = 0; i < frames; i += kRun) {
        Doubles env[kGroups], level[kGroups];
        Longs quiet[kGroups];
        Longs allQuiet = Longs{} - 1;
        for (int g = 0; g < kGroups; ++g) {
            std::memcpy(&env[g], envelope + i + 4 * g, sizeof(Doubles));
            quiet[g] = (env[g] < k.untouchedBelow) | (env[g] <= kFloor);
            allQuiet &= quiet[g];
            level[g] = quiet[g] ? Doubles{} + 1.0 : env[g];
        }
        if ((allQuiet[0] & allQuiet[1] & allQuiet[2] & allQuiet[3]) != 0) {
            std::fill(reductions + i, reductions + i + kRun, 0.0);
            continue;
        }
        logInPlace(level);
        Doubles gain[kGroups];
        for (int g = 0; g < kGroups; ++g) {
            level[g] *= k.levelPerNeper;
            const Doubles over = level[g] - k.threshold;
            const Doubles magnitude = Doubles(Longs(over) & 0x7fffffffffffffffLL);
            const Longs inKnee = k.knee > 0.0 ? Longs(2.0 * magnitude <= k.knee) : Longs{};
            const Doubles d = over + k.knee / 2.0;
            const Doubles kneeCurve = level[g] + k.slope * d * d / (2.0 * k.knee);
            const Doubles above = k.threshold + over / k.ratio;
            const Doubles curve = inKnee ? kneeCurve : (over <= 0.0 ? level[g] : above);
            Doubles reduction = curve - level[g];
            reduction = reduction < -k.most ? Doubles{} - k.most : reduction;
            reduction = quiet[g] ? Doubles{} : reduction;
            deepest = reduction < deepest ? reduction : deepest;
            gain[g] = (reduction + k.makeup) * k.nepersPerDB;
            std::memcpy(reductions + i + 4 * g, &reduction, sizeof reduction);
        }
        expInPlace(gain);
        for (int g = 0; g < kGroups; ++g)
            std::memcpy(gains + i + 4 * g, &gain[g], sizeof(Doubles));
    }
    double most = 0.0;
    for (int lane = 0; lane < 4; ++lane)
        most = std::min(most, deepest[lane]);
    return most;
}

double reductionsAnyCpu(const CurveConstants& k, const double* envelope, int frames, double* reductions, double* gains)
{
    return reductionsOf(k, envelope, frames, reductions, gains);
}

[[gnu::target("avx")]] double reductionsAvx(const CurveConstants& k, const double* envelope, int frames,
                                            double* reductions, double* gains)
{
    return reductionsOf(k, envelope, frames, reductions, gains);
}

double reductionsOfPiece(const CurveConstants& k, const double* envelope, int frames, double* reductions, double* gains)
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    return hasAvx ? reductionsAvx(k, envelope, frames, reductions, gains)
                  : reductionsAnyCpu(k, envelope, frames, reductions, gains);
}

} // namespace

double DynamicsStage::curveDB(double x, const Settings& s)
{
    return curveOf(x, s);
}

void DynamicsStage::setSettings(const Settings& settings)
{
    m_settings = settings.clamped();
    updateCoefficients();
}

void DynamicsStage::prepare(int sampleRate, int channels)
{
    m_sampleRate = std::max(sampleRate, 1);
    m_channels = std::max(channels, 1);
    m_envelope.assign(size_t(m_channels), 0.0);
    m_pieceInput.assign(kPiece, 0.0);
    m_pieceEnvelope.assign(kPiece + kRun, 0.0);
    m_pieceReduction.assign(kPiece + kRun, 0.0);
    m_pieceExactGains.assign(kPiece + kRun, 0.0);
    m_pieceGains.assign(kPiece, 0.0f);
    updateCoefficients();
}

void DynamicsStage::reset()
{
    std::fill(m_envelope.begin(), m_envelope.end(), 0.0);
    m_reductionDB = 0.0f;
}

void DynamicsStage::updateCoefficients()
{
    // One-pole smoothing reaching 1 - 1/e of a step in the given time.
    m_attack = 1.0 - std::exp(-1000.0 / (m_settings.attackMs * m_sampleRate));
    m_release = 1.0 - std::exp(-1000.0 / (m_settings.releaseMs * m_sampleRate));
    // The curve leaves a level alone up to the knee's lower edge (the threshold
    // with a hard knee). Detector readings a hair below that edge's own reading
    // skip the logarithm: their level is under the edge however log10 rounds.
    const double edgeDB = m_settings.thresholdDB - m_settings.kneeDB / 2.0;
    const double scale = m_settings.detector == Detector::rms ? 10.0 : 20.0;
    m_untouchedBelow = std::pow(10.0, edgeDB / scale) * (1.0 - 1e-9);
}

void DynamicsStage::process(float* interleaved, int frames)
{
    if (m_envelope.size() != size_t(m_channels))
        return;
    const Settings& s = m_settings;
    const bool rms = s.detector == Detector::rms;
    const double makeup = s.makeupDB;
    const auto makeupGain = float(std::pow(10.0, makeup / 20.0));
    const double attack = m_attack;
    const double release = m_release;
    const int channels = m_channels;
    double deepest = 0.0;
    const CurveConstants curve{m_untouchedBelow,
                               (rms ? 10.0 : 20.0) / std::numbers::ln10,
                               std::numbers::ln10 / 20.0,
                               s.thresholdDB,
                               s.kneeDB,
                               s.ratio,
                               1.0 / s.ratio - 1.0,
                               makeup,
                               s.maxReductionDB};
    // A piece at a time in passes: the detector's input, its envelope (the only
    // step that depends on the frame before), the gains, then the samples. The
    // gains' library calls then leave the envelope's chain alone.
    const int detectors = s.linked ? 1 : channels;
    const size_t ch = size_t(channels);
    double* in = m_pieceInput.data();
    double* envelope = m_pieceEnvelope.data();
    float* gains = m_pieceGains.data();
    double* exact = m_pieceExactGains.data();
    for (int at = 0; at < frames; at += kPiece) {
        const int piece = std::min(kPiece, frames - at);
        float* first = interleaved + size_t(at) * ch;
        for (int d = 0; d < detectors; ++d) {
            const int from = s.linked ? 0 : d;
            const int to = s.linked ? channels : d + 1;
            for (int i = 0; i < piece; ++i) {
                const float* frame = first + size_t(i) * ch;
                double most = 0.0;
                for (int c = from; c < to; ++c) {
                    const double v = std::isfinite(frame[c]) ? frame[c] : 0.0;
                    most = std::max(most, rms ? v * v : std::fabs(v));
                }
                in[i] = most;
            }
            double env = m_envelope[size_t(d)];
            for (int i = 0; i < piece; ++i) {
                env += (in[i] - env) * (in[i] > env ? attack : release);
                if (env < kFloor)
                    env = 0.0;
                envelope[i] = env;
            }
            m_envelope[size_t(d)] = env;
            // The curve's reduction (none under the knee) and the make-up; dB from
            // the natural logarithm and back through its exponential.
            std::fill(envelope + piece, envelope + piece + kRun, 0.0);
            deepest = std::min(deepest, reductionsOfPiece(curve, envelope, piece, m_pieceReduction.data(), exact));
            for (int i = 0; i < piece; ++i)
                gains[i] = m_pieceReduction[size_t(i)] == 0.0 ? makeupGain : float(exact[i]);
            for (int i = 0; i < piece; ++i) {
                float* frame = first + size_t(i) * ch;
                for (int c = from; c < to; ++c)
                    frame[c] = std::isfinite(frame[c]) ? frame[c] * gains[i] : 0.0f;
            }
        }
    }
    m_reductionDB = float(deepest);
}

} // namespace oryn
