// Every caption format the editor reads keeps its cues' markup in the stored text,
// and every such cue draws as its words in the style the markup names.
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Platform/Media/SubtitleRenderer.h"
#include "Platform/Media/SubtitleScript.h"
#include "support/SubtitleParity.h"
#include "support/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <map>

namespace oryn::markup_of_every_format_test {
namespace {

// Turns a small sample of each format into cues through its own reader, then draws each cue's
// stored text with SubtitleRenderer. The picture it must match comes from a script that
// ffmpegDrawing draws, with the expected words and override blocks put in by hand. The frame size,
// look and cue times are the same on both sides, so a mismatch points at how the markup was read
// or drawn.
const QSize kFrame(1920, 1080);

struct Expected {
    // Script colours are written blue, green, red: the yellow class, RGB ffff00, is expected as
    // &H00FFFF&. A style needs closing only where more words follow it, so "Green" returns to
    // white before " words" while "yellow" ends its cue unclosed.
    const char* words;
    /// The text event's body with the style written out (empty: the words alone).
    const char* reference = "";
};

struct Sample {
    const char* file;
    // In file order, one for each cue the reader must return, since the test pairs them by index.
    QList<Expected> cues;
};

/// A file of each read format holding the markup its writers put in cues.
const std::map<CaptionFileKind, Sample>& samples()
{
    static const std::map<CaptionFileKind, Sample> kSamples{
        {CaptionFileKind::subRip,
         {"1\n00:00:01,000 --> 00:00:04,000\n<i>Italic line</i> and <b>bold</b>\n\n"
          "2\n00:00:05,000 --> 00:00:08,000\n<font color=\"#00ff00\">Green</font> words\n",
          {{"Italic line and bold", "{\\i1}Italic line{\\i0} and {\\b1}bold"},
           {"Green words", "{\\c&H00FF00&}Green{\\c&HFFFFFF&} words"}}}},
        {CaptionFileKind::webVTT,
         {"WEBVTT\n\n00:01.000 --> 00:04.000\n<v Voice1>Spoken <c.yellow>yellow</c></v>\n\n"
          "00:05.000 --> 00:08.000\n<i>Leaning</i> &amp; <00:06.000>timed\n",
          {{"Spoken yellow", "Spoken {\\c&H00FFFF&}yellow"}, {"Leaning & timed", "{\\i1}Leaning{\\i0} & timed"}}}},
        {CaptionFileKind::scc,
         {"Scenarist_SCC V1.0\n\n00:00:01:00\t9420 9420 c8e5 ecec ef80 942f 942f\n\n00:00:03:00\t942c 942c\n",
          {{"Hello"}}}},
        {CaptionFileKind::ttml,
         {"<?xml version=\"1.0\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>"
          "<p begin=\"00:00:01.000\" end=\"00:00:04.000\">Timed text</p></div></body></tt>\n",
          {{"Timed text"}}}},
        // The ASS reader keeps a cue's override blocks, which the drawing reads.
        {CaptionFileKind::ass,
         {"[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
          "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
          "Dialogue: 0,0:00:01.00,0:00:04.00,Default,,0,0,0,,{\\i1}Script{\\i0} words\n",
          {{"Script words", "{\\i1}Script{\\i0} words"}}}},
    };
    return kSamples;
}

// Flattens the renderer's layer onto opaque black. A new QImage holds undefined pixels, so the
// fill must come before the drawing.
QImage onBlack(const QImage& layer)
{
    QImage out(layer.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(0, 0, layer);
    return out;
}

TEST(CaptionMarkupDrawn, EveryReadFormatsCuesDrawAsTheirWordsInTheirStyle)
{
    SubtitleLook look;
    look.fontFamily = QStringLiteral("DejaVu Sans");
    look.fontSize = 48;
    look.maxCharsPerLine = 80;
    for (const CaptionFileFormat& format : CaptionFileFormats::all()) {
        if (!format.read)
            continue;
        const auto sample = samples().find(format.kind);
        // A format that gains a reader but has no sample fails here instead of going untested.
        ASSERT_NE(sample, samples().end()) << format.name << ": a sample of its markup";
        const QList<CaptionCue> cues = format.read(QString::fromUtf8(sample->second.file), nullptr, nullptr);
        ASSERT_EQ(cues.size(), sample->second.cues.size()) << format.name;
        for (qsizetype i = 0; i < cues.size(); ++i) {
            const Expected& expected = sample->second.cues[i];
            // The file's own times are dropped: each cue runs 0 to 5000, so the render at 2000
            // falls inside it.
            const SubtitleCue stored{cues[i].text, 0, 5000, look};
            QString reference =
                SubtitleScript::script({SubtitleCue{QString::fromUtf8(expected.words), 0, 5000, look}}, kFrame);
            if (*expected.reference) {
                // Keeps the text event's line up to its first closing brace, which holds the
                // event's fields and leading override block, and replaces the rest with the
                // expected body. Other lines of the script stay as generated.
                QStringList lines = reference.split(QLatin1Char('\n'));
                for (QString& line : lines)
                    if (line.startsWith(QStringLiteral("Dialogue: 1,")))
                        line = line.left(line.indexOf(QLatin1Char('}')) + 1) + QString::fromUtf8(expected.reference);
                reference = lines.join(QLatin1Char('\n'));
            }
            const QImage theirs = test::ffmpegDrawing(reference);
            ASSERT_FALSE(theirs.isNull());
            const QImage ours = onBlack(SubtitleRenderer({stored}).render(kFrame, 2000));
            // The comparison is exact, so a single differing pixel fails the cue.
            EXPECT_EQ(ours, theirs) << format.name << " cue " << i << ": " << cues[i].text.toStdString();
        }
    }
}

} // namespace
} // namespace oryn::markup_of_every_format_test
