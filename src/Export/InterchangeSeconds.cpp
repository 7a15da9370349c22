/*
 * Times are kept as exact fractions of a second, and rounding happens only when one is turned into
 * frames. Text is read into a numerator and denominator, and parsing and arithmetic alike end in
 * one normalising step that reduces the fraction, makes its denominator positive and bounds both
 * parts. Sums and differences rely on that bound for room in 128 bits, so a value built by hand
 * must respect it too.
 */
#include "Export/InterchangeSeconds.h"

#include "Export/InterchangeInt128.h"

#include <QString>

#include <limits>

namespace oryn {

namespace {

using InterchangeInt128::Int128;

// Parts kept exactly: enough for any real document ("108108000/30000s").
constexpr int kSecondsDigits = 18;
// Results stay within this so that one more sum or product still fits.
constexpr Int128 kSecondsLimit = Int128(1) << 62;

std::optional<InterchangeSeconds> secondsNormalised(Int128 num, Int128 den)
{
    if (den == 0)
        return std::nullopt;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Reducing before the limit check lets a large but reducible product through. With both parts
    // within 2^62, each cross product in plus() or minus() is at most 2^124 and their sum at most
    // 2^125.
    const Int128 g = InterchangeInt128::gcd(num, den);
    num /= g;
    den /= g;
    if (InterchangeInt128::abs(num) > kSecondsLimit || den > kSecondsLimit)
        return std::nullopt;
    return InterchangeSeconds{num, den};
}

/// A strict decimal ("29.97", "-3", ".5") as an exact fraction.
std::optional<InterchangeSeconds> secondsDecimal(QStringView text)
{
    // Passing this check guarantees at least one digit, so text[0] exists, and at most one point.
    if (!isInterchangeDecimal(text))
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    Int128 num = 0;
    Int128 den = 1;
    int digits = 0;
    bool fraction = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.') {
            fraction = true;
            continue;
        }
        // Zeros ahead of the first digit use up none of the 18, but zeros after the point count
        // because they scale den: "0.05" gives 5/100, then 1/20.
        if (num == 0 && c == u'0' && !fraction)
            continue;
        if (++digits > kSecondsDigits)
            return std::nullopt;
        num = num * 10 + (c - u'0');
        if (fraction)
            den *= 10;
    }
    return secondsNormalised(negative ? -num : num, den);
}

} // namespace

std::optional<InterchangeSeconds> InterchangeSeconds::parse(QStringView text)
{
    if (text.endsWith(u's'))
        text.chop(1);
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return secondsDecimal(text);
    const auto a = secondsDecimal(text.left(slash));
    const auto b = secondsDecimal(text.mid(slash + 1));
    // A second slash lands in the right-hand part and fails there as a decimal.
    if (!a || !b || b->num <= 0)
        return std::nullopt;
    // Either part may itself be a decimal: "1.5/2s" is 3/2 over 2/1, giving 3/4.
    return secondsNormalised(a->num * b->den, a->den * b->num);
}

InterchangeSeconds InterchangeSeconds::ofFrames(qint64 frames, InterchangeRate rate)
{
    if (rate.num <= 0 || rate.den <= 0)
        return {};
    // 15 frames at 30000/1001 give 15015/30000, reduced to 1001/2000. A result beyond the limit
    // becomes 0 seconds.
    return secondsNormalised(Int128(frames) * rate.den, Int128(rate.num)).value_or(InterchangeSeconds{});
}

std::optional<InterchangeSeconds> InterchangeSeconds::plus(const InterchangeSeconds& other) const
{
    return secondsNormalised(num * other.den + other.num * den, den * other.den);
}

std::optional<InterchangeSeconds> InterchangeSeconds::minus(const InterchangeSeconds& other) const
{
    return secondsNormalised(num * other.den - other.num * den, den * other.den);
}

std::optional<InterchangeSeconds> InterchangeSeconds::scaled(const InterchangeSeconds& numerator,
                                                             const InterchangeSeconds& denominator) const
{
    Int128 a = 0;
    Int128 b = 0;
    Int128 top = 0;
    Int128 bottom = 0;
    // Three factors of up to 2^62 can exceed 128 bits, so every step is checked. A negative
    // denominator time makes bottom negative, which normalising turns round.
    if (denominator.num == 0 || __builtin_mul_overflow(num, numerator.num, &a)
        || __builtin_mul_overflow(a, denominator.den, &top) || __builtin_mul_overflow(den, numerator.den, &b)
        || __builtin_mul_overflow(b, denominator.num, &bottom))
        return std::nullopt;
    return secondsNormalised(top, bottom);
}

qint64 InterchangeSeconds::frames(InterchangeRate rate, bool* clamped) const
{
    if (clamped)
        *clamped = false;
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    Int128 product = 0;
    Int128 divisor = 0;
    const bool overflow = __builtin_mul_overflow(num, Int128(rate.num), &product)
        || __builtin_mul_overflow(den, Int128(rate.den), &divisor);
    Int128 value = overflow ? (num < 0 ? -kSecondsLimit : kSecondsLimit) : product / divisor; // toward zero
    // The nearest frame, halves away from zero: a time written a hair short of a
    // frame (10033333333/1000000000s at 30 fps) is that frame, not the one before.
    if (!overflow && divisor > 0) {
        // The remainder has the product's sign. In the example above, 300999999990 / 1000000000
        // gives 300 with 999999990 left, so the frame becomes 301.
        const Int128 rest = product - value * divisor;
        if ((rest < 0 ? -rest : rest) * 2 >= divisor)
            value += product < 0 ? -1 : 1;
    }
    if (value > kMaxInterchangeFrames || value < -kMaxInterchangeFrames) {
        if (clamped)
            *clamped = true;
        value = value > 0 ? kMaxInterchangeFrames : -kMaxInterchangeFrames;
    }
    return static_cast<qint64>(value);
}

} // namespace oryn
