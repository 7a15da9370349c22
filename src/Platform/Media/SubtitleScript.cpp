/*
 * Turns cues into ASS subtitle scripts as text, and looks alone into a bare ASS style sheet. For
 * each cue the markup is read, capitalised if asked, given a place and broken into lines; then
 * each line becomes events of its own, pinned by `\pos` or `\move`, with boxes on layer 0 below
 * glyphs on layer 1. The helpers keep no state between calls, so the output follows from the
 * arguments alone. Numbers that are not finite are replaced and the rest held to ranges before
 * they are written, and caption text goes through `escapeText`, so neither can break the line
 * format.
 */
#include "Platform/Media/SubtitleScript.h"

#include "Platform/Media/CaptionMarkup.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr char16_t kWordJoiner = 0x2060;

// Rounds to two decimals and drops trailing zeros: 43.2 gives "43.2", 96.0 gives "96" and 1/3
// gives "0.33". NaN and infinity become "0", since their names would not parse as a number in the
// script.
QString number(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(std::round(value * 100.0) / 100.0, 'g', 10);
}

QString assTime(qint64 ms)
{
    // ASS times count hundredths of a second, so the last digit of the milliseconds is cut, not
    // rounded: 3723456 ms is 372345 cs, written "1:02:03.45". A negative time becomes zero.
    const qint64 cs = std::max<qint64>(0, ms) / 10;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(cs / 360000)
        .arg(cs / 6000 % 60, 2, 10, QLatin1Char('0'))
        .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(cs % 100, 2, 10, QLatin1Char('0'));
}

// A style line is split at commas and ends at a line feed, so both are dropped from the name along
// with everything else unprintable. A name with nothing left falls back to "sans-serif".
QString fontName(const QString& family)
{
    QString name;
    for (const QChar c : family) {
        if (c != QLatin1Char(',') && c.isPrint())
            name += c;
    }
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("sans-serif") : name;
}

/// The font size as written: within the frame's height, never zero.
double fontSize(const SubtitleLook& look)
{
    // The finite check has to come first: `std::clamp` hands NaN back unchanged.
    const double size = std::isfinite(look.fontSize) ? look.fontSize : 36.0;
    return std::clamp(size, 1.0, double(SubtitleScript::kPlayResY));
}

