/*
 * Supplies the title editor's choice lists and turns its numbers into short texts. Percentages and
 * angles are cut to whole numbers through a range-checked conversion, while the other read-outs
 * are rounded by printf formats. The lists are built on first use and handed out by reference, so
 * they stay valid between calls.
 */
#include "Core/Store/Inspector/TitleStyleReadouts.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace oryn::TitleStyleReadouts {
namespace {

// The format must take exactly one double. The decimal mark follows the C library's numeric
// locale.
QString formatted(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromUtf8(buffer);
}

// The integer part, when it is a number a 64-bit integer holds.
std::optional<long long> truncated(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // Converting an out-of-range double to an integer is undefined, so the range is checked first.
    // The limits are the doubles at -2^63 and 2^63: the lower one fits in 64 bits and the upper
    // one does not, hence "<" on one side and ">=" on the other.
    if (whole < -9.2233720368547758e18 || whole >= 9.2233720368547758e18)
        return std::nullopt;
    return static_cast<long long>(whole);
}

const QString kNotANumber = QString::fromUtf8("—");

} // namespace

const QList<Choice>& buildAnimations()
{
    static const QList<Choice> list = [] {
        QList<Choice> l;
        // Each pair is the shown label, then the id. Both are plain ASCII, so the Latin-1
        // conversion is exact.
        for (const auto& [label, id] :
             std::initializer_list<std::pair<const char*, const char*>>{{"None", "none"},
                                                                        {"Fade", "fade"},
                                                                        {"Blur", "blur"},
                                                                        {"Scale Up", "scale_up"},
                                                                        {"Scale Down", "scale_down"},
                                                                        {"Slide Left", "slide_left"},
                                                                        {"Slide Right", "slide_right"},
                                                                        {"Slide Up", "slide_up"},
                                                                        {"Slide Down", "slide_down"},
                                                                        {"Typewriter", "typewriter"},
                                                                        {"Bounce", "bounce"},
                                                                        {"Pop", "pop"}})
            l.append({QString::fromLatin1(label), QString::fromLatin1(id)});
        return l;
    }();
    return list;
}

const QList<Choice>& backgrounds()
{
    static const QList<Choice> list{{QStringLiteral("None"), QStringLiteral("none")},
                                    {QStringLiteral("Solid"), QStringLiteral("solid")},
                                    {QStringLiteral("Blur BG"), QStringLiteral("blur")}};
    return list;
}

const QList<QString>& alignments()
{
    static const QList<QString> list{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
    return list;
}

bool acceptsFontSize(double size)
{
    // Both ends are accepted; NaN and the infinities are refused.
    return std::isfinite(size) && size >= 8 && size <= 400;
}

QString opacityText(double value)
{
    // Cuts toward zero instead of rounding: 0.758 becomes 75.8 and reads "75%".
    const std::optional<long long> whole = truncated(value * 100);
    return whole ? QString::number(*whole) + QLatin1Char('%') : kNotANumber;
}

QString angleText(double degrees)
{
    // The cut also goes toward zero for negative angles, so -0.5 reads "0°" and -12.7 reads
    // "-12°".
    const std::optional<long long> whole = truncated(degrees);
    return whole ? QString::number(*whole) + QChar(0x00B0) : kNotANumber;
}

QString wholeText(double value)
{
    return formatted("%.0f", value);
}

QString pointsText(double value)
{
    return formatted("%.0f pt", value);
}

QString durationText(double seconds)
{
    // Keeps one decimal even for whole seconds: 2 reads "2.0s".
    return formatted("%.1fs", seconds);
}

QString trackingText(double value)
{
    // The plus flag puts a sign on zero and positive values as well, and the doubled percent sign
    // prints one: 5 reads "+5%" and 0 reads "+0%".
    return formatted("%+.0f%%", value);
}

QString lineGapText(double value)
{
    return formatted("%+.0f", value);
}

QString baselineText(double value)
{
    return formatted("%+.0f pt", value);
}

QString fractionText(double value)
{
    // Two decimals are always printed, so 0.5 reads "0.50".
    return formatted("%.2f", value);
}

} // namespace oryn::TitleStyleReadouts
