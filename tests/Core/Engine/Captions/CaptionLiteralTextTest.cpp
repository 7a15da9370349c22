// Characters a caption file means as text ("<b>", "&", "{\i1}" where the format
// can say so) are drawn as those characters in every format, and every writer
// keeps them text while markup stays markup.
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Platform/Media/CaptionMarkup.h"
#include "Platform/Media/SubtitleRenderer.h"
#include "Platform/Media/SubtitleScript.h"
#include "support/SubtitleParity.h"
#include "support/TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <map>

namespace oryn::caption_literal_text_test {
namespace {

const QSize kFrame(1920, 1080);

struct Sample {
    const char* file;
    /// The words of the file's one cue, as they must show.
    const char* words;
};

/// A file of each read format whose cue holds characters that are markup in
/// some format, meant as text in the way the format says so.
const std::map<CaptionFileKind, Sample>& samples()
{
    static const std::map<CaptionFileKind, Sample> kSamples{
        // SubRip takes tags and override blocks as markup; its references say a "<".
        {CaptionFileKind::subRip,
         {"1\n00:00:01,000 --> 00:00:04,000\n&lt;b&gt; Tom & Jerry < 3\n", "<b> Tom & Jerry < 3"}},
        {CaptionFileKind::webVTT,
         {"WEBVTT\n\n00:01.000 --> 00:04.000\n&lt;b&gt; &amp; {\\i1} &#123;x}\n", "<b> & {\\i1} {x}"}},
        // SCC's characters are all text: "<b> & A" in odd-parity bytes.
        {CaptionFileKind::scc,
         {"Scenarist_SCC V1.0\n\n00:00:01:00\t9420 9420 bc62 3e20 2620 c180 942f 942f\n\n00:00:03:00\t942c 942c\n",
          "<b> & A"}},
        {CaptionFileKind::ttml,
         {"<?xml version=\"1.0\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>"
          "<p begin=\"00:00:01.000\" end=\"00:00:04.000\">&lt;b&gt; &amp; {\\i1} &amp;lt;</p></div></body></tt>\n",
          "<b> & {\\i1} &lt;"}},
        // In a script "<" and "&" are text; override blocks are markup, comments show nothing.
        {CaptionFileKind::ass,
         {"[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
          "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
          "Dialogue: 0,0:00:01.00,0:00:04.00,Default,,0,0,0,,<b> & &amp;{a comment} Tom\n",
          "<b> & &amp; Tom"}},
    };
    return kSamples;
}

QImage onBlack(const QImage& layer)
{
    QImage out(layer.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    painter.drawImage(0, 0, layer);
    return out;
}

SubtitleLook look()
{
    SubtitleLook look;
    look.fontFamily = QStringLiteral("DejaVu Sans");
    look.fontSize = 48;
    look.maxCharsPerLine = 80;
    return look;
}

TEST(CaptionLiteralText, EveryReadFormatsLiteralCharactersDrawAsThemselves)
{
    for (const CaptionFileFormat& format : CaptionFileFormats::all()) {
        if (!format.read)
            continue;
        SCOPED_TRACE(format.name);
        const auto sample = samples().find(format.kind);
        ASSERT_NE(sample, samples().end()) << "a sample of its literal text";
        const QList<CaptionCue> cues = format.read(QString::fromUtf8(sample->second.file), nullptr, nullptr);
        ASSERT_EQ(cues.size(), 1);
        const QString words = QString::fromUtf8(sample->second.words);
        const CaptionMarkup markup = CaptionMarkup::read(cues[0].text);
        EXPECT_EQ(markup.text, words) << cues[0].text.toStdString();
        ASSERT_EQ(markup.spans.size(), 1);
        EXPECT_EQ(markup.spans[0].style, CaptionMarkup::Style{}) << "no style from characters meant as text";
        EXPECT_FALSE(markup.alignment);
        // Drawn: the same picture libass gives of the words written out as text.
        QString reference = SubtitleScript::script({SubtitleCue{QStringLiteral("x"), 0, 5000, look()}}, kFrame);
        QStringList lines = reference.split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.startsWith(QStringLiteral("Dialogue: 1,")))
                line = line.left(line.indexOf(QLatin1Char('}')) + 1) + SubtitleScript::escapeText(words);
        reference = lines.join(QLatin1Char('\n'));
        const QImage theirs = test::ffmpegDrawing(reference);
        ASSERT_FALSE(theirs.isNull());
        const QImage ours =
            onBlack(SubtitleRenderer({SubtitleCue{cues[0].text, 0, 5000, look()}}).render(kFrame, 2000));
        EXPECT_EQ(ours, theirs) << cues[0].text.toStdString();
    }
}

// The stored form of any characters reads back as exactly those characters, with
// no style: what markup, a reference or an escape looks like included.
TEST(CaptionLiteralText, StoredLiteralTextReadsBackAsItsCharacters)
{
    for (const char16_t* text : {u"&",
                                 u"&amp;",
                                 u"&lt;b&gt;",
                                 u"&#123;",
                                 u"&#x1F600;",
                                 u"&#0;",
                                 u"& ;",
                                 u"AT&T;",
                                 u"<",
                                 u"<b>",
                                 u"</i>",
                                 u"<br>",
                                 u"<00:00:01.000>",
                                 u"<v Voice>",
                                 u"a < b > c",
                                 u"<3",
                                 u"{",
                                 u"{\\",
                                 u"{\\i1}",
                                 u"{\\an8}x}",
                                 u"\\N",
                                 u"&nbsp;&lrm;",
                                 u"\U0001F600 <i>"}) {
        const QString characters = QString::fromUtf16(text);
        SCOPED_TRACE(characters.toStdString());
        const CaptionMarkup back = CaptionMarkup::read(CaptionMarkup::literal(characters));
        EXPECT_EQ(back.text, characters);
        EXPECT_LE(back.spans.size(), 1);
        EXPECT_FALSE(back.alignment);
        EXPECT_FALSE(back.position);
        for (const CaptionMarkup::Span& span : back.spans)
            EXPECT_EQ(span.style, CaptionMarkup::Style{});
    }
}

/// The words and each character's style, as a cue shows them.
QList<std::pair<QChar, CaptionMarkup::Style>> shown(const QString& stored)
{
    const CaptionMarkup m = CaptionMarkup::read(stored);
    QList<std::pair<QChar, CaptionMarkup::Style>> out;
    for (qsizetype i = 0; i < m.text.size(); ++i)
        out.append({m.text[i], m.styleAt(i)});
    return out;
}

TEST(CaptionLiteralText, EveryWriterKeepsLiteralTextLiteralAndMarkupMarkup)
{
    // What readers store: characters meant as text, and markup beside them.
    const QString literal = CaptionMarkup::literal(u"<b> Tom & Jerry &amp; <3");
    const QString braces = CaptionMarkup::literal(u"{\\i1} stays {x}");
    const QString marked = QStringLiteral("<i>lean</i> &lt;b&gt; <b>bold</b>");
    ASSERT_EQ(CaptionMarkup::read(literal).text, QStringLiteral("<b> Tom & Jerry &amp; <3"));
    ASSERT_EQ(CaptionMarkup::read(braces).text, QStringLiteral("{\\i1} stays {x}"));
    qsizetype writers = 0;
    for (const CaptionFileFormat& format : CaptionFileFormats::all()) {
        if (!format.write || !format.read)
            continue;
        SCOPED_TRACE(format.name);
        ++writers;
        // SCC's character set has no braces or backslash.
        const bool bracesWritable = format.kind != CaptionFileKind::scc;
        QList<CaptionCue> sent = {{literal, 1.0, 2.0, 0}, {marked, 3.0, 4.0, 0}};
        if (bracesWritable)
            sent.append({braces, 5.0, 6.0, 0});
        const QString file = QString::fromUtf8(format.write(sent, QStringLiteral("en")));
        const QList<CaptionCue> back = format.read(file, nullptr, nullptr);
        ASSERT_EQ(back.size(), sent.size()) << file.toStdString();
        for (qsizetype i = 0; i < sent.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(CaptionMarkup::read(back[i].text).text, CaptionMarkup::read(sent[i].text).text)
                << file.toStdString();
            // Formats with markup of their own keep the styles too.
            if (format.text) {
                EXPECT_EQ(shown(back[i].text), shown(sent[i].text)) << file.toStdString();
            }
        }
    }
    EXPECT_GE(writers, 4);
    // SubRip to the store, then WebVTT, then the store again: text stays text,
    // italic stays italic.
    const auto& srt = CaptionFileFormats::of(CaptionFileKind::subRip);
    const auto& vtt = CaptionFileFormats::of(CaptionFileKind::webVTT);
    const QList<CaptionCue> fromSrt = srt.read(
        QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\n<i>Lean</i> &lt;b&gt; & {\\an8}up\n"), nullptr, nullptr);
    ASSERT_EQ(fromSrt.size(), 1);
    const QList<CaptionCue> fromVtt = vtt.read(QString::fromUtf8(vtt.write(fromSrt, {})), nullptr, nullptr);
    ASSERT_EQ(fromVtt.size(), 1);
    EXPECT_EQ(CaptionMarkup::read(fromVtt[0].text).text, QStringLiteral("Lean <b> & up"));
    EXPECT_EQ(shown(fromVtt[0].text), shown(fromSrt[0].text));
    const QList<CaptionCue> again = srt.read(QString::fromUtf8(srt.write(fromVtt, {})), nullptr, nullptr);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(shown(again[0].text), shown(fromSrt[0].text));
}

} // namespace
} // namespace oryn::caption_literal_text_test
