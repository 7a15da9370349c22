// The WebVTT reader: the format's own parsing rules, block by block, so a file reads
// here as it does in a browser. A NUL is a replacement character (not nothing), a
// line ends at LF, CR or CR LF (and CR CR LF, as in every caption reader:
// CaptionTextFields::withLineFeeds), the signature must stand alone on the first line,
// a cue's timing line must be its block's first or second line, and a cue whose
// timing breaks the timestamp grammar is invalid as a whole: its text goes with it.

#include "Core/Engine/Captions/CaptionFileParser.h"

#include "Core/Engine/Captions/CaptionTextFields.h"
#include "Core/Models/Timecode.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace oryn::CaptionFileParser {

namespace {

/// WebVTT's white space: space, tab, line feed, form feed and carriage return; a
/// vertical tab is none.
bool isVttSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// The ASCII digits from `at` on, read as a whole number (held at a bound no
/// timestamp reaches, so a long run cannot overflow); `length` is how many there were.
double collectDigits(QStringView s, qsizetype& at, qsizetype& length)
{
    constexpr double kBound = 1e15;
    const qsizetype from = at;
    double value = 0;
    while (at < s.size() && isAsciiDigit(s[at])) {
        value = std::min(kBound, value * 10 + (s[at].unicode() - u'0'));
        ++at;
    }
    length = at - from;
    return value;
}

/// A WebVTT timestamp from `at` on ([hours ":"] minutes ":" seconds "." thousandths;
/// hours any number of digits, the others two, or three for the thousandths; minutes
/// and seconds at most 59); `at` ends after it.
std::optional<double> collectTimestamp(QStringView s, qsizetype& at)
{
    if (at >= s.size() || !isAsciiDigit(s[at]))
        return std::nullopt;
    qsizetype length = 0;
    double first = collectDigits(s, at, length);
    const bool hours = length != 2 || first > 59;
    if (at >= s.size() || s[at] != u':')
        return std::nullopt;
    ++at;
    double second = collectDigits(s, at, length);
    if (length != 2)
        return std::nullopt;
    double third = 0;
    if (hours || (at < s.size() && s[at] == u':')) {
        if (at >= s.size() || s[at] != u':')
            return std::nullopt;
        ++at;
        third = collectDigits(s, at, length);
        if (length != 2)
            return std::nullopt;
    } else {
        third = second;
        second = first;
        first = 0;
    }
    if (at >= s.size() || s[at] != u'.')
        return std::nullopt;
    ++at;
    const double thousandths = collectDigits(s, at, length);
    if (length != 3 || second > 59 || third > 59)
        return std::nullopt;
    return Timecode::clockSeconds(first, second, third + thousandths / 1000);
}

void skipSpace(QStringView s, qsizetype& at)
{
    while (at < s.size() && isVttSpace(s[at]))
        ++at;
}

/// The start and end of a timing line: a timestamp, "-->", a timestamp, with white
/// space around the arrow; what follows the end (the cue's settings) is not read.
std::optional<std::pair<double, double>> cueTimings(QStringView line)
{
    qsizetype at = 0;
    skipSpace(line, at);
    const auto start = collectTimestamp(line, at);
    if (!start)
        return std::nullopt;
    skipSpace(line, at);
    for (const QChar c : {QChar(u'-'), QChar(u'-'), QChar(u'>')}) {
        if (at >= line.size() || line[at] != c)
            return std::nullopt;
        ++at;
    }
    skipSpace(line, at);
    const auto end = collectTimestamp(line, at);
    if (!end)
        return std::nullopt;
    return std::pair{*start, *end};
}

/// The cue text as it is stored: WebVTT's tags and character references are its
/// markup and stay as they are (the drawing reads them, so "&lt;b&gt;" shows
/// "<b>"); a "{\\" is text in WebVTT, and is stored as the reference that says so.
QString storedText(QString text)
{
    text.replace(QStringLiteral("{\\"), QStringLiteral("&#123;\\"));
    return text;
}

/// Walks a normalised WebVTT text (LF line ends, NULs replaced) block by block.
class VttBlocks {
public:
    explicit VttBlocks(QStringView text)
        : m_text(text)
    {
    }

    QList<CaptionCue> read(qsizetype* skipped, QList<qsizetype>* skippedLines)
    {
        m_skipped = skipped;
        m_skippedLines = skippedLines;
        // The signature: "WEBVTT" alone, or followed by a space, a tab or a line end.
        if (m_text.size() < 6 || !m_text.startsWith(u"WEBVTT"))
            return {};
        if (m_text.size() > 6 && m_text[6] != u' ' && m_text[6] != u'\t' && m_text[6] != u'\n')
            return {};
        while (m_at < m_text.size() && m_text[m_at] != u'\n')
            ++m_at;
        if (atEnd())
            return {};
        advance(); // past the signature line's end
        if (atEnd())
            return {};
        if (m_text[m_at] != u'\n')
            block(true); // the header's other lines, up to a blank line or a timing line
        else
            advance();
        skipLineEnds();
        while (!atEnd()) {
            block(false);
            skipLineEnds();
        }
        return std::move(m_cues);
    }

private:
    struct Place {
        qsizetype at = 0;
        qsizetype line = 1;
    };

