/*
 * Converts between QDateTime and fixed-width UTC text. Reading goes by position: the length
 * settles the form, the separators are checked at their fixed places, each field is read as
 * digits, and Qt's calendar has the last word.
 */
#include "Platform/Foundation/IsoDate.h"

namespace oryn {
namespace {

constexpr qsizetype kWholeSecondsLength = 20; // 2026-12-16T21:27:21Z
constexpr qsizetype kMillisecondsLength = 24; // 2026-12-16T21:27:21.123Z

// The value of `count` ASCII digits at `at`, or -1 when any is not a digit.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        // Only ASCII digits pass. For "2026" the value goes 2, 20, 202, 2026; with at most four
        // digits asked for, it cannot overflow.
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QString IsoDate::toString(const QDateTime& date, Form form)
{
    if (!date.isValid())
        return {};
    // Converted before it is split, since the day can change too: 00:30 on January 1 at +02:00
    // becomes 22:30 on December 31 of the year before.
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", day.year(), day.month(), day.day(), time.hour(),
                                     time.minute(), time.second());
    if (form == Form::milliseconds)
        text += QString::asprintf(".%03d", time.msec());
    text += u'Z';
    return text;
}

std::optional<QDateTime> IsoDate::parse(QStringView text)
{
    // Every other length goes to the whole-seconds reader, which refuses all but 20 characters.
    if (text.size() == kMillisecondsLength)
        return parse(text, Form::milliseconds);
    return parse(text, Form::wholeSeconds);
}

std::optional<QDateTime> IsoDate::parse(QStringView text, Form form)
{
    const qsizetype length = form == Form::milliseconds ? kMillisecondsLength : kWholeSecondsLength;
    // Must come before the fixed indices below, which would otherwise read past the end of a short
    // text.
    if (text.size() != length)
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':'
        || text[length - 1] != u'Z')
        return std::nullopt;
    if (form == Form::milliseconds && text[19] != u'.')
        return std::nullopt;

    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int dayOfMonth = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    const int millisecond = form == Form::milliseconds ? digits(text, 20, 3) : 0;
    if (year < 0 || month < 0 || dayOfMonth < 0 || hour < 0 || minute < 0 || second < 0 || millisecond < 0)
        return std::nullopt;

    // QDate and QTime reject impossible fields (February 30, 24:00, second 60);
    // year 0000 does not exist in Qt's calendar either.
    const QDate day(year, month, dayOfMonth);
    const QTime time(hour, minute, second, millisecond);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

} // namespace oryn
