// The subtitle panel's exports read back by other tools: SubRip and WebVTT by
// ffmpeg (times to the millisecond), ASS by libass (events, times, text, and
// pictures drawn only while an event shows) and by ffmpeg's subtitles filter,
// CSV by Python's csv module.

#include "Export/Subtitles/SubtitleExport.h"
#include "Export/Subtitles/AutoSubtitleStyle.h"
#include "Export/Subtitles/CaptionSegment.h"
#include "support/MediaFixtures.h"
#include "support/SubtitleReadBack.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace test;

// Writes captions out as SubRip, WebVTT, ASS and CSV and has other programs read the results, so
// that the exporter is not judged by its own idea of the formats. Captions are built by segment,
// exported to a string, and then either compared as text, parsed by libass in memory, or saved to
// a temporary directory for ffmpeg or Python. For the two drawn formats tests, pixels are counted
// at moments inside and outside the captions' spans.
CaptionSegment segment(const QString& text, qint64 start, qint64 end)
{
    CaptionSegment s;
    // Captions that start alike share an id, as both "Burned caption" ones do.
    s.id = text.left(8);
    s.text = text;
    s.startFrame = start;
    s.endFrame = end;
    return s;
}

// Milliseconds of a frame at 30000/1001, truncated.
qint64 ntscMs(qint64 frame)
{
    // Adding half the divisor before the whole-number division rounds to the nearest millisecond,
    // with halves going up: frame 45 lies at 1501.5 ms and gives 1502.
    return (frame * 1000 * 1001 * 2 + 30000) / 60000; // the nearest millisecond
}

