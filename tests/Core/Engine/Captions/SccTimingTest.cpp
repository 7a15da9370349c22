// SCC files follow CEA-608: 29.97 video frames in drop-frame time, pop-on captions
// loaded before they show, accented letters from the extended sets; and the reader
// decodes pop-on, roll-up and paint-on captions as a caption decoder shows them.
// ffmpeg's own SCC demuxer and CEA-608 decoder is the independent reader.

#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

constexpr double kFrame = 1001.0 / 30000.0;

/// The cues ffmpeg decodes from an SCC file, styling removed.
QList<CaptionCue> readByFfmpeg(const QByteArray& scc)
{
    const auto dir = makeTempDir();
    QFile in(dir->path() + u"/c.scc"_s);
    if (!in.open(QIODevice::WriteOnly) || in.write(scc) != scc.size())
        return {};
    in.close();
    const QString srt = dir->path() + u"/c.srt"_s;
    if (!MediaFixtures::ffmpeg({u"-i"_s, in.fileName(), srt}))
        return {};
    auto cues = CaptionFileReader::read(srt);
    if (!cues)
        return {};
    for (CaptionCue& c : *cues) {
        c.text.remove(QRegularExpression(u"<[^>]*>|\\{[^}]*\\}"_s));
        c.text = c.text.simplified();
    }
    return *cues;
}

/// The time of the SCC line that holds `word` first, as the file names it.
QString lineTimeOf(const QByteArray& scc, const char* word)
{
    for (const QByteArray& line : scc.split('\n'))
        if (const qsizetype tab = line.indexOf('\t'); tab > 0 && line.mid(tab + 1).startsWith(word))
            return QString::fromLatin1(line.left(tab));
    return {};
}

TEST(SccTiming, TimecodesAreDropFrameAt2997)
{
    const struct {
        const char16_t* text;
        qint64 frame;
    } cases[] = {
        {u"00:00:01:00", 30},
        {u"00:01:00;02", 1800},
        {u"00:10:00;00", 17982},
        {u"01:00:00;00", 107892},
        {u"01:00:00:00", 108000},
        {u"00:00:59;29", 1799},
        {u"00:00:00;00", 0},
        {u"10:00:00;00", 1078920},
        // Frames past the second's 30 count on from it, as other SCC readers take them.
        {u"00:00:00:30", 30},
        {u"00:00:01;45", 75},
        {u"00:00:01:120", 150},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionFileParser::parseSCCFrame(QString::fromUtf16(c.text)), c.frame)
            << QString::fromUtf16(c.text).toStdString();
    for (const char16_t* bad :
         {u"00:60:00:00", u"00:00:00:3", u"00:00:00:12345", u"0x:00:00:00", u"00:00:00", u"1:2:3:4", u"00:00:00:00 "})
        EXPECT_FALSE(CaptionFileParser::parseSCCFrame(QString::fromUtf16(bad)))
            << QString::fromUtf16(bad).toStdString();
    // A non-drop hour of labels is 3.6 s more than an hour of 29.97 video.
    EXPECT_NEAR(*CaptionFileParser::parseSCCTimecode(u"01:00:00:00"), 3603.6, 1e-9);
    EXPECT_NEAR(*CaptionFileParser::parseSCCTimecode(u"01:00:00;00"), 3599.9964, 1e-9);

    // Written in drop-frame time: an hour in is 01:00:00;00, and ffmpeg, which reads
    // the labels as clock time, finds the caption there too.
    const QByteArray scc = CaptionFileWriter::scc({{u"Early"_s, 10.0, 12.0, 0}, {u"An hour in"_s, 3600.0, 3602.0, 0}});
    EXPECT_EQ(lineTimeOf(scc, "942f"), u"00:00:10;00"_s) << scc.toStdString(); // frame 300 of 29.97
    EXPECT_TRUE(scc.contains("01:00:00;00\t942f 942f")) << scc.toStdString();
    EXPECT_TRUE(scc.contains("01:00:02;00\t942c 942c")) << scc.toStdString();
    const auto ffmpeg = readByFfmpeg(scc);
    ASSERT_EQ(ffmpeg.size(), 2);
    EXPECT_EQ(ffmpeg[1].text, u"An hour in"_s);
    EXPECT_NEAR(ffmpeg[1].start, 3600.0, 0.05);
    EXPECT_NEAR(ffmpeg[1].end, 3602.0, 0.05);
}

