#include "Platform/Media/SubtitleScript.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr char16_t kWordJoiner = 0x2060;

QString number(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(std::round(value * 100.0) / 100.0, 'g', 10);
}

QString assTime(qint64 ms)
{
    const qint64 cs = std::max<qint64>(0, ms) / 10;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(cs / 360000)
        .arg(cs / 6000 % 60, 2, 10, QLatin1Char('0'))
        .arg(cs / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(cs % 100, 2, 10, QLatin1Char('0'));
}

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
    const double size = std::isfinite(look.fontSize) ? look.fontSize : 36.0;
    return std::clamp(size, 1.0, double(SubtitleScript::kPlayResY));
}

double finiteOr(double value, double fallback, double lo, double hi)
{
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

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
    const QColor outline = boxStyle ? look.boxColor : look.outlineColor;
    const double border = boxStyle ? finiteOr(look.boxPaddingV, 4, 0, 200) : finiteOr(look.outlineWidth, 0, 0, 100);
    const double shadow = boxStyle ? 0 : finiteOr(look.shadowDepth, 0, 0, 100);
    return QStringLiteral("Style: %1,%2,%3,%4,%4,%5,%6,%7,0,0,0,100,100,0,0,%8,%9,%10,%11,0,0,0,1\n")
        .arg(name, fontName(look.fontFamily), number(fontSize(look)), SubtitleScript::assColor(primary),
             SubtitleScript::assColor(outline), SubtitleScript::assColor(look.shadowColor),
             weight == 400 ? QStringLiteral("0") : QString::number(weight),
             boxStyle ? QStringLiteral("3") : QStringLiteral("1"), number(border))
        .arg(number(shadow))
        .arg(alignmentNumber(look));
}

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
        return pos + fade
            + QStringLiteral("\\fscx60\\fscy60\\t(0,%1,\\fscx100\\fscy100)\\t(%2,%3,\\fscx60\\fscy60)")
                  .arg(d)
                  .arg(durationMs - d)
                  .arg(durationMs);
    case SubtitleLook::Animation::typewriter: return pos + QStringLiteral("\\fad(0,%1)").arg(d);
    case SubtitleLook::Animation::slideUp:
    case SubtitleLook::Animation::slideDown: {
        const double offset = fontSize(look) * (look.animation == SubtitleLook::Animation::slideUp ? 0.75 : -0.75);
        return QStringLiteral("\\move(%1,%2,%1,%3,0,%4)").arg(number(x), number(y + offset), number(y)).arg(d) + fade;
    }
    }
    return pos;
}

QString alphaByte(const QColor& color)
{
    return QStringLiteral("&H%1&").arg(255 - color.alpha(), 2, 16, QLatin1Char('0')).toUpper();
}

/// A line typed out: each character turns visible at its moment of the entrance.
QString typedLine(const QString& line, const SubtitleLook& look, qint64 firstChar, qint64 totalChars, qint64 revealMs)
{
    QString out;
    const QString shown =
        QStringLiteral("\\1a%1\\3a%2\\4a%3")
            .arg(alphaByte(look.textColor), alphaByte(look.outlineColor), alphaByte(look.shadowColor));
    qint64 index = firstChar;
    for (const QChar c : line) {
        const qint64 at = totalChars > 0 ? revealMs * index / totalChars : 0;
        out += QStringLiteral("{\\alpha&HFF&\\t(%1,%2,%3)}").arg(at).arg(at + 1).arg(shown);
        out += SubtitleScript::escapeText(QString(c));
        ++index;
    }
    return out;
}

} // namespace

int SubtitleScript::playResX(QSize frameSize)
{
    if (frameSize.isEmpty())
        return 1920;
    return std::clamp(int(std::lround(double(kPlayResY) * frameSize.width() / frameSize.height())), 1, 65536);
}

