#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"

#include <QSet>
#include <QStringEncoder>

#include <algorithm>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

QString qs(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Every walk below is over the formats' table itself, so a format added there is
// checked without a line here.
TEST(CaptionFileFormats, EachKindAndSuffixBelongsToOneFormat)
{
    QList<CaptionFileKind> kinds;
    QSet<QString> suffixes;
    QStringList inOrder;
    for (const CaptionFileFormat& format : CaptionFileFormats::all()) {
        SCOPED_TRACE(format.name);
        EXPECT_FALSE(kinds.contains(format.kind)) << "a kind with two rows";
        kinds.append(format.kind);
        EXPECT_EQ(&CaptionFileFormats::of(format.kind), &format);
        EXPECT_FALSE(format.name.empty());
        EXPECT_FALSE(format.suffixes.empty());
        EXPECT_TRUE(format.read || format.write) << "a format neither read nor written";
        for (const std::string_view s : format.suffixes) {
            const QString suffix = qs(s);
            EXPECT_EQ(suffix, suffix.toLower());
            EXPECT_FALSE(suffix.isEmpty() || suffix.contains(u'.') || suffix.contains(u' ')) << s;
            EXPECT_FALSE(suffixes.contains(suffix)) << s << " names two formats";
            suffixes.insert(suffix);
            if (!format.read)
                continue;
            inOrder.append(suffix);
            EXPECT_EQ(&CaptionFileFormats::forSuffix(suffix.toUpper()), &format) << s;
            EXPECT_EQ(CaptionFileReader::kindOf(suffix), format.kind) << s;
            EXPECT_TRUE(CaptionFileFormats::openFilter().contains(u"*."_s + suffix + u' ')
                        || CaptionFileFormats::openFilter().contains(u"*."_s + suffix + u')'))
                << s;
        }
    }
    EXPECT_EQ(CaptionFileReader::extensions(), inOrder);
    EXPECT_EQ(CaptionFileFormats::suffixes(), inOrder);
    // A file of an extension no format names is read as SubRip.
    EXPECT_EQ(CaptionFileFormats::forSuffix(u"txt"_s).kind, CaptionFileKind::subRip);
    EXPECT_EQ(CaptionFileFormats::saveFilter(CaptionFileFormats::of(CaptionFileKind::subRip)),
              u"SRT captions (*.srt)"_s);
}

// Each export format of a caption lane is written by one format's writer, under that
// format's extension, and the file reads back through the reader its extension picks.
TEST(CaptionFileFormats, EveryLaneFormatIsWrittenByOneFormatAndReadsBack)
{
    const QList<CaptionCue> cues{{u"First caption"_s, 1.0, 3.0, 0}, {u"Second one"_s, 4.0, 6.0, 0}};
    for (const auto& lane : EnumTraits<CaptionFormat>::cases) {
        SCOPED_TRACE(lane.raw);
        int writers = 0;
        for (const CaptionFileFormat& format : CaptionFileFormats::all())
            writers += format.write && std::ranges::find(format.laneFormats, lane.value) != format.laneFormats.end();
        EXPECT_EQ(writers, 1);
        const CaptionFileFormat& format = CaptionFileFormats::forLane(lane.value);
        ASSERT_NE(format.write, nullptr);
        QString extension;
        const QByteArray bytes = CaptionFileWriter::write(lane.value, cues, u"en"_s, &extension);
        EXPECT_EQ(extension, CaptionFileFormats::suffixOf(format));
        EXPECT_EQ(bytes, format.write(cues, u"en"_s));
        const auto back = CaptionFileReader::parse(bytes, extension);
        ASSERT_TRUE(back) << back.error().description().toStdString();
        QStringList texts;
        for (const CaptionCue& cue : *back)
            texts.append(cue.text);
        EXPECT_EQ(texts, (QStringList{u"First caption"_s, u"Second one"_s}));
    }
}

// The reading rules hold for every format read: binary data is refused, and an XML
// format's file that declares entities too.
TEST(CaptionFileFormats, EveryReadFormatRefusesBinaryDataAndXmlFormatsEntities)
{
    const QByteArray binary = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8).repeated(64);
    const QByteArray entities = "<?xml version=\"1.0\"?><!DOCTYPE tt [<!ENTITY a \"b\">]>"
                                "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"0s\" end=\"1s\">&a;</p>"
                                "</div></body></tt>";
    for (const CaptionFileFormat& format : CaptionFileFormats::all()) {
        if (!format.read)
            continue;
        SCOPED_TRACE(format.name);
        const QString suffix = CaptionFileFormats::suffixOf(format);
        const auto refused = CaptionFileReader::parse(binary, suffix);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().kind, CaptionFileError::Kind::binary);
        if (!format.xml)
            continue;
        const auto xml = CaptionFileReader::parse(entities, suffix);
        ASSERT_FALSE(xml);
        EXPECT_EQ(xml.error().kind, CaptionFileError::Kind::declaresEntities);
    }
}

