#include "Export/Chapters/LegacyChapterExport.h"

#include "Core/Models/Export/LegacyAutoChapter.h"
#include "Core/Models/Timecode.h"
#include "Export/Chapters/ChapterText.h"
#include "Export/Subtitles/SubtitleExport.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace oryn {
namespace {

qint64 wholeSeconds(double seconds)
{
    const double whole = std::trunc(seconds);
    return std::isfinite(whole) && std::abs(whole) < 9.0e15 ? qint64(whole) : 0;
}

QString xmlAttribute(const QString& title)
{
    QString spaced = title;
    for (QChar& c : spaced)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar(0x2028)
            || c == QChar(0x2029))
            c = QLatin1Char(' ');
    QString out;
    for (const QChar c : ChapterText::xmlSafe(spaced)) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("&quot;");
        else
            out += c;
    }
    return out;
}

} // namespace

QString LegacyChapterExport::minutesSeconds(double seconds)
{
    return Timecode::clockText(Timecode::unitFields(wholeSeconds(seconds)), u"m:ss");
}

QString LegacyChapterExport::srtClock(double seconds)
{
    const qint64 whole = wholeSeconds(seconds);
    const double fraction = std::isfinite(seconds) ? (seconds - double(whole)) * 1000 : 0;
    const qint64 ms = static_cast<qint64>(std::trunc(fraction));
    Timecode::ClockFields f = Timecode::unitFields(whole);
    f.frames = std::max<qint64>(ms, 0);
    return Timecode::clockText(f, u"hh:mm:ss,fff");
}

QString LegacyChapterExport::decimalSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("0.0");
    QString text = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString LegacyChapterExport::text(const QList<LegacyAutoChapter>& all, ChapterExportFormat format)
{
    QList<LegacyAutoChapter> chapters;
    for (const LegacyAutoChapter& c : all)
        if (c.selected)
            chapters.append(c);
    QStringList parts;
    switch (format) {
    case ChapterExportFormat::youtube:
        for (const LegacyAutoChapter& c : chapters)
            parts.append(c.youtubeTimestamp() + QLatin1Char(' ') + ChapterText::oneLine(c.title));
        return parts.join(QLatin1Char('\n'));
    case ChapterExportFormat::srt: {
        qsizetype n = 0;
        for (const LegacyAutoChapter& c : chapters) {
            const QString title = ChapterText::cueLine(c.title);
            parts.append(QString::number(++n) + QLatin1Char('\n') + srtClock(c.startSeconds) + QStringLiteral(" --> ")
                         + srtClock(std::max(c.endSeconds, c.startSeconds)) + QLatin1Char('\n') + title
                         + QLatin1Char('\n'));
        }
        return parts.join(QLatin1Char('\n'));
    }
    case ChapterExportFormat::navx:
        for (const LegacyAutoChapter& c : chapters)
            parts.append(QStringLiteral("  <chapter time=\"") + decimalSeconds(c.startSeconds)
                         + QStringLiteral("\" title=\"") + xmlAttribute(c.title) + QStringLiteral("\"/>"));
        return QStringLiteral("<navx>\n") + parts.join(QLatin1Char('\n')) + QStringLiteral("\n</navx>");
    case ChapterExportFormat::csv:
        parts.append(QStringLiteral("Start,End,Title"));
        for (const LegacyAutoChapter& c : chapters)
            parts.append(c.youtubeTimestamp() + QLatin1Char(',') + minutesSeconds(c.endSeconds) + QLatin1Char(',')
                         + SubtitleExport::csvField(c.title));
        return chapters.isEmpty() ? parts.first() + QLatin1Char('\n') : parts.join(QLatin1Char('\n'));
    }
    return {};
}

} // namespace oryn
