#include "Core/Engine/CaptionFileParser.h"
#include "Core/Engine/CaptionFileReader.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cmath>

namespace oryn {
namespace {

using namespace CaptionFileParser;

void expectCues(const QList<CaptionCue>& actual, const QList<CaptionCue>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].text, expected[i].text) << "cue " << i;
        EXPECT_NEAR(actual[i].start, expected[i].start, 1e-9) << "cue " << i;
        EXPECT_NEAR(actual[i].end, expected[i].end, 1e-9) << "cue " << i;
    }
}

struct TimecodeCase {
    const char* reader;
    const char16_t* text;
    std::optional<double> seconds;
};

TEST(CaptionFileParserTest, TimecodesReadTheirOwnFormsOnly)
{
    const TimecodeCase cases[] = {
        {"srt", u"00:00:01,5", 1.5},
        {"srt", u"00:00:01,050", 1.05},
        {"srt", u"00:00:01.000", 1.0},
        {"srt", u"  00:01:02,000\t", 62.0},
        {"srt", u"00:01,000", std::nullopt},
        {"srt", u"00:00: 01,000", std::nullopt},
        {"srt", u"00:75:00,000", 4500.0},
        {"srt", u"-1:00:00,000", -3600.0},
        {"vtt", u"00:01.000 align:start", 1.0},
        {"vtt", u"01:00:01.500", 3601.5},
        {"vtt", u"00:00:01,000", std::nullopt},
        {"vtt", u"1:2:3:4", std::nullopt},
        {"scc", u"01:00:00;15", 3600.5},
        {"scc", u"00:00:03:15", 3.5},
        {"scc", u"00:00:03", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const std::string reader = c.reader;
        const auto got = reader == "srt" ? parseSRTTimecode(text)
            : reader == "vtt"            ? parseVTTTimecode(text)
                                         : parseSCCTimecode(text);
        ASSERT_EQ(got.has_value(), c.seconds.has_value()) << c.reader << " " << text.toStdString();
        if (got) {
            EXPECT_NEAR(*got, *c.seconds, 1e-9) << c.reader << " " << text.toStdString();
        }
    }
}

TEST(CaptionFileParserTest, SubRipBlocksGiveCuesWithTheirLinesJoined)
{
    const QString srt = QStringLiteral("1\n00:00:01,000 --> 00:00:04,500\nHello there\nsecond line\n\n"
                                       "2\n00:00:05,000 --> 00:00:06,000\n\n" // timing but no text
                                       "3\n00:01,000 --> 00:02,000\nno hours\n\n"
                                       "4\n00:00:07.000 --> 00:00:08.000\n1984\nperiod form\n\n"
                                       "5\n00:00:09,000 --> 00:00:10,000 X1:10 X2:20\nposition\n");
    // Position coordinates after the end time are dropped; the cue keeps its times.
    expectCues(parseSRTCaptions(srt),
               {{"Hello there second line", 1.0, 4.5}, {"period form", 7.0, 8.0}, {"position", 9.0, 10.0}});
}

// Files saved on Windows end lines in CR LF and often start with a byte-order mark.
TEST(CaptionFileParserTest, SubRipAndWebVttReadCrLfAndByteOrderMark)
{
    const QString srt = QStringLiteral("\uFEFF1\r\n00:00:01,000 --> 00:00:02,000\r\nFirst\r\n\r\n"
                                       "2\r\n00:00:03,000 --> 00:00:04,000\r\nSecond\r\nline\r\n");
    expectCues(parseSRTCaptions(srt), {{"First", 1.0, 2.0}, {"Second line", 3.0, 4.0}});

    const QString vtt = QStringLiteral("\uFEFFWEBVTT\r\n\r\n00:01.000 --> 00:02.000\r\nOne\r\n\r\n"
                                       "00:03.000 --> 00:04.000\r\nTwo\r\n");
    expectCues(parseVTTCaptions(vtt), {{"One", 1.0, 2.0}, {"Two", 3.0, 4.0}});

    const QString oldMac = QStringLiteral("1\r00:00:01,000 --> 00:00:02,000\rCR only\r\r");
    expectCues(parseSRTCaptions(oldMac), {{"CR only", 1.0, 2.0}});
}

TEST(CaptionFileParserTest, WebVttSkipsHeadersAndIdentifiersAndKeepsMarkup)
{
    const QString vtt = QStringLiteral("WEBVTT\n\nNOTE a comment\n\ncue-1\n00:01.000 --> 00:04.000 align:start\n"
                                       "<v Ann>Hello</v>\n00:05.000 --> 00:06.000\nnext without blank\n\n"
                                       "00:00:07,000 --> 00:00:08,000\ncommas are not VTT\n");
    expectCues(parseVTTCaptions(vtt), {{"<v Ann>Hello</v>", 1.0, 4.0}, {"next without blank", 5.0, 6.0}});
}

TEST(CaptionFileParserTest, OverlappingCuesStayAsTheFileHasThem)
{
    const QString srt = QStringLiteral("1\n00:00:01,000 --> 00:00:05,000\nLong\n\n"
                                       "2\n00:00:02,000 --> 00:00:03,000\nInside\n\n"
                                       "3\n00:00:00,500 --> 00:00:01,500\nEarlier\n");
    expectCues(parseSRTCaptions(srt), {{"Long", 1.0, 5.0}, {"Inside", 2.0, 3.0}, {"Earlier", 0.5, 1.5}});
}

TEST(CaptionFileParserTest, SccSevenBitCodesBuildCaptions)
{
    const QString scc = QStringLiteral("Scenarist_SCC V1.0\n\n00:00:01:00\t1420 4865 6c6c 6f00\n\n"
                                       "00:00:03:15\t142f\n\n00:00:04:00\t1420 1137 1139 4100\n");
    // The second caption is never ended: it lasts 2 s past the last timecode.
    expectCues(parseSCCCaptions(scc), {{"Hello", 1.0, 3.5}, {"\u266AA", 4.0, 6.0}});
}

// Files from caption tools store each byte with its odd-parity bit: 94 20 is 14 20.
TEST(CaptionFileParserTest, SccParityBitsAreClearedBeforeDecoding)
{
    const QString scc = QStringLiteral("Scenarist_SCC V1.0\n\n00:00:01:00\t9420 c8e5 ecec ef80\n\n"
                                       "00:00:02:00\t942f\n");
    expectCues(parseSCCCaptions(scc), {{"Hello", 1.0, 2.0}});
}

// The usual pop-on layout: each caption is loaded and shown on one line (codes sent
// twice, as broadcast files do), and erased later.
TEST(CaptionFileParserTest, SccPopOnCaptionsLastUntilErasedOrReplaced)
{
    const QString scc =
        QStringLiteral("Scenarist_SCC V1.0\r\n\r\n"
                       "00:00:01:00\t9420 9420 94ae 94ae 9452 9452 97a1 97a1 c8e5 ecec ef80 942f 942f\r\n\r\n"
                       "00:00:03:00\t942c 942c\r\n\r\n"
                       "00:00:04:00\t9420 9420 94d0 94d0 5468 e5f2 e580 942f 942f\r\n\r\n"
                       "00:00:05:15\t9420 9420 94d0 94d0 4e6f f780 942f 942f\r\n");
    expectCues(parseSCCCaptions(scc), {{"Hello", 1.0, 3.0}, {"There", 4.0, 5.5}, {"Now", 5.5, 7.5}});
}

TEST(CaptionFileParserTest, NothingReadableGivesNoCues)
{
    EXPECT_TRUE(parseSRTCaptions(u"just some text\n\nmore").isEmpty());
    EXPECT_TRUE(parseVTTCaptions(u"WEBVTT\n").isEmpty());
    EXPECT_TRUE(parseSCCCaptions(u"Scenarist_SCC V1.0\nrubbish").isEmpty());
}

TEST(CaptionFileReaderTest, HostileTextIsRefusedAsAWhole)
{
    using Kind = CaptionFileError::Kind;
    QByteArray nested = "1\n00:00:01,000 --> 00:00:02,000\n";
    for (int i = 0; i < 200; ++i)
        nested += "<i>";
    nested += "deep\n";
    QByteArray many;
    for (qsizetype i = 0; i <= CaptionFileReader::kMaxCues; ++i)
        many += "00:01.000 --> 00:02.000\nx\n\n";
    const struct {
        const char* name;
        QByteArray bytes;
        QString extension;
        Kind kind;
    } cases[] = {
        {"binary", QByteArray("\x00\x01\x02PK\x03\x04", 8), "srt", Kind::binary},
        {"not utf-8", QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\xff\xfe caf\xe9\n"), "srt", Kind::unreadable},
        {"nested tags", nested, "srt", Kind::nestedTooDeep},
        {"too many cues", many, "vtt", Kind::tooManyCues},
        {"huge", QByteArray(CaptionFileReader::kMaxBytes + 1, 'a'), "srt", Kind::tooLarge},
    };
    for (const auto& c : cases) {
        const auto result = CaptionFileReader::parse(c.bytes, c.extension);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().kind, c.kind) << c.name;
        EXPECT_FALSE(result.error().description().isEmpty());
    }
    EXPECT_EQ(CaptionFileReader::tagDepth(QStringLiteral("<i><b>x</b></i><00:00:01.000><u>y</u>")), 2);
}

TEST(CaptionFileReaderTest, TheExtensionChoosesTheReaderIgnoringCase)
{
    const QByteArray vtt = "WEBVTT\n\n00:01.000 --> 00:02.000\nHi\n";
    EXPECT_EQ(CaptionFileReader::parse(vtt, QStringLiteral("VTT"))->size(), 1);
    EXPECT_TRUE(CaptionFileReader::parse(vtt, QStringLiteral("txt"))->isEmpty()); // read as SubRip
}

} // namespace
} // namespace oryn
