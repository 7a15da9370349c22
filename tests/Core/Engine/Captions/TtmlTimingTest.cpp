// TTML timing as the documents of other tools use it: paragraphs with only a
// begin, timed spans inside a paragraph, and sequential time containers.

#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringEncoder>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

QString document(const QString& body, const QString& bodyAttributes = {})
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\">\n<body"_s
        + bodyAttributes + u">\n"_s + body + u"\n</body>\n</tt>\n"_s;
}

constexpr double kProgrammeEnd = CaptionCue::kUntilProgrammeEnd;

struct Expected {
    const char16_t* text;
    double start;
    double end;
};

struct Case {
    const char* name;
    QString ttml;
    QList<Expected> cues;
};

void expectCues(const Case& c)
{
    qsizetype skipped = 0;
    const QList<CaptionCue> cues = CaptionFileParser::parseTTMLCaptions(c.ttml, &skipped);
    EXPECT_EQ(skipped, 0) << c.name;
    ASSERT_EQ(cues.size(), c.cues.size()) << c.name;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(cues[i].text, QString::fromUtf16(c.cues[i].text)) << c.name << ", cue " << i;
        EXPECT_NEAR(cues[i].start, c.cues[i].start, 1e-9) << c.name << ", cue " << i;
        if (c.cues[i].end == kProgrammeEnd)
            EXPECT_TRUE(cues[i].endsWithProgramme()) << c.name << ", cue " << i << ": " << cues[i].end;
        else
            EXPECT_NEAR(cues[i].end, c.cues[i].end, 1e-9) << c.name << ", cue " << i;
    }
}

