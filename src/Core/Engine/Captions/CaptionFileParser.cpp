#include "Core/Engine/Captions/CaptionFileParser.h"

#include "Core/Engine/Captions/Cea608Characters.h"
#include "Platform/Foundation/SafeXmlReader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

using namespace Qt::StringLiterals;

namespace oryn::CaptionFileParser {

namespace {

/// One frame of 29.97 video (30000/1001 frames a second), the rate SCC times count.
constexpr double kSccFrameSeconds = 1001.0 / 30000.0;

// Space, tab and the other Unicode space separators; no line breaks.
bool isBlank(QChar c)
{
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
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

/// A whole field as a C-locale floating-point number (what strtod accepts, and
/// nothing around it).
std::optional<double> readNumber(QStringView field)
{
    if (field.isEmpty())
        return std::nullopt;
    const QChar first = field.front();
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' || first == u'\r'
        || first == QChar(0))
        return std::nullopt;
    const QByteArray bytes = field.toUtf8();
    if (bytes.contains('\0'))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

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

/// A cue found but passed over for its times.
void skip(qsizetype* skipped, QList<qsizetype>* skippedLines, qsizetype line)
{
    if (skipped)
        ++*skipped;
    if (skippedLines)
        skippedLines->append(line);
}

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

std::optional<double> parseVTTTimecode(QStringView text)
{
    QStringView s = trimmedBlanks(text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u' ' || s[i] == u'\t') {
            s = s.left(i);
            break;
        }
    }
    // [hours ":"] minutes ":" seconds "." thousandths, in ASCII digits: hours any
    // number of them, minutes and seconds two (at most 59), thousandths three.
    qsizetype at = 0;
    const auto digits = [&](qint64& value) -> qsizetype {
        const qsizetype from = at;
        value = 0;
        while (at < s.size() && s[at] >= u'0' && s[at] <= u'9') {
            if (at - from >= 12)
                return -1; // longer than any time
            value = value * 10 + (s[at++].unicode() - u'0');
        }
        return at - from;
    };
    qint64 first = 0, second = 0, third = 0, millis = 0;
    const qsizetype firstLength = digits(first);
    if (firstLength <= 0)
        return std::nullopt;
    const bool hours = firstLength != 2 || first > 59;
    if (at >= s.size() || s[at++] != u':' || digits(second) != 2)
        return std::nullopt;
    const bool threeFields = at < s.size() && s[at] == u':';
    if (hours && !threeFields)
        return std::nullopt;
    if (threeFields) {
        ++at;
        if (digits(third) != 2)
            return std::nullopt;
    }
    if (at >= s.size() || s[at++] != u'.' || digits(millis) != 3 || at != s.size())
        return std::nullopt;
    if (threeFields) {
        if (second > 59 || third > 59)
            return std::nullopt;
        return double(first) * 3600 + double(second) * 60 + double(third) + double(millis) / 1000;
    }
    if (second > 59)
        return std::nullopt;
    return double(first) * 60 + double(second) + double(millis) / 1000;
}

std::optional<qint64> parseSCCFrame(QStringView text)
{
    // HH:MM:SS:FF, or with ";" (or "." or ",") before the frames for drop-frame time.
    qint64 fields[4] = {};
    qsizetype at = 0;
    bool dropFrame = false;
    for (int f = 0; f < 4; ++f) {
        if (f > 0) {
            if (at >= text.size())
                return std::nullopt;
            const QChar mark = text[at++];
            if (f == 3 && (mark == u';' || mark == u'.' || mark == u','))
                dropFrame = true;
            else if (mark != u':' && !(f < 3 && mark == u';'))
                return std::nullopt;
        }
        const qsizetype from = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - from < 12)
            fields[f] = fields[f] * 10 + (text[at++].unicode() - u'0');
        if (at == from || (f > 0 && at - from != 2))
            return std::nullopt;
    }
    if (at != text.size() || fields[1] > 59 || fields[2] > 59 || fields[3] > 29)
        return std::nullopt;
    const qint64 minutes = fields[0] * 60 + fields[1];
    qint64 frame = (minutes * 60 + fields[2]) * 30 + fields[3];
    if (dropFrame)
        frame -= 2 * (minutes - minutes / 10);
    return std::max<qint64>(frame, 0);
}

std::optional<double> parseSCCTimecode(QStringView text)
{
    const auto frame = parseSCCFrame(trimmedBlanks(text));
    if (!frame)
        return std::nullopt;
    return double(*frame) * kSccFrameSeconds;
}

QList<CaptionCue> parseSRTCaptions(QStringView input, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    const QString text = normalized(input);
    LineCounter counter(text);
    QList<CaptionCue> cues;
    for (const QStringView rawBlock : QStringView(text).split(u"\n\n")) {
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
                skip(skipped, skippedLines, counter.lineOf(lines[1]));
            continue;
        }
        // Position coordinates (X1:… X2:… Y1:… Y2:…) may follow the end time.
        const auto times = timingLine(*timing, [](QStringView time) {
            const qsizetype blank = time.indexOf(u' ');
            return parseSRTTimecode(blank < 0 ? time : time.left(blank));
        });
        if (!times) {
            skip(skipped, skippedLines, counter.lineOf(*timing));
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

namespace {

/// The start time stands alone before the arrow, blanks around it allowed; after
/// the end time, blanks and the cue's settings.
std::optional<std::pair<double, double>> vttTimingLine(QStringView line)
{
    const QList<QStringView> pieces = line.split(u"-->");
    if (pieces.size() != 2)
        return std::nullopt;
    const QStringView start = trimmedBlanks(pieces[0]);
    if (start.contains(u' ') || start.contains(u'\t'))
        return std::nullopt;
    const auto from = parseVTTTimecode(start);
    const auto to = parseVTTTimecode(trimmedBlanks(pieces[1]));
    if (!from || !to)
        return std::nullopt;
    return std::pair{*from, *to};
}

} // namespace

QList<CaptionCue> parseVTTCaptions(QStringView input, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    const QString text = normalized(input);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    QList<CaptionCue> cues;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QStringView line = trimmedBlanks(lines[i]);
        const auto times = line.contains(u"-->") ? vttTimingLine(line) : std::nullopt;
        if (!times) {
            // A timing line that breaks the timestamp rules makes its cue invalid: its
            // text lines, which hold no "-->", are passed over as the walk goes on.
            if (line.contains(u"-->"))
                skip(skipped, skippedLines, i + 1);
            ++i;
            continue;
        }
        QStringList textLines;
        qsizetype next = i + 1;
        for (; next < lines.size(); ++next) {
            const QStringView candidate = trimmedBlanks(lines[next]);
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
        if (!joined.isEmpty())
            cues.append({std::move(joined), times->first, times->second, i + 1});
        i = next;
    }
    return cues;
}

namespace {

/// A word of exactly four characters read as a 16-bit hexadecimal number.
std::optional<int> bytePair(QStringView word)
{
    if (word.size() != 4)
        return std::nullopt;
    QStringView digits = word;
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
        value = value * 16 + digit;
    }
    return value;
}

constexpr int kRows = 15;
constexpr int kColumns = 32;

/// One caption memory of a CEA-608 decoder: 15 rows of 32 cells.
struct Screen {
    std::array<std::array<char16_t, kColumns>, kRows> cells{};

    bool isEmpty() const
    {
        for (const auto& row : cells)
            for (const char16_t c : row)
                if (c != 0 && c != u' ')
                    return false;
        return true;
    }
    void clear() { cells = {}; }
    /// Checked for every character a roll-up caption writes, so it allocates nothing.
    bool rowIsBlank(int row) const
    {
        for (const char16_t c : cells[size_t(row)])
            if (c != 0 && !isBlank(QChar(c)))
                return false;
        return true;
    }
    QString rowText(int row) const
    {
        if (rowIsBlank(row))
            return {};
        QString out;
        out.reserve(kColumns);
        for (const char16_t c : cells[size_t(row)])
            out += c == 0 ? QChar(u' ') : QChar(c);
        return trimmedBlanks(out).toString();
    }
    /// The rows with something on them, top to bottom, joined with one space.
    QString text() const
    {
        QString out;
        for (int r = 0; r < kRows; ++r) {
            if (rowIsBlank(r))
                continue;
            if (!out.isEmpty())
                out += u' ';
            out += rowText(r);
        }
        return out;
    }
};

/// The row (0 … 14) a preamble address code puts the cursor on, or -1.
int preambleRow(int b1, int b2)
{
    static const int rows[8][2] = {{10, -1}, {0, 1}, {2, 3}, {11, 12}, {13, 14}, {4, 5}, {6, 7}, {8, 9}};
    return b2 >= 0x40 ? rows[b1 & 0x07][(b2 & 0x20) ? 1 : 0] : -1;
}

/// A CEA-608 decoder of the first caption channel met in an SCC file, one byte pair
/// a frame, that turns what it shows into cues:
/// - pop-on: a caption shows from its end-of-caption code until the screen is erased
///   or the next caption replaces it;
/// - roll-up: each line is a cue from its first character until the next line starts;
/// - paint-on: what is painted shows from its first character until it is erased.
class SccDecoder {
public:
    QList<CaptionCue> cues;
    qsizetype line = 0; ///< of the pairs being decoded

    void pair(qint64 frame, int b1, int b2)
    {
        m_now = double(frame) * kSccFrameSeconds;
        m_last = m_now;
        b1 &= 0x7F; // parity
        b2 &= 0x7F;
        if (b1 == 0 && b2 == 0) {
            m_lastControl.reset(); // padding: the next code is not a repeat
            return;
        }
        if (b1 >= 0x10 && b1 <= 0x1F) {
            // Control codes (and special characters) come twice; the repeat in the next
            // frame is ignored, a third one acts again.
            const int code = b1 << 8 | b2;
            if (m_lastControl && *m_lastControl == code && m_lastFrame == frame - 1) {
                m_lastControl.reset();
                m_lastFrame = frame;
                return;
            }
            m_lastControl = code;
            m_lastFrame = frame;
            const int channel = (b1 & 0x08) ? 2 : 1;
            if (!m_channel)
                m_channel = channel;
            m_current = channel;
            if (m_current == *m_channel)
                control(b1 & 0x17, b2);
            return;
        }
        m_lastControl.reset();
        if (m_current != m_channel.value_or(1) || m_mode == Mode::text)
            return;
        if (b1 >= 0x20)
            write(Cea608Characters::basicCharacter(b1));
        if (b2 >= 0x20)
            write(Cea608Characters::basicCharacter(b2));
    }

    void finish()
    {
        const double end = m_last + 2.0;
        m_now = end;
        endRollUpLine();
        closeShown(end);
        closeRolled(end);
    }

private:
    enum class Mode { popOn, rollUp, paintOn, text };

    Screen& writing() { return m_mode == Mode::popOn ? m_hidden : m_shown; }

    void write(char16_t c)
    {
        if (c == 0)
            return;
        if (m_mode == Mode::rollUp && c != u' ' && m_shown.rowIsBlank(m_row)) {
            closeRolled(m_now); // the line above is over as this one starts
            m_rollStart = m_now;
        }
        char16_t& cell = writing().cells[size_t(m_row)][size_t(m_column)];
        beforePaintOnChange(isShown(cell) && cell != c);
        if (m_mode == Mode::paintOn && !m_shownSince && c != u' ') {
            m_shownSince = m_now;
            m_shownLine = line;
        }
        cell = c;
        m_column = std::min(m_column + 1, kColumns - 1);
    }

    void control(int b1, int b2)
    {
        if (const int row = preambleRow(b1, b2); row >= 0) {
            m_row = row;
            m_column = (b2 & 0x10) ? ((b2 & 0x0E) >> 1) * 4 : 0;
            return;
        }
        if (b1 == 0x11 && b2 >= 0x20 && b2 <= 0x2F) {
            write(u' '); // a mid-row attribute shows as a space
            return;
        }
        if (b1 == 0x11 && b2 >= 0x30 && b2 <= 0x3F) {
            write(Cea608Characters::characterSet(0x11)[b2 - 0x20]);
            return;
        }
        if ((b1 == 0x12 || b1 == 0x13) && b2 >= 0x20 && b2 <= 0x3F) {
            // An extended character replaces the basic one sent before it for older decoders.
            m_column = std::max(0, m_column - 1);
            write(Cea608Characters::characterSet(b1)[b2 - 0x20]);
            return;
        }
        if (b1 == 0x17 && b2 >= 0x21 && b2 <= 0x23) {
            m_column = std::min(m_column + (b2 - 0x20), kColumns - 1);
            return;
        }
        if ((b1 != 0x14 && b1 != 0x15) || b2 < 0x20 || b2 > 0x2F)
            return;
        switch (b2) {
        case 0x20: setMode(Mode::popOn); break;
        case 0x21: // backspace
            if (m_column > 0) {
                --m_column;
                beforePaintOnChange(isShown(writing().cells[size_t(m_row)][size_t(m_column)]));
                writing().cells[size_t(m_row)][size_t(m_column)] = 0;
            }
            break;
        case 0x24: { // delete to end of row
            auto& row = writing().cells[size_t(m_row)];
            beforePaintOnChange(std::any_of(row.begin() + m_column, row.end(), isShown));
            std::fill(row.begin() + m_column, row.end(), char16_t(0));
            break;
        }
        case 0x25:
        case 0x26:
        case 0x27:
            m_rollRows = b2 - 0x23;
            if (m_mode != Mode::rollUp) {
                setMode(Mode::rollUp);
                eraseShown();
                m_row = kRows - 1;
                m_column = 0;
            }
            break;
        case 0x29: setMode(Mode::paintOn); break;
        case 0x2A:
        case 0x2B: setMode(Mode::text); break;
        case 0x2C: eraseShown(); break;
        case 0x2D: carriageReturn(); break;
        case 0x2E: m_hidden.clear(); break;
        case 0x2F: endOfCaption(); break;
        default: break;
        }
    }

    void setMode(Mode mode)
    {
        if (m_mode == Mode::rollUp && mode != Mode::rollUp) {
            endRollUpLine();
            closeRolled(m_now);
        }
        m_mode = mode;
    }

    static bool isShown(char16_t c) { return c != 0 && c != u' '; }

    /// Paint-on captions change in place: text painted over, backspaced or deleted
    /// in a later line than the one that started what shows ends that caption as it
    /// was, and what the screen shows from now on is the next. Changes within one
    /// line are one update of the screen.
    void beforePaintOnChange(bool destructive)
    {
        if (m_mode != Mode::paintOn || !destructive || !m_shownSince || m_shownLine == line)
            return;
        closeShown(m_now);
        m_shownSince = m_now;
        m_shownLine = line;
    }

    /// The caption on screen ends now, with what it showed.
    void closeShown(double at)
    {
        if (m_shownSince) {
            QString text = m_shown.text();
            if (!text.isEmpty())
                cues.append({std::move(text), *m_shownSince, at, line});
        }
        m_shownSince.reset();
    }

    void closeRolled(double at)
    {
        if (m_rolled) {
            cues[*m_rolled].end = at;
            m_rolled.reset();
        }
    }

    void eraseShown()
    {
        if (m_mode == Mode::rollUp) {
            endRollUpLine();
            closeRolled(m_now);
        } else {
            closeShown(m_now);
        }
        m_shown.clear();
    }

    void endOfCaption()
    {
        if (m_mode == Mode::rollUp) {
            endRollUpLine();
            closeRolled(m_now);
        }
        closeShown(m_now);
        std::swap(m_shown, m_hidden);
        m_mode = Mode::popOn;
        if (!m_shown.isEmpty()) {
            m_shownSince = m_now;
            m_shownLine = line;
        }
    }

    /// The roll-up line being written becomes a cue whose end is still open.
    void endRollUpLine()
    {
        if (m_mode != Mode::rollUp)
            return;
        QString text = m_shown.rowText(m_row);
        if (text.isEmpty())
            return;
        closeRolled(m_rollStart);
        cues.append({std::move(text), m_rollStart, m_now, line});
        m_rolled = cues.size() - 1;
    }

    void carriageReturn()
    {
        if (m_mode != Mode::rollUp)
            return;
        endRollUpLine();
        // Roll the window up one row; the base row starts empty.
        const int top = std::max(0, m_row - m_rollRows + 1);
        for (int r = 0; r < top; ++r)
            m_shown.cells[size_t(r)] = {};
        for (int r = top; r < m_row; ++r)
            m_shown.cells[size_t(r)] = m_shown.cells[size_t(r + 1)];
        m_shown.cells[size_t(m_row)] = {};
        m_column = 0;
    }

    Screen m_shown;
    Screen m_hidden;
    Mode m_mode = Mode::popOn;
    int m_row = kRows - 1;
    int m_column = 0;
    int m_rollRows = 2;
    double m_now = 0;
    double m_last = 0;
    double m_rollStart = 0;
    std::optional<double> m_shownSince; ///< the caption on screen, pop-on or paint-on
    qsizetype m_shownLine = 0; ///< the line that started the paint-on caption on screen
    std::optional<qsizetype> m_rolled; ///< the last roll-up line's cue, end still open
    std::optional<int> m_lastControl;
    qint64 m_lastFrame = -2;
    std::optional<int> m_channel;
    int m_current = 1;
};

} // namespace

QList<CaptionCue> parseSCCCaptions(QStringView input)
{
    if (input.startsWith(QChar(0xFEFF)))
        input = input.mid(1);
    SccDecoder decoder;
    qsizetype lineStart = 0;
    qsizetype lineNumber = 1; // CRLF ends one line, as in the other readers
    for (qsizetype i = 0; i <= input.size(); ++i) {
        if (i < input.size() && !isLineBreak(input[i]))
            continue;
        const QStringView line = trimmedBlanks(input.mid(lineStart, i - lineStart));
        const qsizetype thisLine = lineNumber;
        if (i < input.size() && !(input[i] == u'\r' && i + 1 < input.size() && input[i + 1] == u'\n'))
            ++lineNumber;
        lineStart = i + 1;
        if (line.isEmpty() || line.startsWith(u"Scenarist_SCC") || line.startsWith(u"//"))
            continue;
        qsizetype split = 0;
        while (split < line.size() && line[split] != u'\t' && line[split] != u' ')
            ++split;
        const auto frame = parseSCCFrame(line.left(split));
        if (!frame)
            continue;
        decoder.line = thisLine;
        // Each pair takes one frame, from the line's time on.
        qint64 at = *frame;
        qsizetype wordStart = split + 1;
        const QStringView data = line;
        for (qsizetype j = split + 1; j <= data.size(); ++j) {
            if (j < data.size() && data[j] != u' ' && data[j] != u'\t')
                continue;
            if (const auto value = bytePair(data.mid(wordStart, j - wordStart)))
                decoder.pair(at++, *value >> 8, *value & 0xFF);
            if (at - *frame > 100'000)
                break; // no real line is this long
            wordStart = j + 1;
        }
    }
    decoder.finish();
    return decoder.cues;
}

namespace {

/// The timing parameters of a TTML document.
struct TtmlClock {
    double frameRate = 30;
    double subFrameRate = 1;
    double tickRate = 1;
};

/// Digits with an optional fraction ("12", "1.5"), all of the text; not signed.
std::optional<double> decimal(QStringView text)
{
    if (text.isEmpty() || text.front() == u'.' || text.back() == u'.')
        return std::nullopt;
    for (const QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return std::nullopt;
    if (text.count(u'.') > 1)
        return std::nullopt;
    return readNumber(text);
}

std::optional<qint64> wholeDigits(QStringView text, qsizetype minDigits, qsizetype maxDigits)
{
    if (text.size() < minDigits || text.size() > maxDigits)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

/// A TTML time expression: clock time (hh:mm:ss, hh:mm:ss.fraction, hh:mm:ss:frames
/// with optional .subframes) or offset time (a number with h, m, s, ms, f or t).
std::optional<double> ttmlTime(QStringView text, const TtmlClock& clock)
{
    const QStringView s = trimmedBlanksAndBreaks(text);
    if (s.contains(u':')) {
        const QList<QStringView> fields = s.split(u':');
        if (fields.size() != 3 && fields.size() != 4)
            return std::nullopt;
        const auto hours = wholeDigits(fields[0], 1, 6);
        const auto minutes = wholeDigits(fields[1], 2, 2);
        if (!hours || !minutes || *minutes > 59)
            return std::nullopt;
        double seconds = 0;
        if (fields.size() == 3) {
            const auto value = decimal(fields[2]);
            if (!value || fields[2].indexOf(u'.') != (fields[2].contains(u'.') ? 2 : -1)
                || (!fields[2].contains(u'.') && fields[2].size() != 2) || *value >= 61)
                return std::nullopt;
            seconds = *value;
        } else {
            const auto whole = wholeDigits(fields[2], 2, 2);
            const QList<QStringView> frameParts = fields[3].split(u'.');
            const auto frames = wholeDigits(frameParts[0], 1, 6);
            const auto subFrames = frameParts.size() == 2 ? wholeDigits(frameParts[1], 1, 6) : std::optional<qint64>(0);
            if (!whole || *whole > 60 || !frames || !subFrames || frameParts.size() > 2)
                return std::nullopt;
            seconds = double(*whole) + (double(*frames) + double(*subFrames) / clock.subFrameRate) / clock.frameRate;
        }
        return double(*hours) * 3600 + double(*minutes) * 60 + seconds;
    }
    for (const auto& [metric, scale] :
         {std::pair{u"ms", 0.001}, std::pair{u"h", 3600.0}, std::pair{u"m", 60.0}, std::pair{u"s", 1.0},
          std::pair{u"f", 1.0 / clock.frameRate}, std::pair{u"t", 1.0 / clock.tickRate}}) {
        const QStringView unit(metric);
        if (!s.endsWith(unit))
            continue;
        const auto value = decimal(s.chopped(unit.size()));
        if (!value)
            return std::nullopt;
        return *value * scale;
    }
    return std::nullopt;
}

/// A positive finite number attribute, or `fallback`.
double positiveAttribute(const QXmlStreamAttributes& attributes, QStringView name, double fallback)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() != name)
            continue;
        const auto value = decimal(trimmedBlanksAndBreaks(a.value()));
        return value && *value > 0 && std::isfinite(*value) ? *value : fallback;
    }
    return fallback;
}

std::optional<QStringView> attribute(const QXmlStreamAttributes& attributes, QStringView name)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value();
    return std::nullopt;
}

} // namespace

namespace {

/// A run of a paragraph's text with the interval it shows in; an end of nothing
/// means "until the paragraph ends".
struct TtmlFragment {
    QString text;
    double begin = 0;
    std::optional<double> end;
    bool ownTiming = false; ///< a span of it (or its ancestor inside the paragraph) is timed
};

struct TtmlParagraph {
    double begin = 0;
    std::optional<double> end; ///< nothing: only a begin, the end comes from what follows
    std::optional<double> cap; ///< the end of the nearest ancestor that has one
    qsizetype line = 0;
    bool valid = true;
    QList<TtmlFragment> fragments;
};

/// An open element: its active interval from the document's zero, and, for a
/// sequence container, where its next child's times count from.
struct TtmlOpen {
    double begin = 0;
    std::optional<double> end; ///< nothing: until its parent ends
    bool seq = false;
    double syncbase = 0;
    std::optional<double> childrenEnd; ///< the latest end of a child, for a sequence
    bool explicitEnd = false;
    bool timed = false; ///< it or an ancestor inside the paragraph carries a time
};

/// A paragraph whose spans show at different times splits into one cue per change
/// of what shows; past this many distinct times (or once the document has written
/// much more text than it holds) it reads as one cue, so the cost stays linear.
constexpr qsizetype kMaxSpanTimes = 64;

/// How long a paragraph with only a begin shows when nothing follows it and no
/// ancestor ends: as long as a caption left on screen at the end of an SCC file.
constexpr double kOpenEndSeconds = 2.0;

void appendParagraph(QList<CaptionCue>& cues, const TtmlParagraph& p, double end, qsizetype& textBudget)
{
    bool split = false;
    for (const TtmlFragment& f : p.fragments)
        split = split || f.ownTiming;
    QList<double> times;
    if (split) {
        times = {p.begin, end};
        for (const TtmlFragment& f : p.fragments) {
            times.append(std::clamp(f.begin, p.begin, std::max(p.begin, end)));
            times.append(std::clamp(f.end.value_or(end), p.begin, std::max(p.begin, end)));
        }
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        split = times.size() <= kMaxSpanTimes + 1 && textBudget > 0;
    }
    if (!split) {
        QString text;
        for (const TtmlFragment& f : p.fragments)
            text += f.text;
        text = text.simplified();
        textBudget -= text.size();
        if (!text.isEmpty())
            cues.append({std::move(text), p.begin, end, p.line});
        return;
    }
    const qsizetype first = cues.size();
    for (qsizetype i = 0; i + 1 < times.size(); ++i) {
        const double from = times[i];
        const double to = times[i + 1];
        QString text;
        for (const TtmlFragment& f : p.fragments)
            if (f.begin <= from && f.end.value_or(end) >= to)
                text += f.text;
        text = text.simplified();
        textBudget -= text.size();
        if (text.isEmpty())
            continue;
        if (cues.size() > first && cues.last().text == text && cues.last().end == from)
            cues.last().end = to;
        else
            cues.append({std::move(text), from, to, p.line});
    }
}

} // namespace

QList<CaptionCue> parseTTMLCaptions(QStringView text, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    constexpr int kMaxDepth = 256;
    // Refuses a document that declares entities, so nothing here can expand.
    SafeXmlReader xml(text.toString());
    TtmlClock clock;
    QList<TtmlOpen> open;
    QList<TtmlParagraph> paragraphs;
    std::optional<TtmlParagraph> paragraph; // the <p> being read
    int paragraphDepth = -1;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            if (open.isEmpty() && xml.name() == u"tt") {
                clock.frameRate = positiveAttribute(attributes, u"frameRate", 30);
                if (const auto multiplier = attribute(attributes, u"frameRateMultiplier")) {
                    const QList<QStringView> parts =
                        trimmedBlanksAndBreaks(*multiplier).split(u' ', Qt::SkipEmptyParts);
                    const auto n = parts.size() == 2 ? decimal(parts[0]) : std::nullopt;
                    const auto d = parts.size() == 2 ? decimal(parts[1]) : std::nullopt;
                    if (n && d && *n > 0 && *d > 0)
                        clock.frameRate *= *n / *d;
                }
                clock.subFrameRate = positiveAttribute(attributes, u"subFrameRate", 1);
                // Ticks count frames only where the document names its frame rate;
                // elsewhere a tick is a second.
                const bool framed = attribute(attributes, u"frameRate").has_value();
                clock.tickRate =
                    positiveAttribute(attributes, u"tickRate", framed ? clock.frameRate * clock.subFrameRate : 1);
            }
            if (open.size() >= kMaxDepth)
                break;
            const TtmlOpen parent = open.isEmpty() ? TtmlOpen{} : open.last();
            // In a sequence each child counts from where the one before it ended.
            const double base = parent.seq ? parent.syncbase : parent.begin;
            TtmlOpen element;
            element.begin = base;
            bool valid = true;
            const auto begin = attribute(attributes, u"begin");
            const auto end = attribute(attributes, u"end");
            const auto dur = attribute(attributes, u"dur");
            if (begin) {
                const auto t = ttmlTime(*begin, clock);
                valid = valid && t.has_value();
                element.begin = base + t.value_or(0);
            }
            if (end) {
                const auto t = ttmlTime(*end, clock);
                valid = valid && t.has_value();
                element.end = base + t.value_or(0);
            }
            if (dur) {
                // With both, whichever ends first ends the element.
                const auto t = ttmlTime(*dur, clock);
                valid = valid && t.has_value();
                element.end =
                    std::min(element.end.value_or(element.begin + t.value_or(0)), element.begin + t.value_or(0));
            }
            element.explicitEnd = element.end.has_value();
            if (!element.end && parent.seq && paragraph)
                element.end = element.begin; // a span of a sequence without a duration shows for none
            else if (!element.end)
                element.end = parent.end;
            else if (parent.end)
                element.end = std::min(*element.end, *parent.end);
            element.seq = attribute(attributes, u"timeContainer").value_or(QStringView()).trimmed() == u"seq";
            element.syncbase = element.begin;
            const bool isParagraph = !paragraph && xml.name() == u"p";
            element.timed = paragraph && (parent.timed || begin || end || dur || parent.seq);
            if (isParagraph) {
                paragraph = TtmlParagraph{};
                paragraph->begin = element.begin;
                paragraph->line = xml.lineNumber();
                paragraph->valid = valid;
                if (element.explicitEnd) {
                    paragraph->end = element.end;
                } else if (parent.seq) {
                    paragraph->end = element.begin; // a sequence's child without a duration has none
                } else {
                    paragraph->cap = parent.end;
                    element.end.reset();
                }
                paragraphDepth = int(open.size()) + 1;
            } else if (paragraph) {
                paragraph->valid = paragraph->valid && valid;
                if (xml.name() == u"br")
                    paragraph->fragments.append({QStringLiteral("\n"), element.begin, element.end, element.timed});
            }
            open.append(element);
        } else if (token == QXmlStreamReader::EndElement) {
            if (paragraph && int(open.size()) == paragraphDepth) {
                if (paragraph->valid)
                    paragraphs.append(std::move(*paragraph));
                else
                    skip(skipped, skippedLines, paragraph->line);
                paragraph.reset();
                paragraphDepth = -1;
            }
            if (!open.isEmpty()) {
                const TtmlOpen child = open.takeLast();
                if (!open.isEmpty()) {
                    TtmlOpen& parent = open.last();
                    const double childEnd = child.explicitEnd ? *child.end : child.childrenEnd.value_or(child.begin);
                    parent.childrenEnd = std::max(parent.childrenEnd.value_or(childEnd), childEnd);
                    if (parent.seq)
                        parent.syncbase = childEnd;
                }
            }
        } else if (token == QXmlStreamReader::Characters && paragraph && !open.isEmpty()) {
            const TtmlOpen& at = open.last();
            if (!paragraph->fragments.isEmpty() && !paragraph->fragments.last().ownTiming && !at.timed)
                paragraph->fragments.last().text += xml.text();
            else
                paragraph->fragments.append({xml.text().toString(), at.begin, at.end, at.timed});
        }
    }
    // A paragraph with only a begin shows until the next one begins, or until its
    // nearest timed ancestor ends.
    QList<CaptionCue> cues;
    qsizetype textBudget = 4 * text.size() + 65536;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const TtmlParagraph& p = paragraphs[i];
        double end = 0;
        if (p.end) {
            end = *p.end;
        } else {
            std::optional<double> until = p.cap;
            if (i + 1 < paragraphs.size() && paragraphs[i + 1].begin > p.begin)
                until = std::min(paragraphs[i + 1].begin, until.value_or(paragraphs[i + 1].begin));
            end = until.value_or(p.begin + kOpenEndSeconds);
        }
        appendParagraph(cues, p, end, textBudget);
    }
    return cues;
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
    return double(*hours) * 3600 + double(*minutes) * 60 + *seconds;
}