// `fallback` is returned as given, without clamping, so callers pass one already within [lo, hi].
// Infinity also takes the fallback, not the nearer limit.
double finiteOr(double value, double fallback, double lo, double hi)
{
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

// ASS alignment follows the numeric keypad: 1 to 3 along the bottom from left to right, 4 to 6 in
// the middle, 7 to 9 along the top. Right and top is 3 + 6 = 9.
int alignmentNumber(const SubtitleLook& look)
{
    const int column = look.align == SubtitleLook::Align::left ? 1 : look.align == SubtitleLook::Align::right ? 3 : 2;
    switch (look.anchor) {
    case SubtitleLook::Anchor::bottom: return column;
    case SubtitleLook::Anchor::middle: return column + 3;
    case SubtitleLook::Anchor::top: return column + 6;
    }
    return column;
}

QString styleLine(const QString& name, const SubtitleLook& look, bool boxStyle)
{
    const int weight = std::clamp(look.fontWeight, 100, 900);
    const QColor clear(0, 0, 0, 0);
    // A box event draws only its box (BorderStyle 3: the outline colour fills the
    // box, padded by the outline width); the text event draws glyphs, outline and
    // shadow over it.
    const QColor primary = boxStyle ? clear : look.textColor;
    // In the box style the look's outline and shadow play no part: the outline colour carries the
    // box colour, and its width the vertical padding. `script` overrides that width per event,
    // because a style has one width for both directions.
    const QColor outline = boxStyle ? look.boxColor : look.outlineColor;
    const double border = boxStyle ? finiteOr(look.boxPaddingV, 4, 0, 200) : finiteOr(look.outlineWidth, 0, 0, 100);
    const double shadow = boxStyle ? 0 : finiteOr(look.shadowDepth, 0, 0, 100);
    // The fields must keep the order of the Format line in `header`. `%4` stands twice because the
    // primary and secondary colours are the same. The first `arg` call fills nine markers, so
    // shadow and alignment follow in calls of their own. Weight 400 is written as 0, the plain
    // face; other weights are written as numbers.
    return QStringLiteral("Style: %1,%2,%3,%4,%4,%5,%6,%7,0,0,0,100,100,0,0,%8,%9,%10,%11,0,0,0,1\n")
        .arg(name, fontName(look.fontFamily), number(fontSize(look)), SubtitleScript::assColor(primary),
             SubtitleScript::assColor(outline), SubtitleScript::assColor(look.shadowColor),
             weight == 400 ? QStringLiteral("0") : QString::number(weight),
             boxStyle ? QStringLiteral("3") : QStringLiteral("1"), number(border))
        .arg(number(shadow))
        .arg(alignmentNumber(look));
}

// Ends right after the Format line of the styles, so callers append their Style lines directly.
// WrapStyle 2 turns off automatic wrapping, which leaves the breaks to `wrapWords`;
// ScaledBorderAndShadow makes border and shadow widths script units that scale with the picture,
// as the font size does.
QString header(QSize frameSize)
{
    return QStringLiteral("[Script Info]\nScriptType: v4.00+\nPlayResX: %1\nPlayResY: %2\nWrapStyle: 2\n"
                          "ScaledBorderAndShadow: yes\nYCbCr Matrix: None\n\n[V4+ Styles]\n"
                          "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                          "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
                          "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n")
        .arg(SubtitleScript::playResX(frameSize))
        .arg(SubtitleScript::kPlayResY);
}

/// Override tags of a cue's entrance and exit, for one line at (x, y).
QString motionTags(const SubtitleLook& look, qint64 durationMs, double x, double y)
{
    // Half the cue at most, so that entrance and exit never overlap: 0.15 s is 150 ms, but a cue
    // of 200 ms gets 100 ms for each.
    const qint64 d =
        std::min<qint64>(qint64(std::llround(finiteOr(look.animationSeconds, 0.15, 0, 60) * 1000.0)), durationMs / 2);
    const QString pos = QStringLiteral("\\pos(%1,%2)").arg(number(x), number(y));
    if (d <= 0 || look.animation == SubtitleLook::Animation::none)
        return pos;
    const QString fade = QStringLiteral("\\fad(%1,%1)").arg(d);
    switch (look.animation) {
    case SubtitleLook::Animation::none: break;
    case SubtitleLook::Animation::fade: return pos + fade;
    case SubtitleLook::Animation::pop:
        // The line starts at 60 % of its size, grows to full size over the first `d` ms and
        // shrinks back over the last `d`, in step with the fade.
        return pos + fade
            + QStringLiteral("\\fscx60\\fscy60\\t(0,%1,\\fscx100\\fscy100)\\t(%2,%3,\\fscx60\\fscy60)")
                  .arg(d)
                  .arg(durationMs - d)
                  .arg(durationMs);
    // No fade in: `typedLine` reveals the characters one by one, and a fade over the same time
    // would dim them.
    case SubtitleLook::Animation::typewriter: return pos + QStringLiteral("\\fad(0,%1)").arg(d);
    case SubtitleLook::Animation::slideUp:
    case SubtitleLook::Animation::slideDown: {
        // y grows downwards, so sliding up starts below the final place: at font size 36 the line
        // begins 27 units lower and reaches `y` after `d` ms.
        const double offset = fontSize(look) * (look.animation == SubtitleLook::Animation::slideUp ? 0.75 : -0.75);
        // `\move` replaces `\pos` here, as an event obeys only one of the two.
        return QStringLiteral("\\move(%1,%2,%1,%3,0,%4)").arg(number(x), number(y + offset), number(y)).arg(d) + fade;
    }
    }
    return pos;
}

QString alphaByte(const QColor& color)
{
    // ASS alpha runs the other way from QColor's: opaque 255 is written as 00, and 0 as FF.
    return QStringLiteral("&H%1&").arg(255 - color.alpha(), 2, 16, QLatin1Char('0')).toUpper();
}

/// One line as drawn: its characters and the style of each.
struct StyledLine {
    QString text;
    // Runs parallel to `text`, one entry per QChar; `styledBody` and `typedLine` index both with
    // the same position.
    QList<CaptionMarkup::Style> styles;
};

/// A word of a text: [start, end) of its characters.
struct Word {
    qsizetype start = 0;
    qsizetype end = 0;
};

/// Space that separates words; a no-break space (WebVTT's "&nbsp;") does not.
bool separates(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r';
}

/// The words of each line `text` shows as (see `SubtitleScript::wrapLines`).
QList<QList<Word>> wrapWords(QStringView text, int maxChars, int maxLines, int maxWords)
{
    struct Paragraph {
        QList<Word> words;
    };
    // Starts with one paragraph and adds one per line feed, so blank lines count as paragraphs
    // here although `wrapAt` gives them no line.
    QList<Paragraph> paragraphs(1);
    const qsizetype visible = text.size() - text.count(u'\r');
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'\n') {
            paragraphs.append(Paragraph{});
            ++i;
        } else if (separates(text[i])) {
            ++i;
        } else {
            const qsizetype start = i;
            while (i < text.size() && text[i] != u'\n' && !separates(text[i]))
                ++i;
            paragraphs.back().words.append({start, i});
        }
    }
    // Fills lines greedily, counting one space between words whatever stood in the text: at width
    // 7, "one two three" breaks after "two" (3 + 1 + 3 = 7). A word longer than the width gets a
    // line to itself and is never split. `maxWords` of zero or less means no word limit.
    const auto wrapAt = [&](qsizetype width) {
        QList<QList<Word>> lines;
        for (const Paragraph& paragraph : paragraphs) {
            QList<Word> line;
            qsizetype length = 0;
            for (const Word& word : paragraph.words) {
                const qsizetype size = word.end - word.start;
                const bool fits =
                    line.isEmpty() || (length + 1 + size <= width && (maxWords <= 0 || line.size() < maxWords));
                if (!fits) {
                    lines.append(line);
                    line.clear();
                    length = 0;
                }
                length += line.isEmpty() ? size : 1 + size;
                line.append(word);
            }
            if (!line.isEmpty())
                lines.append(line);
        }
        return lines;
    };
    // The line limit is a goal, not a cap: "a\nb\nc" with a limit of 2 stays three lines, as line
    // feeds are never joined. A word limit can also hold the count above it. Nothing is cut to
    // meet the limit.
    const int limit = std::max(1, maxLines);
    qsizetype width = std::max(1, maxChars);
    QList<QList<Word>> lines = wrapAt(width);
    // Too many lines: widen until the text fits, unless its own line feeds alone
    // exceed the limit.
    while (lines.size() > limit && width < visible) {
        // Grows by an eighth, and by at least one so that narrow widths advance too: 40, 45, 50,
        // 56. The loop therefore ends once the width reaches the length of the text.
        width += std::max<qsizetype>(1, width / 8);
        QList<QList<Word>> wider = wrapAt(width);
        if (wider.size() >= lines.size() && wider.size() <= paragraphs.size())
            break;
        lines = std::move(wider);
    }
    return lines;
}

