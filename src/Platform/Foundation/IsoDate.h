#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace oryn {

/// ISO-8601 internet date-times in UTC, in the two forms the stores write:
///
///     2026-12-16T21:27:21Z        wholeSeconds (the usual form)
///     2026-12-16T21:27:21.123Z    milliseconds (catalogs)
///
/// Both are independent of the machine's time zone and locale.
class IsoDate {
public:
    enum class Form { wholeSeconds, milliseconds };

    /// The date in UTC in the given form; the fraction is cut, not rounded, so the
    /// text never names a later second than the date. An invalid date gives "".
    static QString toString(const QDateTime& date, Form form = Form::wholeSeconds);

    /// Strict reading of either form: four-digit year, two-digit fields, exactly
    /// three fraction digits when there is a fraction, the capital "T" and "Z";
    /// no offsets, spaces or trailing text; the fields must name a real date and
    /// time (no month 13, no 24:00, no leap second). The result is in UTC.
    static std::optional<QDateTime> parse(QStringView text);
    /// As above, but only the given form is accepted.
    static std::optional<QDateTime> parse(QStringView text, Form form);
};

} // namespace oryn
