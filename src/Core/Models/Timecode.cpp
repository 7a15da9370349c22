/*
 * Converts signed frame counts to text and back, and explains in words why a typed timecode is
 * refused. format() and parse() both bring the rate to lowest terms, settle the form with
 * effectiveFormat() and then work on an unsigned magnitude, with the sign kept apart. Drop-frame
 * only renumbers: dropFrameLabel() adds the skipped numbers for display and parseClock() takes
 * them off again. The refusal functions return a message or nothing, and nothing does not mean
 * that the text is valid.
 */
#include "Core/Models/Timecode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::Timecode {

namespace {

// Magnitudes and intermediate products live in 128 bits: a 64-bit frame count
// times 1000 times a denominator of up to 10^9 still fits, so nothing wraps.
using U128 = unsigned __int128;

// This is 2^63, one more than the largest positive frame, so only a negative frame may reach it.
constexpr U128 kMagnitudeLimit = U128(std::numeric_limits<qint64>::max()) + 1; // |INT64_MIN|
// The largest product is in the seconds form: 10^25 seconds times 1000, times a numerator of 10^9,
// times 2, is 2 x 10^37, below 2^128 at about 3.4 x 10^38.
constexpr int kMaxDigits = 25; // keeps every product in a parse below 2^128

U128 magnitude(qint64 frame)
{
    // -(frame + 1) + 1 never overflows, INT64_MIN included.
    return frame < 0 ? U128(-(frame + 1)) + 1 : U128(frame);
}

// Collects ASCII text without allocating until text() is called. put() does not check the space
// left, so a caller must stay within 128 characters; the forms written below are far shorter.
class TextBuffer {
public:
    void put(char c) { m_data[m_length++] = c; }
    void put(const char* text)
    {
        while (*text)
            put(*text++);
    }
    // Digits are produced last first, padded with zeros and then copied backwards: 7 with two
    // digits is stored as '7', '0' and comes out as "07". The loop runs at least once, so zero
    // prints "0". A 128-bit value has at most 39 digits.
    void putNumber(U128 value, int minDigits = 1)
    {
        char digits[48];
        int count = 0;
        do {
            digits[count++] = char('0' + int(value % 10));
            value /= 10;
        } while (value != 0);
        while (count < minDigits)
            digits[count++] = '0';
        while (count > 0)
            put(digits[--count]);
    }
    QString text() const { return QString::fromLatin1(m_data, m_length); }

private:
    char m_data[128];
    int m_length = 0;
};

struct DropFrameCounting {
    qint64 dropped = 0; // frame numbers skipped per minute
    qint64 perMinute = 0; // frames in a minute that skips
    qint64 perTenMinutes = 0;
};

// At base 30 this gives 2 skipped, 1798 frames in a skipping minute and 17982 in ten minutes
// (18000 less 9 times 2), since one minute in ten skips nothing.
DropFrameCounting dropFrameCounting(qint64 base)
{
    const qint64 dropped = base / 15; // 2 at 30, 4 at 60
    return {dropped, base * 60 - dropped, base * 600 - 9 * dropped};
}

// The timecode label (frames counted at the nominal base) of a frame count.
U128 dropFrameLabel(U128 frames, qint64 base)
{
    const DropFrameCounting c = dropFrameCounting(base);
    const U128 tens = frames / U128(c.perTenMinutes);
    const U128 rest = frames % U128(c.perTenMinutes);
    // Each full ten minutes adds nine skips. Frame 17982 at base 30 is one full ten with no rest,
    // so its label is 18000, shown as 00:10:00;00.
    U128 label = frames + U128(9 * c.dropped) * tens;
    // The first minute of the ten is longer by the skipped count, hence the shift. Frame 1800
    // gives (1800 - 2) / 1798 = 1 skip and label 1802, or 00:01:00;02. Without the test, a rest of
    // 0 or 1 would wrap around in unsigned arithmetic.
    if (rest >= U128(c.dropped))
        label += U128(c.dropped) * ((rest - U128(c.dropped)) / U128(c.perMinute));
    return label;
}

// Reads a run of decimal digits starting at `pos`; advances `pos`.
std::optional<U128> readDigits(QStringView text, qsizetype& pos)
{
    U128 value = 0;
    const qsizetype start = pos;
    // isDigit() also accepts digits of other scripts, which the subtraction of '0' would misread;
    // the second test keeps to ASCII.
    while (pos < text.size() && text[pos].isDigit() && text[pos].unicode() < 128) {
        // Leading zeros count towards the limit as well.
        if (pos - start >= kMaxDigits)
            return std::nullopt;
        value = value * 10 + U128(text[pos].unicode() - u'0');
        ++pos;
    }
    if (pos == start)
        return std::nullopt;
    return value;
}

// Steps over one character if it is among the accepted ones; otherwise `pos` stays where it is.
bool readChar(QStringView text, qsizetype& pos, QStringView accepted)
{
    if (pos < text.size() && accepted.contains(text[pos])) {
        ++pos;
        return true;
    }
    return false;
}

// Puts the sign back and refuses what does not fit. The lowest qint64 gets its own case because
// its magnitude has no positive qint64 to negate.
std::optional<qint64> signedFrame(U128 magnitudeValue, bool negative)
{
    if (negative) {
        if (magnitudeValue > kMagnitudeLimit)
            return std::nullopt;
        if (magnitudeValue == kMagnitudeLimit)
            return std::numeric_limits<qint64>::min();
        return -qint64(magnitudeValue);
    }
    if (magnitudeValue >= kMagnitudeLimit)
        return std::nullopt;
    return qint64(magnitudeValue);
}

// Needs all four fields, but not two digits in each: "1:2:3:4" is read. The frames may follow ':',
// ';' or '.', whether or not drop-frame is counted.
std::optional<U128> parseClock(QStringView body, qint64 base, bool drop)
{
    qsizetype pos = 0;
    const auto hours = readDigits(body, pos);
    if (!hours || !readChar(body, pos, u":"))
        return std::nullopt;
    const auto minutes = readDigits(body, pos);
    if (!minutes || !readChar(body, pos, u":"))
        return std::nullopt;
    const auto seconds = readDigits(body, pos);
    if (!seconds || !readChar(body, pos, u":;."))
        return std::nullopt;
    const auto frames = readDigits(body, pos);
    if (!frames || pos != body.size())
        return std::nullopt;
    // Hours have no upper limit of their own; too large a result is caught later by signedFrame().
    if (*minutes >= 60 || *seconds >= 60 || *frames >= U128(base))
        return std::nullopt;
    const U128 totalMinutes = *hours * 60 + *minutes;
    const U128 label = (totalMinutes * 60 + *seconds) * U128(base) + *frames;
    if (!drop)
        return label;
    const DropFrameCounting c = dropFrameCounting(base);
    if (*seconds == 0 && *minutes % 10 != 0 && *frames < U128(c.dropped))
        return std::nullopt; // a number drop-frame never shows
    // Takes off the numbers skipped in each minute passed, except every tenth. At base 30,
    // 00:01:00;02 is label 1802 less 2, frame 1800; 00:10:00;00 is 18000 less 2 times 9, frame
    // 17982.
    return label - U128(c.dropped) * (totalMinutes - totalMinutes / 10);
}

} // namespace

