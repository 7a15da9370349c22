/*
 * Formats slider values for display and turns typed text back into a value within the slider's
 * range. Typed text goes through `parseNumber` and then `committedValue`, which clamps it. The
 * functions keep no state, and unusable text is reported as an empty optional.
 */
#include "Core/Style/SliderRowRules.h"

#include "Platform/Foundation/Checked.h"

#include <charconv>
#include <cmath>
#include <string>

namespace oryn {

QString SliderRowRules::fixed0(double value)
{
    return QString::asprintf("%.0f", value);
}
QString SliderRowRules::fixed1(double value)
{
    return QString::asprintf("%.1f", value);
}

QString SliderRowRules::displayString(double value, const Format& format)
{
    if (format)
        return format(value);
    const double r = std::round(value); // halves away from zero
    // 2.96 is 0.04 from 3 and shows as "3"; 2.94 is 0.06 away and shows as "2.9".
    return std::abs(value - r) < 0.05 ? fixed0(value) : fixed1(value);
}

QString SliderRowRules::rowTooltip(const QString& label, double lower, double upper)
{
    return label + QStringLiteral(": ") + fixed0(lower) + QStringLiteral(" – ") + fixed0(upper);
}

QString SliderRowRules::resetTooltip(double defaultValue)
{
    return QStringLiteral("Reset to default (") + fixed0(defaultValue) + QStringLiteral(")");
}

QString SliderRowRules::editText(double value)
{
    return fixed1(value);
}

std::optional<double> SliderRowRules::parseNumber(const QString& text)
{
    // Only spaces and tabs are trimmed; other white space stays and makes the text invalid.
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    if (begin == end)
        return std::nullopt;
    const QString body = text.mid(begin, end - begin);
    for (QChar c : body)
        if (c.unicode() > 0x7F)
            return std::nullopt;
    std::string s = body.toStdString();

    bool negative = false;
    size_t pos = 0;
    if (s[pos] == '+' || s[pos] == '-') {
        negative = s[pos] == '-';
        ++pos;
    }
    // std::from_chars accepts a minus of its own, so without this check "--5" would parse as 5.
    if (pos >= s.size() || s[pos] == '+' || s[pos] == '-')
        return std::nullopt;

    auto fmt = std::chars_format::general;
    // std::from_chars does not take the "0x" prefix, so it is skipped here: "0x1.8p1" gives 3.
    // Requiring more than two characters keeps s[pos] valid afterwards; a bare "0x" is parsed as
    // "0" and rejected for its leftover "x".
    if (s.size() - pos > 2 && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X')) {
        fmt = std::chars_format::hex;
        pos += 2;
        if (s[pos] == '+' || s[pos] == '-')
            return std::nullopt;
    }
    double v = 0;
    const char* first = s.data() + pos;
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, v, fmt);
    // Rejects text after the number, such as "5px".
    if (ptr != last)
        return std::nullopt;
    // std::from_chars leaves v untouched in this case, so it must be set here. The leading sign is
    // already gone, so a remaining minus belongs to the exponent: "1e-400" becomes 0, "1e400"
    // infinity.
    if (ec == std::errc::result_out_of_range) {
        // Huge magnitudes saturate to infinity and tiny ones to zero, like the C parser;
        // the caller clamps either way.
        const bool tiny = std::string(first, last).find_first_of("eEpP") != std::string::npos
            && std::string(first, last).find('-') != std::string::npos;
        v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

std::optional<double> SliderRowRules::committedValue(const QString& text, double lower, double upper)
{
    const auto v = parseNumber(text);
    if (!v)
        return std::nullopt;
    // NaN must be caught first, because its comparisons are false and it would pass through both
    // max and min unchanged.
    if (std::isnan(*v))
        return lower;
    // For the range 0 to 100, "250" commits 100 and "-inf" commits 0. If the bounds are reversed,
    // the upper one wins.
    return std::min(std::max(*v, lower), upper);
}

double SliderRowRules::bubbleFraction(double value, double lower, double upper)
{
    // In the range 50 to 150, 75 gives 0.25 and 200 gives 1.5. The test also prevents a division
    // by zero.
    return lower < upper ? (value - lower) / (upper - lower) : 0.0;
}

QString SliderRowRules::inlineReadout(double value, bool displayAsPercent)
{
    if (!displayAsPercent)
        return fixed1(value);
    // Truncation means 42.9 reads "42%", not "43%".
    const auto whole = truncatedInt64(value);
    if (!whole)
        return QStringLiteral("—%");
    return QString::number(*whole) + QStringLiteral("%");
}

} // namespace oryn