TEST(TtmlTiming, CuesShowAsTheDocumentTimesThem)
{
    const Case cases[] = {
        {"a begin alone lasts until the next paragraph, the last until its division ends",
         document(u"<div begin=\"10s\" end=\"20s\">\n<p begin=\"0s\">One</p>\n<p begin=\"3s\">Two</p>\n"
                  u"<p begin=\"6s\">Three</p>\n</div>"_s),
         {{u"One", 10, 13}, {u"Two", 13, 16}, {u"Three", 16, 20}}},
        // The document of an untimed body ends with the programme it captions: only
        // the importer knows where that is.
        {"with nothing after it and no timed ancestor, a begin alone lasts until the programme ends",
         document(u"<div><p begin=\"1s\" end=\"2s\">Timed</p><p begin=\"5s\">Open</p></div>"_s),
         {{u"Timed", 1, 2}, {u"Open", 5, kProgrammeEnd}}},
        {"a begin alone that the next paragraph does not follow runs to its division's end",
         document(u"<div end=\"9s\"><p begin=\"4s\">Late</p><p begin=\"1s\" end=\"2s\">Early</p></div>"_s),
         {{u"Late", 4, 9}, {u"Early", 1, 2}}},
        {"timed spans split a paragraph where what shows changes",
         document(u"<div><p begin=\"0s\" end=\"6s\">Hello <span begin=\"2s\">world</span></p>\n"
                  u"<p begin=\"10s\" end=\"20s\"><span begin=\"0s\" end=\"5s\">One</span>"
                  u"<span begin=\"5s\" end=\"10s\">Two</span></p></div>"_s),
         {{u"Hello", 0, 2}, {u"Hello world", 2, 6}, {u"One", 10, 15}, {u"Two", 15, 20}}},
        {"a span ending before its paragraph leaves the rest showing",
         document(u"<div><p begin=\"1s\" end=\"4s\"><span end=\"1s\">Gone </span>Stays</p></div>"_s),
         {{u"Gone Stays", 1, 2}, {u"Stays", 2, 4}}},
        {"untimed spans and line breaks keep one cue",
         document(u"<div><p begin=\"1s\" end=\"2s\">A <span>styled</span><br/>line</p></div>"_s),
         {{u"A styled line", 1, 2}}},
        {"a sequence starts each child where the one before it ended",
         document(u"<div timeContainer=\"seq\"><p dur=\"2s\">A</p><p dur=\"3s\">B</p>"
                  u"<p begin=\"1s\" dur=\"1s\">C</p></div>"_s),
         {{u"A", 0, 2}, {u"B", 2, 5}, {u"C", 6, 7}}},
        {"a sequence of divisions ends each where its paragraphs end",
         document(u"<div><p begin=\"0s\" end=\"1s\">x</p></div><div begin=\"1s\"><p end=\"2s\">y</p></div>"_s,
                  u" timeContainer=\"seq\""_s),
         {{u"x", 0, 1}, {u"y", 2, 4}}},
        {"a paragraph can be a sequence of its spans",
         document(u"<div><p begin=\"5s\" end=\"10s\" timeContainer=\"seq\"><span dur=\"1s\">a</span>"
                  u"<span dur=\"2s\">b</span></p></div>"_s),
         {{u"a", 5, 6}, {u"b", 6, 8}}},
        {"with both an end and a duration, the earlier ends the paragraph",
         document(u"<div><p begin=\"1s\" end=\"5s\" dur=\"2s\">dur first</p>"
                  u"<p begin=\"6s\" end=\"7s\" dur=\"9s\">end first</p></div>"_s),
         {{u"dur first", 1, 3}, {u"end first", 6, 7}}},
        {"a sequence inside a timed parallel division counts from the division",
         document(u"<div begin=\"100s\"><div timeContainer=\"seq\" begin=\"1s\"><p dur=\"1s\">p</p>"
                  u"<p dur=\"1s\">q</p></div><p begin=\"0s\" end=\"1s\">r</p></div>"_s),
         {{u"p", 101, 102}, {u"q", 102, 103}, {u"r", 100, 101}}},
        // A paragraph of its own ends where its content ends: all of it timed, with its
        // last timed span (not some length the reader makes up).
        {"timed spans in an untimed paragraph show as timed, with nothing after them",
         document(u"<div><p><span begin=\"0s\" end=\"10s\">A</span> <span begin=\"5s\" end=\"12s\">B</span></p>"
                  u"</div>"_s),
         {{u"A", 0, 5}, {u"A B", 5, 10}, {u"B", 10, 12}}},
        {"an untimed paragraph in a timed division ends with its span",
         document(u"<div begin=\"2s\"><p><span begin=\"1s\" dur=\"3s\">C</span></p></div>"_s),
         {{u"C", 3, 6}}},
        {"an untimed paragraph of a sequence lasts as its spans do, and the next follows it",
         document(u"<div timeContainer=\"seq\"><p><span dur=\"2s\">D</span></p><p dur=\"1s\">E</p></div>"_s),
         {{u"D", 0, 2}, {u"E", 2, 3}}},
        {"text straight inside a sequential paragraph never shows",
         document(u"<div><p begin=\"0s\" end=\"4s\" timeContainer=\"seq\">Never <span dur=\"1s\">a</span> never "
                  u"<span dur=\"1s\">b</span></p></div>"_s),
         {{u"a", 0, 1}, {u"b", 1, 2}}},
        {"text straight inside a sequential span never shows",
         document(u"<div><p begin=\"0s\" end=\"4s\"><span timeContainer=\"seq\">Never <span dur=\"1s\">c</span>"
                  u"</span></p></div>"_s),
         {{u"c", 0, 1}}},
        {"the body's begin moves an untimed paragraph's timed spans",
         document(u"<div><p><span begin=\"1s\" end=\"2s\">F</span></p></div>"_s, u" begin=\"10s\""_s),
         {{u"F", 11, 12}}},
        {"an untimed paragraph's spans stop at its division's end",
         document(u"<div end=\"3s\"><p><span begin=\"1s\" end=\"5s\">G</span></p></div>"_s),
         {{u"G", 1, 3}}},
    };
    for (const Case& c : cases)
        expectCues(c);
}