/// The caption's words in capitals, each keeping its style (a letter may become
/// two: "ß" is "SS").
CaptionMarkup upperCased(const CaptionMarkup& markup)
{
    CaptionMarkup out = markup;
    out.text.clear();
    // The text is rebuilt from the spans, so characters that lie in no span would be lost. Starts
    // are counted anew because lengths can change: after "Straße" (6) has become "STRASSE" (7),
    // the next span starts at 7. Alignment and position come along with the copy of the markup.
    for (CaptionMarkup::Span& span : out.spans) {
        const QString upper = markup.text.mid(span.start, span.length).toUpper();
        span.start = out.text.size();
        span.length = upper.size();
        out.text += upper;
    }
    return out;
}

QList<StyledLine> styledLines(const CaptionMarkup& markup, const SubtitleLook& look)
{
    QList<StyledLine> out;
    // `wrapWords` returns positions in `markup.text`, not copies of the words, which is what lets
    // each character find its style again after wrapping.
    for (const QList<Word>& words : wrapWords(markup.text, look.maxCharsPerLine, look.maxLines, look.maxWordsPerLine)) {
        StyledLine line;
        for (qsizetype k = 0; k < words.size(); ++k) {
            if (k > 0) {
                // The space between two words is styled as the text was after the
                // first (an underline runs on under it).
                line.text += QLatin1Char(' ');
                line.styles.append(markup.styleAt(words[k - 1].end));
            }
            for (qsizetype i = words[k].start; i < words[k].end; ++i) {
                line.text += markup.text[i];
                line.styles.append(markup.styleAt(i));
            }
        }
        out.append(std::move(line));
    }
    return out;
}

