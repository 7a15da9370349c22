#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"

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
        {"vtt", u"1:00:01.500", 3601.5},
        {"vtt", u"100:00:00.001", 360000.001},
        {"vtt", u"00:00:01,000", std::nullopt},
        {"vtt", u"1:2:3:4", std::nullopt},
        // The WebVTT grammar: two-digit minutes and seconds up to 59, three-digit
        // thousandths, ASCII digits only; no signs, exponents or hexadecimal.
        {"vtt", u"00:60.000", std::nullopt},
        {"vtt", u"00:00:60.000", std::nullopt},
        {"vtt", u"00:60:00.000", std::nullopt},
        {"vtt", u"60:00.000", std::nullopt},
        {"vtt", u"0x0:01.000", std::nullopt},
        {"vtt", u"00:0x1.000", std::nullopt},
        {"vtt", u"00:01.5", std::nullopt},
        {"vtt", u"00:01.0000", std::nullopt},
        {"vtt", u"1:01.000", std::nullopt},
        {"vtt", u"-1:00:01.000", std::nullopt},
        {"vtt", u"00:01e1.000", std::nullopt},
        {"vtt", u"00:01.000x", std::nullopt},
        {"vtt", u"١٠:01.000", std::nullopt},
        // SCC counts frames of 29.97 video, ";" before the frames in drop-frame time.
        {"scc", u"01:00:00;15", 107907 * 1001.0 / 30000},
        {"scc", u"00:00:03:15", 105 * 1001.0 / 30000},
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
                                       "5\n00:00:09,000 --> 00:00:10,000 X1:10 X2:20\nposition\n\n"
                                       "6\n00:00:11,000 --> 00:00:12,000\n2001\n");
    // Position coordinates after the end time are dropped; the cue keeps its times.
    // Lines of digits under the timing line are text, the number above it is not.
    qsizetype skipped = 0;
    expectCues(parseSRTCaptions(srt, &skipped),
               {{"Hello there second line", 1.0, 4.5},
                {"1984 period form", 7.0, 8.0},
                {"position", 9.0, 10.0},
                {"2001", 11.0, 12.0}});
    EXPECT_EQ(skipped, 1) << "the cue without hours";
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

// A cue whose timestamps break the grammar is invalid: it is skipped, text and all,
// and counted, and the cues around it are read as usual.
TEST(CaptionFileParserTest, WebVttInvalidCuesAreSkippedAndCounted)
{
    const QString vtt = QStringLiteral("WEBVTT\n\n00:01.000 --> 00:02.000\nfirst\n\n"
                                       "00:61.000 --> 00:62.000\nsixty-one seconds\n\n"
                                       "0x0:03.000 --> 00:04.000\nhexadecimal\n\n"
                                       "00:05.000 --> 00:06.000\nlast\n");
    qsizetype skipped = 0;
    expectCues(parseVTTCaptions(vtt, &skipped), {{"first", 1.0, 2.0}, {"last", 5.0, 6.0}});
    EXPECT_EQ(skipped, 2);
}

TEST(CaptionFileParserTest, TtmlParagraphsAreReadWithClockAndOffsetTimes)
{
    const QString ttml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\"\n"
        "    xmlns:tts=\"http://www.w3.org/ns/ttml#styling\"\n"
        "    ttp:frameRate=\"30\" ttp:frameRateMultiplier=\"1000 1001\" ttp:tickRate=\"10000000\">\n"
        "  <body><div>\n"
        "    <p begin=\"00:00:01.500\" end=\"00:00:03.250\">Clock <span tts:fontStyle=\"italic\">time</span><br/>"
        "two lines</p>\n"
        "    <p begin=\"4s\" dur=\"1500ms\">Offset &amp; duration</p>\n"
        "    <p begin=\"00:00:10:15\" end=\"330f\">Frames</p>\n"
        "    <p begin=\"120000000t\" end=\"0.25m\">Ticks</p>\n"
        "    <p begin=\"banana\" end=\"00:00:20.000\">bad time</p>\n"
        "  </div>\n"
        "  <div begin=\"60s\"><p begin=\"1s\" end=\"2s\">Inside a timed div</p></div></body>\n"
        "</tt>\n");
    const double frame = 1001.0 / 30000;
    qsizetype skipped = 0;
    expectCues(parseTTMLCaptions(ttml, &skipped),
               {{"Clock time two lines", 1.5, 3.25},
                {"Offset & duration", 4.0, 5.5},
                {"Frames", 10 + 15 * frame, 330 * frame},
                {"Ticks", 12.0, 15.0},
                {"Inside a timed div", 61.0, 62.0}});
    EXPECT_EQ(skipped, 1);
}