// A rate below 1, above the largest term or not finite becomes 1 frame per second here, not the
// 30/1 that fromFramesPerSecond() would give for NaN.
RationalFrameRate editorRate(double fps)
{
    const bool usable = std::isfinite(fps) && fps >= 1.0 && fps <= double(RationalFrameRate::kMaxTerm);
    return RationalFrameRate::fromFramesPerSecond(usable ? fps : 1.0);
}

// Splits a frame into hours, minutes, seconds, frames and total seconds, without drop-frame even
// at 29.97. At 25, frame 90061 gives 1, 0, 2, 11 and 3602. Negative frames count as 0.
ClockFields clockFields(qint64 frame, RationalFrameRate rate)
{
    const qint64 base = rate.timecodeBase();
    const qint64 f = std::max<qint64>(frame, 0);
    const qint64 total = f / base;
    return {total / 3600, total / 60 % 60, total % 60, f % base, total};
}

// Text without ';' is left to the caller. At a rate without drop-frame, parse() falls back to
// plain counting and takes ';' as an ordinary separator, so "01:00:00;00" at 25 is frame 90000.
std::optional<qint64> parseTypedDropFrame(QStringView text, RationalFrameRate rate)
{
    if (!text.contains(u';'))
        return std::nullopt;
    return parse(text, TimecodeFormat::hmsfDrop, rate);
}