QString boldTag(bool bold, const SubtitleLook& look)
{
    const int weight = std::clamp(look.fontWeight, 100, 900);
    // Bold markup never makes a heavy look lighter: 900 stays 900, while 600 rises to 700. Ending
    // bold returns to the look's own weight, coded as in `styleLine`, not to the regular face.
    if (bold)
        return QStringLiteral("\\b%1").arg(std::max(weight, 700));
    return QStringLiteral("\\b%1").arg(weight == 400 ? 0 : weight);
}

QString colorTag(const char* tag, const std::optional<QColor>& color, const QColor& fallback)
{
    // A style without a colour of its own goes back to the look's. The bytes run blue, green, red,
    // so pure red is `&H0000FF&`; alpha is not part of these tags and stays as the style line set
    // it.
    const QColor c = (color ? *color : fallback).toRgb();
    const QString bgr = QStringLiteral("%1%2%3")
                            .arg(c.blue(), 2, 16, QLatin1Char('0'))
                            .arg(c.green(), 2, 16, QLatin1Char('0'))
                            .arg(c.red(), 2, 16, QLatin1Char('0'))
                            .toUpper();
    return QStringLiteral("\\%1&H%2&").arg(QLatin1String(tag), bgr);
}

/// The override tags that turn style `from` into `to`. A box event takes only what
/// changes the size of the text (its colours are the box's).
QString styleTags(const CaptionMarkup::Style& from, const CaptionMarkup::Style& to, const SubtitleLook& look,
                  bool boxEvent)
{
    QString tags;
    if (from.italic != to.italic)
        tags += to.italic ? QStringLiteral("\\i1") : QStringLiteral("\\i0");
    if (from.bold != to.bold)
        tags += boldTag(to.bold, look);
    // Italic and bold have to be handled before this return: they change the width of the glyphs,
    // and a box without them would not fit its text.
    if (boxEvent)
        return tags;
    if (from.underline != to.underline)
        tags += to.underline ? QStringLiteral("\\u1") : QStringLiteral("\\u0");
    if (from.strikeOut != to.strikeOut)
        tags += to.strikeOut ? QStringLiteral("\\s1") : QStringLiteral("\\s0");
    if (from.color != to.color)
        tags += colorTag("1c", to.color, look.textColor);
    if (from.outlineColor != to.outlineColor)
        tags += colorTag("3c", to.outlineColor, look.outlineColor);
    if (from.shadowColor != to.shadowColor)
        tags += colorTag("4c", to.shadowColor, look.shadowColor);
    return tags;
}

/// A line's text with its style changes as override blocks.
QString styledBody(const StyledLine& line, const SubtitleLook& look, bool boxEvent)
{
    QString out;
    // Each line is a separate event and starts from its style line again, so the comparison
    // restarts from a default style and nothing carries over from the line before.
    CaptionMarkup::Style current;
    for (qsizetype i = 0; i < line.text.size();) {
        // Gathers the longest run of one style, so that an override block is written only where
        // the style changes. In a box event a run differing just in colour yields no tags, and so
        // no empty block.
        qsizetype end = i + 1;
        while (end < line.text.size() && line.styles[end] == line.styles[i])
            ++end;
        if (const QString tags = styleTags(current, line.styles[i], look, boxEvent); !tags.isEmpty())
            out += QLatin1Char('{') + tags + QLatin1Char('}');
        current = line.styles[i];
        out += SubtitleScript::escapeText(line.text.mid(i, end - i));
        i = end;
    }
    return out;
}