// Elements without an end of their own, by the timing model: a container ends with
// the last of what it holds, untimed text lasts as long as its parent (in a
// sequence that is until the sequence ends, and what follows never begins), and
// nothing outlasts its parent or, where nothing ends, the programme.
TEST(TtmlTiming, ImplicitEndsFollowTheTimingModel)
{
    const Case cases[] = {
        {"an untimed child of a sequence lasts until the sequence ends; the next never begins",
         document(u"<div timeContainer=\"seq\" end=\"10s\"><p>Hello</p><p>World</p></div>"_s),
         {{u"Hello", 0, 10}}},
        {"an untimed child of an untimed sequence lasts until the programme ends",
         document(u"<div timeContainer=\"seq\"><p>Hello</p><p dur=\"1s\">World</p></div>"_s),
         {{u"Hello", 0, kProgrammeEnd}}},
        {"an untimed child after timed ones begins where they end",
         document(u"<div timeContainer=\"seq\" dur=\"9s\"><p dur=\"2s\">A</p><p>B</p><p dur=\"1s\">C</p></div>"_s),
         {{u"A", 0, 2}, {u"B", 2, 9}}},
        {"a begin alone in a sequence waits, then lasts until the sequence ends",
         document(u"<div timeContainer=\"seq\" end=\"8s\"><p dur=\"1s\">A</p><p begin=\"2s\">B</p></div>"_s),
         {{u"A", 0, 1}, {u"B", 3, 8}}},
        {"untimed divisions of a sequential body: the first lasts as the body does",
         document(u"<div><p>x</p></div><div><p>y</p></div>"_s, u" timeContainer=\"seq\" dur=\"5s\""_s),
         {{u"x", 0, 5}}},
        {"an untimed sequence inside a timed division ends with the division",
         document(u"<div begin=\"1s\" end=\"6s\"><div timeContainer=\"seq\"><p>a</p></div></div>"_s),
         {{u"a", 1, 6}}},
        {"a sequence inside a sequence ends with its last child",
         document(u"<div timeContainer=\"seq\"><div timeContainer=\"seq\"><p dur=\"1s\">a</p>"
                  u"<p dur=\"2s\">b</p></div><p dur=\"1s\">c</p></div>"_s),
         {{u"a", 0, 1}, {u"b", 1, 3}, {u"c", 3, 4}}},
        {"a parallel division in a sequence ends with its latest paragraph",
         document(u"<div timeContainer=\"seq\"><div><p begin=\"0s\" end=\"2s\">a</p>"
                  u"<p begin=\"1s\" end=\"3s\">b</p></div><p dur=\"1s\">c</p></div>"_s),
         {{u"a", 0, 2}, {u"b", 1, 3}, {u"c", 3, 4}}},
        {"an untimed paragraph in a sequence ends with its timed spans; a line break holds nothing open",
         document(u"<div timeContainer=\"seq\"><p><span dur=\"1s\">a</span><br/><span dur=\"2s\">b</span></p>"
                  u"<p dur=\"1s\">c</p></div>"_s),
         {{u"a b", 0, 1}, {u"b", 1, 2}, {u"c", 2, 3}}},
        {"in a sequential paragraph a span of text alone shows for none, a span holding spans as they do",
         document(u"<div><p begin=\"0s\" end=\"4s\" timeContainer=\"seq\"><span>Bar</span>"
                  u"<span><span dur=\"1s\">x</span> tail</span><span dur=\"1s\">y</span></p>"
                  u"<p begin=\"5s\" end=\"9s\" timeContainer=\"seq\"><span><span dur=\"1s\">m</span>"
                  u"<span begin=\"1s\" dur=\"1s\">n</span></span><span dur=\"1s\">o</span></p></div>"_s),
         {{u"x tail", 0, 1}, {u"tail", 1, 4}, {u"m", 5, 6}, {u"n", 6, 7}, {u"o", 7, 8}}},
        {"the last begin alone ends with its division",
         document(u"<div begin=\"1s\" dur=\"5s\"><p begin=\"0s\" end=\"1s\">x</p><p begin=\"1s\">y</p></div>"_s),
         {{u"x", 1, 2}, {u"y", 2, 6}}},
        {"the last begin alone ends with the body",
         document(u"<div><p begin=\"5s\">x</p></div>"_s, u" dur=\"30s\""_s),
         {{u"x", 5, 30}}},
        {"a span with a begin alone in an untimed paragraph lasts until the programme ends",
         document(u"<div><p><span begin=\"1s\">Hi</span></p></div>"_s),
         {{u"Hi", 1, kProgrammeEnd}}},
        {"a begin alone before a paragraph that begins no later runs to the programme end",
         document(u"<div><p begin=\"4s\">Late</p><p begin=\"1s\" end=\"2s\">Early</p></div>"_s),
         {{u"Late", 4, kProgrammeEnd}, {u"Early", 1, 2}}},
    };
    for (const Case& c : cases)
        expectCues(c);
}

