/*
 * Turns the distance between two moments into one rounded-down count with a unit, and puts "in"
 * before it or "ago" after it by the sign of the distance. An invalid date on either side gives an
 * empty text.
 */
#include "Core/Store/TimelineIndex/AbbreviatedRelativeDate.h"

#include <array>
#include <cstdlib>

namespace oryn {

const AbbreviatedRelativeDate& AbbreviatedRelativeDate::shared()
{
    static const AbbreviatedRelativeDate instance;
    return instance;
}

QString AbbreviatedRelativeDate::text(const QDateTime& moment, const QDateTime& now) const
{
    if (!moment.isValid() || !now.isValid())
        return {};
    const qint64 seconds = moment.secsTo(now);
    const qint64 span = std::llabs(seconds);
    struct Unit {
        qint64 seconds;
        const char* one;
        const char* many;
    };
    // Must stay ordered from largest to smallest, because the loop takes the first unit that fits:
    // 90 seconds stops at the minute and gives "1 min. ago". Months count as 30 days and years as
    // 365, so 364 days reads "12 mo. ago".
    static constexpr std::array<Unit, 7> units{{
        {365LL * 86400, "yr.", "yr."},
        {30LL * 86400, "mo.", "mo."},
        {7LL * 86400, "wk.", "wk."},
        {86400, "day", "days"},
        {3600, "hr.", "hr."},
        {60, "min.", "min."},
        {1, "sec.", "sec."},
    }};
    // These starting values stand when no unit fits, which happens for equal moments: "0 sec.
    // ago".
    qint64 count = 0;
    const char* name = units.back().many;
    for (const Unit& unit : units)
        if (span >= unit.seconds) {
            count = span / unit.seconds;
            name = count == 1 ? unit.one : unit.many;
            break;
        }
    const QString amount = QStringLiteral("%1 %2").arg(count).arg(QLatin1String(name));
    return seconds < 0 ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
}

} // namespace oryn
