#include "Platform/Dsp/HumDetector.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

namespace oryn {

namespace {

constexpr double kMains[2] = {50.0, 60.0};
constexpr double kNeighbourHz = 5.0;
/// The fundamental's surround beside its ±5 Hz neighbours: next to it, then 3 to 8 Hz off.
constexpr int kSurroundHz[] = {-1, 1, -8, -7, -6, -4, -3, 3, 4, 6, 7, 8};
/// How far the fundamental stands above the loudest of its surround 3 to 8 Hz off,
/// and above each frequency next to it. A comb of a beat's harmonics (a kick's)
/// stands level with its neighbours; hum under clicks or a beat stands well clear of
/// the comb's teeth beside it, if not by 10 dB (a click every quarter second leaves
/// teeth 9 dB below hum at -40 dB).
constexpr double kAboveSurroundDB = 6.0;
constexpr double kAboveNextDB = 3.0;

} // namespace

HumDetector::HumDetector(int sampleRate)
    : m_rate(std::max(sampleRate, 400))
    , m_window(m_rate)
{
    for (int m = 0; m < 2; ++m)
        for (int h = 0; h < 3; ++h)
            for (int k = 0; k < 3; ++k) {
                const double f = kMains[m] * (h + 1) + (k == 0 ? 0.0 : k == 1 ? -kNeighbourHz : kNeighbourHz);
                m_coeff[size_t(m * 9 + h * 3 + k)] = 2.0 * std::cos(2.0 * std::numbers::pi * f / m_rate);
            }
    static_assert(std::size(kSurroundHz) == kSurround);
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < kSurround; ++k)
            m_coeff[size_t(kLines + m * kSurround + k)] =
                2.0 * std::cos(2.0 * std::numbers::pi * (kMains[m] + kSurroundHz[k]) / m_rate);
}

void HumDetector::reset()
{
    m_s1.fill(0.0);
    m_s2.fill(0.0);
    m_power.fill(0.0);
    m_filled = 0;
    m_windows = 0;
}

void HumDetector::feed(const float* mono, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = std::isfinite(mono[i]) ? mono[i] : 0.0;
        for (int l = 0; l < kAllLines; ++l) {
            const double s = x + m_coeff[size_t(l)] * m_s1[size_t(l)] - m_s2[size_t(l)];
            m_s2[size_t(l)] = m_s1[size_t(l)];
            m_s1[size_t(l)] = s;
        }
        if (++m_filled == m_window) {
            for (int l = 0; l < kAllLines; ++l) {
                const double s1 = m_s1[size_t(l)], s2 = m_s2[size_t(l)];
                m_power[size_t(l)] += std::max(0.0, s1 * s1 + s2 * s2 - m_coeff[size_t(l)] * s1 * s2);
                m_s1[size_t(l)] = m_s2[size_t(l)] = 0.0;
            }
            m_filled = 0;
            ++m_windows;
        }
    }
}

double HumDetector::lineDB(int mains, int harmonic) const
{
    const size_t at = size_t(mains * 9 + harmonic * 3);
    const double line = m_power[at];
    const double around = 0.5 * (m_power[at + 1] + m_power[at + 2]);
    if (line <= 1e-30)
        return -std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(line / std::max(around, 1e-30));
}

double HumDetector::prominenceDB(int mains) const
{
    if (m_windows == 0 || mains < 0 || mains > 1)
        return -std::numeric_limits<double>::infinity();
    // The mean over the three lines of how far each stands out (at least 0).
    double sum = 0.0;
    for (int h = 0; h < 3; ++h)
        sum += std::max(0.0, lineDB(mains, h));
    return sum / 3.0;
}

double HumDetector::fundamentalAmplitude(int mains) const
{
    if (m_windows == 0 || mains < 0 || mains > 1)
        return 0.0;
    // A sine of amplitude A gives a Goertzel power of (A N / 2)^2 per window of N samples.
    const double perWindow = m_power[size_t(mains * 9)] / double(m_windows);
    return 2.0 * std::sqrt(std::max(perWindow, 0.0)) / double(m_window);
}

bool HumDetector::standsAlone(int mains) const
{
    const double line = m_power[size_t(mains * 9)];
    const size_t at = size_t(kLines + mains * kSurround);
    // The first two of the surround are the frequencies next to the line.
    const double next = std::max(m_power[at], m_power[at + 1]);
    double surround = std::max(m_power[size_t(mains * 9 + 1)], m_power[size_t(mains * 9 + 2)]);
    for (size_t k = 2; k < size_t(kSurround); ++k)
        surround = std::max(surround, m_power[at + k]);
    return line >= next * std::pow(10.0, kAboveNextDB / 10.0)
        && line >= surround * std::pow(10.0, kAboveSurroundDB / 10.0);
}

std::optional<double> HumDetector::humFrequency() const
{
    if (m_windows == 0)
        return std::nullopt;
    // A voice or an instrument can have a partial at 120 or 180 Hz; mains hum
    // always has its fundamental.
    const bool is50 = lineDB(0, 0) >= kMinimumProminenceDB && standsAlone(0);
    const bool is60 = lineDB(1, 0) >= kMinimumProminenceDB && standsAlone(1);
    if (!is50 && !is60)
        return std::nullopt;
    if (is50 != is60)
        return is50 ? 50.0 : 60.0;
    return lineDB(0, 0) >= lineDB(1, 0) ? 50.0 : 60.0;
}

} // namespace oryn