// A file whose time codes count frames past 29 (its writer counted frames from the
// second) is read as ffmpeg reads it, every caption at its place; a line whose time
// code does not read at all is left out alone and named, and the rest still reads.
TEST(SccTiming, FrameFieldsPastTheRateCountFromTheirSecond)
{
    const QByteArray scc = "Scenarist_SCC V1.0\n\n"
                           "00:00:00;40\t9420 9420 94ae 94ae 9452 9452 4f6e e580 942f 942f\n\n"
                           "00:00:01;45\t9420 9420 94ae 94ae 9452 9452 54f7 ef80 942f 942f\n\n"
                           "00:00:02;50\t9420 9420 94ae 94ae 9452 9452 5468 f2e5 e580 942f 942f\n\n"
                           "00:00:03;55\t9420 9420 94ae 94ae 9452 9452 46ef 75f2 942f 942f\n\n"
                           "00:00:05;00\t942c 942c\n";
    const auto ours = CaptionFileParser::parseSCCCaptions(QString::fromLatin1(scc));
    const auto ffmpeg = readByFfmpeg(scc);
    ASSERT_EQ(ours.size(), 4);
    ASSERT_EQ(ffmpeg.size(), 4);
    const char16_t* texts[] = {u"One", u"Two", u"Three", u"Four"};
    for (qsizetype i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours[i].text, QString::fromUtf16(texts[i]));
        EXPECT_EQ(ffmpeg[i].text, ours[i].text);
        // ffmpeg shows a caption at its line's time; ours from its end-of-caption
        // pair, the line's ninth (each pair a frame on from the line's time).
        EXPECT_NEAR(ffmpeg[i].start, ours[i].start - 8 * kFrame, 2 * kFrame);
    }
    EXPECT_NEAR(ours[0].start, (40 + 8) * kFrame, 1e-9); // the line's frame 40, its ninth pair
    EXPECT_NEAR(ours[1].start, (75 + 8) * kFrame, 1e-9);

    // A line whose time does not read is passed over with its line; the others read.
    QByteArray broken = scc;
    broken.replace("00:00:01;45", "00:0x:01;45");
    qsizetype skipped = 0;
    CaptionReadNotes notes;
    const auto read = CaptionFileReader::parse(broken, u"scc"_s, &skipped, &notes);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 3);
    EXPECT_EQ(read->at(1).text, u"Three"_s);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(notes.skippedLines, (QList<qsizetype>{5}));
    EXPECT_TRUE(notes.text().contains(u"line 5"_s)) << notes.text().toStdString();
}

