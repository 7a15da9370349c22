#include "Core/Engine/Captions/CaptionFileParser.h"

#include "Core/Engine/Captions/CaptionTextFields.h"
#include "Core/Engine/Captions/Cea608Characters.h"
#include "Core/Models/Timecode.h"
#include "Platform/Media/CaptionMarkup.h"

#include <QString>
#include <QStringList>
#include <QStringTokenizer>

#include <algorithm>
#include <array>

namespace oryn::CaptionFileParser {

using namespace CaptionTextFields;

namespace {

/// One frame of 29.97 video (30000/1001 frames a second), the rate SCC times count.
constexpr double kSccFrameSeconds = 1001.0 / 30000.0;

} // namespace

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
        // Minutes and seconds are two digits; the frames field counts frames from
        // its second, and a writer may count past the second's 30 (00:00:01;45 is
        // 45 frames after 00:00:01), as other SCC readers take it.
        if (at == from || (f > 0 && f < 3 && at - from != 2) || (f == 3 && (at - from < 2 || at - from > 4)))
            return std::nullopt;
    }
    if (at != text.size() || fields[1] > 59 || fields[2] > 59)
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

/// One caption memory of a CEA-608 decoder: 15 rows of 32 cells, and the cursor
/// where the next character written into it goes. Each memory keeps its own
/// cursor, which travels with it when end-of-caption swaps the two: a caption
/// loaded while another shows is written where its own codes put it, whatever
/// the shown one did to its cursor.
struct Screen {
    std::array<std::array<char16_t, kColumns>, kRows> cells{};
    int cursorRow = kRows - 1;
    int cursorColumn = 0;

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
///
/// Switching between the modes follows the decoder's rules:
/// - to roll-up from pop-on or paint-on: the caption on screen ends, and both
///   memories are erased before the first roll-up line;
/// - to pop-on from roll-up or paint-on: what is on screen stays until the loaded
///   caption replaces it (end of caption) or the screen is erased;
/// - to paint-on from pop-on or roll-up: what is on screen stays, and the first
///   character painted changes the screen: what showed ends there, and from then on
///   the screen (the rows kept and the painted text) is one caption.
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
        Screen& screen = writing();
        if (m_mode == Mode::rollUp && c != u' ' && m_shown.rowIsBlank(m_shown.cursorRow)) {
            closeRolled(m_now); // the line above is over as this one starts
            m_rollStart = m_now;
        }
        char16_t& cell = screen.cells[size_t(screen.cursorRow)][size_t(screen.cursorColumn)];
        if (m_mode != Mode::paintOn || c == u' ' || (m_shownSince && !m_paintChangesScreen)) {
            beforePaintOnChange(isShown(cell) && cell != c);
        } else {
            // What the screen kept from another mode ends as painting starts over it.
            closeRolled(m_now);
            closeShown(m_now);
            m_paintChangesScreen = false;
            m_shownSince = m_now;
            m_shownLine = line;
        }
        cell = c;
        screen.cursorColumn = std::min(screen.cursorColumn + 1, kColumns - 1);
    }

    void control(int b1, int b2)
    {
        Screen& screen = writing();
        if (const int row = preambleRow(b1, b2); row >= 0) {
            screen.cursorRow = row;
            screen.cursorColumn = (b2 & 0x10) ? ((b2 & 0x0E) >> 1) * 4 : 0;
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
            screen.cursorColumn = std::max(0, screen.cursorColumn - 1);
            write(Cea608Characters::characterSet(b1)[b2 - 0x20]);
            return;
        }
        if (b1 == 0x17 && b2 >= 0x21 && b2 <= 0x23) {
            screen.cursorColumn = std::min(screen.cursorColumn + (b2 - 0x20), kColumns - 1);
            return;
        }
        if ((b1 != 0x14 && b1 != 0x15) || b2 < 0x20 || b2 > 0x2F)
            return;
        switch (b2) {
        case 0x20: resumeCaptionLoading(); break;
        case 0x21: // backspace
            if (screen.cursorColumn > 0) {
                --screen.cursorColumn;
                char16_t& cell = screen.cells[size_t(screen.cursorRow)][size_t(screen.cursorColumn)];
                beforePaintOnChange(isShown(cell));
                cell = 0;
            }
            break;
        case 0x24: { // delete to end of row
            auto& row = screen.cells[size_t(screen.cursorRow)];
            beforePaintOnChange(std::any_of(row.begin() + screen.cursorColumn, row.end(), isShown));
            std::fill(row.begin() + screen.cursorColumn, row.end(), char16_t(0));
            break;
        }
        case 0x25:
        case 0x26:
        case 0x27:
            m_rollRows = b2 - 0x23;
            if (m_mode != Mode::rollUp) {
                // The caption on screen ends as it was, in the mode that showed it.
                eraseShown();
                m_hidden.clear();
                m_hiddenWasShown = false;
                setMode(Mode::rollUp);
                m_shown.cursorRow = kRows - 1;
                m_shown.cursorColumn = 0;
            }
            break;
        case 0x29: setMode(Mode::paintOn); break;
        case 0x2A:
        case 0x2B: setMode(Mode::text); break;
        case 0x2C: eraseShown(); break;
        case 0x2D: carriageReturn(); break;
        case 0x2E:
            m_hidden.clear();
            m_hiddenWasShown = false;
            break;
        case 0x2F: endOfCaption(); break;
        default: break;
        }
    }

    /// Resume caption loading: pop-on captions are loaded into the non-displayed
    /// memory. Loading that resumes after an end-of-caption starts a new caption,
    /// so the memory it loads into is emptied first (with its cursor at the start
    /// of its row): what it held came off the screen and is no part of the next
    /// caption. Repeated while a caption loads, the code keeps what is loaded.
    void resumeCaptionLoading()
    {
        if (m_hiddenWasShown) {
            m_hidden.clear();
            m_hidden.cursorColumn = 0;
            m_hiddenWasShown = false;
        }
        setMode(Mode::popOn);
    }

    void setMode(Mode mode)
    {
        if (m_mode == mode)
            return;
        if (m_mode == Mode::rollUp) {
            // Its last line becomes a cue; it stays on screen into pop-on and
            // paint-on until the screen changes, and ends now into text mode.
            endRollUpLine();
            if (mode == Mode::text)
                closeRolled(m_now);
        }
        if (mode == Mode::paintOn)
            m_paintChangesScreen = m_shownSince.has_value() || m_rolled.has_value();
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
        m_paintChangesScreen = false;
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

    /// Whatever the screen shows ends now: a roll-up line kept from roll-up mode
    /// too, whatever the mode is now.
    void eraseShown()
    {
        endRollUpLine();
        closeRolled(m_now);
        closeShown(m_now);
        m_paintChangesScreen = false;
        m_shown.clear();
    }

    void endOfCaption()
    {
        endRollUpLine();
        closeRolled(m_now);
        closeShown(m_now);
        m_paintChangesScreen = false;
        std::swap(m_shown, m_hidden);
        m_hiddenWasShown = true;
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
        QString text = m_shown.rowText(m_shown.cursorRow);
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
        const int base = m_shown.cursorRow;
        const int top = std::max(0, base - m_rollRows + 1);
        for (int r = 0; r < top; ++r)
            m_shown.cells[size_t(r)] = {};
        for (int r = top; r < base; ++r)
            m_shown.cells[size_t(r)] = m_shown.cells[size_t(r + 1)];
        m_shown.cells[size_t(base)] = {};
        m_shown.cursorColumn = 0;
    }

    Screen m_shown;
    Screen m_hidden;
    Mode m_mode = Mode::popOn;
    /// The non-displayed memory holds the caption an end-of-caption took off the
    /// screen, not one being loaded.
    bool m_hiddenWasShown = false;
    int m_rollRows = 2;
    double m_now = 0;
    double m_last = 0;
    double m_rollStart = 0;
    std::optional<double> m_shownSince; ///< the caption on screen, pop-on or paint-on
    qsizetype m_shownLine = 0; ///< the line that started the paint-on caption on screen
    std::optional<qsizetype> m_rolled; ///< the last roll-up line's cue, end still open
    /// Paint-on began over a screen kept from another mode: the first character
    /// painted starts a new caption.
    bool m_paintChangesScreen = false;
    std::optional<int> m_lastControl;
    qint64 m_lastFrame = -2;
    std::optional<int> m_channel;
    int m_current = 1;
};

} // namespace

