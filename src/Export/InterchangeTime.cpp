#include "Export/InterchangeTime.h"

#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Export/InterchangeInt128.h"

#include <QList>
#include <QString>

#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <system_error>
#include <utility>

namespace oryn {

namespace {

using InterchangeInt128::Int128;

// Decimal digits kept exactly. Anything longer is read through the approximate
// path below; such numbers only occur in hostile or broken documents.
constexpr int kMaxIntegerDigits = 18;
constexpr int kMaxFractionDigits = 18;

/// An exact fraction with a positive denominator.
struct Fraction {
    Int128 num = 0;
    Int128 den = 1;
};

/// A strictly checked decimal: its exact value when small enough, and always an
/// approximate one.
struct Decimal {
    std::optional<Fraction> exact;
    long double approx = 0;
};

Fraction reduced(Fraction f)
{
    const Int128 g = InterchangeInt128::gcd(f.num, f.den);
    return {f.num / g, f.den / g};
}

std::optional<Fraction> multiply(Fraction a, Fraction b)
{
    a = reduced(a);
    b = reduced(b);
    // Cross-reduce first so that ordinary values never come near the limit.
    const Int128 g1 = InterchangeInt128::gcd(a.num, b.den);
    const Int128 g2 = InterchangeInt128::gcd(b.num, a.den);
    Fraction out;
    if (__builtin_mul_overflow(a.num / g1, b.num / g2, &out.num))
        return std::nullopt;
    if (__builtin_mul_overflow(a.den / g2, b.den / g1, &out.den))
        return std::nullopt;
    return out;
}

std::optional<Fraction> divide(Fraction a, Fraction b)
{
    if (b.num == 0)
        return std::nullopt;
    Fraction inverse{b.den, b.num};
    if (inverse.den < 0) {
        inverse.num = -inverse.num;
        inverse.den = -inverse.den;
    }
    return multiply(a, inverse);
}

std::optional<Decimal> parseDecimal(QStringView text)
{
    if (!isInterchangeDecimal(text))
        return std::nullopt;

    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        i = 1;
    }
    Int128 whole = 0;
    Int128 fraction = 0;
    Int128 scale = 1;
    int integerDigits = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool fits = true;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.') {
            inFraction = true;
            continue;
        }
        const int digit = c - u'0';
        if (!inFraction) {
            if (integerDigits == 0 && digit == 0)
                continue; // leading zeros carry nothing
            if (++integerDigits > kMaxIntegerDigits)
                fits = false;
            else
                whole = whole * 10 + digit;
        } else if (fractionDigits < kMaxFractionDigits) {
            ++fractionDigits;
            fraction = fraction * 10 + digit;
            scale *= 10;
        } else if (digit != 0) {
            fits = false; // more precision than the exact path keeps
        }
    }

    Decimal result;
    // The text is plain ASCII by now, which from_chars reads without the locale.
    std::string ascii = text.toString().toStdString();
    const char* first = ascii.data();
    if (*first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, ascii.data() + ascii.size(), result.approx);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone then: too many integer digits overflow,
        // a long run of leading fraction zeros underflows.
        const long double inf = std::numeric_limits<long double>::infinity();
        result.approx = integerDigits > 0 ? (negative ? -inf : inf) : 0.0L;
    }
    if (fits) {
        Fraction exact{whole * scale + fraction, scale};
        if (negative)
            exact.num = -exact.num;
        result.exact = reduced(exact);
    }
    return result;
}

/// Reads "a/b" (empty pieces dropped) as the two decimals a and b.
std::optional<std::pair<Decimal, Decimal>> parseRatio(QStringView text)
{
    const auto pieces = text.split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    auto first = parseDecimal(pieces[0]);
    auto second = parseDecimal(pieces[1]);
    if (!first || !second)
        return std::nullopt;
    return std::pair{*first, *second};
}

QStringView withoutTrailingS(QStringView text)
{
    return text.endsWith(u's') ? text.chopped(1) : text;
}

InterchangeFrames clampedFrames(long double value)
{
    constexpr auto kMax = static_cast<long double>(kMaxInterchangeFrames);
    if (std::isnan(value))
        return {0, InterchangeFrames::Status::unreadable};
    if (value > kMax)
        return {kMaxInterchangeFrames, InterchangeFrames::Status::clamped};
    if (value < -kMax)
        return {-kMaxInterchangeFrames, InterchangeFrames::Status::clamped};
    return {static_cast<qint64>(std::llround(value)), InterchangeFrames::Status::ok}; // halves away from zero
}

InterchangeFrames clampedFrames(Int128 value)
{
    if (value > kMaxInterchangeFrames)
        return {kMaxInterchangeFrames, InterchangeFrames::Status::clamped};
    if (value < -kMaxInterchangeFrames)
        return {-kMaxInterchangeFrames, InterchangeFrames::Status::clamped};
    return {static_cast<qint64>(value), InterchangeFrames::Status::ok};
}