/// A line typed out: each character turns visible at its moment of the entrance.
QString typedLine(const StyledLine& line, const SubtitleLook& look, qint64 firstChar, qint64 totalChars,
                  qint64 revealMs)
{
    QString out;
    // Gives fill, outline and shadow the look's own alpha, not plain opaque, so a half-transparent
    // look ends half-transparent.
    const QString shown =
        QStringLiteral("\\1a%1\\3a%2\\4a%3")
            .arg(alphaByte(look.textColor), alphaByte(look.outlineColor), alphaByte(look.shadowColor));
    qint64 index = firstChar;
    CaptionMarkup::Style current;
    for (qsizetype i = 0; i < line.text.size(); ++i) {
        // Spreads the characters evenly over the entrance: with 150 ms and 10 characters, index 3
        // appears at 45 ms and the last, index 9, at 135 ms. `firstChar` counts on from the
        // earlier lines, so the second line starts typing when the first is done.
        const qint64 at = totalChars > 0 ? revealMs * index / totalChars : 0;
        // `\alpha&HFF&` hides the character, and the one-millisecond `\t` then switches it on with
        // no visible fade. The hidden characters still take up their width, so the line does not
        // shift while it is typed.
        out += QStringLiteral("{%1\\alpha&HFF&\\t(%2,%3,%4)}")
                   .arg(styleTags(current, line.styles[i], look, false))
                   .arg(at)
                   .arg(at + 1)
                   .arg(shown);
        current = line.styles[i];
        out += SubtitleScript::escapeText(QString(line.text[i]));
        ++index;
    }
    return out;
}

/// Where a caption stands: its look's place, or the one its markup names.
struct Placement {
    SubtitleLook look; ///< the look with the markup's alignment
    double x = 0; ///< script units of the anchor point
    double y = 0;
};

Placement placementOf(const SubtitleLook& given, const CaptionMarkup& markup, double resX)
{
    Placement p;
    p.look = given;
    SubtitleLook& look = p.look;
    const double anchorY = finiteOr(given.anchorY, 0.92, 0, 1);
    if (markup.alignment) {
        // \an1-\an9: the numpad's place, at the look's own distance from the edge.
        const int column = (*markup.alignment - 1) % 3;
        const int row = (*markup.alignment - 1) / 3;
        // The distance is mirrored when the caption changes sides: a bottom look at 0.92 lies 0.08
        // from its edge, so `\an8` puts it at 0.08 from the top. A middle look has no edge
        // distance to reuse and takes 0.08.
        const double edge = given.anchor == SubtitleLook::Anchor::top ? anchorY
            : given.anchor == SubtitleLook::Anchor::bottom            ? 1.0 - anchorY
                                                                      : 0.08;
        look.align = column == 0 ? SubtitleLook::Align::left
            : column == 2        ? SubtitleLook::Align::right
                                 : SubtitleLook::Align::center;
        look.anchor = row == 0 ? SubtitleLook::Anchor::bottom
            : row == 1         ? SubtitleLook::Anchor::middle
                               : SubtitleLook::Anchor::top;
        look.anchorY = row == 0 ? 1.0 - edge : row == 1 ? 0.5 : edge;
    }
    // A share of the width, below half, so the left and right anchor points cannot cross: 0.05 of
    // 1920 is 96. Centred captions ignore it.
    const double margin = finiteOr(look.marginX, 0.05, 0, 0.45) * resX;
    p.x = look.align == SubtitleLook::Align::left  ? margin
        : look.align == SubtitleLook::Align::right ? resX - margin
                                                   : resX / 2;
    p.y = finiteOr(look.anchorY, 0.92, 0, 1) * SubtitleScript::kPlayResY;
    // Replaces the point alone; the alignment found above still decides which part of the caption
    // sits on it.
    if (markup.position) {
        // \pos in pixels of a 1080-line frame, held to the frame: a hostile
        // position cannot send the caption (or libass) far outside it.
        p.x = std::clamp(markup.position->x(), 0.0, resX);
        p.y = std::clamp(markup.position->y(), 0.0, double(SubtitleScript::kPlayResY));
    }
    return p;
}

} // namespace

