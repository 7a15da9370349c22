/*
 * Turns the whole text of a SubRip, WebVTT or SCC file into cues and passes over what it cannot
 * read. The SubRip and WebVTT readers first normalize the line ends, then work on views into that
 * one string, which must outlive them; both read a timing line through timingLine with their own
 * timecode function. The SCC reader cuts its lines itself and feeds byte pairs in file order to an
 * SccReader, whose finish() must come last to release what is still open. Every timecode field
 * goes through readNumber, so the formats share one number syntax.
 */
#include "Core/Engine/CaptionFileParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace oryn::CaptionFileParser {

namespace {

// Space, tab and the other Unicode space separators; no line breaks.
bool isBlank(QChar c)
{
    // The category test takes in U+00A0 too, so a no-break space at the edge of a line is trimmed
    // like a plain one; tab is a control character and has to be named.
    return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028)
        || c == QChar(0x2029);
}

QStringView trimmedBlanks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

QStringView trimmedBlanksAndBreaks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && (isBlank(s[from]) || isLineBreak(s[from])))
        ++from;
    while (to > from && (isBlank(s[to - 1]) || isLineBreak(s[to - 1])))
        --to;
    return s.mid(from, to - from);
}

/// The text with every CRLF and lone CR turned into LF and a leading byte-order mark dropped.
QString normalized(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR takes a directly following LF with it, while a lone CR is a break of its own: CR CR
        // LF becomes two line feeds, not three.
        if (c == u'\r') {
            out += u'\n';
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

locale_t cLocale()
{
    // Created once on first use and kept for the whole run. Reading with the process locale
    // instead would stop at the full stop in "3.5" wherever the decimal mark is a comma.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

/// A whole field as a C-locale floating-point number (what strtod accepts, and
/// nothing around it).
std::optional<double> readNumber(QStringView field)
{
    if (field.isEmpty())
        return std::nullopt;
    // strtod skips leading white space by itself, so it has to be refused here; trailing
    // characters are caught below by comparing the end pointer.
    const QChar first = field.front();
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' || first == u'\r'
        || first == QChar(0))
        return std::nullopt;
    const QByteArray bytes = field.toUtf8();
    if (bytes.contains('\0'))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // With no number at all strtod leaves `end` at the start, so this one test refuses both "abc"
    // and "12abc". Forms such as "1e2", "inf" and "nan" pass.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

// Folds the fields from the left in base 60, so the same loop serves two or three of them:
// "01:02:03.5" runs 1, 62, 3723.5, and "01:30" gives 90. One unreadable field fails the whole
// time.
std::optional<double> hoursMinutesSeconds(const QList<QStringView>& fields)
{
    double total = 0;
    for (const QStringView field : fields) {
        const auto value = readNumber(field);
        if (!value)
            return std::nullopt;
        total = total * 60 + *value;
    }
    return total;
}

/// The timing line split at "-->" into exactly two readable times.
template <class Reader>
std::optional<std::pair<double, double>> timingLine(QStringView line, Reader read)
{
    // A line with a second arrow splits into three pieces and is refused rather than read in part.
    const QList<QStringView> pieces = line.split(u"-->");
    if (pieces.size() != 2)
        return std::nullopt;
    const auto start = read(trimmedBlanks(pieces[0]));
    const auto end = read(trimmedBlanks(pieces[1]));
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, *end};
}

/// The line numbers of places in one text, asked for in rising order: each call
/// counts only the line feeds since the previous one.
class LineCounter {
public:
    // Keeps a view, not a copy: the text must live as long as the counter, and the places asked
    // for must be views into that same text.
    explicit LineCounter(QStringView text)
        : m_text(text)
    {
    }

    /// The 1-based line that `place` (a view into the text) starts on.
    qsizetype lineOf(QStringView place)
    {
        // Clamping from below at m_at means a place before the last one does not move the count
        // back; it gets the line reached so far.
        const qsizetype to = std::clamp<qsizetype>(place.data() - m_text.data(), m_at, m_text.size());
        for (; m_at < to; ++m_at)
            m_line += m_text[m_at] == u'\n' ? 1 : 0;
        return m_line;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
    qsizetype m_line = 1;
};

// True for a line made up of number characters alone, which is how a SubRip cue number is told
// from text. isNumber() covers all Unicode number categories, not just 0 to 9; an empty line is
// not numeric.
bool isAllNumeric(QStringView line)
{
    for (const QChar c : line) {
        if (!c.isNumber())
            return false;
    }
    return !line.isEmpty();
}

} // namespace

std::optional<double> parseSRTTimecode(QStringView text)
{
    QString s = text.toString();
    s.replace(u',', u'.');
    // The fields are views into `s`, so the local copy has to stay alive until they have been
    // read.
    const QList<QStringView> fields = trimmedBlanks(s).split(u':');
    if (fields.size() != 3)
        return std::nullopt;
    return hoursMinutesSeconds(fields);
}

std::optional<double> parseVTTTimecode(QStringView text)
{
    QStringView s = trimmedBlanks(text);
    // What follows the end time on a WebVTT timing line, such as "align:start", is cut off here;
    // left in place it would make the last field unreadable.
    if (const qsizetype space = s.indexOf(u' '); space >= 0)
        s = s.left(space);
    const QList<QStringView> fields = s.split(u':');
    if (fields.size() != 2 && fields.size() != 3)
        return std::nullopt;
    return hoursMinutesSeconds(fields);
}

std::optional<double> parseSCCTimecode(QStringView text)
{
    QString s = text.toString();
    s.replace(u';', u':');
    const QList<QStringView> fields = QStringView(s).split(u':');
    if (fields.size() != 4)
        return std::nullopt;
    const auto hms = hoursMinutesSeconds(fields.mid(0, 3));
    const auto frames = readNumber(fields[3]);
    if (!hms || !frames)
        return std::nullopt;
    // The first three fields give whole seconds and the fourth counts thirtieths: "00:00:10:15" is
    // 10 + 15 / 30 = 10.5.
    return *hms + *frames / 30.0;
}

QList<CaptionCue> parseSRTCaptions(QStringView input)
{
    const QString text = normalized(input);
    LineCounter counter(text);
    QList<CaptionCue> cues;
    // Extra empty lines leave a block that starts with a line feed or is empty; trimming and the
    // size test below absorb both.
    for (const QStringView rawBlock : QStringView(text).split(u"\n\n")) {
        QList<QStringView> lines;
        for (const QStringView rawLine : trimmedBlanksAndBreaks(rawBlock).split(u'\n')) {
            const QStringView line = trimmedBlanksAndBreaks(rawLine);
            if (!line.isEmpty())
                lines.append(line);
        }
        if (lines.size() < 2)
            continue;
        // The timing line is searched for, not expected at a fixed place, so a block without a cue
        // number is read as well.
        const auto timing =
            std::find_if(lines.cbegin(), lines.cend(), [](QStringView l) { return l.contains(u"-->"); });
        if (timing == lines.cend())
            continue;
        // Position coordinates (X1:… X2:… Y1:… Y2:…) may follow the end time.
        const auto times = timingLine(*timing, [](QStringView time) {
            const qsizetype blank = time.indexOf(u' ');
            return parseSRTTimecode(blank < 0 ? time : time.left(blank));
        });
        if (!times)
            continue;
        QStringList textLines;
        // Leaves out the cue number and the timing line in one pass. The lines "7", timing,
        // "Hello", "there" give the text "Hello there".
        for (const QStringView line : lines) {
            if (!line.contains(u"-->") && !isAllNumeric(line))
                textLines.append(line.toString());
        }
        QString joined = textLines.join(u' ');
        // Blocks come in file order, so the places handed to the counter rise as it requires. The
        // line is looked up just for a cue that is kept.
        if (!joined.isEmpty())
            cues.append({std::move(joined), times->first, times->second, counter.lineOf(*timing)});
    }
    return cues;
}

QList<CaptionCue> parseVTTCaptions(QStringView input)
{
    const QString text = normalized(input);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    QList<CaptionCue> cues;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QStringView line = trimmedBlanks(lines[i]);
        const auto times = line.contains(u"-->") ? timingLine(line, parseVTTTimecode) : std::nullopt;
        if (!times) {
            ++i;
            continue;
        }
        QStringList textLines;
        qsizetype next = i + 1;
        for (; next < lines.size(); ++next) {
            const QStringView candidate = trimmedBlanks(lines[next]);
            // A new timing line ends the text as an empty line does, so two cues with nothing
            // between them are still read as two.
            if (candidate.isEmpty() || candidate.contains(u"-->"))
                break;
            textLines.append(candidate.toString());
        }
        QString joined = textLines.join(u' ');
        // The character references WebVTT text escapes markup with; "&amp;" last,
        // so "&amp;lt;" stays the text "&lt;".
        for (const auto& [reference, character] :
             {std::pair{u"&lt;", u"<"}, std::pair{u"&gt;", u">"}, std::pair{u"&nbsp;", u"\u00A0"},
              std::pair{u"&lrm;", u"\u200E"}, std::pair{u"&rlm;", u"\u200F"}, std::pair{u"&amp;", u"&"}})
            joined.replace(QString::fromUtf16(reference), QString::fromUtf16(character));
        // Lines were trimmed before the references were replaced, so a cue holding just "&nbsp;"
        // keeps its no-break space and is not dropped as empty. `i` counts from 0, hence the + 1.
        if (!joined.isEmpty())
            cues.append({std::move(joined), times->first, times->second, i + 1});
        // Goes on at the line that stopped the text, not after it, since that line may be the next
        // cue's timing. `next` is at least i + 1, so the loop moves forward each time.
        i = next;
    }
    return cues;
}

namespace {

QString specialCharacter(int code)
{
    static const char16_t table[16] = {u'®', u'°', u'½', u'¿', u'™', u'¢', u'£', u'♪',
                                       u'à', 0,    u'è', u'â', u'ê', u'î', u'ô', u'û'};
    // The range test guards the table index. A code outside it, or one whose entry is 0, gives an
    // empty string, so the caller can append the result unchecked.
    if (code < 0x30 || code > 0x3F || table[code - 0x30] == 0)
        return {};
    return QString(QChar(table[code - 0x30]));
}

/// A word of exactly four characters read as a 16-bit hexadecimal number.
std::optional<int> bytePair(QStringView word)
{
    if (word.size() != 4)
        return std::nullopt;
    QStringView digits = word;
    // One leading plus sign is accepted and counts towards the four characters, so "+12f" is read
    // from three digits.
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        const int digit = (c >= u'0' && c <= u'9') ? c.unicode() - u'0'
            : (c >= u'a' && c <= u'f')             ? c.unicode() - u'a' + 10
            : (c >= u'A' && c <= u'F')             ? c.unicode() - u'A' + 10
                                                   : -1;
        if (digit < 0)
            return std::nullopt;
        // "942f" builds up as 9, 148, 2370, 37935, which is 0x942F; the caller splits it into 0x94
        // and 0x2F.
        value = value * 16 + digit;
    }
    return value;
}

/// The walk over an SCC file: the caption being loaded, and a pop-on caption on
/// screen whose end is not known yet.
struct SccReader {
    QList<CaptionCue> cues;
    QString text;
    double captionStart = 0;
    double now = 0;
    qsizetype line = 0; ///< of the pairs being decoded
    std::optional<qsizetype> shown; ///< index in `cues` of the caption on screen, end still open

    void closeShown(double at)
    {
        if (shown) {
            cues[*shown].end = at;
            shown.reset();
        }
    }

    void endOfCaption()
    {
        const QString trimmed = trimmedBlanks(text).toString();
        text.clear();
        if (trimmed.isEmpty())
            return; // a repeated code, or nothing loaded
        // Must come before `shown` is set again below, or the previous caption would keep the
        // placeholder end it was added with.
        closeShown(now);
        // Loaded at 10 and ended on a later line at 12, the cue runs from 10 to 12. With both
        // codes at 10 it is added as 10 to 10, and a following caption at 13 sets its end to 13.
        if (captionStart < now) {
            cues.append({trimmed, captionStart, now, line});
        } else {
            // Loaded and shown at one time: it stays up until erased or replaced.
            cues.append({trimmed, now, now, line});
            shown = cues.size() - 1;
        }
    }

    void pair(int b1, int b2)
    {
        b1 &= 0x7F; // parity
        b2 &= 0x7F;
        // Tested before the command branches because 0x11, 0x14, 0x19 and 0x1C also occur as the
        // first byte of a row address; the second byte decides. Doubled addresses add one space,
        // since the text then already ends in one.
        if (b1 >= 0x10 && b1 <= 0x1F && b2 >= 0x40) {
            // A row address starts the caption's next line: the lines join with a space.
            if (!text.isEmpty() && !text.endsWith(u' '))
                text += u' ';
        } else if ((b1 == 0x11 || b1 == 0x19) && b2 >= 0x20) {
            text += specialCharacter(b2);
        } else if (b1 == 0x14 || b1 == 0x1C) {
            switch (b2) {
            case 0x20:
                captionStart = now;
                text.clear();
                break;
            case 0x2C:
                text.clear();
                closeShown(now);
                break;
            case 0x2D: text += u' '; break;
            case 0x2F: endOfCaption(); break;
            default: break;
            }
        } else if (b1 >= 0x10 && b1 <= 0x1F) {
            // mid-row, tab offset and other commands show nothing
        } else {
            // Each byte is checked on its own, so a filler byte below 0x20 beside a letter is
            // dropped and the letter kept.
            if (b1 >= 0x20)
                text += QChar(b1);
            if (b2 >= 0x20)
                text += QChar(b2);
        }
    }

    void finish()
    {
        // No later time is known at the end of the file, so a caption still on screen, or loaded
        // text never ended, gets two seconds after the last time read.
        closeShown(now + 2.0);
        const QString trimmed = trimmedBlanks(text).toString();
        if (!trimmed.isEmpty())
            cues.append({trimmed, captionStart, now + 2.0, line});
    }
};

} // namespace