namespace {

/// Whether a line's data holds a word that reads as a byte pair.
bool holdsBytePairs(QStringView data)
{
    for (const QStringView word : data.split(u' ', Qt::SkipEmptyParts))
        for (const QStringView piece : word.split(u'\t', Qt::SkipEmptyParts))
            if (bytePair(piece))
                return true;
    return false;
}

/// Where a line's time code ends: at its first space or tab.
qsizetype timeCodeEnd(QStringView line)
{
    qsizetype split = 0;
    while (split < line.size() && line[split] != u'\t' && line[split] != u' ')
        ++split;
    return split;
}

bool isCaptionLine(QStringView line)
{
    return !line.isEmpty() && !line.startsWith(u"Scenarist_SCC") && !line.startsWith(u"//");
}

} // namespace

CaptionRefusal whyNoSCCCaptions(QStringView input)
{
    // The lines as the reader split them.
    const QString normalised = withLineFeeds(input);
    const QStringView text = normalised;
    if (!trimmedBlanksAndBreaks(text).startsWith(u"Scenarist_SCC"))
        return CaptionRefusal::noSccHeader;
    // What the lines hold: codes at times that read, codes at times that do not,
    // or no codes at all.
    bool timedCodes = false;
    bool untimedCodes = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n')
            continue;
        const QStringView line = trimmedBlanks(text.mid(from, i - from));
        from = i + 1;
        if (!isCaptionLine(line))
            continue;
        const qsizetype split = timeCodeEnd(line);
        if (!holdsBytePairs(line.mid(split)))
            continue;
        (parseSCCFrame(line.left(split)) ? timedCodes : untimedCodes) = true;
    }
    if (timedCodes)
        return CaptionRefusal::sccShowsNothing;
    return untimedCodes ? CaptionRefusal::sccNoTimeCodes : CaptionRefusal::sccNoCodes;
}