SubtitleLook::Anchor SubtitleScript::anchorOf(const SubtitleCue& cue)
{
    // The anchor does not depend on the frame's width, so the default width from an empty size
    // will do. Going through `placementOf` keeps the answer the same as the one `script` draws
    // with.
    return placementOf(cue.look, CaptionMarkup::read(cue.text), playResX({})).look.anchor;
}

bool SubtitleScript::isPositioned(const SubtitleCue& cue)
{
    // True only for a point named in the markup; an alignment such as `\an8` by itself does not
    // count.
    return CaptionMarkup::read(cue.text).position.has_value();
}

int SubtitleScript::playResX(QSize frameSize)
{
    // Also keeps the division below from meeting a height of zero.
    if (frameSize.isEmpty())
        return 1920;
    // The script's width follows the frame's shape at a fixed height, so a unit is equally long in
    // both directions and glyphs are not stretched. The upper limit bounds extremely wide frames.
    return std::clamp(int(std::lround(double(kPlayResY) * frameSize.width() / frameSize.height())), 1, 65536);
}

QString SubtitleScript::assColor(const QColor& color)
{
    // An invalid colour becomes opaque white. The order is alpha, blue, green, red with alpha
    // inverted, so opaque red is `&H000000FF`.
    const QColor c = color.isValid() ? color.toRgb() : QColor(Qt::white);
    return QStringLiteral("&H%1%2%3%4")
        .arg(255 - c.alpha(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString SubtitleScript::escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            // A word joiner after the backslash keeps "\N", "\h", "\{" and the like
            // from being read as escapes; it has no width of its own.
            out += c;
            out += QChar(kWordJoiner);
        } else if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
            // A bare brace would open or close an override block, and caption text could then act
            // as tags.
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            // A raw line feed would end the Dialogue line and leave the rest of the text outside
            // the event. Carriage returns are dropped below, so "\r\n" gives a single break.
            out += QStringLiteral("\\N");
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\t')) {
            out += QLatin1Char(' ');
        } else if (c.category() == QChar::Other_Control) {
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

QStringList SubtitleScript::wrapLines(const QString& text, int maxChars, int maxLines, int maxWords)
{
    QStringList lines;
    // Shares `wrapWords` with `script`, so equal text and limits break at the same places. It
    // takes the text literally: markup is not read and capitals are not applied.
    for (const QList<Word>& words : wrapWords(text, maxChars, maxLines, maxWords)) {
        QString line;
        for (const Word& word : words) {
            if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += QStringView(text).mid(word.start, word.end - word.start);
        }
        lines.append(line);
    }
    return lines;
}

QString SubtitleScript::stylesheet(const QList<SubtitleLook>& looks, const QStringList& names, QSize frameSize)
{
    QString out = header(frameSize);
    for (qsizetype i = 0; i < looks.size(); ++i) {
        // Looks without a name are numbered from 1, so the first is "Style1". Commas in a name
        // become spaces, as they would shift every field after them.
        QString name = i < names.size() ? names[i] : QStringLiteral("Style%1").arg(i + 1);
        name.replace(QLatin1Char(','), QLatin1Char(' '));
        out += styleLine(name, looks[i], false);
        if (looks[i].box)
            out += styleLine(name + QStringLiteral(" Box"), looks[i], true);
    }
    return out;
}

QString SubtitleScript::script(const QList<SubtitleCue>& cues, QSize frameSize, Layers layers, bool relativeTimes)
{
    QString out = header(frameSize);
    for (qsizetype i = 0; i < cues.size(); ++i) {
        // Styles are written for every cue, even those skipped below, so the `C` number always
        // equals the cue's index in the list.
        out += styleLine(QStringLiteral("C%1").arg(i), cues[i].look, false);
        if (cues[i].look.box)
            out += styleLine(QStringLiteral("C%1Box").arg(i), cues[i].look, true);
    }
    out +=
        QStringLiteral("\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");
    const double resX = playResX(frameSize);
    for (qsizetype i = 0; i < cues.size(); ++i) {
        const SubtitleCue& cue = cues[i];
        if (cue.endMs <= cue.startMs)
            continue;
        const qint64 duration = cue.endMs - cue.startMs;
        const QString start = assTime(relativeTimes ? 0 : cue.startMs);
        const QString end = assTime(relativeTimes ? duration : cue.endMs);
        CaptionMarkup markup = CaptionMarkup::read(cue.text);
        // Must come before wrapping, since capitals can lengthen a word and so move a break.
        if (cue.look.allCaps)
            markup = upperCased(markup);
        const Placement place = placementOf(cue.look, markup, resX);
        const SubtitleLook& look = place.look;
        const QList<StyledLine> lines = styledLines(markup, look);
        const double size = fontSize(look);
        const double step = size * finiteOr(look.lineSpacing, 1.2, 0.5, 5);
        const qsizetype n = lines.size();
        qint64 totalChars = 0;
        for (const StyledLine& line : lines)
            totalChars += line.text.size();
        // The same sum as `d` in `motionTags`, so typing in and fading out last equally long, and
        // a zero here means that no fade was written either.
        const qint64 reveal =
            std::min<qint64>(qint64(std::llround(finiteOr(look.animationSeconds, 0.15, 0, 60) * 1000.0)), duration / 2);
        // The style line holds the look's own place; a caption's markup may name another.
        const QString aligned = alignmentNumber(look) == alignmentNumber(cue.look)
            ? QString()
            : QStringLiteral("\\an%1").arg(alignmentNumber(look));
        qint64 firstChar = 0;
        for (qsizetype k = 0; k < n; ++k) {
            // The anchor point belongs to the whole caption, so each line works out its own y from
            // it. With three lines and a step of 43.2, the first line is 86.4 above the point for
            // a bottom anchor, on it for a top anchor and 43.2 above it for a middle one.
            double y = place.y;
            switch (look.anchor) {
            case SubtitleLook::Anchor::bottom: y = place.y - double(n - 1 - k) * step; break;
            case SubtitleLook::Anchor::top: y = place.y + double(k) * step; break;
            case SubtitleLook::Anchor::middle: y = place.y + (double(k) - double(n - 1) / 2.0) * step; break;
            }
            const QString tags = aligned + motionTags(look, duration, place.x, y);
            if (look.box && layers != Layers::text) {
                // Separate widths let the box be padded more at the sides than above and below.
                // The box event repeats the text with the same position and motion tags, because
                // libass sizes the box from the glyphs.
                const QString padding = QStringLiteral("\\xbord%1\\ybord%2")
                                            .arg(number(finiteOr(look.boxPaddingH, 12, 0, 200)),
                                                 number(finiteOr(look.boxPaddingV, 4, 0, 200)));
                out += QStringLiteral("Dialogue: 0,%1,%2,C%3Box,,0,0,0,,{%4%5}%6\n")
                           .arg(start, end)
                           .arg(i)
                           .arg(tags, padding, styledBody(lines[k], look, true));
            }
            if (layers != Layers::boxes) {
                // Only the glyphs are typed; a typewriter cue's box stands at full width from the
                // start.
                const QString body = look.animation == SubtitleLook::Animation::typewriter && reveal > 0
                    ? typedLine(lines[k], look, firstChar, totalChars, reveal)
                    : styledBody(lines[k], look, false);
                // The body goes in with the last `arg` call, so a "%1" typed in a caption stays as
                // text and is not taken for a marker.
                out += QStringLiteral("Dialogue: 1,%1,%2,C%3,,0,0,0,,{%4}%5\n").arg(start, end).arg(i).arg(tags, body);
            }
            // Advances whichever layers are written, spaces included, to match how `totalChars`
            // was counted.
            firstChar += lines[k].text.size();
        }
    }
    return out;
}

} // namespace oryn