    bool atEnd() const { return m_at >= m_text.size(); }
    void advance()
    {
        m_line += m_text[m_at] == u'\n' ? 1 : 0;
        ++m_at;
    }
    void skipLineEnds()
    {
        while (!atEnd() && m_text[m_at] == u'\n')
            advance();
    }
    Place here() const { return {m_at, m_line}; }
    void goBack(Place p)
    {
        m_at = p.at;
        m_line = p.line;
    }

    /// One block: a cue when its first or second line is a timing line that reads;
    /// the block ends at a blank line, the end of the text, or a later line with an
    /// arrow (which starts the next block).
    void block(bool inHeader)
    {
        int lineCount = 0;
        Place previous = here();
        QStringList buffer;
        bool seenArrow = false;
        std::optional<std::pair<double, double>> cue;
        qsizetype cueLine = 0;
        for (;;) {
            const qsizetype lineNumber = m_line;
            const qsizetype from = m_at;
            while (!atEnd() && m_text[m_at] != u'\n')
                ++m_at;
            const QStringView line = m_text.mid(from, m_at - from);
            ++lineCount;
            const bool seenEnd = atEnd();
            if (!seenEnd)
                advance();
            if (line.contains(u"-->")) {
                if (inHeader || !(lineCount == 1 || (lineCount == 2 && !seenArrow))) {
                    goBack(previous);
                    break;
                }
                seenArrow = true;
                previous = here();
                cue = cueTimings(line);
                if (cue) {
                    buffer.clear();
                    cueLine = lineNumber;
                } else {
                    CaptionTextFields::countSkipped(m_skipped, m_skippedLines, lineNumber);
                }
            } else if (line.isEmpty()) {
                break;
            } else {
                buffer.append(line.toString());
                previous = here();
            }
            if (seenEnd)
                break;
        }
        if (!cue)
            return;
        QString text = storedText(buffer.join(u' '));
        if (!text.isEmpty())
            m_cues.append({std::move(text), cue->first, cue->second, cueLine});
    }

    QStringView m_text;
    qsizetype m_at = 0;
    qsizetype m_line = 1;
    QList<CaptionCue> m_cues;
    qsizetype* m_skipped = nullptr;
    QList<qsizetype>* m_skippedLines = nullptr;
};

} // namespace

std::optional<double> parseVTTTimecode(QStringView text)
{
    QStringView s = CaptionTextFields::trimmedBlanks(text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u' ' || s[i] == u'\t') {
            s = s.left(i);
            break;
        }
    }
    qsizetype at = 0;
    const auto time = collectTimestamp(s, at);
    return time && at == s.size() ? time : std::nullopt;
}

namespace {

/// Whether a timing line's timestamps give their fractions in other than three
/// digits ("00:01.50"): a full stop after a digit, then a run of digits.
bool hasOtherFractionDigits(QStringView line)
{
    for (qsizetype i = 1; i + 1 < line.size(); ++i) {
        if (line[i] != u'.' || !isAsciiDigit(line[i - 1]) || !isAsciiDigit(line[i + 1]))
            continue;
        qsizetype at = i + 1;
        qsizetype length = 0;
        collectDigits(line, at, length);
        if (length != 3)
            return true;
        i = at - 1;
    }
    return false;
}

} // namespace

CaptionRefusal whyNoVTTCaptions(QStringView input)
{
    // The lines as the reader split them.
    const QString normalised = CaptionTextFields::withLineFeeds(input);
    const QStringView text = normalised;
    // The signature, as the reader takes it.
    if (!text.startsWith(u"WEBVTT") || (text.size() > 6 && text[6] != u' ' && text[6] != u'\t' && text[6] != u'\n'))
        return CaptionRefusal::noWebVttSignature;
    bool timingLines = false;
    bool fractions = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n')
            continue;
        const QStringView line = text.mid(from, i - from);
        from = i + 1;
        if (!line.contains(u"-->"))
            continue;
        if (cueTimings(line))
            return CaptionRefusal::noCaptions; // a cue that reads, and holds no text
        timingLines = true;
        fractions = fractions || hasOtherFractionDigits(line);
    }
    if (fractions)
        return CaptionRefusal::webVttFractionDigits;
    return timingLines ? CaptionRefusal::webVttTimingLines : CaptionRefusal::noWebVttCues;
}

QList<CaptionCue> parseVTTCaptions(QStringView input, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    QString text = CaptionTextFields::withLineFeeds(input);
    text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    return VttBlocks(text).read(skipped, skippedLines);
}

} // namespace oryn::CaptionFileParser
