/*
 * Writes a list of captions as SubRip, WebVTT, ASS or CSV text. Captions are written in list
 * order, without sorting, and each frame becomes a time at the exact rate after usableRate() has
 * made that rate fit to divide by. SubRip and WebVTT take their header, times and line rules from
 * the shared caption formats, CSV borrows the SubRip time, and ASS has its own clock and a style
 * line scaled to the picture.
 */
#include "Export/Subtitles/SubtitleExport.h"

#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Export/CaptionExporter.h"
#include "Export/Subtitles/AutoSubtitleStyle.h"
#include "Export/Subtitles/CaptionSegment.h"
#include "Platform/Media/SubtitleScript.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

// NaN and infinity become 30 and anything below 1 becomes 1, so no later division meets a zero
// rate.
double usableRate(double rate)
{
    if (!std::isfinite(rate))
        return 30.0;
    return std::max(rate, 1.0);
}

// `frame` at the exact rate in units of 1/`perSecond` s, the nearest (halves up); never negative.
unsigned long long unitsOf(qint64 frame, double rate, unsigned perSecond)
{
    // Works with the rate as a fraction, so long timelines do not gather floating-point error.
    const RationalFrameRate r = RationalFrameRate::fromFramesPerSecond(usableRate(rate)).normalized();
    // Adding the numerator before dividing by twice the numerator rounds to the nearest unit.
    // Frame 1 at 8 fps in hundredths is 12.5: (200 + 8) / 16 gives 13. The product is formed in
    // 128 bits because a large frame number would overflow 64.
    const unsigned __int128 units =
        (static_cast<unsigned __int128>(std::max<qint64>(frame, 0)) * 2 * perSecond * r.denominator + r.numerator)
        / (2 * static_cast<unsigned __int128>(r.numerator));
    return static_cast<unsigned long long>(units);
}

bool isLineBreak(QChar c)
{
    // Besides the usual two, this covers the Unicode line and paragraph separators, next line,
    // vertical tab and form feed, for text that has to stay on one line.
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029)
        || c == QChar(0x85) || c == QChar(0x0B) || c == QChar(0x0C);
}

const CaptionTextRules& rulesOf(CaptionFileKind kind)
{
    // The text rules are dereferenced unchecked, so pass only a kind that has them.
    return *CaptionFileFormats::of(kind).text;
}

/// A segment's time as the format writes it.
QString timeOf(const CaptionTextRules& rules, qint64 frame, double rate)
{
    return CaptionExporter::timestamp(rules, frame, usableRate(rate));
}

/// A segment's text as lines of the format: one blank-looking line for a text with
/// nothing to show, so the blank line after it still ends the cue.
QString cueText(const CaptionTextRules& rules, const QString& text)
{
    const QStringList lines = CaptionFileFormats::cueLines(rules, text);
    return lines.isEmpty() ? QStringLiteral(" ") : lines.join(QLatin1Char('\n'));
}

// A caption that ends before it starts gets no length instead of a negative one: 50 to 40 is
// written as 50 to 50.
qint64 endOf(const CaptionSegment& s)
{
    return std::max(s.endFrame, s.startFrame);
}

// ASS numbers the placements like a numeric keypad: 8 is top centre, 5 the middle, 2 bottom
// centre. An unknown word means the bottom.
int assAlignment(const QString& position)
{
    if (position == QLatin1String("top"))
        return 8;
    if (position == QLatin1String("center"))
        return 5;
    return 2;
}

} // namespace

QString SubtitleExport::srtTime(qint64 frame, double rate)
{
    return timeOf(rulesOf(CaptionFileKind::subRip), frame, rate);
}

QString SubtitleExport::assTime(qint64 frame, double rate)
{
    // ASS times count hundredths of a second: frame 45 at 30 fps is 150 of them, or 1.5 s.
    const unsigned long long cs = unitsOf(frame, rate, 100);
    // The cap lies just below the largest qint64, so the cast cannot turn a huge time negative.
    const qint64 capped = cs > 9'000'000'000'000'000'000ULL ? qint64(9'000'000'000'000'000'000LL) : qint64(cs);
    return Timecode::clockText(Timecode::unitFields(capped, 100), u"h:mm:ss.ff");
}

QString SubtitleExport::srt(const QList<CaptionSegment>& segments, double rate)
{
    const CaptionTextRules& rules = rulesOf(CaptionFileKind::subRip);
    QString out = CaptionFileFormats::headerOf(rules);
    qsizetype number = 0;
    for (const CaptionSegment& s : segments) {
        // The blank line goes in front of each cue but the first, so the file does not end with
        // one.
        if (number > 0)
            out += QLatin1Char('\n');
        out += QString::number(++number) + QLatin1Char('\n');
        out += timeOf(rules, s.startFrame, rate) + QStringLiteral(" --> ") + timeOf(rules, endOf(s), rate)
            + QLatin1Char('\n') + cueText(rules, s.text) + QLatin1Char('\n');
    }
    return out;
}

