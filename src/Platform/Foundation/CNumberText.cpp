/*
 * Parses text as a double or a signed 64-bit integer, giving a value only when the whole text is
 * used up.
 */
#include "Platform/Foundation/CNumberText.h"

#include <QByteArray>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace oryn {

std::optional<double> CNumberText::cNumber(QStringView text)
{
    // Made once and kept, because plain strtod follows the process locale, where the decimal sign
    // may be a comma.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toUtf8();
    // strtod would skip leading white space by itself, so it is refused here.
    if (bytes.isEmpty() || std::isspace(static_cast<unsigned char>(bytes.front())))
        return std::nullopt;
    char* stop = nullptr;
    const double value = strtod_l(bytes.constData(), &stop, cLocale);
    // An embedded NUL also ends the reading early and so fails here.
    if (stop != bytes.constData() + bytes.size())
        return std::nullopt;
    // Infinity and NaN can come back, also from an overflowing "1e999"; callers that need a finite
    // number must test for it.
    return value;
}

std::optional<qint64> CNumberText::signedInteger(QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    bool negative = false;
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    if (begin == end || *begin < '0' || *begin > '9')
        return std::nullopt;
    quint64 magnitude = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, magnitude);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    if (negative) {
        // The negative range reaches one further: 9223372036854775808 is accepted only with a
        // minus sign.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        // Subtracting while unsigned wraps, so even the lowest value converts without signed
        // overflow.
        return qint64(0 - magnitude);
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitude);
}

} // namespace oryn