TEST(CaptionFileParserTest, AssDialogueLinesAreReadInTheirFormatsOrder)
{
    const QString ass = QStringLiteral(
        "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\nFormat: Name, Fontname\nStyle: Default,Arial\n\n"
        "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
        "Dialogue: 0,0:00:01.50,0:00:03.00,Default,,0,0,0,,{\\i1}Hello{\\i0}, world\\Nsecond line\n"
        "Comment: 0,0:00:04.00,0:00:05.00,Default,,0,0,0,,not shown\n"
        "Dialogue: 0,0:00:0x.00,0:00:05.00,Default,,0,0,0,,bad time\n"
        "Dialogue: 0,1:00:00.25,1:00:02.00,Default,,0,0,0,,An hour\n");
    qsizetype skipped = 0;
    // The override blocks are the line's markup and stay in its text for the drawing
    // to read (the words show italic, without the tags).
    expectCues(parseASSCaptions(ass, &skipped),
               {{"{\\i1}Hello{\\i0}, world second line", 1.5, 3.0}, {"An hour", 3600.25, 3602.0}});
    EXPECT_EQ(skipped, 1);
    // SSA scripts name their fields differently.
    const QString ssa = QStringLiteral("[Events]\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, "
                                       "MarginV, Effect, Text\nDialogue: Marked=0,0:00:02.00,0:00:04.00,Default,"
                                       "NTP,0000,0000,0000,!Effect,SSA text\n");
    expectCues(parseASSCaptions(ssa), {{"SSA text", 2.0, 4.0}});
}

TEST(CaptionFileParserTest, OverlappingCuesStayAsTheFileHasThem)
{
    const QString srt = QStringLiteral("1\n00:00:01,000 --> 00:00:05,000\nLong\n\n"
                                       "2\n00:00:02,000 --> 00:00:03,000\nInside\n\n"
                                       "3\n00:00:00,500 --> 00:00:01,500\nEarlier\n");
    expectCues(parseSRTCaptions(srt), {{"Long", 1.0, 5.0}, {"Inside", 2.0, 3.0}, {"Earlier", 0.5, 1.5}});
}

// Each pair takes a frame of 29.97 video from its line's time; a pop-on caption shows
// from its end-of-caption code, and one still up at the end of the file lasts until
// 2 s after the last pair. One loaded but never shown is not a caption.
TEST(CaptionFileParserTest, SccSevenBitCodesBuildCaptions)
{
    const double frame = 1001.0 / 30000;
    const QString scc = QStringLiteral("Scenarist_SCC V1.0\n\n00:00:01:00\t1420 4865 6c6c 6f00\n\n"
                                       "00:00:03:15\t142f\n\n00:00:04:00\t1420 1137 1139 4100\n");
    expectCues(parseSCCCaptions(scc), {{"Hello", 105 * frame, 123 * frame + 2}});
}

// Files from caption tools store each byte with its odd-parity bit: 94 20 is 14 20.
TEST(CaptionFileParserTest, SccParityBitsAreClearedBeforeDecoding)
{
    const double frame = 1001.0 / 30000;
    const QString scc = QStringLiteral("Scenarist_SCC V1.0\n\n00:00:01:00\t9420 c8e5 ecec ef80\n\n"
                                       "00:00:02:00\t942f\n\n00:00:02:15\t942c\n");
    expectCues(parseSCCCaptions(scc), {{"Hello", 60 * frame, 75 * frame}});
}