// Every reason of the refusal table, from a small file shaped like the public files
// that give it: the reader of the file's extension finds no caption and the user is
// told why. Each row of the table has its case, and no two rows say the same.
/// A small file of each kind as the tools that write it lay it out, with LF line ends.
QByteArray sampleOf(CaptionFileKind kind)
{
    switch (kind) {
    case CaptionFileKind::subRip:
        return "1\n00:00:01,000 --> 00:00:02,500\nHello\nthere\n\n2\n00:00:03,000 --> 00:00:04,000\nNext\n";
    case CaptionFileKind::webVTT:
        return "WEBVTT\n\nNOTE written by a tool\n\n1\n00:00:01.000 --> 00:00:02.500 align:start\nHello\nthere\n\n"
               "00:03.000 --> 00:04.000\nNext\n";
    case CaptionFileKind::scc:
        return "Scenarist_SCC V1.0\n\n00:00:01:00\t9420 9420 94ae 94ae 9452 9452 c8e5 ecec ef80 942f 942f\n\n"
               "00:00:03:00\t942c 942c\n";
    case CaptionFileKind::ttml:
        return "<tt xmlns=\"http://www.w3.org/ns/ttml\" xml:lang=\"en\">\n<body>\n<div>\n"
               "<p begin=\"1s\" end=\"2.5s\">Hello<br/>there</p>\n<p begin=\"3s\" end=\"4s\">Next</p>\n"
               "</div>\n</body>\n</tt>\n";
    case CaptionFileKind::ass:
        return "[Script Info]\nScriptType: v4.00+\n\n[Events]\n"
               "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
               "Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,Hello\\Nthere\n"
               "Dialogue: 0,0:00:03.00,0:00:04.00,Default,,0,0,0,,Next\n";
    }
    return {};
}

// Saved on any system, by any editor: CRLF or CR line ends, a UTF-8 byte-order
// mark, UTF-16 with its mark. Each reader of the table gives the same cues (and
// the same lines) as from the file with LF line ends.
TEST(CaptionFileFormats, EveryReaderReadsFilesSavedOnAnySystem)
{
    for (const CaptionFileFormat& format : CaptionFileFormats::all()) {
        SCOPED_TRACE(format.name);
        const QString extension = qs(format.suffixes.front());
        const QByteArray lf = sampleOf(format.kind);
        const auto expected = CaptionFileReader::parse(lf, extension);
        ASSERT_TRUE(expected.has_value());
        ASSERT_FALSE(expected->isEmpty()) << "a sample that gives no caption";
        QByteArray crlf = lf;
        crlf.replace("\n", "\r\n");
        QByteArray cr = lf;
        cr.replace('\n', '\r');
        QByteArray crcrlf = lf;
        crcrlf.replace("\n", "\r\r\n");
        // The kinds of line end in turn, as a file edited on several systems has
        // them (a lone CR before a line that ends in LF would be CRLF itself).
        QByteArray mixed;
        const char* ends[] = {"\n", "\r\n", "\r\r\n"};
        int line = 0;
        for (const char c : lf)
            mixed += c == '\n' ? QByteArray(ends[line++ % 3]) : QByteArray(1, c);
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        const struct {
            const char* name;
            QByteArray bytes;
        } variants[] = {
            {"CRLF", crlf},
            {"CR", cr},
            {"CR CR LF", crcrlf},
            {"mixed line ends", mixed},
            {"a byte-order mark and CRLF", "\xEF\xBB\xBF" + crlf},
            {"UTF-16 with its mark and CRLF", utf16(QString::fromUtf8(crlf))},
        };
        for (const auto& v : variants) {
            CaptionReadNotes notes;
            const auto cues = CaptionFileReader::parse(v.bytes, extension, nullptr, &notes);
            ASSERT_TRUE(cues.has_value()) << v.name;
            EXPECT_EQ(*cues, *expected) << v.name;
            EXPECT_TRUE(notes.text().isEmpty()) << v.name << ": " << notes.text().toStdString();
        }
    }
}

