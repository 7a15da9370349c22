// Both chapter tools' lists read back by other tools: SRT and WebVTT by ffmpeg
// (times to the millisecond), the XML list by xmllint and Python's ElementTree
// (titles with "&", quotes and "<" intact), CSV by Python's csv module (three
// columns on every row), JSON by our own reader.

#include "Export/Chapters/AutoChapterExport.h"
#include "Core/Models/Export/LegacyAutoChapter.h"
#include "Export/Chapters/AutoChapter.h"
#include "Export/Chapters/LegacyChapterExport.h"
#include "Platform/Foundation/Json.h"
#include "support/MediaFixtures.h"
#include "support/SubtitleReadBack.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

LegacyAutoChapter legacy(const QString& title, double start, double end, bool selected = true)
{
    LegacyAutoChapter c;
    c.id = title;
    c.title = title;
    c.startSeconds = start;
    c.endSeconds = end;
    c.selected = selected;
    return c;
}

AutoChapter mark(const QString& title, double seconds, bool enabled = true)
{
    AutoChapter c;
    c.id = title;
    c.title = title;
    c.timecodeSeconds = seconds;
    c.isEnabled = enabled;
    return c;
}

QString python(const QString& script, const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("python3"), {"-c", script, path});
    if (!process.waitForFinished(-1))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

const QList<LegacyAutoChapter> kLegacy{
    legacy(QStringLiteral("Intro & \"hello\" <there>"), 0, 65.5),
    legacy(QStringLiteral("Skipped"), 65.5, 70, false),
    legacy(QStringLiteral("Two\nlines, with a comma"), 65.5, 3600.25),
    legacy(QStringLiteral("=cmd|' /C calc'!A0 \x01 -->"), 3600.25, 3725.9),
};

TEST(AutoChapter, LegacySrtAndXmlAndCsvReadBackByOtherTools)
{
    QTemporaryDir dir;
    const QString srt =
        writeText(dir, QStringLiteral("c.srt"), LegacyChapterExport::text(kLegacy, ChapterExportFormat::srt));
    const QList<FfmpegSubtitleCue> cues = ffmpegCues(srt);
    ASSERT_EQ(cues.size(), 3);
    EXPECT_EQ(cues[0].startMs, 0);
    EXPECT_EQ(cues[0].durationMs, 65500);
    EXPECT_EQ(cues[1].startMs, 65500);
    EXPECT_EQ(cues[1].durationMs, 3600250 - 65500);
    EXPECT_EQ(cues[2].startMs, 3600250);
    EXPECT_EQ(cues[1].text, QStringLiteral("Two lines, with a comma"));

    const QString xml =
        writeText(dir, QStringLiteral("c.xml"), LegacyChapterExport::text(kLegacy, ChapterExportFormat::navx));
    EXPECT_TRUE(MediaFixtures::run(QStringLiteral("xmllint"), {"--noout", xml}));
    EXPECT_EQ(
        python("import sys,xml.etree.ElementTree as E\nfor c in E.parse(sys.argv[1]).getroot(): "
               "print(c.get('time'), c.get('title'))",
               xml),
        QStringLiteral("0.0 Intro & \"hello\" <there>\n65.5 Two lines, with a comma\n3600.25 =cmd|' /C calc'!A0  -->"));

    const QString csv =
        writeText(dir, QStringLiteral("c.csv"), LegacyChapterExport::text(kLegacy, ChapterExportFormat::csv));
    EXPECT_EQ(python("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                     "print(sorted(set(len(r) for r in rows)))\nprint(rows[2])\nprint(rows[3][2][:4])",
                     csv),
              QStringLiteral("[3]\n['1:05', '60:00', 'Two lines, with a comma']\n'=cm"));

    EXPECT_EQ(
        LegacyChapterExport::text(kLegacy, ChapterExportFormat::youtube),
        QStringLiteral("0:00 Intro & \"hello\" <there>\n1:05 Two lines, with a comma\n60:00 =cmd|' /C calc'!A0   -->"));
    EXPECT_EQ(LegacyChapterExport::text({}, ChapterExportFormat::navx), QStringLiteral("<navx>\n\n</navx>"));
    EXPECT_EQ(LegacyChapterExport::text({}, ChapterExportFormat::csv), QStringLiteral("Start,End,Title\n"));
    EXPECT_EQ(LegacyChapterExport::srtClock(83.25), QStringLiteral("00:01:23,250"));
}

