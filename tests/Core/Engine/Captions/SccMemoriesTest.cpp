// A CEA-608 decoder keeps two caption memories, the one on screen and the one a
// pop-on caption loads into, each with its own cursor. Public SCC files are read
// here caption by caption against what two independent readers make of them:
// pycaption (its own test expectations, copied beside the files) and ffmpeg's
// SCC demuxer and CEA-608 decoder (run on each file here).

#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Platform/Media/CaptionMarkup.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

constexpr double kFrame = 1001.0 / 30000.0;

QString fixturePath(const char* name)
{
    return buildDir() + u"/fixtures/captions/scc/"_s + QString::fromLatin1(name);
}

QByteArray fixture(const char* name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The cues ffmpeg decodes from an SCC file: its styling tags and hard spaces
/// removed, rows joined with one space, its typographic apostrophe for the
/// file's 0x27 written as the apostrophe the character set names.
QList<CaptionCue> readByFfmpeg(const char* name)
{
    const auto dir = makeTempDir();
    const QString srt = dir->path() + u"/c.srt"_s;
    if (!MediaFixtures::ffmpeg({u"-i"_s, fixturePath(name), srt}))
        return {};
    auto cues = CaptionFileReader::read(srt);
    if (!cues)
        return {};
    static const QRegularExpression styling(u"</?(font|i|b|u)\\b[^>]*>|\\{\\\\[^}]*\\}|\\\\h"_s);
    for (CaptionCue& c : *cues) {
        c.text.remove(styling);
        c.text.replace(u'\u2019', u'\'');
        // Rows are joined with one space; a non-breaking space stays what it is.
        static const QRegularExpression blanks(u"[ \\t\\r\\n]+"_s);
        c.text = c.text.replace(blanks, u" "_s).trimmed();
    }
    return *cues;
}

/// The line a frame lies on (the last whose time is not later): its frame and
/// its time code read as ffmpeg's SCC demuxer reads it, as clock time (hours,
/// minutes, seconds and thirtieths), where ours counts frames of 29.97 video.
struct LineTime {
    qint64 frame = 0;
    double clock = 0;
};

LineTime lineOf(const QByteArray& scc, qint64 frame)
{
    static const QRegularExpression code(u"^(\\d\\d):(\\d\\d):(\\d\\d)[:;](\\d\\d)\\s"_s);
    LineTime best;
    for (const QByteArray& raw : scc.split('\n')) {
        const QString line = QString::fromLatin1(raw.trimmed()) + u' ';
        const auto match = code.match(line);
        if (!match.hasMatch())
            continue;
        const auto at = CaptionFileParser::parseSCCFrame(line.left(11));
        if (!at || *at > frame || *at < best.frame)
            continue;
        best = {*at,
                match.captured(1).toInt() * 3600.0 + match.captured(2).toInt() * 60.0 + match.captured(3).toInt()
                    + match.captured(4).toInt() / 30.0};
    }
    return best;
}

/// Texts as compared with pycaption's: the transparent space (11 39) is a
/// non-breaking space here, as in ffmpeg, and a space in pycaption's expectations.
QString compared(QString text)
{
    return text.replace(QChar(0x00A0), u' ');
}

/// One caption as pycaption's tests give it: its lines joined with one space,
/// and, where its tests state them, its times.
struct PycaptionCaption {
    const char16_t* text;
    std::optional<double> start = std::nullopt;
    std::optional<double> end = std::nullopt;
};

struct Sample {
    const char* file;
    bool dropFrame;
    QList<PycaptionCaption> captions;
    /// ffmpeg's buffered decoder makes a paint-on caption an event only when it is
    /// erased, timed from there: of these captions only its text is compared.
    QList<qsizetype> paintedOn = {};
    /// The last caption is still on screen at the end of the file: neither reader
    /// has an end for it (ours gives 2 s after the last time code, ffmpeg another).
    bool lastOpen = false;
};

/// pycaption's readings, from its tests (tests/test_scc.py); their times are in
/// microseconds there.
QList<Sample> samples()
{
    return {
        {"pop_on.scc",
         false,
         {{u"( clock ticking )", 9.743066666666664, 12.278933333333332},
          {u"MAN: When we think of \"E equals m c-squared\",", 14.748066666666666, 16.916899999999996},
          {u"we have this vision of Einstein", 16.916899999999996, 18.651966666666664},
          {u"as an old, wrinkly man with white hair.", 18.651966666666664, 20.787433333333332},
          {u"MAN 2: E equals m c-squared is not about an old Einstein.", 20.787433333333332, 26.659966666666664},
          {u"MAN 2: It's all about an eternal Einstein.", 26.659966666666664, 32.132100000000004},
          {u"<LAUGHING & WHOOPS!>", 32.132100000000004, 36.169466666666664}}},
        // The third caption loads after an end-of-caption with no erase between.
        {"duplicate_special_characters.scc",
         true,
         {{u"®°½¿™¢£♪à èâêîôû"}, {u"®°½¿™¢£♪à èâêîôû"}, {u"®°AA½¿™¢£♪à èâêAAîôû"}},
         {},
         true},
        {"duplicate_tab_offset.scc",
         false,
         {{u"[Radio reporter] The I-10 Santa Monica Freeway westbound is jammed,"},
          {u"due to a three-car accident blocking lanes 1 and 2"}},
         {},
         true},
        // Paint-on first, then pop-on captions that resume loading mid-load.
        {"multiple_formats.scc",
         true,
         {{u"(Client's Voice) Remember that degree you got in taxation?"},
          {u"(Danny) Of course you don't because you didn't!"},
          {u"Your job isn't doing hard work..."},
          {u"...it's making them do hard work..."},
          {u"...and getting paid for it."},
          {u"(VO) Snap and sort your expenses to save over $4,600 at tax time."},
          {u"QUICKBOOKS. BACKING YOU."}},
         {0}},
        // The second caption loads over a memory that showed the first.
        {"with_extended_characters.scc", false, {{u"MÄRTHA:"}, {u"JUNIOR: ¡Yum! Ya me siento mucho mejor."}}, {}, true},
        {"no_positioning_at_all.scc", true, {{u"REAB"}, {u"ER.."}}},
        // Seven captions placed by tab offsets, each loaded while the one before shows.
        {"tab_offset.scc",
         true,
         {{u"NARRATOR: The world of work is changing."},
          {u"BYRON AUGUSTE: The future"},
          {u"is going to be very different than the past."},
          {u"NARRATOR: Robotics and artificial intelligence"},
          {u"are on the rise."},
          {u"KAI-FU LEE: We're building systems"},
          {u"that can directly replace human jobs and tasks."}},
         {},
         true},
        // pycaption gives the three rows of this one screen as three captions of
        // the same times (00:01:35.633 to 00:01:40.833).
        {"start_and_end_time_the_same.scc", true, {{u"cb ba ab", 95.633, 100.833}}},
        {"mid_row_before_text_pop.scc", false, {{u"AB AB"}}, {}, true},
        {"spaces_at_eol_pop.scc", false, {{u"AB AB AB"}}, {}, true},
    };
}

// The fault this suite was written for, step by step: the second caption loads
// into the memory the first was loaded in, the third into the one that showed
// the first, each from the start of its row, with nothing of what it held before.
TEST(SccMemories, ResumeCaptionLoadingEmptiesTheMemoryItLoadsInto)
{
    const auto cues = CaptionFileParser::parseSCCCaptions(
        QString::fromUtf8("Scenarist_SCC V1.0\n\n"
                          "00:00:01:00\t9420 9470 c1c1 c1c1 c1c1 c1c1 942f\n\n" // AAAAAAAA, no erase after
                          "00:00:02:00\t9420 4242 942f\n\n" // BB into the other memory, its cursor at the row's start
                          "00:00:03:00\t9420 4343 942f\n\n" // CC where AAAAAAAA was: emptied first
                          "00:00:04:00\t9420 9470 4444 9420 4545 942f\n\n" // a repeated load code keeps DD
                          "00:00:05:00\t942c\n"));
    ASSERT_EQ(cues.size(), 4);
    EXPECT_EQ(cues[0].text, u"AAAAAAAA"_s);
    EXPECT_EQ(cues[1].text, u"BB"_s);
    EXPECT_EQ(cues[2].text, u"CC"_s);
    EXPECT_EQ(cues[3].text, u"DDEE"_s);
    EXPECT_NEAR(cues[2].start, (90 + 2) * kFrame, 1e-9);
    EXPECT_NEAR(cues[2].end, (120 + 5) * kFrame, 1e-9) << "until the next caption replaces it";

    // Each memory keeps its cursor: loading a caption into one memory does not
    // move the cursor of the one on screen, so painting on the screen goes on
    // where its own caption ended.
    const auto placed = CaptionFileParser::parseSCCCaptions(
        QString::fromUtf8("Scenarist_SCC V1.0\n\n"
                          "00:00:01:00\t94ae 9420 91d0 c1c1 942f\n\n" // AA on row 1, shown
                          "00:00:02:00\t9420 9470 4242\n\n" // BB loading on row 15, not shown
                          "00:00:03:00\t9429 4343\n\n" // paint-on: CC after AA on the screen
                          "00:00:04:00\t942c\n"));
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[0].text, u"AA"_s);
    EXPECT_EQ(placed[1].text, u"AACC"_s) << "painted at the shown memory's own cursor";
    EXPECT_NEAR(placed[1].start, (90 + 1) * kFrame, 1e-9);
    EXPECT_NEAR(placed[1].end, 120 * kFrame, 1e-9);
}

