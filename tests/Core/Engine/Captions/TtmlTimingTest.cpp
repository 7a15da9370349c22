// TTML timing as the documents of other tools use it: paragraphs with only a
// begin, timed spans inside a paragraph, and sequential time containers.

#include "Core/Engine/Captions/CaptionFileParser.h"

#include <gtest/gtest.h>

#include <QString>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

QString document(const QString& body, const QString& bodyAttributes = {})
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\">\n<body"_s
        + bodyAttributes + u">\n"_s + body + u"\n</body>\n</tt>\n"_s;
}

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

TEST(TtmlTiming, CuesShowAsTheDocumentTimesThem)
{
    const Case cases[] = {
        {"a begin alone lasts until the next paragraph, the last until its division ends",
         document(u"<div begin=\"10s\" end=\"20s\">\n<p begin=\"0s\">One</p>\n<p begin=\"3s\">Two</p>\n"
                  u"<p begin=\"6s\">Three</p>\n</div>"_s),
         {{u"One", 10, 13}, {u"Two", 13, 16}, {u"Three", 16, 20}}},
        {"with nothing after it and no timed ancestor, a begin alone shows two seconds",
         document(u"<div><p begin=\"1s\" end=\"2s\">Timed</p><p begin=\"5s\">Open</p></div>"_s),
         {{u"Timed", 1, 2}, {u"Open", 5, 7}}},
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
    for (const Case& c : cases) {
        qsizetype skipped = 0;
        const QList<CaptionCue> cues = CaptionFileParser::parseTTMLCaptions(c.ttml, &skipped);
        EXPECT_EQ(skipped, 0) << c.name;
        ASSERT_EQ(cues.size(), c.cues.size()) << c.name;
        for (qsizetype i = 0; i < cues.size(); ++i) {
            EXPECT_EQ(cues[i].text, QString::fromUtf16(c.cues[i].text)) << c.name << ", cue " << i;
            EXPECT_NEAR(cues[i].start, c.cues[i].start, 1e-9) << c.name << ", cue " << i;
            EXPECT_NEAR(cues[i].end, c.cues[i].end, 1e-9) << c.name << ", cue " << i;
        }
    }
}

// A tick is a frame where the document names its frame rate, a second where it
// names neither rate.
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
