/*
 * Checks that a date becomes one exact UTC text, with or without milliseconds, and that only such
 * a text is read back. Tables drive the first three tests: one writes dates, one parses texts and
 * writes them again, and one lists near misses that must give no value. The last test names a form
 * when parsing, which narrows what is accepted to that form.
 */
#include "Platform/Foundation/IsoDate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace oryn {
namespace {

// Builds the expected dates; QTime takes the last part in milliseconds, so 8 means .008.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

TEST(IsoDate, WritesBothFormsInUtc)
{
    struct Case {
        QDateTime date;
        IsoDate::Form form;
        const char* text;
    };
    // Year 987 must be padded to four digits, and an invalid QDateTime gives empty text rather
    // than a made-up date.
    const Case cases[] = {
        {utc(2026, 12, 16, 21, 27, 21, 123), IsoDate::Form::wholeSeconds, "2026-12-16T21:27:21Z"},
        {utc(2026, 12, 16, 21, 27, 21, 123), IsoDate::Form::milliseconds, "2026-12-16T21:27:21.123Z"},
        {utc(2026, 12, 16, 21, 27, 21, 999), IsoDate::Form::wholeSeconds, "2026-12-16T21:27:21Z"}, // cut, not rounded
        {utc(2001, 1, 1, 0, 0, 0), IsoDate::Form::milliseconds, "2001-01-01T00:00:00.000Z"},
        {utc(987, 3, 4, 5, 6, 7, 8), IsoDate::Form::milliseconds, "0987-03-04T05:06:07.008Z"},
        // 02:57:21 at +05:30 is 21:27:21 the day before in UTC.
        {QDateTime(QDate(2026, 12, 17), QTime(2, 57, 21), Qt::OffsetFromUTC, 5 * 3600 + 1800),
         IsoDate::Form::wholeSeconds, "2026-12-16T21:27:21Z"},
        {QDateTime(), IsoDate::Form::wholeSeconds, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsoDate::toString(c.date, c.form).toStdString(), c.text);
}

TEST(IsoDate, ReadsBothFormsAndRoundTrips)
{
    struct Case {
        const char* text;
        QDateTime date;
    };
    const Case cases[] = {
        {"2026-12-16T21:27:21Z", utc(2026, 12, 16, 21, 27, 21)},
        {"2026-12-16T21:27:21.123Z", utc(2026, 12, 16, 21, 27, 21, 123)},
        {"2024-02-29T23:59:59.999Z", utc(2024, 2, 29, 23, 59, 59, 999)},
        {"0001-01-01T00:00:00Z", utc(1, 1, 1, 0, 0, 0)},
        {"9999-12-31T23:59:59Z", utc(9999, 12, 31, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        const auto parsed = IsoDate::parse(QString::fromUtf8(c.text));
        // Stops the test here on failure, since the lines below dereference the result.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.date) << c.text;
        // QDateTime equality compares instants, so a local-time result for the same moment would
        // pass the line above.
        EXPECT_EQ(parsed->timeSpec(), Qt::UTC) << c.text;
        // Picks the form that wrote the text: 24 characters means a fraction, 20 means none. The
        // length also covers a .000 fraction, whose msec() is 0.
        const auto form = c.date.time().msec() != 0 || std::strlen(c.text) == 24 ? IsoDate::Form::milliseconds
                                                                                 : IsoDate::Form::wholeSeconds;
        EXPECT_EQ(IsoDate::toString(*parsed, form).toStdString(), c.text);
    }
}

TEST(IsoDate, RejectsEverythingElse)
{
    // No form is given to parse, so each text has to fail as both. The full-width digits are there
    // because QChar::isDigit accepts them.
    const char* const cases[] = {
        "",
        "2026-13-01T00:00:00Z", // month 13
        "2026-00-01T00:00:00Z", // month 0
        "2026-02-30T00:00:00Z", // no such day
        "2025-02-29T00:00:00Z", // not a leap year
        "2026-12-16T24:00:00Z", // hour 24
        "2026-12-16T23:60:00Z", // minute 60
        "2026-12-16T23:59:60Z", // leap second
        "0000-01-01T00:00:00Z", // no year zero
        "2026-12-16T21:27:21", // missing Z
        "2026-12-16T21:27:21z", // lower-case z
        "2026-12-16t21:27:21Z", // lower-case t
        "2026-12-16 21:27:21Z", // space for T
        "2026-12-16T21:27:21ZX", // trailing junk
        "2026-12-16T21:27:21Z ", // trailing space
        " 2026-12-16T21:27:21Z", // leading space
        "2026-12-16T21:27:21+00:00", // offsets are not written by us
        "2026-12-16T21:27:21.12Z", // two fraction digits
        "2026-12-16T21:27:21.1234Z", // four fraction digits
        "2026-12-16T21:27:21.Z", // empty fraction
        "2026-12-16T21:27:21,123Z", // comma for point
        "2026-1-16T21:27:21Z", // one-digit month
        "+2026-12-16T21:27:21Z", // signed year
        "2026-12-16T21:27:2aZ", // letter in a field
        "2026-12-16T21:27:-1Z", // sign in a field
        "２０２６-12-16T21:27:21Z", // non-ASCII digits
    };
    for (const char* text : cases)
        EXPECT_FALSE(IsoDate::parse(QString::fromUtf8(text)).has_value()) << text;
}

// Without a form both kinds of text parse, as the tests above show; naming one makes the presence
// or absence of the fraction binding.
TEST(IsoDate, ParsingOneFormRejectsTheOther)
{
    EXPECT_TRUE(IsoDate::parse(u"2026-12-16T21:27:21Z", IsoDate::Form::wholeSeconds).has_value());
    EXPECT_FALSE(IsoDate::parse(u"2026-12-16T21:27:21.123Z", IsoDate::Form::wholeSeconds).has_value());
    EXPECT_TRUE(IsoDate::parse(u"2026-12-16T21:27:21.123Z", IsoDate::Form::milliseconds).has_value());
    EXPECT_FALSE(IsoDate::parse(u"2026-12-16T21:27:21Z", IsoDate::Form::milliseconds).has_value());
}

} // namespace
} // namespace oryn
