/*
 * Renders captions built in code with SubtitleRenderer and measures the pixels, and checks the
 * text escaping and line breaking of SubtitleScript directly as strings. Most cases pass a cue and
 * its look to a renderer, ask for an image at a size and a time in milliseconds, and reduce that
 * image to the bounds of its ink. They then compare those bounds between cues, sizes or times, so
 * no reference image is stored here. The last test instead hands its cues to a shared helper that
 * compares with FFmpeg.
 */
#include "Platform/Media/SubtitleRenderer.h"
#include "Platform/Media/SubtitleScript.h"

#include "support/MediaFixtures.h"
#include "support/SubtitleParity.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

const QSize kFullHd(1920, 1080);

// The default span of 0 to 5000 ms lets a test with one cue render at 1000; tests with several
// cues give spans that do not overlap, so that each render time picks out one cue.
SubtitleCue cue(QString text, SubtitleLook look = {}, qint64 start = 0, qint64 end = 5000)
{
    return SubtitleCue{std::move(text), start, end, std::move(look)};
}

/// The area that holds ink (any pixel with some alpha).
QRect inkBounds(const QImage& image)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel, so an image without
    // ink returns an empty rectangle. The callers rely on this to tell "nothing drawn".
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        // The cast holds for images of 32 bits a pixel, with alpha in the top byte.
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha of 24 or less out of 255 is passed over, so the faintest antialiased edges do
            // not widen the bounds.
            if (qAlpha(line[x]) > 24)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(SubtitleRenderer, EscapesUserTextSoItShowsAsTyped)
{
    struct Case {
        QString text;
        QString escaped;
    };
    // U+2060, the word joiner, has no width and allows no line break. Put between a backslash and
    // the letter after it, it keeps the pair from being read as a tag or a line break: "a\Nb"
    // becomes "a\", the joiner, then "Nb".
    const QString wj(QChar(0x2060));
    const Case cases[] = {
        {"plain words", "plain words"}, {"{\\b1}bold", "\\{\\" + wj + "b1\\}bold"},
        {"a\\Nb", "a\\" + wj + "Nb"},   {"C:\\new\\h", "C:\\" + wj + "new\\" + wj + "h"},
        {"two\nlines", "two\\Nlines"},  {"crlf\r\nend", "crlf\\Nend"},
        {"tab\there", "tab here"},      {"}{", "\\}\\{"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubtitleScript::escapeText(c.text), c.escaped) << c.text.toStdString();
}

TEST(SubtitleRenderer, BracesAndBackslashesDrawAsTextNotAsTags)
{
    // "\N" typed in a caption would break the line if libass read it; a brace
    // without a backslash after it is text. An override block of a tag no drawing
    // shows ("\fs200") is dropped: neither printed nor obeyed.
    const SubtitleRenderer tagged({cue("ab{\\fs200}cd"), cue("ab\\Ncd", {}, 5000, 10000), cue("abcd", {}, 10000, 15000),
                                   cue("ab{cd}", {}, 15000, 20000)});
    const QRect withTag = inkBounds(tagged.render(kFullHd, 1000));
    const QRect withBreak = inkBounds(tagged.render(kFullHd, 6000));
    const QRect plain = inkBounds(tagged.render(kFullHd, 11000));
    const QRect withBraces = inkBounds(tagged.render(kFullHd, 16000));
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(withTag, plain); // no 200-pixel glyphs, no tag characters
    EXPECT_GT(withBreak.width(), plain.width());
    // A second line would about double the height, so one and a half times the plain height
    // separates one line from two while leaving room for the taller backslash.
    EXPECT_LT(withBreak.height(), plain.height() * 3 / 2); // one line
    EXPECT_GT(withBraces.width(), plain.width());
}

TEST(SubtitleRenderer, BreaksLinesAtTheLimitsAndNeverDropsAWord)
{
    struct Case {
        QString text;
        int maxChars, maxLines, maxWords;
        QStringList lines;
    };
    // A zero word limit means no limit. The character limit is inclusive: "aaa bbb" is exactly 7.
    // It gives way to the line limit: at 9, "three four" (10) would need a third line, so the
    // width grows to 10 and two lines hold everything. A single word longer than the limit stays
    // whole.
    const Case cases[] = {
        {"one two three", 42, 2, 0, {"one two three"}},
        {"one two three four", 9, 2, 0, {"one two", "three four"}},
        {"aaa bbb ccc ddd", 7, 4, 0, {"aaa bbb", "ccc ddd"}},
        {"a b c d e", 42, 3, 2, {"a b", "c d", "e"}},
        {"first\nsecond", 42, 2, 0, {"first", "second"}},
        {"supercalifragilistic word", 5, 3, 0, {"supercalifragilistic", "word"}},
        // Three lines' worth at two lines: the lines grow instead.
        {"one two three four five six", 9, 2, 0, {"one two three", "four five six"}},
        {"  spaced   out  ", 42, 2, 0, {"spaced out"}},
    };
    for (const Case& c : cases) {
        const QStringList lines = SubtitleScript::wrapLines(c.text, c.maxChars, c.maxLines, c.maxWords);
        EXPECT_EQ(lines, c.lines) << c.text.toStdString();
        // Both sides collapse runs of spaces and line breaks, so this compares just the words and
        // their order, wherever the lines break.
        EXPECT_EQ(lines.join(' ').split(' ', Qt::SkipEmptyParts), c.text.simplified().split(' ')) << "words kept";
    }
    // A no-break space holds its words together.
    EXPECT_EQ(SubtitleScript::wrapLines(u"no\u00A0break here"_s, 4, 3), QStringList({u"no\u00A0break"_s, u"here"_s}));
}

TEST(SubtitleRenderer, SizesScaleWithTheFrameHeight)
{
    SubtitleLook look;
    look.box = true;
    look.boxCornerRadius = 6;
    const SubtitleRenderer renderer({cue("Scaled with the frame", look)});
    const QRect full = inkBounds(renderer.render(kFullHd, 1000));
    const QRect half = inkBounds(renderer.render(QSize(960, 540), 1000));
    ASSERT_FALSE(full.isEmpty());
    // Doubling the half-size measure also doubles its rounding to whole pixels, hence a tolerance
    // of a few pixels instead of equality.
    EXPECT_NEAR(half.width() * 2, full.width(), 6);
    EXPECT_NEAR(half.height() * 2, full.height(), 6);
    EXPECT_NEAR(half.center().x() * 2, full.center().x(), 6);
    EXPECT_NEAR(half.bottom() * 2, full.bottom(), 6);
}

TEST(SubtitleRenderer, AnimationsMoveBetweenEntranceAndRest)
{
    struct Case {
        SubtitleLook::Animation animation;
        bool lessInkAtStart; // the entrance shows less than the rest
        bool movesAtStart;
    };
    const Case cases[] = {
        {SubtitleLook::Animation::none, false, false},  {SubtitleLook::Animation::fade, true, false},
        {SubtitleLook::Animation::pop, true, false},    {SubtitleLook::Animation::typewriter, true, false},
        {SubtitleLook::Animation::slideUp, true, true}, {SubtitleLook::Animation::slideDown, true, true},
    };
    // Sums alpha instead of counting pixels, so a half-faded caption has less ink even though it
    // covers the same area.
    const auto ink = [](const QImage& image) {
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum;
    };
    for (const Case& c : cases) {
        SubtitleLook look;
        look.animation = c.animation;
        look.animationSeconds = 0.4;
        look.outlineWidth = 2;
        const SubtitleRenderer renderer({cue("Entrances and exits", look, 1000, 4000)});
        const QSize size(640, 360);
        // The entrance runs from 1000 to 1400 ms, so 1100 is a quarter of the way in, while 2500
        // and 2600 lie well clear of both ends.
        const QImage early = renderer.render(size, 1100);
        const QImage rest = renderer.render(size, 2500);
        const QImage again = renderer.render(size, 2600);
        EXPECT_EQ(rest, again) << int(c.animation) << ": still between entrance and exit";
        EXPECT_EQ(ink(early) < ink(rest) * 0.9, c.lessInkAtStart) << int(c.animation);
        // An empty early image has no real bottom edge, so it must not pass for movement.
        EXPECT_EQ(inkBounds(early).bottom() != inkBounds(rest).bottom() && !inkBounds(early).isEmpty(), c.movesAtStart)
            << int(c.animation);
        // A cue's end is exclusive: at 4000 it is already gone.
        EXPECT_TRUE(inkBounds(renderer.render(size, 4000)).isEmpty()) << "gone at its end";
        EXPECT_TRUE(inkBounds(renderer.render(size, 999)).isEmpty()) << "not yet there";
    }
}

TEST(SubtitleRenderer, RoundedBoxesLieUnderTheTextAndLinesShareOneShade)
{
    SubtitleLook look;
    look.box = true;
    // At alpha 153, shade laid on twice would reach about 153 + 153 × 102 / 255 = 214, well above
    // the 154 allowed below, which leaves one step for rounding.
    look.boxColor = QColor(0, 0, 0, 153);
    look.boxPaddingV = 12; // the boxes of two lines overlap
    look.boxCornerRadius = 10;
    look.maxCharsPerLine = 12;
    const SubtitleRenderer renderer({cue("First line here second line", look)});
    const QImage image = renderer.render(kFullHd, 1000);
    const QRect box = inkBounds(image);
    ASSERT_GT(box.height(), 80);
    // Corners are cut off; where the two lines' boxes meet the shade is laid on once:
    // no black pixel is darker than the box.
    EXPECT_EQ(qAlpha(image.pixel(box.topLeft())), 0);
    int darker = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            // Testing for zero red keeps lighter text pixels, which may rightly be more opaque
            // than the box, out of the count.
            const QRgb p = image.pixel(x, y);
            darker += qRed(p) == 0 && qAlpha(p) > 154;
        }
    EXPECT_EQ(darker, 0) << "no darker band where the lines' boxes meet";
}