QList<CaptionCue> parseSCCCaptions(QStringView input)
{
    if (input.startsWith(QChar(0xFEFF)))
        input = input.mid(1);
    SccReader reader;
    qsizetype lineStart = 0;
    qsizetype lineNumber = 1; // CRLF ends one line, as in the other readers
    // Runs one step past the end so that a last line without a break is handled too; the tests of
    // input[i] are guarded for that step.
    for (qsizetype i = 0; i <= input.size(); ++i) {
        if (i < input.size() && !isLineBreak(input[i]))
            continue;
        const QStringView line = trimmedBlanks(input.mid(lineStart, i - lineStart));
        const qsizetype thisLine = lineNumber;
        // The CR of a CRLF does not count; the LF after it does, and the empty line between the
        // two is skipped below.
        if (i < input.size() && !(input[i] == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n'))
            ++lineNumber;
        lineStart = i + 1;
        if (line.isEmpty() || line.startsWith(u"Scenarist_SCC") || line.startsWith(u"//"))
            continue;
        const QList<QStringView> pieces = line.split(u'\t');
        if (pieces.size() < 2)
            continue;
        const auto time = parseSCCTimecode(trimmedBlanks(pieces[0]));
        if (!time)
            continue;
        reader.now = *time;
        reader.line = thisLine;
        qsizetype wordStart = 0;
        const QStringView data = pieces[1];
        for (qsizetype j = 0; j <= data.size(); ++j) {
            // Also visits the end of the data to release the last word. Two separators in a row
            // give an empty word, which bytePair refuses because of its length.
            if (j < data.size() && data[j] != u' ' && data[j] != u'\t')
                continue;
            if (const auto value = bytePair(data.mid(wordStart, j - wordStart)))
                reader.pair(*value >> 8, *value & 0xFF);
            wordStart = j + 1;
        }
    }
    reader.finish();
    return reader.cues;
}

} // namespace oryn::CaptionFileParser