TEST(CaptionFileFormats, EveryRefusalSaysWhyNoCaptionWasRead)
{
    const struct {
        CaptionRefusal refusal;
        const char* extension;
        QByteArray text;
    } cases[] = {
        {CaptionRefusal::noCaptions, "srt", "1\n00:00:01,000 --> 00:00:02,000\n\n"},
        {CaptionRefusal::noWebVttSignature, "vtt", "00:00:01.000 --> 00:00:02.000\nHello\n"},
        {CaptionRefusal::noWebVttSignature, "vtt", "WEBVTTX\n\n00:00:01.000 --> 00:00:02.000\nHello\n"},
        {CaptionRefusal::webVttFractionDigits, "vtt",
         "WEBVTT\n\n00:01.00 --> 00:02.50\nHello\n\n00:03.00 --> 00:04.00\nWorld\n"},
        {CaptionRefusal::webVttTimingLines, "vtt", "WEBVTT\n\n0:01.000 --> 00:02.000\nHello\n"},
        {CaptionRefusal::noWebVttCues, "vtt", "WEBVTT - a title\n\nNOTE nothing else\n"},
        {CaptionRefusal::noSubRipTimings, "srt", "no captions here\n"},
        {CaptionRefusal::noTtmlDocument, "xml", "<?xml version=\"1.0\"?><catalog><item/></catalog>"},
        {CaptionRefusal::ttmlImageProfile, "ttml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tt xmlns=\"http://www.w3.org/ns/ttml\" "
         "xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" xmlns:smpte=\"http://www.smpte-ra.org/schemas/2052-1/2010/"
         "smpte-tt\" ttp:profile=\"http://www.w3.org/ns/ttml/profile/imsc1/image\"><head><metadata><smpte:image "
         "imageType=\"PNG\" encoding=\"Base64\" xml:id=\"img_0\">iVBORw0KGgo=</smpte:image></metadata></head><body>"
         "<div begin=\"00:00:01.000\" end=\"00:00:02.000\" smpte:backgroundImage=\"#img_0\"/></body></tt>"},
        {CaptionRefusal::noTtmlText, "ttml",
         "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div/></body></tt>"},
        // DFXP as the drafts named it, and a prefixed root: still timed-text documents.
        {CaptionRefusal::noTtmlText, "dfxp",
         "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/2006/10/ttaf1\"><body><div/></body></tt>"},
        {CaptionRefusal::noTtmlText, "ttml",
         "\xEF\xBB\xBF<tt:tt xmlns:tt=\"http://www.w3.org/ns/ttml\">\r\n<tt:body/></tt:tt>\r\n"},
        {CaptionRefusal::ttmlNothingShows, "ttml",
         "<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"0s\" end=\"5s\" timeContainer=\"seq\">"
         "Never shown</p><p begin=\"1s\" end=\"2s\"/></div></body></tt>"},
        {CaptionRefusal::noSccHeader, "scc", "00:00:01:00\t9420 9420\n"},
        {CaptionRefusal::sccShowsNothing, "scc", "Scenarist_SCC V1.0\n\n00:00:01:00\t9420 9420 94ae 94ae\n"},
        {CaptionRefusal::sccNoTimeCodes, "scc", "Scenarist_SCC V1.0\n\n0:0:1:0\t9420 9420 c8e5 ecec 6f80 942f 942f\n"},
        {CaptionRefusal::sccNoCodes, "scc", "Scenarist_SCC V1.0\n\n// nothing but a comment\n"},
        {CaptionRefusal::noAssEvents, "ass", "[Script Info]\nTitle: none\n"},
    };
    QSet<int> covered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CaptionReadNotes notes;
        const auto cues = CaptionFileReader::parse(c.text, QString::fromLatin1(c.extension), nullptr, &notes);
        ASSERT_TRUE(cues.has_value());
        EXPECT_TRUE(cues->isEmpty());
        EXPECT_EQ(notes.refusal, c.refusal);
        EXPECT_EQ(notes.refusalText(), CaptionFileFormats::sentenceOf(c.refusal));
        covered.insert(int(c.refusal));
    }
    QSet<QString> sentences;
    for (const CaptionRefusalReason& row : CaptionFileFormats::refusals()) {
        const QString sentence = CaptionFileFormats::sentenceOf(row.refusal);
        EXPECT_TRUE(covered.contains(int(row.refusal))) << "a refusal without its case: " << row.sentence;
        EXPECT_TRUE(sentence.endsWith(u'.')) << row.sentence;
        EXPECT_FALSE(sentences.contains(sentence)) << row.sentence;
        sentences.insert(sentence);
    }
    EXPECT_EQ(sentences.size(), covered.size());
    // A file that gives captions tells of no refusal.
    CaptionReadNotes notes;
    ASSERT_TRUE(CaptionFileReader::parse("WEBVTT\n\n00:01.000 --> 00:02.000\nHi\n", u"vtt"_s, nullptr, &notes));
    EXPECT_EQ(notes.refusal, std::nullopt);
}

} // namespace
} // namespace oryn
