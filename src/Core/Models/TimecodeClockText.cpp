#include "Core/Models/Timecode.h"

#include <algorithm>
#include <cmath>

namespace oryn::Timecode {

namespace {

enum class Field { none, hours, minutes, seconds, frames };

Field fieldOf(QChar c)
{
    switch (c.unicode()) {
    case u'h': return Field::hours;
    case u'm': return Field::minutes;
    case u's': return Field::seconds;
    case u'f': return Field::frames;
    default: return Field::none;
    }
}

// The value of a field when it is the first one written: it carries the fields
// above it, so nothing is lost when a label leaves the hours out.
qint64 leadingValue(const ClockFields& f, Field field)
{
    switch (field) {
    case Field::hours: return f.hours;
    case Field::minutes: return f.totalSeconds / 60;
    case Field::seconds: return f.totalSeconds;
    case Field::frames: return f.frames;
    case Field::none: break;
    }
    return 0;
}

qint64 innerValue(const ClockFields& f, Field field)
{
    switch (field) {
    case Field::hours: return f.hours;
    case Field::minutes: return f.minutes;
    case Field::seconds: return f.seconds;
    case Field::frames: return f.frames;
    case Field::none: break;
    }
    return 0;
}

} // namespace

ClockFields unitFields(qint64 count, qint64 perSecond)
{
    return clockFields(count, RationalFrameRate{std::max<qint64>(perSecond, 1), 1});
}

ClockFields secondsFields(double seconds)
{
    const bool usable = std::isfinite(seconds) && seconds > 0 && seconds < 9.2e18;
    return unitFields(usable ? qint64(std::trunc(seconds)) : 0);
}

QString clockText(const ClockFields& fields, QStringView pattern)
{
    if (const qsizetype bar = pattern.indexOf(u'|'); bar >= 0)
        pattern = fields.hours == 0 ? pattern.first(bar) : pattern.sliced(bar + 1);
    QString out;
    bool first = true;
    bool skipping = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'[') {
            skipping = fields.hours == 0;
            ++i;
            continue;
        }
        if (c == u']') {
            skipping = false;
            ++i;
            continue;
        }
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            if (!skipping)
                out += pattern.sliced(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const Field field = fieldOf(c);
        qsizetype run = 1;
        while (field != Field::none && i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (!skipping) {
            if (field == Field::none) {
                out += c;
            } else {
                const qint64 value = first ? leadingValue(fields, field) : innerValue(fields, field);
                out += QString::number(value).rightJustified(run, u'0');
                first = false;
            }
        } else if (field != Field::none) {
            first = false;
        }
        i += run;
    }
    return out;
}

QString shortClock(const ClockFields& fields)
{
    return clockText(fields, u"m:ss|h:mm:ss");
}

double clockSeconds(double hours, double minutes, double seconds)
{
    return hours * 3600 + minutes * 60 + seconds;
}

std::optional<qint64> clockFrames(qint64 hours, qint64 minutes, qint64 seconds, qint64 frames, RationalFrameRate rate)
{
    qint64 total = 0;
    qint64 part = 0;
    if (__builtin_mul_overflow(hours, qint64(3600), &total) || __builtin_mul_overflow(minutes, qint64(60), &part)
        || __builtin_add_overflow(total, part, &total) || __builtin_add_overflow(total, seconds, &total)
        || __builtin_mul_overflow(total, rate.timecodeBase(), &total) || __builtin_add_overflow(total, frames, &total))
        return std::nullopt;
    return total;
}

QString readout(qint64 frame, double fps)
{
    return format(std::max<qint64>(frame, 0), TimecodeFormat::hmsf, editorRate(fps));
}

QString readout(qint64 frame, double fps, QStringView pattern)
{
    return clockText(clockFields(frame, editorRate(fps)), pattern);
}

} // namespace oryn::Timecode