std::optional<QString> dropFrameRefusal(QStringView text, RationalFrameRate rate)
{
    const RationalFrameRate r = rate.normalized();
    if (!r.supportsDropFrame())
        return std::nullopt;
    const QStringView body = text.trimmed();
    // Only the full shape of three colon-separated parts, with ';' in the last, is judged; other
    // text gets no message.
    const QList<QStringView> clock = body.split(u':');
    if (clock.size() != 3 || !clock[2].contains(u';'))
        return std::nullopt;
    const qsizetype semi = clock[2].indexOf(u';');
    const QStringView fields[] = {clock[0], clock[1], clock[2].left(semi), clock[2].mid(semi + 1)};
    qint64 values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Six digits always fit the conversion below. A sign also ends here, since only digits
        // pass.
        if (fields[i].isEmpty() || fields[i].size() > 6)
            return std::nullopt;
        for (QChar c : fields[i])
            if (c < u'0' || c > u'9')
                return std::nullopt;
        values[i] = fields[i].toLongLong();
    }
    const qint64 base = r.timecodeBase();
    const QString label = body.toString();
    const QString fps = r.label();
    if (values[1] > 59 || values[2] > 59)
        return QStringLiteral("%1 is not a timecode: minutes and seconds run 00 to 59.").arg(label);
    if (values[3] >= base)
        return QStringLiteral("%1 is not a timecode at %2 fps: frames run ;00 to ;%3.").arg(label, fps).arg(base - 1);
    // 2 labels a minute at 30 frames a second, 4 at 60.
    const qint64 dropped = base / 15;
    // At 29.97, 00:01:00;01 gets this message, while 00:10:00;01 exists because the minute divides
    // by ten.
    if (values[2] == 0 && values[3] < dropped && values[1] % 10 != 0)
        return QStringLiteral("%1 does not exist at %2 fps: drop-frame timecode skips ;00 to ;%3 at the start of "
                              "every minute not divisible by ten.")
            .arg(label, fps)
            .arg(dropped - 1, 2, 10, QLatin1Char('0'));
    return std::nullopt;
}