TEST(SccTiming, PopOnCaptionsLoadBeforeTheyShow)
{
    const QList<CaptionCue> cues = {{u"First caption on two rows of text here, it is long"_s, 2.0, 4.0, 0},
                                    {u"Second right after"_s, 4.0, 5.0, 0},
                                    {u"Third after a gap"_s, 8.0, 9.5, 0}};
    const QByteArray scc = CaptionFileWriter::scc(cues);
    // Each display code starts a line at the caption's own time; loading comes first.
    QList<qint64> loads, shows, erases;
    for (const QByteArray& line : scc.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const qint64 frame = *CaptionFileParser::parseSCCFrame(QString::fromLatin1(line.left(tab)));
        const QByteArray words = line.mid(tab + 1);
        if (words.startsWith("9420"))
            loads.append(frame);
        if (words.startsWith("942f"))
            shows.append(frame);
        if (words.startsWith("942c"))
            erases.append(frame);
    }
    ASSERT_EQ(shows, (QList<qint64>{60, 120, 240})) << scc.toStdString();
    ASSERT_EQ(loads.size(), 3);
    EXPECT_LT(loads[0], 60 - 20) << "two rows and their text need more than 20 frames";
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_LT(loads[i], shows[i]);
    EXPECT_GE(loads[1], shows[0] + 2) << "the next caption loads only once the first shows";
    EXPECT_EQ(erases, (QList<qint64>{150, 285})) << "no erase where the next caption replaces one";

    // Our reader and ffmpeg's both show each caption from its time to its end.
    const auto ours = CaptionFileParser::parseSCCCaptions(QString::fromLatin1(scc));
    const auto ffmpeg = readByFfmpeg(scc);
    ASSERT_EQ(ours.size(), 3) << scc.toStdString();
    ASSERT_EQ(ffmpeg.size(), 3) << scc.toStdString();
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(ours[i].text, cues[i].text);
        EXPECT_EQ(ffmpeg[i].text, cues[i].text);
        EXPECT_NEAR(ours[i].start, cues[i].start, kFrame / 2);
        EXPECT_NEAR(ours[i].end, cues[i].end, kFrame / 2);
        EXPECT_NEAR(ffmpeg[i].start, cues[i].start, 0.05);
        EXPECT_NEAR(ffmpeg[i].end, cues[i].end, 0.05);
    }
}

TEST(SccTiming, AccentedLettersUseTheExtendedCharacterSets)
{
    const QString text = u"Café déjà vu: naïve Über straße ♪ Ç ñ Å ½ «oui»"_s;
    qsizetype unwritable = 0;
    const QByteArray scc = CaptionFileWriter::scc({{text, 3.0, 5.0, 0}}, &unwritable);
    EXPECT_EQ(unwritable, 0);
    // ï comes as i and then its extended code 12 39, which replaces it; à is one
    // of the special characters, which need no stand-in.
    EXPECT_TRUE(scc.contains("61e9 92b9 92b9")) << scc.toStdString();
    EXPECT_TRUE(scc.contains("dcea 9138 9138")) << scc.toStdString();
    const auto ours = CaptionFileParser::parseSCCCaptions(QString::fromLatin1(scc));
    ASSERT_EQ(ours.size(), 1);
    EXPECT_EQ(ours[0].text, text);
    const auto ffmpeg = readByFfmpeg(scc);
    ASSERT_EQ(ffmpeg.size(), 1);
    EXPECT_EQ(ffmpeg[0].text, text);
    // What no set holds is counted, and written as its plain letter where it has one.
    const QByteArray other = CaptionFileWriter::scc({{u"Ōhara 東京"_s, 1.0, 3.0, 0}}, &unwritable);
    EXPECT_EQ(unwritable, 3);
    EXPECT_EQ(CaptionFileParser::parseSCCCaptions(QString::fromLatin1(other)).value(0).text, u"Ohara"_s);
}