TEST(SubtitleRenderer, FontFamiliesAreFoundWithoutSubstitutes)
{
    EXPECT_TRUE(SubtitleRenderer::hasFontFamily("DejaVu Sans"));
    EXPECT_FALSE(SubtitleRenderer::hasFontFamily("No Such Family 42"));
}

TEST(SubtitleRenderer, MatchesFfmpegsAssFilterOnTheSameScript)
{
    SubtitleLook outlined;
    outlined.outlineWidth = 3;
    SubtitleLook boxed;
    boxed.box = true;
    boxed.fontWeight = 700;
    boxed.anchor = SubtitleLook::Anchor::top;
    boxed.anchorY = 0.1;
    SubtitleLook shadowLeft;
    shadowLeft.align = SubtitleLook::Align::left;
    shadowLeft.shadowDepth = 4;
    shadowLeft.textColor = QColor(255, 255, 0);
    shadowLeft.fontFamily = "DejaVu Serif";
    // This case exercises the fallback only where the named family is not installed.
    SubtitleLook missingFont;
    missingFont.fontFamily = "Avenir Next";
    missingFont.anchor = SubtitleLook::Anchor::middle;
    missingFont.anchorY = 0.5;
    missingFont.outlineColor = QColor(255, 0, 0);
    missingFont.outlineWidth = 2;
    test::expectMatchesFfmpeg(cue("The quick brown fox jumps over the lazy dog", outlined), "outlined");
    test::expectMatchesFfmpeg(cue("Boxed text {with braces} and \\N", boxed), "boxed");
    test::expectMatchesFfmpeg(cue("Shadowed on the left", shadowLeft), "shadow-left");
    test::expectMatchesFfmpeg(cue("A missing family falls back the same way", missingFont), "missing-font");
}

} // namespace
} // namespace oryn
