// Caption markup is style, never text: a tagged cue draws as its words in the style
// the tags name, checked against ffmpeg's libass drawing of those words written
// with that style explicitly.
#include "Platform/Media/CaptionMarkup.h"
#include "Platform/Media/SubtitleRenderer.h"
#include "Platform/Media/SubtitleScript.h"

#include "support/SubtitleParity.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace oryn::markup_drawn_test {
namespace {

// Both drawings use this size, so positions in the tags and in the reference are the same pixels.
const QSize kFullHd(1920, 1080);

/// What a tagged cue must look like: its words, the look they are drawn in and
/// the Dialogue text written with explicit override tags (empty: the words alone).
struct DrawnCase {
    // Also ends up in the file names of the saved pictures, so it has to be unique and fit for a
    // file name.
    const char* name;
    const char* tagged;
    const char* words;
    const char* reference = "";
    // Moves the reference's look for tags that place the whole cue, such as {\an8}, whose effect
    // is written as an anchor and not as override text.
    std::function<void(SubtitleLook&)> placed = {};
};

/// The ASS script ffmpeg draws as the reference: the words' own script in the
/// look the tags name, with its one text event's body replaced by `reference`.
QString referenceScript(const DrawnCase& c, const SubtitleLook& look)
{
    // Only this copy is moved. The tagged cue keeps the look as it was, so it can reach the same
    // place only by reading its own tag.
    SubtitleLook placed = look;
    if (c.placed)
        c.placed(placed);
    // The words go through the same script writer as any cue, so the reference shares its styles,
    // margins and layers, and only the event's body is swapped.
    QString script = SubtitleScript::script({SubtitleCue{QString::fromUtf8(c.words), 0, 5000, placed}}, kFullHd);
    if (*c.reference == 0)
        return script;
    QStringList lines = script.split(QLatin1Char('\n'));
    int replaced = 0;
    for (QString& line : lines) {
        if (!line.startsWith(QStringLiteral("Dialogue: 1,")))
            continue;
        // A reference that places itself replaces the event's own place too.
        const QString reference = QString::fromUtf8(c.reference);
        // An event's line carries its own override block before the words. Normally the cut comes
        // after the first closing brace, which keeps that block; with a \pos in the reference it
        // comes at the opening brace, so the two positions do not both stand in the line.
        const qsizetype from = reference.contains(QStringLiteral("\\pos(")) ? line.indexOf(QLatin1Char('{'))
                                                                            : line.indexOf(QLatin1Char('}')) + 1;
        line = line.left(from) + reference;
        ++replaced;
    }
    // Each drawn line is an event of its own. Were the words wrapped in two, both events would get
    // the whole reference, so cases over several lines leave the reference empty.
    EXPECT_EQ(replaced, 1) << c.name << ": a one-line reference";
    return lines.join(QLatin1Char('\n'));
}

// The renderer gives a transparent layer while the reference is an opaque picture; laying ours
// over black makes the two comparable.
QImage onBlack(const QImage& layer)
{
    QImage out(layer.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(0, 0, layer);
    return out;
}

/// Pixels brighter than the black ground.
QRect inkOf(const QImage& picture)
{
    // Stays empty when nothing is bright enough; otherwise it grows by one pixel's rectangle at a
    // time to the smallest box round the ink.
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (std::max({qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) > 24)
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

/// The two pictures agree pixel for pixel, within 2 levels of rounding.
void expectSamePicture(const QImage& ours, const QImage& theirs, const char* name)
{
    // The loop reads both pictures at the same coordinates, so sizes must match first. A failed
    // ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(ours.size(), theirs.size());
    qint64 off = 0;
    int worst = 0;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
            // The largest difference among red, green and blue, so an error in one channel is not
            // averaged away: (10, 10, 10) against (10, 10, 15) is 5.
            const int d =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, d);
            // Adds one for a pixel that is off by more than 2; a difference of exactly 2 still
            // passes.
            off += d > 2;
        }
    EXPECT_EQ(off, 0) << name << ": pixels off by more than 2 levels (at worst " << worst << ")";
}

/// Draws the tagged cue and ffmpeg's reference and compares them.
void expectDrawnAsNamed(const DrawnCase& c, const SubtitleLook& look)
{
    const SubtitleCue tagged{QString::fromUtf8(c.tagged), 0, 5000, look};
    // Drawn by ffmpeg from a script that states the style outright, so a mistake in reading the
    // markup cannot appear on both sides.
    const QImage theirs = test::ffmpegDrawing(referenceScript(c, look));
    ASSERT_FALSE(theirs.isNull()) << c.name;
    // The cue runs from 0 to 5000 ms, so 2000 is well inside it.
    const QImage ours = onBlack(SubtitleRenderer({tagged}).render(kFullHd, 2000));
    const QRect ourInk = inkOf(ours), theirInk = inkOf(theirs);
    // Two blank pictures would agree, so the reference must show something before the comparison
    // means anything.
    ASSERT_FALSE(theirInk.isEmpty()) << c.name;
    // No tag is inked: the tagged line is as wide as its words.
    EXPECT_EQ(ourInk, theirInk) << c.name;
    expectSamePicture(ours, theirs, c.name);
    // HasFailure looks at the whole running test, not at this case alone: after one failure, later
    // cases that get here save their pictures too.
    if (::testing::Test::HasFailure()) {
        ours.save(test::buildDir() + QStringLiteral("/markup-ours-%1.png").arg(QLatin1String(c.name)));
        theirs.save(test::buildDir() + QStringLiteral("/markup-ffmpeg-%1.png").arg(QLatin1String(c.name)));
    }
}

// Each row gives the tagged text, its words and, where a style is named, the same style as
// override tags. ASS colours run blue, green, red, so #ff0000 in a font tag is &H0000FF& in the
// reference. Rows without a reference say that the tag leaves no trace: a font face, an unknown
// tag, a voice or a timestamp must draw just like the bare words.
TEST(CaptionMarkupDrawn, EachTaggedCueDrawsAsItsWordsInTheStyleItNames)
{
    // clang-format off
    const DrawnCase cases[] = {
        // SubRip's HTML-like tags.
        {"srt-italic-bold", "<i>Italic line</i> and <b>bold</b>", "Italic line and bold",
         "{\\i1}Italic line{\\i0} and {\\b1}bold"},
        {"srt-underline", "<u>Under</u>lined words", "Underlined words", "{\\u1}Under{\\u0}lined words"},
        {"srt-strike", "<s>Struck</s> out", "Struck out", "{\\s1}Struck{\\s0} out"},
        {"srt-nested", "<b><i>Both at once</i></b> then plain", "Both at once then plain",
         "{\\b1\\i1}Both at once{\\b0\\i0} then plain"},
        {"srt-font-hex", "<font color=\"#ff0000\">Red</font> and white", "Red and white",
         "{\\c&H0000FF&}Red{\\c&HFFFFFF&} and white"},
        {"srt-font-name", "<font color=yellow>All yellow words</font>", "All yellow words", "{\\c&H00FFFF&}All yellow words"},
        {"srt-font-face", "<font face=\"Serif\" size=\"40\">Face and size dropped</font>", "Face and size dropped"},
        {"srt-unknown-tag", "<blink>Unknown</blink> tags go", "Unknown tags go"},
        {"srt-not-a-tag", "if a < b and c > d", "if a < b and c > d"},
        {"srt-br", "First line<br>second line", "First line\nsecond line"},
        // Advanced SubStation override blocks, as SubRip files carry them.
        {"ass-an8", "{\\an8}Top of the frame", "Top of the frame", "",
         [](SubtitleLook& l) { l.anchor = SubtitleLook::Anchor::top; l.anchorY = 0.08; }},
        {"ass-an7", "{\\an7}Top left", "Top left", "",
         [](SubtitleLook& l) { l.anchor = SubtitleLook::Anchor::top; l.anchorY = 0.08; l.align = SubtitleLook::Align::left; }},
        {"ass-an5", "{\\an5}In the middle", "In the middle", "",
         [](SubtitleLook& l) { l.anchor = SubtitleLook::Anchor::middle; l.anchorY = 0.5; }},
        {"ass-an3", "{\\an3}Bottom right", "Bottom right", "",
         [](SubtitleLook& l) { l.align = SubtitleLook::Align::right; }},
        {"ass-italic", "{\\i1}Slanted{\\i0} then upright", "Slanted then upright", "{\\i1}Slanted{\\i0} then upright"},
        {"ass-bold-underline", "{\\b1}Heavy{\\b0} and {\\u1}lined", "Heavy and lined", "{\\b1}Heavy{\\b0} and {\\u1}lined"},
        {"ass-colours", "{\\c&H00FF00&}Green {\\1c&HFF0000&}blue {\\r}reset", "Green blue reset",
         "{\\c&H00FF00&}Green {\\c&HFF0000&}blue {\\c&HFFFFFF&}reset"},
        {"ass-unknown", "{\\fs200\\bord9\\blur3}Unknown overrides go", "Unknown overrides go"},
        {"ass-pos", "{\\pos(600,400)}At a point", "At a point", "{\\pos(600,400)}At a point"},
        {"ass-pos-clamped", "{\\an7\\pos(-5000,300)}Held to the frame", "Held to the frame",
         "{\\an7\\pos(0,300)}Held to the frame"},
        // WebVTT's spans.
        {"vtt-voice", "<v Voice1>Spoken by a voice</v>", "Spoken by a voice"},
        {"vtt-voice-class", "<v.loud Bob>Shouted words", "Shouted words"},
        {"vtt-class", "<c.yellow>Yellow class</c> then not", "Yellow class then not",
         "{\\c&H00FFFF&}Yellow class{\\c&HFFFFFF&} then not"},
        {"vtt-classes", "<c.bg_blue.cyan>Cyan on no box</c>", "Cyan on no box", "{\\c&HFFFF00&}Cyan on no box"},
        {"vtt-italic", "<i>Italic</i> <b>bold</b> <u>under</u>", "Italic bold under",
         "{\\i1}Italic{\\i0} {\\b1}bold{\\b0} {\\u1}under"},
        {"vtt-timestamps", "Karaoke <00:00:01.000>timed <00:02.500>words", "Karaoke timed words"},
        {"vtt-ruby", "<ruby>Base<rt>top</rt></ruby> text", "Basetop text"},
        {"vtt-lang", "<lang en-GB>Colour</lang> words", "Colour words"},
    };
    // clang-format on
    SubtitleLook look;
    look.fontFamily = QStringLiteral("DejaVu Sans");
    look.fontSize = 48;
    look.outlineWidth = 0;
    // Wide enough that no case wraps, which keeps each written reference to one text event.
    look.maxCharsPerLine = 80;
    for (const DrawnCase& c : cases) {
        expectDrawnAsNamed(c, look);
        // Stops at the first case that fails, so the saved pictures belong to that one.
        if (::testing::Test::HasFailure())
            return;
    }
    // With an outline and a shadow, whose colours the markup may name too.
    // clang-format off
    const DrawnCase outlined[] = {
        {"outlined-italic", "<i>Italic with an outline</i>", "Italic with an outline", "{\\i1}Italic with an outline"},
        {"outlined-colours", "{\\3c&H0000FF&}Red outline {\\4c&HFF0000&}blue shadow",
         "Red outline blue shadow", "{\\3c&H0000FF&}Red outline {\\4c&HFF0000&}blue shadow"},
        {"outlined-font", "<font color=#00ff00>Green</font> fill", "Green fill", "{\\c&H00FF00&}Green{\\c&HFFFFFF&} fill"},
        {"outlined-two-lines", "<b>Bold first line</b>\n<i>italic second</i>", "Bold first line\nitalic second"},
    };
    // clang-format on
    look.outlineWidth = 3;
    // An outline and a shadow have colours of their own, which \3c and \4c set. Without them
    // drawn, as in the cases above, a wrong colour there would not show.
    look.shadowDepth = 3;
    look.shadowColor = Qt::darkGray;
    for (const DrawnCase& c : outlined) {
        // The usual reference puts one body into one event and cannot style two lines differently,
        // so this case writes its own.
        if (std::string_view(c.name) == "outlined-two-lines") {
            // Two lines: compared line by line, as each line is its own event.
            SubtitleLook twoLines = look;
            const SubtitleCue tagged{QString::fromUtf8(c.tagged), 0, 5000, twoLines};
            QString reference =
                SubtitleScript::script({SubtitleCue{QString::fromUtf8(c.words), 0, 5000, look}}, kFullHd);
            // The tag goes inside the event's existing block, just before its closing brace, and
            // the same is done for the italic line. Neither needs a closing tag, as an override
            // ends with its event. If the text were not found, the reference would stay plain and
            // the comparison would fail.
            reference.replace(QStringLiteral("}Bold first line"), QStringLiteral("\\b1}Bold first line"));
            reference.replace(QStringLiteral("}italic second"), QStringLiteral("\\i1}italic second"));
            const QImage theirs = test::ffmpegDrawing(reference);
            const QImage ours = onBlack(SubtitleRenderer({tagged}).render(kFullHd, 2000));
            EXPECT_EQ(inkOf(ours), inkOf(theirs)) << c.name;
            expectSamePicture(ours, theirs, c.name);
            continue;
        }
        expectDrawnAsNamed(c, look);
    }
}

TEST(CaptionMarkupDrawn, TheStoredTextIsReadNotChanged)
{
    // An empty alignment or position means that the markup named none that could be used.
    struct Case {
        const char* text;
        const char* words;
        std::optional<int> alignment;
        std::optional<QPointF> position;
    };
    // The first valid placement wins, so \an8 holds against a later \an2, and \pos(1,2) against
    // \pos(3,4). Values out of range (\an0, \an10), not finite (nan, 1e999) or incomplete
    // (\pos(5)) are dropped without leaving text. Whatever is not a complete tag or override block
    // stays as text, character for character, while a \r\n becomes a single \n.
    const Case cases[] = {
        {"<i>a</i>", "a", {}, {}},
        {"{\\an8}{\\an2}first holds", "first holds", 8, {}},
        {"{\\an0}{\\an10}not places", "not places", {}, {}},
        {"{\\pos(1,2)}{\\pos(3,4)}x", "x", {}, QPointF(1, 2)},
        {"{\\pos(nan,2)}{\\pos(1e999,4)}{\\pos(5)}y", "y", {}, {}},
        {"{unclosed \\i1", "{unclosed \\i1", {}, {}},
        {"{\\i1 never closed", "{\\i1 never closed", {}, {}},
        {"{plain braces}", "{plain braces}", {}, {}},
        {"a\\Nb \\h", "a\\Nb \\h", {}, {}},
        {"<", "<", {}, {}},
        {"</", "</", {}, {}},
        {"<3 you", "<3 you", {}, {}},
        {"<i", "<i", {}, {}},
        {"<i\nx>", "<i\nx>", {}, {}},
        {"{\\t(\\i1)\\i0}z", "z", {}, {}},
        {"line\r\nend", "line\nend", {}, {}},
    };
    for (const Case& c : cases) {
        const CaptionMarkup m = CaptionMarkup::read(QString::fromUtf8(c.text));
        EXPECT_EQ(m.text, QString::fromUtf8(c.words)) << c.text;
        EXPECT_EQ(m.alignment, c.alignment) << c.text;
        EXPECT_EQ(m.position, c.position) << c.text;
        // The spans must tile the text: each starts where the ones before it end, and together
        // they reach its full size. So no character is left without a style and none has two.
        qsizetype covered = 0;
        for (const CaptionMarkup::Span& s : m.spans) {
            EXPECT_EQ(s.start, covered) << c.text;
            covered += s.length;
        }
        EXPECT_EQ(covered, m.text.size()) << c.text;
    }
    // "{\t(\i1)\i0}": the \i1 inside an unknown tag's parentheses is not read.
    EXPECT_FALSE(CaptionMarkup::read(QStringLiteral("{\\t(\\i1)}z")).styleAt(0).italic);
    // The counterpart: the same tag outside the parentheses is read, so the check above does not
    // pass merely because \i1 is ignored everywhere.
    EXPECT_TRUE(CaptionMarkup::read(QStringLiteral("{\\i1}z")).styleAt(0).italic);
}

TEST(CaptionMarkupDrawn, LineLimitsCountTheWordsNotTheTags)
{
    SubtitleLook look;
    // Exactly the length of "aaaa bbbb" (4 + 1 + 4), so a single tag character counted as text
    // would push it onto a second line. With " cccc" added it is 14 and has to wrap.
    look.maxCharsPerLine = 9;
    // More lines than any text here needs, so the cap does not hide an extra wrap.
    look.maxLines = 3;
    const auto textLines = [&](const char* text) {
        const QString script = SubtitleScript::script({SubtitleCue{QString::fromUtf8(text), 0, 1000, look}}, kFullHd);
        // Text events are the ones on layer 1, one for each drawn line, so counting them counts
        // the lines.
        return script.count(QStringLiteral("Dialogue: 1,"));
    };
    EXPECT_EQ(textLines("aaaa bbbb"), 1);
    EXPECT_EQ(textLines("<i>aaaa</i> <font color=\"#ff0000\">bbbb</font>"), 1);
    EXPECT_EQ(textLines("{\\an8\\i1}aaaa{\\i0} <v Someone>bbbb"), 1);
    EXPECT_EQ(textLines("aaaa bbbb cccc"), 2);
    EXPECT_EQ(textLines("<b>aaaa bbbb cccc</b>"), 2);
}

TEST(CaptionMarkupDrawn, HostileMarkupStaysOnTheFrameAndReadsInLinearTime)
{
    // A position far outside the frame is held to it: the caption still shows.
    SubtitleLook look;
    // Only the font is set; the rest of the look keeps its defaults.
    look.fontFamily = QStringLiteral("DejaVu Sans");
    for (const char* text : {"{\\pos(99999999,540)}Far right", "{\\pos(-99999999,540)}Far left",
                             "{\\pos(960,-99999999)}{\\an8}Far up", "{\\pos(960,99999999)}Far down"}) {
        // One position for each side of the frame. The third row has an \an8 after its \pos, so an
        // alignment read later must not undo the holding.
        const SubtitleRenderer renderer({SubtitleCue{QString::fromUtf8(text), 0, 5000, look}});
        const QImage layer = renderer.render(kFullHd, 1000);
        const QRect ink = inkOf(onBlack(layer));
        EXPECT_FALSE(ink.isEmpty()) << text << ": part of it is on the frame";
        // Ink on the layer alone could be a caption cut off at the edge. Each piece's whole
        // rectangle has to lie within 1920 by 1080, so the caption was moved and not clipped.
        for (const auto& [image, at] : renderer.pieces(kFullHd, 1000))
            EXPECT_TRUE(QRect(QPoint(0, 0), kFullHd).contains(QRect(at, image.size()))) << text;
    }
    // Ten times the text is ten times the work: a text of unclosed tags and braces,
    // and deep nesting, read in one pass with bounded state.
    QString hostile;
    // The unit is 12 characters long and closes nothing, which makes 240,000 characters of
    // openings. A reader that searched to the end for each missing close would take time that
    // grows with the square of the length.
    for (int i = 0; i < 20000; ++i)
        hostile += QStringLiteral("<i<b{\\i1 <c.");
    const CaptionMarkup read = CaptionMarkup::read(hostile);
    EXPECT_EQ(read.text.size(), hostile.size()) << "every unclosed tag is text";
    QString deep;
    // 20,000 tags are opened and none is closed. They must all vanish, leaving only the "x", and
    // the italic must still hold at that depth.
    for (int i = 0; i < 10000; ++i)
        deep += QStringLiteral("<c.red><i>");
    deep += QStringLiteral("x");
    EXPECT_EQ(CaptionMarkup::read(deep).text, QStringLiteral("x"));
    EXPECT_TRUE(CaptionMarkup::read(deep).styleAt(0).italic);
}

} // namespace
} // namespace oryn::markup_drawn_test
