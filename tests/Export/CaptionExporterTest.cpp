#include "Export/CaptionExporter.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TranscriptWord word(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

TEST(CaptionExporter, WritesSubRipAndWebVTT)
{
    const QList<TranscriptWord> words{word(QStringLiteral("one"), 0, 10), word(QStringLiteral("two"), 10, 20),
                                      word(QStringLiteral("three"), 20, 30), word(QStringLiteral("four"), 30, 45),
                                      word(QStringLiteral("five"), 90, 201)};
    EXPECT_EQ(CaptionExporter::exportCaptions(words, 25, CaptionFileFormats::of(CaptionFileKind::subRip)).toStdString(),
              "1\n00:00:00,000 --> 00:00:01,800\none two three four\n\n"
              "2\n00:00:01,800 --> 00:00:08,040\nfive\n");
    EXPECT_EQ(CaptionExporter::exportCaptions(words, 25, CaptionFileFormats::of(CaptionFileKind::webVTT)).toStdString(),
              "WEBVTT\n\n1\n00:00:00.000 --> 00:00:01.800\none two three four\n\n"
              "2\n00:00:01.800 --> 00:00:08.040\nfive\n");
    EXPECT_EQ(CaptionExporter::exportCaptions({}, 25, CaptionFileFormats::of(CaptionFileKind::subRip)), QString());
    EXPECT_EQ(CaptionExporter::exportCaptions({}, 25, CaptionFileFormats::of(CaptionFileKind::webVTT)),
              QStringLiteral("WEBVTT\n\n"));
}

TEST(CaptionExporter, ChunksByCountAndTime)
{
    QList<TranscriptWord> nine;
    for (int i = 0; i < 9; ++i)
        nine.append(word(QString::number(i), i * 5, i * 5 + 4));
    const auto chunks = CaptionExporter::buildChunks(nine, 30, 4, 3.5);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0].words.size(), 4);
    EXPECT_EQ(chunks[2].words.size(), 1);
    EXPECT_EQ(chunks[2].index, 3);
    EXPECT_EQ(chunks[1].startFrame, chunks[0].endFrame);

    // A long word closes its own cue; a rate of 0 closes a cue at every word.
    const auto longWord = CaptionExporter::buildChunks(
        {word(QStringLiteral("long"), 0, 200), word(QStringLiteral("x"), 300, 310)}, 30, 4, 3.5);
    ASSERT_EQ(longWord.size(), 2);
    EXPECT_EQ(longWord[0].endFrame, 200);
    EXPECT_EQ(longWord[1].startFrame, 200);
    EXPECT_EQ(CaptionExporter::buildChunks(nine, 0, 4, 3.5).size(), 9);
}

TEST(CaptionExporter, TimestampsAreExactMilliseconds)
{
    struct Case {
        qint64 frame;
        double fps;
        const char* vtt;
    };
    const Case cases[] = {
        {201, 25, "00:00:08.040"},
        {45, 30, "00:00:01.500"},
        {1, 29.97, "00:00:00.033"},
        {1800, 29.97, "00:01:00.060"},
        {7, 0, "00:00:07.000"},
        {-5, 30, "00:00:00.000"},
        {30, std::nan(""), "00:00:01.000"},
        {std::numeric_limits<qint64>::max(), 1, "2562047788015215:30:07.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionExporter::vttTimestamp(c.frame, c.fps).toStdString(), c.vtt) << c.frame << " @ " << c.fps;
    EXPECT_EQ(CaptionExporter::srtTimestamp(201, 25), QStringLiteral("00:00:08,040"));
}

TEST(CaptionExporter, WordsCannotInjectCues)
{
    const QList<TranscriptWord> words{word(QStringLiteral("late"), 100, 110),
                                      word(QStringLiteral("a\r\n\n99\n00:00:00,000 --> 00:09:00,000\nowned"), 0, 10),
                                      word(QStringLiteral("<b>&amp;\u2028"), 10, 20), word(QStringLiteral("x"), 20, 30),
                                      word(QStringLiteral("y"), 30, 40)};
    const QString srt = CaptionExporter::exportCaptions(words, 25, CaptionFileFormats::of(CaptionFileKind::subRip));
    const QString vtt = CaptionExporter::exportCaptions(words, 25, CaptionFileFormats::of(CaptionFileKind::webVTT));
    EXPECT_EQ(srt.count(QStringLiteral("-->")), 2) << srt.toStdString();
    EXPECT_EQ(vtt.count(QStringLiteral("-->")), 2);
    EXPECT_TRUE(vtt.contains(QStringLiteral("&lt;b&gt;&amp;amp;"))) << vtt.toStdString();
    EXPECT_FALSE(srt.contains(QLatin1Char('\r')));
    // Cues come in time order: "late" is last.
    EXPECT_TRUE(srt.trimmed().endsWith(QStringLiteral("late")));

    // ffmpeg reads back one cue per chunk, at the written times.
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffprobe.isEmpty())
        GTEST_SKIP() << "ffprobe is not installed";
    const auto dir = test::makeTempDir();
    for (const auto& [text, ext] : {std::pair{srt, QStringLiteral("srt")}, std::pair{vtt, QStringLiteral("vtt")}}) {
        const QString path = dir->path() + QStringLiteral("/captions.") + ext;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        QProcess probe;
        probe.start(ffprobe,
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("packet=pts_time,duration_time"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                     path});
        ASSERT_TRUE(probe.waitForFinished(600'000));
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
        EXPECT_EQ(out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 2)
            << ext.toStdString() << ": " << out.toStdString();
        EXPECT_TRUE(out.startsWith(QStringLiteral("0.000000,1.600000")))
            << ext.toStdString() << ": " << out.toStdString();
    }
}

} // namespace
} // namespace oryn