// Judges shorter entries too, from two to four fields, always taking the last one as frames:
// "1:30" at 25 is refused because frames end at 24.
std::optional<QString> entryRefusal(QStringView text, RationalFrameRate rate)
{
    const QStringView label = text.trimmed();
    QStringView body = label;
    if (body.startsWith(u'-') || body.startsWith(u'+'))
        body = body.mid(1);
    // Finds the last separator, which divides the frames from the fields before them.
    qsizetype cut = -1;
    for (qsizetype i = 0; i < body.size(); ++i)
        if (body[i] == u':' || body[i] == u';' || body[i] == u'.')
            cut = i;
    if (cut < 0)
        return std::nullopt;
    const QChar separator = body[cut];
    // Empty pieces ("1::30") carry nothing: the fields that hold digits are judged.
    QList<QStringView> fields = body.left(cut).split(u':', Qt::SkipEmptyParts);
    if (const QStringView frames = body.mid(cut + 1); !frames.isEmpty())
        fields.append(frames);
    // "1:30.5" is seconds with a fraction, and ";" marks the full form's frames.
    if (fields.size() < 2 || fields.size() > 4 || (separator != u':' && fields.size() != 4))
        return std::nullopt;
    QList<qint64> values;
    for (const QStringView field : fields) {
        // Nine digits cannot overflow the conversion below; longer fields are passed over without
        // a message.
        if (field.isEmpty() || field.size() > 9)
            return std::nullopt;
        for (const QChar c : field)
            if (c < u'0' || c > u'9')
                return std::nullopt;
        values.append(field.toLongLong());
    }
    const RationalFrameRate r = rate.normalized();
    const qint64 base = r.timecodeBase();
    const QString shown = label.toString();
    if (values.last() >= base)
        return QStringLiteral("%1 is not a timecode at %2 fps: frames run 00 to %3.")
            .arg(shown, r.label())
            .arg(base - 1, 2, 10, QLatin1Char('0'));
    // The first field is skipped because the leading unit may run past 59, and the last was
    // already held against the base. So "75:10:05" passes where "1:75:05" does not.
    for (qsizetype i = 1; i + 1 < values.size(); ++i)
        if (values[i] > 59)
            return QStringLiteral("%1 is not a timecode: minutes and seconds run 00 to 59.").arg(shown);
    if (separator == u';')
        return dropFrameRefusal(body, r);
    return std::nullopt;
}

// Drop-frame at a rate that lacks it turns into plain counting, for writing and reading alike.
TimecodeFormat effectiveFormat(TimecodeFormat format, RationalFrameRate rate)
{
    if (format == TimecodeFormat::hmsfDrop && !rate.supportsDropFrame())
        return TimecodeFormat::hmsf;
    return format;
}

// Uses the same test as effectiveFormat(), so an offered form is never replaced by another one.
QList<TimecodeFormat> offeredFormats(RationalFrameRate rate)
{
    QList<TimecodeFormat> formats = allCases<TimecodeFormat>();
    if (!rate.supportsDropFrame())
        formats.removeAll(TimecodeFormat::hmsfDrop);
    return formats;
}

QString format(qint64 frame, TimecodeFormat form, RationalFrameRate rate)
{
    const RationalFrameRate r = rate.normalized();
    const TimecodeFormat f = effectiveFormat(form, r);
    const U128 mag = magnitude(frame);
    TextBuffer out;
    if (frame < 0)
        out.put('-');
    switch (f) {
    case TimecodeFormat::hmsf:
    case TimecodeFormat::hmsfDrop: {
        const qint64 base = r.timecodeBase();
        const bool drop = f == TimecodeFormat::hmsfDrop;
        const U128 label = drop ? dropFrameLabel(mag, base) : mag;
        const U128 totalSeconds = label / U128(base);
        out.putNumber(totalSeconds / 3600, 2);
        out.put(':');
        out.putNumber(totalSeconds / 60 % 60, 2);
        out.put(':');
        out.putNumber(totalSeconds % 60, 2);
        out.put(drop ? ';' : ':');
        out.putNumber(label % U128(base), 2);
        break;
    }
    case TimecodeFormat::framesOnly: out.putNumber(mag); break;
    case TimecodeFormat::feetFrames:
        out.putNumber(mag / kFramesPerFoot);
        out.put('+');
        out.putNumber(mag % kFramesPerFoot, 2);
        break;
    case TimecodeFormat::seconds: {
        // Milliseconds rounded to nearest, halves away from zero.
        const U128 twice = mag * 2000 * U128(r.denominator) + U128(r.numerator);
        // Adding half the divisor rounds to nearest. Frame 1 at 30000/1001 gives 2032000 / 60000 =
        // 33, written "0.033".
        const U128 ms = twice / (2 * U128(r.numerator));
        out.putNumber(ms / 1000);
        out.put('.');
        out.putNumber(ms % 1000, 3);
        break;
    }
    case TimecodeFormat::milliseconds:
        // Truncates, unlike the seconds form: frame 2 at 30000/1001 lasts to 66.73 and gives "66
        // ms", where seconds give "0.067". parse() relies on this.
        out.putNumber(mag * 1000 * U128(r.denominator) / U128(r.numerator));
        out.put(" ms");
        break;
    }
    return out.text();
}

