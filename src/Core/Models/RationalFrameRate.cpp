/*
 * Turns a decimal frame rate into a fraction and derives timecode facts and a label from it. The
 * getters work on a normalized() copy, so they accept unreduced or invalid terms and leave the
 * object unchanged.
 */
#include "Core/Models/RationalFrameRate.h"

#include <cmath>
#include <numeric>

namespace oryn {

namespace {

constexpr RationalFrameRate kFallback{30, 1};

} // namespace

RationalFrameRate RationalFrameRate::fromFramesPerSecond(double fps)
{
    if (!std::isfinite(fps) || fps <= 0.0)
        return kFallback;
    // The x/1001 family, written with two or three decimals.
    for (const qint64 base : {24, 30, 48, 60, 120, 240}) {
        // For 29.97 the exact rate is 29.97003, so the result is 30000/1001; without this match it
        // would become 2997/100 and supportsDropFrame() would be false. The tolerance also takes
        // 23.98 (0.004 off) but not 24.
        const double ntsc = double(base) * 1000.0 / 1001.0;
        if (std::fabs(fps - ntsc) < 0.005)
            return RationalFrameRate{base * 1000, 1001};
    }
    const double thousandths = std::round(fps * 1000.0);
    if (thousandths < 1.0)
        return RationalFrameRate{1, 1000}.normalized();
    // Tested before the cast, because converting a double too large for qint64 is undefined.
    if (thousandths > double(kMaxTerm))
        return RationalFrameRate{kMaxTerm / 1000, 1};
    return RationalFrameRate{static_cast<qint64>(thousandths), 1000}.normalized();
}

bool RationalFrameRate::isValid() const
{
    return numerator >= 1 && denominator >= 1;
}

RationalFrameRate RationalFrameRate::normalized() const
{
    if (!isValid())
        return kFallback;
    qint64 n = numerator;
    qint64 d = denominator;
    const qint64 g = std::gcd(n, d);
    n /= g;
    d /= g;
    // Keep both terms small enough that products with frame counts stay in 128 bits
    // and products of terms stay in 64.
    while (n > kMaxTerm || d > kMaxTerm) {
        // Halving both terms roughly keeps their ratio, and the floor of 1 stops either from
        // reaching zero.
        n = std::max<qint64>(1, n / 2);
        d = std::max<qint64>(1, d / 2);
    }
    return {n, d};
}

double RationalFrameRate::framesPerSecond() const
{
    const RationalFrameRate r = normalized();
    return double(r.numerator) / double(r.denominator);
}

qint64 RationalFrameRate::timecodeBase() const
{
    const RationalFrameRate r = normalized();
    // Adding half the denominator rounds to nearest: (30000 + 500) / 1001 gives 30. A rate of
    // 1/1000 gives 0, which the next line raises to 1.
    const qint64 base = (r.numerator + r.denominator / 2) / r.denominator;
    return std::max<qint64>(base, 1);
}

bool RationalFrameRate::supportsDropFrame() const
{
    const RationalFrameRate r = normalized();
    return r.denominator == 1001 && (r.numerator == 30000 || r.numerator == 60000);
}

QString RationalFrameRate::label() const
{
    const RationalFrameRate r = normalized();
    if (r.numerator % r.denominator == 0)
        return QString::number(r.numerator / r.denominator);
    // Whole rates have already returned, so 30000/1001 becomes "29.970" and then "29.97".
    QString text = QString::number(double(r.numerator) / double(r.denominator), 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace oryn