TEST(SccMemories, PublicSamplesReadAsPycaptionAndFfmpegReadThem)
{
    for (const Sample& sample : samples()) {
        SCOPED_TRACE(sample.file);
        const QByteArray scc = fixture(sample.file);
        ASSERT_FALSE(scc.isEmpty());
        const auto ours = CaptionFileParser::parseSCCCaptions(QString::fromUtf8(scc));
        const auto ffmpeg = readByFfmpeg(sample.file);
        ASSERT_EQ(ours.size(), sample.captions.size());
        ASSERT_EQ(ffmpeg.size(), sample.captions.size());
        for (qsizetype i = 0; i < ours.size(); ++i) {
            SCOPED_TRACE(i);
            const PycaptionCaption& expected = sample.captions[i];
            // The words each caption shows: SCC's "<" and "&" are characters, stored
            // as references (ffmpeg's SubRip holds them bare, its styling removed above).
            const QString shown = CaptionMarkup::read(ours[i].text).text;
            EXPECT_EQ(compared(shown), QString::fromUtf16(expected.text));
            EXPECT_EQ(ffmpeg[i].text, shown);
            // pycaption counts a caption from the pair that shows it, one frame a
            // pair from its line's time, as we do; it reads drop-frame time codes
            // as clock time, within a frame of the frames they count.
            const double pycaptionSlack = sample.dropFrame ? 1.5 * kFrame : 1e-6;
            if (expected.start) {
                EXPECT_NEAR(ours[i].start, *expected.start, pycaptionSlack);
            }
            // A caption erased right before the next shows ("942c 942c 942f 942f")
            // ends in pycaption where the next begins; here at the erase, which
            // takes it off the screen that much earlier (two frames there).
            if (expected.end) {
                EXPECT_LE(ours[i].end, *expected.end + pycaptionSlack);
                EXPECT_GE(ours[i].end, *expected.end - 2 * kFrame - pycaptionSlack);
            }
            // ffmpeg names a caption at a moment of the line that holds the pair
            // that shows it: from that line's time up to the pair.
            // (ffmpeg writes its times a few milliseconds early.)
            const auto within = [&](double ffmpegTime, double ourTime, const char* what) {
                const auto frame = qint64(std::llround(ourTime / kFrame));
                const LineTime line = lineOf(scc, frame);
                EXPECT_GE(ffmpegTime, line.clock - 0.01) << what;
                EXPECT_LE(ffmpegTime, line.clock + double(frame - line.frame) / 30.0 + 0.01) << what;
            };
            if (sample.paintedOn.contains(i))
                continue;
            within(ffmpeg[i].start, ours[i].start, "start");
            if (!(sample.lastOpen && i == ours.size() - 1))
                within(ffmpeg[i].end, ours[i].end, "end");
        }
    }
}

} // namespace