// Reverses format() for one form. Outer whitespace is ignored and one leading '-' is accepted, but
// not '+'. Text left over after the expected fields makes the result empty.
std::optional<qint64> parse(QStringView text, TimecodeFormat form, RationalFrameRate rate)
{
    const RationalFrameRate r = rate.normalized();
    const TimecodeFormat f = effectiveFormat(form, r);
    QStringView body = text.trimmed();
    const bool negative = body.startsWith(u'-');
    if (negative)
        body = body.sliced(1);
    if (body.isEmpty())
        return std::nullopt;

    // Stays empty unless a case accepts the whole text, so a plain break below means refusal.
    std::optional<U128> mag;
    switch (f) {
    case TimecodeFormat::hmsf:
    case TimecodeFormat::hmsfDrop: mag = parseClock(body, r.timecodeBase(), f == TimecodeFormat::hmsfDrop); break;
    case TimecodeFormat::framesOnly: {
        qsizetype pos = 0;
        mag = readDigits(body, pos);
        if (pos != body.size())
            mag.reset();
        break;
    }
    case TimecodeFormat::feetFrames: {
        qsizetype pos = 0;
        const auto feet = readDigits(body, pos);
        if (!feet || !readChar(body, pos, u"+"))
            break;
        const auto frames = readDigits(body, pos);
        // Frames must be less than a foot, so that each length has a single spelling.
        if (frames && pos == body.size() && *frames < U128(kFramesPerFoot))
            mag = *feet * kFramesPerFoot + *frames;
        break;
    }
    case TimecodeFormat::seconds: {
        qsizetype pos = 0;
        const auto whole = readDigits(body, pos);
        if (!whole)
            break;
        U128 ms = *whole * 1000;
        if (readChar(body, pos, u".")) {
            const qsizetype start = pos;
            const auto fraction = readDigits(body, pos);
            const qsizetype digits = pos - start;
            // One to three decimals are accepted; "1." and "1.2345" are refused.
            if (!fraction || digits > 3)
                break;
            U128 scaled = *fraction;
            // Scales the fraction to milliseconds: "5" becomes 500 and "05" becomes 50.
            for (qsizetype i = digits; i < 3; ++i)
                scaled *= 10;
            ms += scaled;
        }
        if (pos != body.size())
            break;
        const U128 scale = 1000 * U128(r.denominator);
        // Rounds to the nearest frame. "0.033" at 30000/1001 gives 2981000 / 2002000 = 1, the
        // frame it was written from.
        mag = (ms * U128(r.numerator) * 2 + scale) / (2 * scale);
        break;
    }
    case TimecodeFormat::milliseconds: {
        QStringView digitsPart = body;
        // The unit is optional and must be in lower case.
        if (digitsPart.endsWith(u"ms"))
            digitsPart = digitsPart.chopped(2).trimmed();
        qsizetype pos = 0;
        const auto ms = readDigits(digitsPart, pos);
        if (!ms || pos != digitsPart.size())
            break;
        // The first frame whose truncated millisecond is this one.
        const U128 scale = 1000 * U128(r.denominator);
        // Rounds up to undo the truncation in format(): 66 at 30000/1001 gives 2980999 / 1001000 =
        // 2, where rounding down would give frame 1.
        mag = (*ms * U128(r.numerator) + scale - 1) / scale;
        break;
    }
    }
    if (!mag)
        return std::nullopt;
    return signedFrame(*mag, negative);
}

} // namespace oryn::Timecode