// Files in the shapes other tools write them: a byte-order mark and CRLF line
// ends, prefixed or draft namespaces, metadata and other vocabularies inside
// paragraphs, tick and SMPTE time bases, UTF-16.
TEST(TtmlTiming, DocumentsAsOtherToolsWriteThemRead)
{
    const QByteArray ebuTtD =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<tt:tt xmlns:tt=\"http://www.w3.org/ns/ttml\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\"\r\n"
        "  xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" xmlns:ebuttm=\"urn:ebu:tt:metadata\"\r\n"
        "  ttp:timeBase=\"media\" ttp:cellResolution=\"50 30\" xml:lang=\"en\">\r\n"
        "<tt:head><tt:metadata><ebuttm:documentMetadata><ebuttm:documentEbuttVersion>v1.0"
        "</ebuttm:documentEbuttVersion></ebuttm:documentMetadata></tt:metadata>\r\n"
        "<tt:styling><tt:style xml:id=\"s0\" tts:fontFamily=\"Verdana\"/></tt:styling>\r\n"
        "<tt:layout><tt:region xml:id=\"r0\" tts:origin=\"10% 10%\" tts:extent=\"80% 80%\"/></tt:layout></tt:head>\r\n"
        "<tt:body><tt:div>\r\n"
        "<tt:p xml:id=\"sub1\" region=\"r0\" begin=\"00:00:01.000\" end=\"00:00:03.000\">\r\n"
        "  <tt:span style=\"s0\">Line one</tt:span><tt:br/><tt:span style=\"s0\">line two</tt:span>\r\n"
        "</tt:p>\r\n"
        "<tt:p xml:id=\"sub2\" begin=\"00:00:04.000\" end=\"00:00:05.500\"><tt:span>Next</tt:span></tt:p>\r\n"
        "</tt:div></tt:body></tt:tt>\r\n";
    const QByteArray ticks =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\" "
        "xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\" "
        "ttp:tickRate=\"10000000\" xml:lang=\"en\"><body><div>"
        "<p begin=\"10010000t\" end=\"30030000t\"><metadata><ttm:desc>speaker note</ttm:desc></metadata>Said "
        "<span>aloud</span></p>"
        "<p begin=\"40000000t\" end=\"50000000t\"><x:note xmlns:x=\"urn:example:notes\">not shown</x:note>Kept</p>"
        "</div></body></tt>";
    const QByteArray draft =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xml:lang=\"en\" xmlns=\"http://www.w3.org/2006/10/ttaf1\" "
        "xmlns:tts=\"http://www.w3.org/2006/10/ttaf1#style\"><head/><body><div xml:lang=\"en\">"
        "<p begin=\"0.5s\" dur=\"1.5s\">Old<br/>draft</p></div></body></tt>";
    const QByteArray itt =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" "
        "xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" xmlns:ttm=\"http://www.w3.org/ns/ttml#metadata\" "
        "ttp:timeBase=\"smpte\" ttp:frameRate=\"24\" ttp:frameRateMultiplier=\"999 1000\" ttp:dropMode=\"nonDrop\" "
        "xml:lang=\"en\"><head><metadata><ttm:title>Reel 1</ttm:title></metadata></head>"
        "<body region=\"bottom\"><div><p begin=\"00:00:01:12\" end=\"00:00:03:00\">Frames</p></div></body></tt>";
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray wide =
        utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<tt xmlns=\"http://www.w3.org/ns/ttml\"><body>"
              u"<div><p begin=\"2s\" end=\"3s\">Wide</p></div></body></tt>\r\n"_s);
    const struct {
        const char* name;
        const char* extension;
        QByteArray bytes;
        QList<Expected> cues;
    } cases[] = {
        {"EBU-TT-D: prefixed elements, a mark and CRLF",
         "ttml",
         ebuTtD,
         {{u"Line one line two", 1, 3}, {u"Next", 4, 5.5}}},
        {"ticks, with metadata and another vocabulary inside paragraphs",
         "dfxp",
         ticks,
         {{u"Said aloud", 1.001, 3.003}, {u"Kept", 4, 5}}},
        {"the 2006 draft namespace", "xml", draft, {{u"Old draft", 0.5, 2}}},
        {"a namespace of a tool's own spelling is the document's",
         "ttml",
         "<tt xmlns=\"https://www.w3.org/ns/ttml/\"><body><div><p begin=\"1s\" end=\"2s\">Own</p></div></body></tt>",
         {{u"Own", 1, 2}}},
        {"iTT in SMPTE time at 23.976", "itt", itt, {{u"Frames", 36 / 23.976, 72 / 23.976}}},
        {"UTF-16 with its mark", "ttml", wide, {{u"Wide", 2, 3}}},
    };
    for (const auto& c : cases) {
        CaptionReadNotes notes;
        const auto cues = CaptionFileReader::parse(c.bytes, QString::fromLatin1(c.extension), nullptr, &notes);
        ASSERT_TRUE(cues.has_value()) << c.name;
        ASSERT_EQ(cues->size(), c.cues.size()) << c.name;
        for (qsizetype i = 0; i < cues->size(); ++i) {
            EXPECT_EQ(cues->at(i).text, QString::fromUtf16(c.cues[i].text)) << c.name << ", cue " << i;
            EXPECT_NEAR(cues->at(i).start, c.cues[i].start, 1e-9) << c.name << ", cue " << i;
            EXPECT_NEAR(cues->at(i).end, c.cues[i].end, 1e-9) << c.name << ", cue " << i;
        }
        EXPECT_TRUE(notes.text().isEmpty()) << c.name << ": " << notes.text().toStdString();
    }
}