QString SubtitleScript::assColor(const QColor& color)
{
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
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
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
    QString clean = text;
    clean.remove(QLatin1Char('\r'));
    const QStringList paragraphs = clean.split(QLatin1Char('\n'));
    const auto wrapAt = [&](int width) {
        QStringList lines;
        for (const QString& paragraph : paragraphs) {
            const QStringList words = paragraph.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            QString line;
            int wordsOnLine = 0;
            for (const QString& word : words) {
                const bool fits = line.isEmpty()
                    || (line.size() + 1 + word.size() <= width && (maxWords <= 0 || wordsOnLine < maxWords));
                if (!fits) {
                    lines.append(line);
                    line.clear();
                    wordsOnLine = 0;
                }
                line += line.isEmpty() ? word : QLatin1Char(' ') + word;
                ++wordsOnLine;
            }
            if (!line.isEmpty())
                lines.append(line);
        }
        return lines;
    };
    const int limit = std::max(1, maxLines);
    int width = std::max(1, maxChars);
    QStringList lines = wrapAt(width);
    // Too many lines: widen until the text fits, unless its own line feeds alone
    // exceed the limit.
    while (lines.size() > limit && width < clean.size()) {
        width += std::max(1, width / 8);
        const QStringList wider = wrapAt(width);
        if (wider.size() >= lines.size() && wider.size() <= paragraphs.size())
            break;
        lines = wider;
    }
    return lines;
}

QString SubtitleScript::stylesheet(const QList<SubtitleLook>& looks, const QStringList& names, QSize frameSize)
{
    QString out = header(frameSize);
    for (qsizetype i = 0; i < looks.size(); ++i) {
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
        out += styleLine(QStringLiteral("C%1").arg(i), cues[i].look, false);
        if (cues[i].look.box)
            out += styleLine(QStringLiteral("C%1Box").arg(i), cues[i].look, true);
    }
    out +=
        QStringLiteral("\n[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");
    const double resX = playResX(frameSize);
    for (qsizetype i = 0; i < cues.size(); ++i) {
        const SubtitleCue& cue = cues[i];
        const SubtitleLook& look = cue.look;
        if (cue.endMs <= cue.startMs)
            continue;
        const qint64 duration = cue.endMs - cue.startMs;
        const QString start = assTime(relativeTimes ? 0 : cue.startMs);
        const QString end = assTime(relativeTimes ? duration : cue.endMs);
        const QStringList lines = wrapLines(look.allCaps ? cue.text.toUpper() : cue.text, look.maxCharsPerLine,
                                            look.maxLines, look.maxWordsPerLine);
        const double size = fontSize(look);
        const double step = size * finiteOr(look.lineSpacing, 1.2, 0.5, 5);
        const double margin = finiteOr(look.marginX, 0.05, 0, 0.45) * resX;
        const double x = look.align == SubtitleLook::Align::left ? margin
            : look.align == SubtitleLook::Align::right           ? resX - margin
                                                                 : resX / 2;
        const double anchor = finiteOr(look.anchorY, 0.92, 0, 1) * kPlayResY;
        const qsizetype n = lines.size();
        qint64 totalChars = 0;
        for (const QString& line : lines)
            totalChars += line.size();
        const qint64 reveal =
            std::min<qint64>(qint64(std::llround(finiteOr(look.animationSeconds, 0.15, 0, 60) * 1000.0)), duration / 2);
        qint64 firstChar = 0;
        for (qsizetype k = 0; k < n; ++k) {
            double y = anchor;
            switch (look.anchor) {
            case SubtitleLook::Anchor::bottom: y = anchor - double(n - 1 - k) * step; break;
            case SubtitleLook::Anchor::top: y = anchor + double(k) * step; break;
            case SubtitleLook::Anchor::middle: y = anchor + (double(k) - double(n - 1) / 2.0) * step; break;
            }
            const QString tags = motionTags(look, duration, x, y);
            if (look.box && layers != Layers::text) {
                const QString padding = QStringLiteral("\\xbord%1\\ybord%2")
                                            .arg(number(finiteOr(look.boxPaddingH, 12, 0, 200)),
                                                 number(finiteOr(look.boxPaddingV, 4, 0, 200)));
                out += QStringLiteral("Dialogue: 0,%1,%2,C%3Box,,0,0,0,,{%4%5}%6\n")
                           .arg(start, end)
                           .arg(i)
                           .arg(tags, padding, escapeText(lines[k]));
            }
            if (layers != Layers::boxes) {
                const QString body = look.animation == SubtitleLook::Animation::typewriter && reveal > 0
                    ? typedLine(lines[k], look, firstChar, totalChars, reveal)
                    : escapeText(lines[k]);
                out += QStringLiteral("Dialogue: 1,%1,%2,C%3,,0,0,0,,{%4}%5\n").arg(start, end).arg(i).arg(tags, body);
            }
            firstChar += lines[k].size();
        }
    }
    return out;
}

} // namespace oryn