// Rounding has to carry through all the units: frame 107892 at 29.97 is 3599.9964 s, which is
// 00:59:59,996 in milliseconds but a full hour in the hundredths that ASS uses. A rate of 0 counts
// as 1, so frame 45 is 45 s; a rate that is not a number counts as 30, giving 1.5 s; a negative
// frame gives zero.
TEST(SubtitleExport, TimecodesUseTheTimelinesExactRate)
{
    struct Case {
        qint64 frame;
        double rate;
        const char* srt;
        const char* ass;
    } cases[] = {
        {1800, 29.97, "00:01:00,060", "0:01:00.06"}, {107892, 29.97, "00:59:59,996", "1:00:00.00"},
        {130, 30, "00:00:04,333", "0:00:04.33"},     {89, 30, "00:00:02,967", "0:00:02.97"},
        {12, 24, "00:00:00,500", "0:00:00.50"},      {108000, 30, "01:00:00,000", "1:00:00.00"},
        {45, 0, "00:00:45,000", "0:00:45.00"},       {45, std::nan(""), "00:00:01,500", "0:00:01.50"},
        {-5, 30, "00:00:00,000", "0:00:00.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SubtitleExport::srtTime(c.frame, c.rate), QString::fromLatin1(c.srt)) << c.frame << " @ " << c.rate;
        EXPECT_EQ(SubtitleExport::assTime(c.frame, c.rate), QString::fromLatin1(c.ass)) << c.frame << " @ " << c.rate;
    }
}

TEST(SubtitleExport, SubRipAndWebVttReadBackByFfmpegWithEqualTimes)
{
    // Texts that could break a cue: an arrow as in a timing line, a blank line, which ends a cue,
    // markup, control characters, a very long line and no text at all. The string after \x01 is a
    // separate literal because b and e are hex digits and would be read into the escape.
    const QList<CaptionSegment> segments{
        segment(QStringLiteral("Hello there."), 0, 45),
        segment(QStringLiteral("A --> B then\n\nC"), 1800, 1890),
        segment(QStringLiteral("Fish & chips <b>not bold</b>"), 1900, 1990),
        segment(QStringLiteral("tab\there\x01"
                               "bell"),
                2000, 2100),
        segment(QString(10'000, QLatin1Char('x')), 2100, 2200),
        segment(QString(), 2200, 2300),
    };
    QTemporaryDir dir;
    for (const bool webVTT : {false, true}) {
        const QString text = webVTT ? SubtitleExport::vtt(segments, 29.97) : SubtitleExport::srt(segments, 29.97);
        const QString path = writeText(dir, webVTT ? QStringLiteral("c.vtt") : QStringLiteral("c.srt"), text);
        const QList<FfmpegSubtitleCue> cues = ffmpegCues(path);
        ASSERT_EQ(cues.size(), segments.size()) << text.left(400).toStdString();
        for (qsizetype i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(cues[i].startMs, ntscMs(segments[i].startFrame)) << i << (webVTT ? " vtt" : " srt");
            // The length is the difference of two rounded times, not a rounded length: frames 2200
            // to 2300 give 76743 - 73407 = 3336 ms, while 100 frames alone would round to 3337.
            EXPECT_EQ(cues[i].durationMs, ntscMs(segments[i].endFrame) - ntscMs(segments[i].startFrame)) << i;
        }
        EXPECT_EQ(cues[0].text, QStringLiteral("Hello there."));
        EXPECT_EQ(cues[1].text, QStringLiteral("A -> B then\nC"));
        EXPECT_EQ(cues[4].text.count(QLatin1Char('x')), 10'000);
    }
    EXPECT_TRUE(
        SubtitleExport::vtt(segments, 30).contains(QStringLiteral("Fish &amp; chips &lt;b&gt;not bold&lt;/b&gt;")));
    // With no captions SubRip is an empty text, while WebVTT still needs its header.
    EXPECT_EQ(SubtitleExport::srt({}, 30), QString());
    EXPECT_EQ(SubtitleExport::vtt({}, 30), QStringLiteral("WEBVTT\n\n"));
}

// Fixes the exact text, line ends included: SubRip ends with a newline, while WebVTT and CSV have
// none after their last caption. CSV times stand in quotes because they contain a comma. Frame 50
// at 30 is 1.6667 s, written 1,667.
TEST(SubtitleExport, TheWorkedExampleKeepsItsForm)
{
    const QList<CaptionSegment> segments{segment(QStringLiteral("Hello there."), 0, 45),
                                         segment(QStringLiteral("How are you?"), 50, 100)};
    EXPECT_EQ(SubtitleExport::srt(segments, 30),
              QStringLiteral("1\n00:00:00,000 --> 00:00:01,500\nHello there.\n\n2\n00:00:01,667 --> 00:00:03,333\n"
                             "How are you?\n"));
    EXPECT_EQ(SubtitleExport::vtt({segment(QStringLiteral("Hi"), 60, 130)}, 30),
              QStringLiteral("WEBVTT\n\n00:00:02.000 --> 00:00:04.333\nHi"));
    EXPECT_EQ(SubtitleExport::csv(segments, 30),
              QStringLiteral("Index,Start,End,Text\n1,\"00:00:00,000\",\"00:00:01,500\",\"Hello there.\"\n"
                             "2,\"00:00:01,667\",\"00:00:03,333\",\"How are you?\""));
    EXPECT_EQ(SubtitleExport::csv({}, 30), QStringLiteral("Index,Start,End,Text\n"));
}

TEST(SubtitleExport, AssIsReadAndDrawnByLibassOnlyWhileEachEventShows)
{
    AutoSubtitleStyle style;
    style.isBold = true;
    style.position = QStringLiteral("top");
    // Each text holds something ASS gives a meaning to: the comma parts the fields of an event,
    // braces open a style override, and a line break would end the event's line.
    const QList<CaptionSegment> segments{
        segment(QStringLiteral("First, with a comma"), 30, 90),
        segment(QStringLiteral("{\\i1}braces stay text"), 150, 210),
        segment(QStringLiteral("two\nlines"), 270, 330),
    };
    const QString script = SubtitleExport::ass(segments, 30, style, QSize(1280, 720));
    LibassScript ass(script);
    ASSERT_TRUE(ass.track());
    ASSERT_EQ(ass.track()->n_events, 3) << script.toStdString();
    ASSERT_EQ(ass.track()->n_styles, 2); // libass's own Default plus ours
    EXPECT_EQ(ass.track()->PlayResX, 1280);
    EXPECT_EQ(ass.track()->PlayResY, 720);
    // Found through the event's own index, since both styles in the track may go by the name
    // Default.
    const ASS_Style& ours = ass.track()->styles[ass.track()->events[0].Style];
    EXPECT_STREQ(ours.Name, "Default");
    EXPECT_NE(ours.Bold, 0);
    EXPECT_EQ(ours.Alignment, 6); // libass keeps the legacy numbering: 6 is top centre
    EXPECT_EQ(ours.BorderStyle, 3);
    for (int i = 0; i < 3; ++i) {
        const ASS_Event& e = ass.track()->events[i];
        // ASS times are in hundredths of a second, so 10 ms is the finest step they can hold.
        EXPECT_NEAR(double(e.Start), segments[i].startFrame * 1000.0 / 30, 10) << i;
        EXPECT_NEAR(double(e.Duration), (segments[i].endFrame - segments[i].startFrame) * 1000.0 / 30, 10) << i;
    }
    EXPECT_STREQ(ass.track()->events[0].Text, "First, with a comma");
    EXPECT_STREQ(ass.track()->events[2].Text, "two\\Nlines");
    for (int i = 0; i < 3; ++i) {
        // The mean of two frames at 30 a second is their sum divided by 60, in seconds: (30 + 90)
        // * 1000 / 60 = 2000 ms.
        const qint64 middle = (segments[i].startFrame + segments[i].endFrame) * 1000 / 60;
        EXPECT_GT(ass.coveredPixels(QSize(1280, 720), middle), 200) << "event " << i;
    }
    // The events show from 1 to 3 s, 5 to 7 s and 9 to 11 s, so these moments lie before, between
    // and after them.
    for (const qint64 between : {500, 4000, 8000, 12000})
        EXPECT_EQ(ass.coveredPixels(QSize(1280, 720), between), 0) << between << " ms";
    EXPECT_EQ(SubtitleExport::ass({}, 30, style, QSize()).count(QStringLiteral("Dialogue:")), 0);
}

TEST(SubtitleExport, AssBurnedByFfmpegShowsTextOnlyWhileEachEventShows)
{
    const QList<CaptionSegment> segments{segment(QStringLiteral("Burned caption one"), 15, 45),
                                         segment(QStringLiteral("Burned caption two"), 75, 105)};
    AutoSubtitleStyle style;
    // Without the box behind the text, the bright pixels counted below come from the lettering.
    style.backgroundOpacity = 0;
    QTemporaryDir dir;
    const QString path =
        writeText(dir, QStringLiteral("burn.ass"), SubtitleExport::ass(segments, 30, style, {640, 360}));
    const auto brightPixels = [&](double seconds) {
        const QString png = dir.filePath(QStringLiteral("f%1.png").arg(seconds));
        // As -ss stands after the input, ffmpeg decodes from the start and drops frames until that
        // time, so the subtitles filter sees the real times. The background has a grey value of
        // about 29, far below the 180 that counts as bright.
        const bool made =
            MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0x102030:s=640x360:r=30:d=4", "-vf",
                                   "subtitles=" + path, "-ss", QString::number(seconds), "-frames:v", "1", png});
        // -1 fails the checks for more than 100 pixels and those for exactly 0, so a failed ffmpeg
        // run cannot pass as an empty picture.
        if (!made)
            return qint64(-1);
        const QImage picture(png);
        qint64 bright = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                bright += qGray(picture.pixel(x, y)) > 180;
        return bright;
    };
    EXPECT_GT(brightPixels(1.0), 100);
    EXPECT_GT(brightPixels(3.0), 100);
    EXPECT_EQ(brightPixels(2.0), 0);
    EXPECT_EQ(brightPixels(0.2), 0);
}

TEST(SubtitleExport, CsvRowsKeepFourColumnsInPythonsReader)
{
    const QList<CaptionSegment> segments{
        segment(QStringLiteral("She said \"hi, there\""), 0, 30),
        segment(QStringLiteral("=SUM(A1:A2)"), 30, 60),
        segment(QStringLiteral("line one\nline two"), 60, 90),
        segment(QStringLiteral("-1, +2, @3"), 90, 120),
    };
    QTemporaryDir dir;
    const QString path = writeText(dir, QStringLiteral("c.csv"), SubtitleExport::csv(segments, 30));
    QProcess python;
    // newline='' hands the line breaks inside quoted fields to the csv module as they are. The
    // script prints the row count with the distinct column counts, then the texts of the first two
    // captions.
    python.start(QStringLiteral("python3"),
                 {"-c",
                  "import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                  "print(len(rows), sorted(set(len(r) for r in rows)))\nprint(rows[1][3])\nprint(rows[2][3])",
                  path});
    ASSERT_TRUE(python.waitForFinished(-1));
    // Trimming removes the last newline, which would otherwise split off an empty fourth line.
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(out.size(), 3) << python.readAllStandardError().toStdString();
    // The header and four captions make five rows, all of four columns, even with commas and a
    // line break in the texts.
    EXPECT_EQ(out[0], QStringLiteral("5 [4]"));
    EXPECT_EQ(out[1], QStringLiteral("She said \"hi, there\""));
    // The leading apostrophe makes a spreadsheet take the text as text and not as a formula;
    // Python's reader shows it as part of the field.
    EXPECT_EQ(out[2], QStringLiteral("'=SUM(A1:A2)"));
}

} // namespace
} // namespace oryn