// A tick is a frame where the document names its frame rate, a second where it
// names neither rate.
QString withLayout(const QString& regions, const QString& body)
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\">\n<head><layout>"_s
        + regions + u"</layout></head>\n<body>\n"_s + body + u"\n</body>\n</tt>\n"_s;
}

// The timing model's cases for regions and untimed paragraphs: a region's begin,
// end and duration count from the document's begin, and content shows only while
// both it and its region are active; a paragraph without any time lasts as long
// as its parent; nothing ends before it begins.
TEST(TtmlTiming, RegionTimingAndUntimedParagraphsFollowTheTimingModel)
{
    const QString twoRegions = u"<region xml:id=\"r1\" begin=\"10s\"/><region xml:id=\"r2\" end=\"20s\"/>"_s;
    const Case cases[] = {
        {"content shows while its region is active (the IMSC region timing case)",
         withLayout(twoRegions,
                    u"<div><p region=\"r1\" begin=\"5s\" end=\"15s\">First</p>"
                    u"<p region=\"r2\" begin=\"16s\" end=\"25s\">Second</p></div>"_s),
         {{u"First", 10, 15}, {u"Second", 16, 20}}},
        {"a region named on the division is its paragraphs' region",
         withLayout(u"<region xml:id=\"r\" begin=\"2s\" dur=\"3s\"/>"_s,
                    u"<div region=\"r\"><p begin=\"0s\" end=\"4s\">A</p><p begin=\"4s\" end=\"9s\">B</p></div>"_s),
         {{u"A", 2, 4}, {u"B", 4, 5}}},
        {"a region with both an end and a duration ends at the earlier",
         withLayout(u"<region xml:id=\"r\" end=\"6s\" dur=\"4s\"/>"_s,
                    u"<div><p region=\"r\" begin=\"1s\" end=\"8s\">A</p></div>"_s),
         {{u"A", 1, 4}}},
        {"content whose region is never active with it shows nothing",
         withLayout(twoRegions,
                    u"<div><p region=\"r2\" begin=\"21s\" end=\"25s\">Never</p>"
                    u"<p begin=\"21s\" end=\"22s\">Shown</p></div>"_s),
         {{u"Shown", 21, 22}}},
        {"an untimed region is always active",
         withLayout(u"<region xml:id=\"r\"/>"_s, u"<div><p region=\"r\" begin=\"1s\" end=\"2s\">A</p></div>"_s),
         {{u"A", 1, 2}}},
        {"an untimed paragraph lasts as long as its division, not until the next begins",
         document(u"<div begin=\"0s\" end=\"20s\"><p>Untimed</p><p begin=\"5s\" end=\"6s\">Timed</p></div>"_s),
         {{u"Untimed", 0, 20}, {u"Timed", 5, 6}}},
        {"an untimed paragraph in untimed containers lasts until the programme ends",
         document(u"<div><p>Untimed</p><p begin=\"5s\" end=\"6s\">Timed</p></div>"_s),
         {{u"Untimed", 0, kProgrammeEnd}, {u"Timed", 5, 6}}},
        {"an untimed paragraph inside a region shows while the region is active",
         withLayout(twoRegions, u"<div><p region=\"r2\">Held</p></div>"_s),
         {{u"Held", 0, 20}}},
        {"an end before its begin: never active",
         document(u"<div><p begin=\"5s\" end=\"2s\">Backwards</p><p begin=\"1s\" end=\"2s\">Kept</p></div>"_s),
         {{u"Kept", 1, 2}}},
        {"a parent that ends before its child begins: never active",
         document(u"<div end=\"3s\"><p begin=\"4s\" end=\"6s\">Late</p><p begin=\"1s\" end=\"2s\">Kept</p></div>"_s),
         {{u"Kept", 1, 2}}},
    };
    for (const Case& c : cases)
        expectCues(c);
}