// Pop-on captions loaded and shown on one line (codes sent twice, as broadcast files
// do): each shows from its end-of-caption pair until erased or replaced.
TEST(CaptionFileParserTest, SccPopOnCaptionsLastUntilErasedOrReplaced)
{
    const double frame = 1001.0 / 30000;
    const QString scc =
        QStringLiteral("Scenarist_SCC V1.0\r\n\r\n"
                       "00:00:01:00\t9420 9420 94ae 94ae 9452 9452 97a1 97a1 c8e5 ecec ef80 942f 942f\r\n\r\n"
                       "00:00:03:00\t942c 942c\r\n\r\n"
                       "00:00:04:00\t9420 9420 94d0 94d0 5468 e5f2 e580 942f 942f\r\n\r\n"
                       "00:00:05:15\t9420 9420 94d0 94d0 4e6f f780 942f 942f\r\n");
    expectCues(parseSCCCaptions(scc),
               {{"Hello", 41 * frame, 90 * frame},
                {"There", 127 * frame, 171 * frame},
                {"Now", 171 * frame, 172 * frame + 2}});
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
    QByteArray many = "WEBVTT\n\n";
    for (qsizetype i = 0; i <= CaptionFileReader::kMaxCues; ++i)
        many += "00:01.000 --> 00:02.000\nx\n\n";
    const struct {
        const char* name;
        QByteArray bytes;
        QString extension;
        Kind kind;
    } cases[] = {
        {"binary", QByteArray("\x00\x01\x02PK\x03\x04", 8), "srt", Kind::binary},
        {"binary with some text", QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\x00\x00\x01x\n", 37), "srt",
         Kind::binary},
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
    const QByteArray ttml = "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>"
                            "<p begin=\"00:00:01.000\" end=\"00:00:02.000\">Hi</p></div></body></tt>";
    for (const char* extension : {"itt", "TTML", "dfxp", "xml"})
        EXPECT_EQ(CaptionFileReader::parse(ttml, QString::fromLatin1(extension))->size(), 1) << extension;
    const QByteArray ass = "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                           "Text\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi\n";
    for (const char* extension : {"ass", "SSA"})
        EXPECT_EQ(CaptionFileReader::parse(ass, QString::fromLatin1(extension))->size(), 1) << extension;
}

// One stray control byte is a slip, not a binary file: it is dropped and the cues read.
TEST(CaptionFileReaderTest, AStrayControlByteDoesNotRefuseTheFile)
{
    static const char bytes[] = "1\n00:00:01,000 --> 00:00:02,000\nHel\x00lo\n\n"
                                "2\n00:00:03,000 --> 00:00:04,000\nvertical\vtab\n";
    const QByteArray srt(bytes, sizeof bytes - 1);
    const auto cues = CaptionFileReader::parse(srt, QStringLiteral("srt"));
    ASSERT_TRUE(cues) << int(cues.error().kind);
    ASSERT_EQ(cues->size(), 2);
    EXPECT_EQ(cues->at(0).text, QStringLiteral("Hello"));
    EXPECT_EQ(cues->at(1).text, QStringLiteral("vertical tab"));
    // UTF-16 text with its byte-order mark is text, though half its bytes are zero.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nCafé\r\n");
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const auto wide = CaptionFileReader::parse(utf16, QStringLiteral("srt"));
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->size(), 1);
    EXPECT_EQ(wide->at(0).text, QStringLiteral("Café"));
}

// An arrow in a caption's text never becomes a timing line, however many hyphens
// lead it.
TEST(CaptionFileReaderTest, ArrowsInTextStayText)
{
    const QList<CaptionCue> cues = {{QStringLiteral("a ---> b ----> c"), 1.0, 2.0, 0}};
    for (const char* extension : {"srt", "vtt"}) {
        QString written;
        const QByteArray file = CaptionFileWriter::write(
            QString::fromLatin1(extension) == u"srt" ? CaptionFormat::srt : CaptionFormat::vtt, cues, {}, &written);
        qsizetype skipped = 0;
        const auto back = CaptionFileReader::parse(file, written, &skipped);
        ASSERT_TRUE(back) << extension;
        EXPECT_EQ(skipped, 0) << file.toStdString();
        ASSERT_EQ(back->size(), 1) << file.toStdString();
        EXPECT_FALSE(back->at(0).text.contains(QStringLiteral("-->"))) << extension;
    }
}

// What the editor writes as iTT it reads back.
TEST(CaptionFileReaderTest, OurOwnIttReadsBack)
{
    // Stored text says its literal "&" and "<" by references; the file holds the
    // characters, and they come back as the same references.
    const QList<CaptionCue> cues = {{QStringLiteral("One & &lt;two>"), 1.5, 2.25, 0},
                                    {QStringLiteral("Two\nlines"), 3.0, 4.0, 0}};
    qsizetype skipped = 0;
    const auto back =
        CaptionFileReader::parse(CaptionFileWriter::itt(cues, QStringLiteral("en")), QStringLiteral("itt"), &skipped);
    ASSERT_TRUE(back);
    EXPECT_EQ(skipped, 0);
    expectCues(*back, {{"One & &lt;two>", 1.5, 2.25}, {"Two lines", 3.0, 4.0}});
    EXPECT_TRUE(CaptionFileWriter::itt(cues, QStringLiteral("en")).contains("One &amp; &lt;two"));
}

} // namespace
} // namespace oryn