/// rate × seconds to the nearest frame (halves away from zero): exactly when every
/// part is exact and the products fit, else through long double.
InterchangeFrames framesFor(InterchangeRate rate, std::optional<Fraction> seconds, long double approxSeconds)
{
    if (seconds) {
        if (auto product = multiply(Fraction{rate.num, rate.den}, *seconds)) {
            Int128 whole = product->num / product->den; // toward zero
            const Int128 rest = product->num - whole * product->den;
            if ((rest < 0 ? -rest : rest) * 2 >= product->den)
                whole += product->num < 0 ? -1 : 1;
            return clampedFrames(whole);
        }
    }
    return clampedFrames(static_cast<long double>(rate.num) / static_cast<long double>(rate.den) * approxSeconds);
}

} // namespace

bool isInterchangeDecimal(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

std::optional<InterchangeRate> exactInterchangeRate(double fps)
{
    // Beyond 2^62 a double holds whole numbers far apart, and no rate is that high.
    constexpr double kLimit = 4.6e18;
    if (!std::isfinite(fps) || !(fps > 0) || fps > kLimit)
        return std::nullopt;
    // The convergents of the continued fraction of fps, until one is fps itself:
    // a rate made by dividing 30000 by 1001 is found as that, one typed as 47.952
    // as 5994/125, so that either reads back as the very double it was.
    qint64 h0 = 0, h1 = 1; // numerators
    qint64 k0 = 1, k1 = 0; // denominators
    long double rest = fps;
    std::optional<InterchangeRate> best;
    for (int step = 0; step < 64; ++step) {
        const long double whole = std::floor(rest);
        if (whole > static_cast<long double>(kLimit))
            break;
        const auto a = static_cast<qint64>(whole);
        qint64 h2 = 0, k2 = 0;
        if (__builtin_mul_overflow(a, h1, &h2) || __builtin_add_overflow(h2, h0, &h2)
            || __builtin_mul_overflow(a, k1, &k2) || __builtin_add_overflow(k2, k0, &k2)
            || k2 > kMaxInterchangeRateDenominator)
            break;
        best = InterchangeRate{h2, k2};
        if (static_cast<double>(h2) / static_cast<double>(k2) == fps)
            break;
        h0 = std::exchange(h1, h2);
        k0 = std::exchange(k1, k2);
        const long double fraction = rest - whole;
        if (!(fraction > 0))
            break;
        rest = 1.0L / fraction;
    }
    if (!best || best->num <= 0)
        return std::nullopt;
    return best;
}

std::optional<InterchangeRate> parseInterchangeRate(QStringView frameDuration)
{
    const auto ratio = parseRatio(withoutTrailingS(frameDuration));
    if (!ratio)
        return std::nullopt;
    const auto& [first, second] = *ratio;
    if (!(first.approx > 0))
        return std::nullopt;
    if (!first.exact || !second.exact)
        return std::nullopt;
    const auto rate = divide(*second.exact, *first.exact);
    if (!rate)
        return std::nullopt;
    const Fraction r = reduced(*rate);
    constexpr Int128 kLimit = std::numeric_limits<qint64>::max();
    if (InterchangeInt128::abs(r.num) > kLimit || r.den > kLimit)
        return std::nullopt;
    return InterchangeRate{static_cast<qint64>(r.num), static_cast<qint64>(r.den)};
}

InterchangeFrames parseInterchangeFrames(QStringView time, InterchangeRate rate)
{
    if (!rate.isPositive() || rate.den <= 0)
        return {};
    if (time.contains(u':')) {
        // SMPTE time code: its seconds hold the rate's whole frames (30 at 29.97);
        // ";" before the frames counts drop-frame where the rate has it.
        const qsizetype mark = time.lastIndexOf(u';');
        const bool drop = mark >= 0 && mark > time.lastIndexOf(u':');
        const RationalFrameRate exact{rate.num, rate.den};
        if (const auto frame = Timecode::parse(time, drop ? TimecodeFormat::hmsfDrop : TimecodeFormat::hmsf, exact)) {
            if (*frame > kMaxInterchangeFrames || *frame < -kMaxInterchangeFrames)
                return {*frame > 0 ? kMaxInterchangeFrames : -kMaxInterchangeFrames,
                        InterchangeFrames::Status::clamped};
            return {*frame, InterchangeFrames::Status::ok};
        }
        return {0, InterchangeFrames::Status::unreadable};
    }
    const QStringView text = withoutTrailingS(time);
    if (text == u"0")
        return {};

    if (const auto ratio = parseRatio(text); ratio && ratio->second.approx > 0) {
        const auto& [numerator, denominator] = *ratio;
        std::optional<Fraction> seconds;
        if (numerator.exact && denominator.exact)
            seconds = divide(*numerator.exact, *denominator.exact);
        return framesFor(rate, seconds, numerator.approx / denominator.approx);
    }
    if (const auto value = parseDecimal(text))
        return framesFor(rate, value->exact, value->approx);
    return {0, InterchangeFrames::Status::unreadable};
}

} // namespace oryn