// Whatever a document times, no cue ends before it begins.
TEST(TtmlTiming, NoCueEndsBeforeItBegins)
{
    const QString bodies[] = {
        u"<div end=\"1s\"><p begin=\"2s\">A</p></div>"_s,
        u"<div dur=\"1s\"><p begin=\"0.5s\" end=\"3s\">A <span begin=\"2s\">B</span></p></div>"_s,
        u"<div timeContainer=\"seq\" end=\"2s\"><p dur=\"3s\">A</p><p dur=\"1s\">B</p></div>"_s,
        u"<div><p begin=\"3s\" dur=\"-1s\">A</p><p end=\"1s\" begin=\"2s\">B</p></div>"_s,
    };
    for (const QString& body : bodies) {
        for (const CaptionCue& cue : CaptionFileParser::parseTTMLCaptions(document(body)))
            EXPECT_LE(cue.start, cue.end) << body.toStdString() << ": " << cue.text.toStdString();
    }
}

TEST(TtmlTiming, TicksFollowTheDocumentsRates)
{
    const QString p = u"<div><p begin=\"2t\" end=\"4t\">x</p></div>"_s;
    const struct {
        const char* attributes;
        double begin;
        double end;
    } cases[] = {
        {"", 2, 4},
        {" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" ttp:frameRate=\"25\"", 0.08, 0.16},
        {" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" ttp:tickRate=\"10\"", 0.2, 0.4},
    };
    for (const auto& c : cases) {
        const QString ttml = u"<tt xmlns=\"http://www.w3.org/ns/ttml\""_s + QString::fromLatin1(c.attributes)
            + u"><body>"_s + p + u"</body></tt>"_s;
        const QList<CaptionCue> cues = CaptionFileParser::parseTTMLCaptions(ttml);
        ASSERT_EQ(cues.size(), 1) << c.attributes;
        EXPECT_NEAR(cues[0].start, c.begin, 1e-9) << c.attributes;
        EXPECT_NEAR(cues[0].end, c.end, 1e-9) << c.attributes;
    }
}

// A paragraph with a great many differently timed spans still reads, as one cue,
// and the document's cues never hold much more text than the document does.
TEST(TtmlTiming, ManyTimedSpansStayLinear)
{
    QString spans;
    constexpr int kSpans = 20'000;
    for (int i = 0; i < kSpans; ++i)
        spans += u"<span begin=\"%1s\">w </span>"_s.arg(i);
    const QList<CaptionCue> many = CaptionFileParser::parseTTMLCaptions(
        document(u"<div><p begin=\"0s\" end=\"99999s\">"_s + spans + u"</p></div>"_s));
    ASSERT_EQ(many.size(), 1);
    EXPECT_EQ(many[0].text.count(u'w'), kSpans);
    // Few enough times, and each change is its own cue.
    QString few;
    for (int i = 0; i < 10; ++i)
        few += u"<span begin=\"%1s\">w </span>"_s.arg(i);
    const QList<CaptionCue> split =
        CaptionFileParser::parseTTMLCaptions(document(u"<div><p begin=\"0s\" end=\"10s\">"_s + few + u"</p></div>"_s));
    ASSERT_EQ(split.size(), 10);
    EXPECT_EQ(split.last().text.count(u'w'), 10);
    EXPECT_EQ(split.first().text, u"w"_s);
}

} // namespace
} // namespace oryn
