#include "Platform/Foundation/ShownText.h"

#include <QChar>

#include <algorithm>
#include <iterator>
#include <utility>

namespace oryn::ShownText {

namespace {

/// The code point at `i` of `text` and how many UTF-16 units it takes; an unpaired
/// surrogate is itself.
std::pair<char32_t, qsizetype> codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(i + 1)), 2};
    return {c.unicode(), 1};
}

QString escapeOf(char32_t c)
{
    switch (c) {
    case U'\n': return QStringLiteral("\\n");
    case U'\r': return QStringLiteral("\\r");
    case U'\t': return QStringLiteral("\\t");
    default: break;
    }
    return QStringLiteral("\\u") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

/// Letters and symbols that draw nothing (Hangul fillers, the blank Braille
/// pattern, invisible vowels and joiners that are no format characters).
constexpr char32_t kDrawNothing[] = {0x115F, 0x1160, 0x3164, 0xFFA0, 0x2800, 0x034F, 0x17B4,
                                     0x17B5, 0x180B, 0x180C, 0x180D, 0x180E, 0x180F, 0x2063};
/// Single characters that draw as wide as a whole word or line.
constexpr char32_t kVeryWide[] = {0xFDFA, 0xFDFB, 0xFDFD, 0x2E3A, 0x2E3B, 0x12219, 0x1242B, 0x1F8B0, 0xA9C5};
/// Spaces of set widths, up to an em (a hair space draws as good as nothing);
/// U+00A0, U+202F and U+3000 stand in ordinary text and are kept, one at a time.
constexpr char32_t kWideSpaces[] = {0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
                                    0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x205F};

/// More marks than this on one character stack above and below the line, over
/// the lines around it; no script puts more on one letter.
constexpr int kMostMarksOnACharacter = 4;

bool isVariationSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180F);
}

QString codePointName(char32_t c)
{
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool isUnshowable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    // An enclosing mark draws around what stands before it, over its neighbours;
    // the keycap of "1️⃣" is the one that belongs to a character.
    case QChar::Mark_Enclosing: return c != 0x20E3;
    default: break;
    }
    return std::find(std::begin(kDrawNothing), std::end(kDrawNothing), c) != std::end(kDrawNothing)
        || std::find(std::begin(kVeryWide), std::end(kVeryWide), c) != std::end(kVeryWide)
        || std::find(std::begin(kWideSpaces), std::end(kWideSpaces), c) != std::end(kWideSpaces);
}

namespace {

/// Goes through `text` code point by code point, telling `each(c, at, units,
/// asEscape)` whether the code point is shown as an escape; stops when `each`
/// returns false. A mark belongs to the character before it: none is kept at the
/// start (it would sit on the words before the text), on an escape, or past a few
/// on one character.
template <class Each>
void walk(const QString& text, Each&& each)
{
    // Text of spaces and invisible characters alone would draw as nothing at all:
    // its spaces are escaped too.
    bool blank = !text.isEmpty();
    for (qsizetype i = 0; i < text.size() && blank;) {
        const auto [c, units] = codePointAt(text, i);
        blank = QChar::category(c) == QChar::Separator_Space || isUnshowable(c);
        i += units;
    }
    bool base = false;
    int marks = 0;
    bool afterSpace = false;
    for (qsizetype i = 0; i < text.size();) {
        const auto [c, units] = codePointAt(text, i);
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing;
        const bool space = category == QChar::Separator_Space;
        bool asEscape = isUnshowable(c) || (blank && space);
        if (mark && !asEscape) {
            // A variation selector chooses the look of the character right before
            // it; one anywhere else, or a run of them, carries hidden data.
            ++marks;
            asEscape = !base || marks > kMostMarksOnACharacter || (isVariationSelector(c) && marks > 1);
        }
        // A run of wide spaces pushes the words after it away: one is kept.
        if (space && c != U' ' && afterSpace)
            asEscape = true;
        if (!mark) {
            base = !asEscape;
            marks = 0;
        } else if (asEscape) {
            base = false;
        }
        afterSpace = space;
        if (!each(c, i, units, asEscape))
            return;
        i += units;
    }
}

} // namespace

QString escaped(const QString& text, qsizetype bound)
{
    const QString ellipsis = QStringLiteral("…");
    QString out;
    out.reserve(std::min(text.size(), bound + 1));
    walk(text, [&](char32_t c, qsizetype at, qsizetype units, bool asEscape) {
        const QString piece = asEscape ? escapeOf(c) : text.mid(at, units);
        // Room is kept for the ellipsis whenever more text follows.
        const bool more = at + units < text.size();
        if (out.size() + piece.size() > bound - (more ? ellipsis.size() : 0)) {
            out += ellipsis;
            return false;
        }
        out += piece;
        return true;
    });
    return out;
}

std::optional<QString> firstUnshowable(const QString& text)
{
    std::optional<QString> first;
    walk(text, [&](char32_t c, qsizetype, qsizetype, bool asEscape) {
        if (asEscape)
            first = codePointName(c);
        return !asEscape;
    });
    return first;
}

} // namespace oryn::ShownText
