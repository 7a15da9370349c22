#include "Core/Engine/Captions/CaptionFileParser.h"

#include "Core/Engine/Captions/CaptionTextFields.h"
#include "Core/Models/Timecode.h"
#include "Platform/Media/CaptionMarkup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringTokenizer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace oryn::CaptionFileParser {

using namespace CaptionTextFields;

namespace {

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
    explicit LineCounter(QStringView text)
        : m_text(text)
    {
    }

    /// The 1-based line that `place` (a view into the text) starts on.
    qsizetype lineOf(QStringView place)
    {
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
    const QList<QStringView> fields = trimmedBlanks(s).split(u':');
    if (fields.size() != 3)
        return std::nullopt;
    return hoursMinutesSeconds(fields);
}

QList<CaptionCue> parseSRTCaptions(QStringView input, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    const QString text = withLineFeeds(input);
    LineCounter counter(text);
    QList<CaptionCue> cues;
    // Block by block without a list of them: a file of nothing but line ends is
    // millions of empty blocks.
    for (const QStringView rawBlock : qTokenize(QStringView(text), QStringView(u"\n\n"))) {
        QList<QStringView> lines;
        for (const QStringView rawLine : trimmedBlanksAndBreaks(rawBlock).split(u'\n')) {
            const QStringView line = trimmedBlanksAndBreaks(rawLine);
            if (!line.isEmpty())
                lines.append(line);
        }
        if (lines.size() < 2)
            continue;
        const auto timing =
            std::find_if(lines.cbegin(), lines.cend(), [](QStringView l) { return l.contains(u"-->"); });
        if (timing == lines.cend()) {
            // A cue number with no timing line under it is a cue whose timing is
            // broken past recognising ("00:00:01,000 -> 00:00:02,000").
            if (isAllNumeric(lines[0]))
                countSkipped(skipped, skippedLines, counter.lineOf(lines[1]));
            continue;
        }
        // Position coordinates (X1:… X2:… Y1:… Y2:…) may follow the end time.
        const auto times = timingLine(*timing, [](QStringView time) {
            const qsizetype blank = time.indexOf(u' ');
            return parseSRTTimecode(blank < 0 ? time : time.left(blank));
        });
        if (!times) {
            countSkipped(skipped, skippedLines, counter.lineOf(*timing));
            continue;
        }
        // A number above the timing line is the cue's; below it every line is text,
        // "1984" as much as any other.
        QStringList textLines;
        for (auto line = lines.cbegin(); line != lines.cend(); ++line) {
            if (line->contains(u"-->") || (line < timing && isAllNumeric(*line)))
                continue;
            textLines.append(line->toString());
        }
        QString joined = textLines.join(u' ');
        if (!joined.isEmpty())
            cues.append({std::move(joined), times->first, times->second, counter.lineOf(*timing)});
    }
    return cues;
}

CaptionRefusal whyNoSRTCaptions(QStringView text)
{
    return text.contains(u"-->") ? CaptionRefusal::noCaptions : CaptionRefusal::noSubRipTimings;
}

CaptionRefusal whyNoASSCaptions(QStringView text)
{
    return text.contains(u"[Events]", Qt::CaseInsensitive) && text.contains(u"Dialogue:", Qt::CaseInsensitive)
        ? CaptionRefusal::noCaptions
        : CaptionRefusal::noAssEvents;
}

std::optional<double> parseASSTime(QStringView text)
{
    // H:MM:SS.cc (hundredths; any number of fraction digits is read as a fraction).
    const QList<QStringView> fields = trimmedBlanks(text).split(u':');
    if (fields.size() != 3)
        return std::nullopt;
    const auto hours = wholeDigits(fields[0], 1, 6);
    const auto minutes = wholeDigits(fields[1], 1, 2);
    const auto seconds = decimal(fields[2]);
    if (!hours || !minutes || !seconds || *minutes > 59 || *seconds >= 60)
        return std::nullopt;
    return Timecode::clockSeconds(double(*hours), double(*minutes), *seconds);
}

QList<CaptionCue> parseASSCaptions(QStringView input, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    const QString text = withLineFeeds(input);
    QList<CaptionCue> cues;
    bool inEvents = false;
    // The events' fields; the format line may name them in another order.
    QStringList format = {u"layer"_s,   u"start"_s,   u"end"_s,     u"style"_s,  u"name"_s,
                          u"marginl"_s, u"marginr"_s, u"marginv"_s, u"effect"_s, u"text"_s};
    qsizetype lineNumber = 0;
    for (const QStringView rawLine : qTokenize(QStringView(text), QChar(u'\n'))) {
        ++lineNumber;
        const QStringView line = trimmedBlanks(rawLine);
        if (line.startsWith(u'[')) {
            inEvents = line.compare(u"[Events]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inEvents)
            continue;
        if (line.startsWith(u"Format:", Qt::CaseInsensitive)) {
            QStringList names;
            for (const QStringView name : line.mid(7).split(u','))
                names.append(trimmedBlanks(name).toString().toLower());
            if (names.contains(u"start"_s) && names.contains(u"end"_s) && names.last() == u"text"_s)
                format = names;
            continue;
        }
        if (!line.startsWith(u"Dialogue:", Qt::CaseInsensitive))
            continue;
        // The text is the last field and may hold commas itself.
        QList<QStringView> fields;
        QStringView rest = line.mid(9);
        for (qsizetype f = 0; f + 1 < format.size(); ++f) {
            const qsizetype comma = rest.indexOf(u',');
            if (comma < 0)
                break;
            fields.append(rest.left(comma));
            rest = rest.mid(comma + 1);
        }
        fields.append(rest);
        const auto start =
            fields.size() == format.size() ? parseASSTime(fields[format.indexOf(u"start"_s)]) : std::nullopt;
        const auto end = fields.size() == format.size() ? parseASSTime(fields[format.indexOf(u"end"_s)]) : std::nullopt;
        if (!start || !end) {
            countSkipped(skipped, skippedLines, lineNumber);
            continue;
        }
        // Override blocks {\…} are the line's markup and are kept for the drawing to
        // read; a block without a backslash is a comment and shows nothing. \N and
        // \n break lines, \h is a hard space. What else the line holds is text, so
        // its "<" and "&" are stored as references. An unclosed "{" is text; where
        // the next "}" is, is looked for once and kept, so a line of many of them is
        // not searched again for each.
        QString body;
        QString words;
        const auto flushWords = [&] {
            body += CaptionMarkup::literal(words);
            words.clear();
        };
        const QStringView raw = fields.last();
        qsizetype close = raw.indexOf(u'}');
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == u'{' && close >= 0) {
                if (close < i)
                    close = raw.indexOf(u'}', i);
                if (close >= 0) {
                    flushWords();
                    if (i + 1 < close && raw[i + 1] == u'\\')
                        body += raw.mid(i, close - i + 1);
                    i = close;
                    continue;
                }
            }
            if (raw[i] == u'\\' && i + 1 < raw.size()
                && (raw[i + 1] == u'N' || raw[i + 1] == u'n' || raw[i + 1] == u'h')) {
                words += u' ';
                ++i;
                continue;
            }
            words += raw[i];
        }
        flushWords();
        QString joined = body.simplified();
        if (!CaptionMarkup::read(joined).text.trimmed().isEmpty()) // markup alone shows nothing
            cues.append({std::move(joined), *start, *end, lineNumber});
    }
    return cues;
}

} // namespace oryn::CaptionFileParser