QList<CaptionCue> parseASSCaptions(QStringView input, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    const QString text = normalized(input);
    QList<CaptionCue> cues;
    bool inEvents = false;
    // The events' fields; the format line may name them in another order.
    QStringList format = {u"layer"_s,   u"start"_s,   u"end"_s,     u"style"_s,  u"name"_s,
                          u"marginl"_s, u"marginr"_s, u"marginv"_s, u"effect"_s, u"text"_s};
    qsizetype lineNumber = 0;
    for (const QStringView rawLine : QStringView(text).split(u'\n')) {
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
            skip(skipped, skippedLines, lineNumber);
            continue;
        }
        // Override blocks {…} are styling; \N and \n break lines, \h is a hard space.
        // An unclosed "{" is text; where the next "}" is, is looked for once and
        // kept, so a line of many of them is not searched again for each.
        QString body;
        const QStringView raw = fields.last();
        qsizetype close = raw.indexOf(u'}');
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] == u'{' && close >= 0) {
                if (close < i)
                    close = raw.indexOf(u'}', i);
                if (close >= 0) {
                    i = close;
                    continue;
                }
            }
            if (raw[i] == u'\\' && i + 1 < raw.size()
                && (raw[i + 1] == u'N' || raw[i + 1] == u'n' || raw[i + 1] == u'h')) {
                body += u' ';
                ++i;
                continue;
            }
            body += raw[i];
        }
        QString joined = body.simplified();
        if (!joined.isEmpty())
            cues.append({std::move(joined), *start, *end, lineNumber});
    }
    return cues;
}

} // namespace oryn::CaptionFileParser