std::optional<double> sccProgrammeStart(QStringView text)
{
    const QString normalised = withLineFeeds(text);
    for (const QStringView raw : qTokenize(QStringView(normalised), QChar(u'\n'))) {
        const QStringView line = trimmedBlanks(raw);
        if (!isCaptionLine(line))
            continue;
        const QStringView code = line.left(timeCodeEnd(line));
        if (!parseSCCFrame(code))
            continue;
        // The hour of the first time code, counted as the file counts (drop-frame
        // or not): 10:00:00;00 is the start of a programme that begins at ten.
        const qsizetype colon = code.indexOf(u':');
        const auto hour = wholeDigits(code.left(colon), 1, 2);
        if (!hour || *hour < 1 || *hour > 23)
            return std::nullopt;
        const QChar mark = code[code.size() - 3];
        const QString pattern = QStringLiteral("hh:mm:ss") + mark + QStringLiteral("ff");
        return parseSCCTimecode(Timecode::clockText(Timecode::ClockFields{.hours = *hour}, pattern));
    }
    return std::nullopt;
}

QList<CaptionCue> parseSCCCaptions(QStringView original, qsizetype* skipped, QList<qsizetype>* skippedLines)
{
    const QString normalised = withLineFeeds(original);
    const QStringView input = normalised;
    SccDecoder decoder;
    qsizetype lineStart = 0;
    qsizetype lineNumber = 1; // lines as every caption reader counts them
    for (qsizetype i = 0; i <= input.size(); ++i) {
        if (i < input.size() && input[i] != u'\n')
            continue;
        const QStringView line = trimmedBlanks(input.mid(lineStart, i - lineStart));
        const qsizetype thisLine = lineNumber++;
        lineStart = i + 1;
        if (!isCaptionLine(line))
            continue;
        const qsizetype split = timeCodeEnd(line);
        const auto frame = parseSCCFrame(line.left(split));
        if (!frame) {
            // A line of caption codes whose time cannot be read is left out alone;
            // the rest of the file is read as it stands.
            if (holdsBytePairs(line.mid(split)))
                countSkipped(skipped, skippedLines, thisLine);
            continue;
        }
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
    // SCC has no markup: every character it shows is text, "<" and "&" too.
    for (CaptionCue& cue : decoder.cues)
        cue.text = CaptionMarkup::literal(cue.text);
    return decoder.cues;
}

} // namespace oryn::CaptionFileParser
