// TTML that hides and shows its text over time (tts:display and tts:visibility, as
// attributes, styles and <set> animations) and SMPTE time codes that count dropped
// frames.

#include "Core/Engine/Captions/CaptionFileParser.h"

#include <gtest/gtest.h>

#include <QString>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

QString document(const QString& body, const QString& head = {}, const QString& parameters = {})
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\" "
           u"xmlns:tts=\"http://www.w3.org/ns/ttml#styling\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\""_s
        + parameters + u">\n<head>"_s + head + u"</head>\n<body><div>\n"_s + body + u"\n</div></body>\n</tt>\n"_s;
}

struct Expected {
    const char16_t* text;
    double start;
    double end;
};

void expectCues(const char* name, const QString& ttml, const QList<Expected>& want)
{
    const QList<CaptionCue> cues = CaptionFileParser::parseTTMLCaptions(ttml);
    ASSERT_EQ(cues.size(), want.size()) << name;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(cues[i].text, QString::fromUtf16(want[i].text)) << name << " cue " << i;
        EXPECT_NEAR(cues[i].start, want[i].start, 1e-9) << name << " cue " << i;
        EXPECT_NEAR(cues[i].end, want[i].end, 1e-9) << name << " cue " << i;
    }
}

TEST(TtmlDisplayAndDropFrame, DisplayAndVisibilityDecideWhenTextShows)
{
    const struct {
        const char* name;
        QString ttml;
        QList<Expected> cues;
    } cases[] = {
        {"a set hides the paragraph for its first five seconds",
         document(u"<p begin=\"0s\" end=\"20s\"><set begin=\"0s\" end=\"5s\" tts:display=\"none\"/>Text</p>"_s),
         {{u"Text", 5, 20}}},
        {"a set shows a hidden span for its interval",
         document(u"<p begin=\"0s\" end=\"10s\"><span tts:display=\"none\"><set begin=\"2s\" dur=\"3s\" "
                  u"tts:display=\"auto\"/>Shown </span>Always</p>"_s),
         {{u"Always", 0, 2}, {u"Shown Always", 2, 5}, {u"Always", 5, 10}}},
        // Text straight inside a sequence is an anonymous span, whose duration there is none.
        {"text straight inside a sequence after a set never shows",
         document(u"<p begin=\"0s\" end=\"20s\" timeContainer=\"seq\"><set dur=\"5s\" tts:display=\"none\"/>"
                  u"Anonymous</p>"_s),
         {}},
        {"text straight inside a sequence after a span never shows",
         document(u"<p begin=\"0s\" end=\"20s\" timeContainer=\"seq\"><span dur=\"5s\">First</span>Then</p>"_s),
         {{u"First", 0, 5}}},
        {"hidden text, and a descendant shown again",
         document(u"<p begin=\"0s\" end=\"4s\" tts:visibility=\"hidden\">Hidden <span tts:visibility=\"visible\">"
                  u"Seen</span></p>"_s),
         {{u"Seen", 0, 4}}},
        {"a set of visibility hides a span for a second",
         document(u"<p begin=\"0s\" end=\"4s\">a <span><set begin=\"1s\" end=\"2s\" tts:visibility=\"hidden\"/>"
                  u"b</span></p>"_s),
         {{u"a b", 0, 1}, {u"a", 1, 2}, {u"a b", 2, 4}}},
        {"a paragraph of display none, inline and by its style",
         document(u"<p begin=\"0s\" end=\"1s\" tts:display=\"none\">inline</p>"
                  u"<p begin=\"1s\" end=\"2s\" style=\"hid\">styled</p><p begin=\"2s\" end=\"3s\">plain</p>"_s,
                  u"<styling><style xml:id=\"base\" tts:display=\"none\"/><style xml:id=\"hid\" style=\"base\"/>"
                  u"</styling>"_s),
         {{u"plain", 2, 3}}},
        {"a set on the division reaches its paragraphs",
         u"<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:tts=\"http://www.w3.org/ns/ttml#styling\"><body><div>"
         u"<set begin=\"1s\" end=\"2s\" tts:display=\"none\"/><p begin=\"0s\" end=\"3s\">x</p></div></body></tt>"_s,
         {{u"x", 0, 1}, {u"x", 2, 3}}},
    };
    for (const auto& c : cases)
        expectCues(c.name, c.ttml, c.cues);
}

// SMPTE time codes name frames: at 29.97 a code counts frames at 30 a second less
// the labels its drop mode skips, and the time is that count of real frames.
TEST(TtmlDisplayAndDropFrame, SmpteTimeCodesCountDroppedFrames)
{
    constexpr double kNtscFrame = 1001.0 / 30000;
    const QString ntsc = u" ttp:frameRate=\"30\" ttp:frameRateMultiplier=\"1000 1001\""_s;
    const struct {
        const char* name;
        QString parameters;
        const char16_t* begin;
        double seconds;
    } cases[] = {
        {"drop NTSC before the first minute", ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"dropNTSC\""_s,
         u"00:00:59:29", 1799 * kNtscFrame},
        {"drop NTSC after the first minute's skip", ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"dropNTSC\""_s,
         u"00:01:00:02", 1800 * kNtscFrame},
        {"drop NTSC at ten minutes, nothing skipped there",
         ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"dropNTSC\""_s, u"00:10:00:00", 17982 * kNtscFrame},
        {"drop NTSC at an hour", ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"dropNTSC\""_s, u"01:00:00:00",
         107892 * kNtscFrame},
        {"drop PAL at the second minute", ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"dropPAL\""_s, u"00:02:00:04",
         3600 * kNtscFrame},
        {"drop PAL at twenty minutes", ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"dropPAL\""_s, u"00:20:00:00",
         35964 * kNtscFrame},
        {"non-drop counts every label", ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"nonDrop\""_s, u"01:00:00:00",
         108000 * kNtscFrame},
        {"no drop mode is non-drop", ntsc + u" ttp:timeBase=\"smpte\""_s, u"00:00:59:29", 1799 * kNtscFrame},
        {"seconds alone in SMPTE time", ntsc + u" ttp:timeBase=\"smpte\" ttp:dropMode=\"dropNTSC\""_s, u"00:01:10",
         (70 * 30 - 2) * kNtscFrame},
        {"media time is seconds and frames", ntsc, u"00:00:59:29", 59 + 29 * kNtscFrame},
        {"at 25 frames", u" ttp:frameRate=\"25\" ttp:timeBase=\"smpte\""_s, u"00:00:10:05", 10.2},
    };
    for (const auto& c : cases) {
        const QString ttml =
            document(u"<p begin=\"%1\" dur=\"1s\">x</p>"_s.arg(QString::fromUtf16(c.begin)), {}, c.parameters);
        expectCues(c.name, ttml, {{u"x", c.seconds, c.seconds + 1}});
    }
}

} // namespace
} // namespace oryn