TEST(AutoChapter, AutoChaptersCueTracksAndJsonReadBack)
{
    const QList<AutoChapter> marks{mark(QStringLiteral("Opening & <hello>"), 0), mark(QStringLiteral("Off"), 20, false),
                                   mark(QStringLiteral("Middle -->"), 75.4), mark(QStringLiteral("Late"), 3725.9)};
    QTemporaryDir dir;
    for (const char* format : {"VTT Chapters", "SRT"}) {
        const QString text = AutoChapterExport::text(marks, QString::fromLatin1(format));
        const QString path = writeText(dir,
                                       QString::fromLatin1(format) == QLatin1String("SRT") ? QStringLiteral("c.srt")
                                                                                           : QStringLiteral("c.vtt"),
                                       text);
        const QList<FfmpegSubtitleCue> cues = ffmpegCues(path);
        ASSERT_EQ(cues.size(), 3) << format << "\n" << text.toStdString();
        EXPECT_EQ(cues[0].startMs, 0) << format;
        EXPECT_EQ(cues[0].durationMs, 75400) << format;
        EXPECT_EQ(cues[1].startMs, 75400) << format;
        EXPECT_EQ(cues[2].startMs, 3725900) << format;
        EXPECT_EQ(cues[2].durationMs, 60000) << format;
        EXPECT_EQ(cues[1].text, QStringLiteral("Middle ->")) << format;
    }
    const QString json = AutoChapterExport::text(marks, QStringLiteral("JSON"));
    const auto parsed = parseJson(json.toUtf8());
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(parsed->is_array());
    ASSERT_EQ(parsed->size(), 3u);
    EXPECT_EQ((*parsed)[0]["title"], "Opening & <hello>");
    EXPECT_DOUBLE_EQ((*parsed)[2]["timecodeSeconds"].get<double>(), 3725.9);
    EXPECT_EQ((*parsed)[2]["timecode"], "01:02:05");

    EXPECT_EQ(AutoChapterExport::text(marks, QStringLiteral("YouTube Description")),
              QStringLiteral("0:00:00 Opening & <hello>\n0:01:15 Middle -->\n1:02:05 Late"));
    EXPECT_EQ(AutoChapterExport::text(marks, QStringLiteral("Plain Text")),
              QStringLiteral("00:00:00 \u2014 Opening & <hello>\n00:01:15 \u2014 Middle -->\n01:02:05 \u2014 Late"));
    EXPECT_EQ(AutoChapterExport::text({}, QStringLiteral("VTT Chapters")), QStringLiteral("WEBVTT\n\n"));
    EXPECT_EQ(AutoChapterExport::text({}, QStringLiteral("JSON")), QStringLiteral("[]"));
}

TEST(AutoChapter, RecordsReadBackFromTheirStoredForm)
{
    LegacyAutoChapter chapter = legacy(QStringLiteral("A"), 1.5, 3);
    chapter.trigger = LegacyAutoChapter::ChapterTrigger::silence;
    LegacyAutoChapter legacyBack;
    ASSERT_TRUE(fromJson(toJson(chapter), legacyBack));
    EXPECT_EQ(legacyBack, chapter);
    EXPECT_EQ(toJson(chapter)["trigger"], "Long Silence");
    Json missing = toJson(chapter);
    missing.erase("edited");
    EXPECT_FALSE(fromJson(missing, legacyBack));

    AutoChapter back;
    ASSERT_TRUE(fromJson(toJson(mark(QStringLiteral("B"), 2)), back));
    EXPECT_EQ(back, mark(QStringLiteral("B"), 2));
    EXPECT_EQ(legacy(QStringLiteral("x"), 4530, 0).youtubeTimestamp(), QStringLiteral("75:30"));
}

} // namespace
} // namespace oryn