// Files from other tools: the shapes of pop-on, roll-up and paint-on captions.
TEST(SccTiming, PopOnRollUpAndPaintOnAreReadAsTheyShow)
{
    // Pop-on, the common way: erase the screen while the next caption loads.
    const QString popOn = u"Scenarist_SCC V1.0\n\n"
                          u"00:00:01:00\t9420 9420 942c 942c 94ae 94ae 9470 9470 c8e5 ecec ef80\n\n"
                          u"00:00:03:00\t942f 942f\n\n"
                          u"00:00:04:00\t9420 9420 94ae 94ae 9470 9470 57ef f2ec 6480 942c 942c 942f 942f\n\n"
                          u"00:00:06:00\t942c 942c\n"_s;
    const auto pop = CaptionFileParser::parseSCCCaptions(popOn);
    ASSERT_EQ(pop.size(), 2);
    EXPECT_EQ(pop[0].text, u"Hello"_s);
    EXPECT_NEAR(pop[0].start, 90 * kFrame, 1e-9);
    EXPECT_NEAR(pop[0].end, (120 + 9) * kFrame, 1e-9) << "erased by the second line's erase";
    EXPECT_EQ(pop[1].text, u"World"_s);
    EXPECT_NEAR(pop[1].start, (120 + 11) * kFrame, 1e-9) << "shown by its end of caption, eleven pairs in";
    EXPECT_NEAR(pop[1].end, 180 * kFrame, 1e-9);
    const auto ffmpeg = readByFfmpeg(popOn.toLatin1());
    ASSERT_EQ(ffmpeg.size(), 2);
    EXPECT_EQ(ffmpeg[0].text, u"Hello"_s);
    EXPECT_NEAR(ffmpeg[0].start, 3.0, 0.05);

    // Roll-up: each line a cue, until the next line starts or the screen is erased.
    const QString rollUp = u"Scenarist_SCC V1.0\n\n"
                           u"00:00:01:00\t9425 9425 94ad 94ad 9470 9470 4f6e e580\n\n"
                           u"00:00:02:00\t94ad 94ad 9470 9470 54f7 ef80\n\n"
                           u"00:00:03:00\t94ad 94ad 9470 9470 5468 f2e5 e580\n\n"
                           u"00:00:05:00\t942c 942c\n"_s;
    const auto roll = CaptionFileParser::parseSCCCaptions(rollUp);
    ASSERT_EQ(roll.size(), 3);
    const char16_t* lines[] = {u"One", u"Two", u"Three"};
    const qint64 firstCharacter[] = {36, 64, 94};
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(roll[i].text, QString::fromUtf16(lines[i]));
        EXPECT_NEAR(roll[i].start, double(firstCharacter[i]) * kFrame, 1e-9) << i;
    }
    EXPECT_NEAR(roll[0].end, roll[1].start, 1e-9);
    EXPECT_NEAR(roll[1].end, roll[2].start, 1e-9);
    EXPECT_NEAR(roll[2].end, 150 * kFrame, 1e-9);

    // Paint-on: shown as it is painted, at its own time, until erased.
    const QString paintOn = u"Scenarist_SCC V1.0\n\n"
                            u"00:00:02:00\t9429 9429 9470 9470 d061 e96e f4e5 6480\n\n"
                            u"00:00:04:00\t942c 942c\n\n"
                            u"00:00:06:00\t9429 9429 9470 9470 c167 61e9 6e80\n\n"
                            u"00:00:07:00\t942c 942c\n"_s;
    const auto paint = CaptionFileParser::parseSCCCaptions(paintOn);
    ASSERT_EQ(paint.size(), 2);
    EXPECT_EQ(paint[0].text, u"Painted"_s);
    EXPECT_NEAR(paint[0].start, 64 * kFrame, 1e-9);
    EXPECT_NEAR(paint[0].end, 120 * kFrame, 1e-9);
    EXPECT_EQ(paint[1].text, u"Again"_s);
    EXPECT_NEAR(paint[1].start, 184 * kFrame, 1e-9);
    EXPECT_NEAR(paint[1].end, 210 * kFrame, 1e-9);
}

// Paint-on captions replaced in place, with no erase between them: each screen is
// a caption of its own, the first as much as the last.
TEST(SccTiming, PaintOnTextPaintedOverKeepsEachScreen)
{
    const QString head = u"Scenarist_SCC V1.0\n\n00:00:01:00\t9429 9429 94d0 94d0 c8e5 ecec ef80\n\n"_s;
    const struct {
        const char* name;
        QString next; // the line at 00:00:03:00
        QStringList texts;
    } cases[] = {
        {"painted over", u"9429 9429 94d0 94d0 d7ef f2ec 6480"_s, {u"Hello"_s, u"World"_s}},
        {"deleted to the end of the row, then painted", u"94d0 94d0 9424 9424 c1e2 e380"_s, {u"Hello"_s, u"Abc"_s}},
        {"backspaced", u"94a1 94a1 94a1 94a1"_s, {u"Hello"_s, u"Hel"_s}},
        {"added to, nothing replaced", u"2080 d7ef f2ec 6480"_s, {u"Hello World"_s}},
    };
    for (const auto& c : cases) {
        const QString scc = head + u"00:00:03:00\t"_s + c.next + u"\n\n00:00:05:00\t942c 942c\n"_s;
        const auto cues = CaptionFileParser::parseSCCCaptions(scc);
        QStringList texts;
        for (const CaptionCue& cue : cues)
            texts.append(cue.text);
        EXPECT_EQ(texts, c.texts) << c.name;
        if (cues.size() != 2)
            continue;
        // The first screen shows from its first letter until the change; the second
        // from the change until the erase.
        EXPECT_NEAR(cues[0].start, 34 * kFrame, 1e-9) << c.name;
        EXPECT_EQ(cues[0].end, cues[1].start) << c.name;
        EXPECT_GT(cues[1].start, 90 * kFrame - 1e-9) << c.name;
        EXPECT_LT(cues[1].start, 100 * kFrame) << c.name;
        EXPECT_NEAR(cues[1].end, 150 * kFrame, 1e-9) << c.name;
    }
}