QString SubtitleExport::vtt(const QList<CaptionSegment>& segments, double rate)
{
    const CaptionTextRules& rules = rulesOf(CaptionFileKind::webVTT);
    QStringList cues;
    for (const CaptionSegment& s : segments)
        cues.append(timeOf(rules, s.startFrame, rate) + QStringLiteral(" --> ") + timeOf(rules, endOf(s), rate)
                    + QLatin1Char('\n') + cueText(rules, s.text));
    // Cues are parted by a blank line and the last has no line break after it. Without captions
    // the header stands alone.
    return CaptionFileFormats::headerOf(rules) + cues.join(QStringLiteral("\n\n"));
}

QString SubtitleExport::ass(const QList<CaptionSegment>& segments, double rate, const AutoSubtitleStyle& style,
                            QSize frameSize)
{
    const QSize size = frameSize.isEmpty() ? QSize(1920, 1080) : frameSize;
    // Style sizes are meant for a picture 540 high. At 1080 the scale is 2, so 24 points become
    // 48, the margin 40 and the box edge 8.
    const double scale = double(size.height()) / 540.0;
    const double points = std::isfinite(style.fontSize) && style.fontSize > 0 ? style.fontSize : 24.0;
    const double opacity = std::isfinite(style.backgroundOpacity) ? std::clamp(style.backgroundOpacity, 0.0, 1.0) : 0.6;
    QColor text(style.textColor);
    // A colour name Qt does not know falls back to white.
    if (!text.isValid())
        text = Qt::white;
    QColor box(0, 0, 0);
    box.setAlphaF(float(opacity));
    // Font names are free text: a comma would start the next field of the style line.
    QString font = style.fontName.trimmed();
    font.replace(QLatin1Char(','), QLatin1Char(' '));
    // A line break in the name would cut the style line in two, so these characters become spaces.
    for (QChar& c : font)
        if (isLineBreak(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    if (font.trimmed().isEmpty())
        font = QStringLiteral("Noto Sans");
    const int margin = std::max(1, int(std::lround(20 * scale)));

    // Some values fill several fields of the style line: %3 is both text colours, %4 both outline
    // and back colour, %9 all three margins. Bold and italic use -1 for on and 0 for off.
    QStringList lines{
        QStringLiteral("[Script Info]"),
        QStringLiteral("ScriptType: v4.00+"),
        QStringLiteral("PlayResX: %1").arg(size.width()),
        QStringLiteral("PlayResY: %1").arg(size.height()),
        QStringLiteral("WrapStyle: 0"),
        QStringLiteral("ScaledBorderAndShadow: yes"),
        QString(),
        QStringLiteral("[V4+ Styles]"),
        QStringLiteral("Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                       "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                       "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding"),
        // BorderStyle 3 draws an opaque box in the outline colour behind each line.
        QStringLiteral("Style: Default,%1,%2,%3,%3,%4,%4,%5,%6,0,0,100,100,0,0,3,%7,0,%8,%9,%9,%9,1")
            .arg(font)
            .arg(std::max(1L, std::lround(points * scale)))
            .arg(SubtitleScript::assColor(text), SubtitleScript::assColor(box))
            .arg(style.isBold ? -1 : 0)
            .arg(style.isItalic ? -1 : 0)
            .arg(std::max(1, int(std::lround(4 * scale))))
            .arg(assAlignment(style.position))
            .arg(margin),
        QString(),
        QStringLiteral("[Events]"),
        QStringLiteral("Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text"),
    };
    for (const CaptionSegment& s : segments) {
        const QString body = SubtitleScript::escapeText(
            CaptionFileFormats::cueLines(CaptionTextRules{}, s.text).join(QLatin1Char('\n')));
        // The text is the last field, so commas in it do no harm. Filling all three places in one
        // call keeps a "%1" typed in a caption as it is.
        lines.append(QStringLiteral("Dialogue: 0,%1,%2,Default,,0,0,0,,%3")
                         .arg(assTime(s.startFrame, rate), assTime(endOf(s), rate), body));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString SubtitleExport::csvField(const QString& text)
{
    QString cell = text;
    for (QChar& c : cell)
        if (isLineBreak(c))
            c = QLatin1Char(' ');
    // Spreadsheets read a cell that starts like this as a formula; the apostrophe makes it text,
    // so =1+1 is written as "'=1+1".
    if (!cell.isEmpty()
        && (cell.front() == QLatin1Char('=') || cell.front() == QLatin1Char('+') || cell.front() == QLatin1Char('-')
            || cell.front() == QLatin1Char('@') || cell.front() == QLatin1Char('\t')))
        cell.prepend(QLatin1Char('\''));
    // Quotation marks inside the cell are doubled before the outer pair is added, or the first of
    // them would end the field.
    cell.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + cell + QLatin1Char('"');
}

QString SubtitleExport::csv(const QList<CaptionSegment>& segments, double rate)
{
    const double fps = usableRate(rate);
    QStringList rows{QStringLiteral("Index,Start,End,Text")};
    qsizetype number = 0;
    // The times are quoted as well because the SubRip form has a comma before the milliseconds.
    for (const CaptionSegment& s : segments)
        rows.append(QString::number(++number) + QLatin1Char(',') + csvField(srtTime(s.startFrame, fps))
                    + QLatin1Char(',') + csvField(srtTime(endOf(s), fps)) + QLatin1Char(',') + csvField(s.text));
    // A lone header row ends with a line break; with captions the last row has none.
    if (segments.isEmpty())
        return rows.first() + QLatin1Char('\n');
    return rows.join(QLatin1Char('\n'));
}

} // namespace oryn
