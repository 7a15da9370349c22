#include "Export/Chapters/AutoChapterExport.h"

#include "Core/Models/Timecode.h"
#include "Export/Chapters/AutoChapter.h"
#include "Export/Chapters/ChapterText.h"
#include "Platform/Foundation/JsonCodec.h"

#include <cmath>

namespace oryn {
namespace {

long long wholeSeconds(double seconds)
{
    const double whole = std::trunc(seconds);
    return std::isfinite(whole) && std::abs(whole) < 9.0e15 ? static_cast<long long>(whole) : 0;
}

// "HH:MM:SS<sep>mmm" of truncated milliseconds; never negative.
QString cueTime(double seconds, char separator)
{
    const double ms = std::isfinite(seconds) ? std::trunc(std::max(seconds, 0.0) * 1000) : 0;
    const qint64 t = ms < 9.0e15 ? static_cast<qint64>(ms) : 0;
    return Timecode::clockText(Timecode::unitFields(t, 1000),
                               QString(QStringLiteral("hh:mm:ss") + QLatin1Char(separator) + QStringLiteral("fff")));
}

QString youtubeTime(double seconds)
{
    return Timecode::clockText(Timecode::unitFields(wholeSeconds(seconds)), u"h:mm:ss");
}

QString vttLine(const QString& title)
{
    QString line = ChapterText::cueLine(title);
    line.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    line.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    line.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return line;
}

} // namespace

QStringList AutoChapterExport::formats()
{
    return {QStringLiteral("YouTube Description"), QStringLiteral("VTT Chapters"), QStringLiteral("SRT"),
            QStringLiteral("Plain Text"), QStringLiteral("JSON")};
}

qsizetype AutoChapterExport::entryCount(const QList<AutoChapter>& chapters)
{
    return std::count_if(chapters.cbegin(), chapters.cend(), [](const AutoChapter& c) { return c.isEnabled; });
}

QString AutoChapterExport::text(const QList<AutoChapter>& all, const QString& format)
{
    QList<AutoChapter> chapters;
    for (const AutoChapter& c : all)
        if (c.isEnabled)
            chapters.append(c);
    const auto endOf = [&](qsizetype i) {
        const double start = chapters.at(i).timecodeSeconds;
        const double end = i + 1 < chapters.size() ? chapters.at(i + 1).timecodeSeconds : start + 60;
        return std::max(end, start);
    };
    QStringList entries;
    if (format == QLatin1String("YouTube Description")) {
        for (const AutoChapter& c : chapters)
            entries.append(youtubeTime(c.timecodeSeconds) + QLatin1Char(' ') + ChapterText::oneLine(c.title));
        return entries.join(QLatin1Char('\n'));
    }
    if (format == QLatin1String("VTT Chapters")) {
        for (qsizetype i = 0; i < chapters.size(); ++i)
            entries.append(QStringLiteral("CHAPTER %1\n").arg(i + 1) + cueTime(chapters.at(i).timecodeSeconds, '.')
                           + QStringLiteral(" --> ") + cueTime(endOf(i), '.') + QLatin1Char('\n')
                           + vttLine(chapters.at(i).title));
        return QStringLiteral("WEBVTT\n\n") + entries.join(QStringLiteral("\n\n"))
            + (entries.isEmpty() ? QString() : QStringLiteral("\n"));
    }
    if (format == QLatin1String("SRT")) {
        for (qsizetype i = 0; i < chapters.size(); ++i)
            entries.append(QString::number(i + 1) + QLatin1Char('\n') + cueTime(chapters.at(i).timecodeSeconds, ',')
                           + QStringLiteral(" --> ") + cueTime(endOf(i), ',') + QLatin1Char('\n')
                           + ChapterText::cueLine(chapters.at(i).title) + QLatin1Char('\n'));
        return entries.join(QLatin1Char('\n'));
    }
    if (format == QLatin1String("JSON")) {
        Json list = Json::array();
        for (const AutoChapter& c : chapters)
            list.push_back(JsonObjectWriter()
                               .put("title", c.title)
                               .put("timecodeSeconds", std::isfinite(c.timecodeSeconds) ? c.timecodeSeconds : 0.0)
                               .put("timecode", c.timecodeFormatted())
                               .take());
        const auto encoded = encodeJson(list, JsonStyle{true, false, false});
        return encoded ? QString::fromUtf8(*encoded) : QStringLiteral("[]");
    }
    for (const AutoChapter& c : chapters)
        entries.append(c.timecodeFormatted() + QStringLiteral(" \u2014 ") + ChapterText::oneLine(c.title));
    return entries.join(QLatin1Char('\n'));
}

} // namespace oryn