// Every switch between the three caption modes, as a caption decoder shows it: to
// roll-up the screen is erased first (the caption on it ends there, whole); to
// pop-on what shows stays until the loaded caption replaces it; to paint-on what
// shows stays until the first painted letter changes the screen.
TEST(SccTiming, EverySwitchBetweenCaptionModesKeepsWhatShowed)
{
    // Each line's first code acts on the frame the line names: 1 s is frame 30,
    // 3 s frame 90, 5 s frame 150; each further pair is one frame on.
    const QString popOn = u"9420 9420 94ae 94ae 9470 9470 c8e5 ecec ef80 942f 942f"_s; // "Hello", shown at +9
    const QString rollUp = u"9425 9425 94ad 94ad 9470 9470 4f6e e580"_s; // "One" from +6
    const QString rollUpTwo = u"9425 9425 94ad 94ad 9470 9470 54f7 ef80"_s; // "Two" from +6
    const QString paintOn = u"9429 9429 9470 9470 d061 e96e f4e5 6480"_s; // "Painted" from +4
    const QString paintAbove = u"9429 9429 1370 1370 d061 e96e f4e5 6480"_s; // on row 13, from +4
    const struct {
        const char* name;
        QString first; // at 1 s
        QString second; // at 3 s
        QList<CaptionCue> cues;
    } cases[] = {
        {"pop-on to roll-up", popOn, rollUpTwo, {{u"Hello"_s, 39, 90, 0}, {u"Two"_s, 96, 150, 0}}},
        {"paint-on to roll-up", paintOn, rollUpTwo, {{u"Painted"_s, 34, 90, 0}, {u"Two"_s, 96, 150, 0}}},
        {"roll-up to pop-on", rollUp, popOn, {{u"One"_s, 36, 99, 0}, {u"Hello"_s, 99, 150, 0}}},
        {"paint-on to pop-on", paintOn, popOn, {{u"Painted"_s, 34, 99, 0}, {u"Hello"_s, 99, 150, 0}}},
        {"roll-up to paint-on", rollUp, paintAbove, {{u"One"_s, 36, 94, 0}, {u"Painted One"_s, 94, 150, 0}}},
        {"pop-on to paint-on", popOn, paintAbove, {{u"Hello"_s, 39, 94, 0}, {u"Painted Hello"_s, 94, 150, 0}}},
        {"roll-up to roll-up", rollUp, rollUpTwo, {{u"One"_s, 36, 96, 0}, {u"Two"_s, 96, 150, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString scc = u"Scenarist_SCC V1.0\n\n00:00:01:00\t"_s + c.first + u"\n\n00:00:03:00\t"_s + c.second
            + u"\n\n00:00:05:00\t942c 942c\n"_s;
        const auto cues = CaptionFileParser::parseSCCCaptions(scc);
        ASSERT_EQ(cues.size(), c.cues.size());
        for (qsizetype i = 0; i < cues.size(); ++i) {
            EXPECT_EQ(cues[i].text, c.cues[i].text) << i;
            EXPECT_NEAR(cues[i].start, c.cues[i].start * kFrame, 1e-9) << i;
            EXPECT_NEAR(cues[i].end, c.cues[i].end * kFrame, 1e-9) << i;
        }
    }
}

} // namespace
