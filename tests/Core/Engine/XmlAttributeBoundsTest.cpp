// Elements with very many attributes: Qt checks one element's attributes for
// repeats pairwise, so fifty thousand of them took minutes. Every XML reader reads
// through SafeXmlReader, which counts attributes in one pass first and refuses such
// a document before Qt reads any of it.

#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Export/TimelineXMLImporter.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/ReaderJob.h"
#include "Platform/Foundation/SafeXmlReader.h"
#include "Platform/Foundation/XmlMarkupCount.h"
#include "Platform/Media/LutTransform.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <functional>
#include <vector>

namespace oryn {
namespace {

QByteArray attributes(qint64 count)
{
    QByteArray out;
    for (qint64 i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 10) + '"';
    return out;
}

TEST(XmlAttributeBounds, OnePassCountsWhatTheParserWillTakeForAttributes)
{
    struct Case {
        const char* name;
        QByteArray xml;
        XmlMarkupCount count;
    };
    const auto counted = [](qint64 attributes, qint64 most, qint64 namespaces) {
        return XmlMarkupCount{attributes, most, namespaces, 0};
    };
    const Case cases[] = {
        {"two quoted both ways", "<a x=\"1\" y='2'/>", counted(2, 2, 0)},
        {"namespace declarations", "<a xmlns=\"u\" xmlns:p=\"v\" p:x=\"1\"></a>", counted(3, 3, 2)},
        {"spaces about the sign", "<a b = \"1\"\n c\t=\t'2'/>", counted(2, 2, 0)},
        {"signs and brackets in a value", "<a t=\"x > y = z\" u='\"='/>", counted(2, 2, 0)},
        {"several elements", "<a b=\"1\"><c d=\"1\" e=\"2\" f=\"3\"/></a>", counted(4, 3, 0)},
        {"a comment", "<a><!-- <b x=\"1\" y=\"2\"> --></a>", counted(0, 0, 0)},
        {"a CDATA section", "<a><![CDATA[<b x=\"1\">]]></a>", counted(0, 0, 0)},
        {"a processing instruction", "<?xml version=\"1.0\"?><?pi a=\"1\"?><a/>", counted(0, 0, 0)},
        {"an internal subset", "<!DOCTYPE a [<!ELEMENT a ANY><!-- x=\"1\" -->]><a b=\"1\"/>", counted(1, 1, 0)},
        {"an end tag", "<a></a x=\"1\">", counted(0, 0, 0)},
        {"text with signs", "<a>x = y, \"quoted\" = 'too'</a>", counted(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmlMarkupCount expected = c.count;
        expected.charactersScanned = c.xml.size();
        EXPECT_EQ(XmlMarkupCount::of(QByteArrayView(c.xml)), expected);
        const QString text = QString::fromUtf8(c.xml);
        expected.charactersScanned = text.size();
        EXPECT_EQ(XmlMarkupCount::of(QStringView(text)), expected);
        // What Qt itself reads there, where it reads the document at all.
        QXmlStreamReader qt(c.xml);
        qint64 read = 0;
        while (!qt.atEnd())
            if (qt.readNext() == QXmlStreamReader::StartElement)
                read += qt.attributes().size() + qt.namespaceDeclarations().size();
        if (!qt.hasError()) {
            EXPECT_EQ(read, c.count.attributes);
        }
    }
}

/// One document refused or read by every XML reader there is: the caption reader
/// for each of its XML extensions (from its own list), the caption parser itself,
/// the interchange importer and the colour lookup reader.
struct XmlReader {
    QString name;
    /// The document wrapped as this reader expects, with `extra` on one element.
    std::function<QByteArray(const QByteArray& extra)> document;
    /// None when read; the refusal's text otherwise.
    std::function<std::optional<QString>(const QByteArray& document)> read;
};

std::vector<XmlReader> xmlReaders()
{
    std::vector<XmlReader> all;
    const auto ttml = [](const QByteArray& extra) -> QByteArray {
        return "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"0s\" end=\"1s\""
            + extra + ">Hello</p></div></body></tt>\n";
    };
    for (const QString& extension : CaptionFileReader::extensions()) {
        if (CaptionFileReader::kindOf(extension) != CaptionFileKind::ttml)
            continue;
        all.push_back({QStringLiteral("captions .") + extension, ttml,
                       [extension](const QByteArray& bytes) -> std::optional<QString> {
                           const auto read = CaptionFileReader::parse(bytes, extension);
                           if (read && read->size() == 1)
                               return std::nullopt;
                           return read ? QStringLiteral("no caption read") : read.error().description();
                       }});
    }
    all.push_back({QStringLiteral("caption parser"), ttml, [](const QByteArray& bytes) -> std::optional<QString> {
                       if (CaptionFileParser::parseTTMLCaptions(QString::fromUtf8(bytes)).size() == 1)
                           return std::nullopt;
                       return QStringLiteral("no caption read");
                   }});
    all.push_back({QStringLiteral("interchange"),
                   [](const QByteArray& extra) -> QByteArray {
                       return "<?xml version=\"1.0\"?><fcpxml version=\"1.10\"><resources><format id=\"r1\" "
                              "frameDuration=\"1/30s\"/></resources><library><event name=\"E\"><project name=\"P\">"
                              "<sequence format=\"r1\"><spine><gap offset=\"0s\" duration=\"1s\""
                           + extra + "/></spine></sequence></project></event></library></fcpxml>";
                   },
                   [](const QByteArray& bytes) -> std::optional<QString> {
                       const auto read = TimelineXMLImporter::importXML(bytes);
                       if (read)
                           return std::nullopt;
                       return read.error().description();
                   }});
    all.push_back(
        {QStringLiteral("colour lookup"),
         [](const QByteArray& extra) -> QByteArray {
             // Metadata under Info, which the colour library keeps without a word.
             return "<?xml version=\"1.0\"?><ProcessList id=\"x\" compCLFversion=\"3.0\"><Info><Note" + extra
                 + "/></Info><Matrix inBitDepth=\"32f\" outBitDepth=\"32f\"><Array dim=\"3 3 3\">1 0 0 0 1 0 0 0 "
                   "1</Array></Matrix></ProcessList>\n";
         },
         [](const QByteArray& bytes) -> std::optional<QString> {
             const auto dir = test::makeTempDir();
             const QString path = dir->path() + QStringLiteral("/look.clf");
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                 return QStringLiteral("not written");
             file.close();
             const auto opened = LutTransform::open(path);
             if (opened)
                 return std::nullopt;
             return opened.error().description();
         }});
    return all;
}

// What was reported: TTML with 12 500, 25 000 and 50 000 attributes on one element,
// FCPXML of 233 KB and 477 KB; each took seconds to minutes.
TEST(XmlAttributeBounds, EveryXmlReaderRefusesAnElementWithTooManyAttributes)
{
    const qint64 bound = SafeXmlReader::kMaxAttributesPerElement;
    for (const XmlReader& reader : xmlReaders()) {
        SCOPED_TRACE(reader.name.toStdString());
        // The largest element allowed reads (the element's own attributes count too).
        const qint64 own =
            XmlMarkupCount::of(QByteArrayView(reader.document(attributes(bound)))).mostOnOneElement - bound;
        const auto fits = reader.read(reader.document(attributes(bound - own)));
        EXPECT_FALSE(fits) << fits->toStdString();
        for (const qint64 count : {bound - own + 1, qint64(12'500), qint64(25'000), qint64(50'000)}) {
            SCOPED_TRACE(count);
            const QByteArray document = reader.document(attributes(count));
            const auto refused = reader.read(document);
            ASSERT_TRUE(refused) << "read";
            if (reader.name == u"caption parser")
                continue; // it has no words of its own: it reads nothing
            EXPECT_TRUE(refused->contains(QString::number(bound)) || refused->contains(u"more attributes"))
                << refused->toStdString();
        }
    }
    // The two interchange documents of the report, by their size.
    const std::vector<XmlReader> all = xmlReaders();
    const auto interchange =
        std::find_if(all.begin(), all.end(), [](const XmlReader& r) { return r.name == u"interchange"; });
    ASSERT_NE(interchange, all.end());
    for (const qint64 kilobytes : {233, 477}) {
        const QByteArray document = interchange->document(attributes(kilobytes * 1024 / 11));
        EXPECT_NEAR(double(document.size()) / 1024, double(kilobytes), kilobytes / 10.0);
        const auto refused = interchange->read(document);
        ASSERT_TRUE(refused);
        EXPECT_EQ(
            *refused,
            QStringLiteral("The document has an element with more than %1 attributes, which is not read.").arg(bound));
    }
}

// The refusal comes before Qt reads anything: the first token is the error, for
// text handed over as bytes in any encoding Qt reads, or as a string.
TEST(XmlAttributeBounds, TheRefusalComesBeforeTheParserReadsAnything)
{
    const QByteArray utf8 = "<?xml version=\"1.0\"?><a" + attributes(50'000) + "/>";
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16 = toUtf16.encode(QString::fromUtf8(utf8));
    std::vector<std::unique_ptr<SafeXmlReader>> readers;
    readers.push_back(std::make_unique<SafeXmlReader>(utf8));
    readers.push_back(std::make_unique<SafeXmlReader>(utf16));
    readers.push_back(std::make_unique<SafeXmlReader>(QString::fromUtf8(utf8)));
    for (const auto& xml : readers) {
        EXPECT_EQ(xml->readNext(), QXmlStreamReader::Invalid);
        EXPECT_TRUE(xml->hasError());
        EXPECT_EQ(xml->characterOffset(), 0) << "Qt read part of the document";
        EXPECT_TRUE(xml->atEnd());
    }
    EXPECT_EQ(SafeXmlReader::refusal(utf8)->kind, XmlRefusal::Kind::tooManyAttributes);
    EXPECT_EQ(SafeXmlReader::refusal(utf16)->kind, XmlRefusal::Kind::tooManyAttributes);

    // Many elements, none over the bound, within the document's total: read.
    const QByteArray element = "<b" + attributes(SafeXmlReader::kMaxAttributesPerElement) + "/>";
    const QByteArray many = "<a>" + element.repeated(50) + "</a>";
    EXPECT_FALSE(SafeXmlReader::refusal(many));
    // Namespace declarations pile up along the element stack: bounded in all.
    QByteArray nested;
    for (qint64 i = 0; i <= SafeXmlReader::kMaxNamespaceDeclarations; ++i)
        nested += "<e xmlns:p" + QByteArray::number(i) + "=\"u\">";
    const auto declared = SafeXmlReader::refusal(nested);
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->kind, XmlRefusal::Kind::tooManyAttributes);
}

// Attributes declared with defaults in the type declaration would be added to
// every element they name, past any count of the document's own text.
TEST(XmlAttributeBounds, DeclaredDefaultAttributesAreRefused)
{
    const QByteArray declared = "<?xml version=\"1.0\"?><!DOCTYPE tt [<!ATTLIST p a CDATA \"x\" b CDATA \"y\">]>"
                                "<tt><body><p begin=\"0s\" end=\"1s\">Hi</p></body></tt>";
    SafeXmlReader xml(declared);
    QList<QXmlStreamReader::TokenType> tokens;
    while (!xml.atEnd())
        tokens.append(xml.readNext());
    EXPECT_EQ(tokens,
              (QList<QXmlStreamReader::TokenType>{QXmlStreamReader::StartDocument, QXmlStreamReader::DTD,
                                                  QXmlStreamReader::Invalid}));
    EXPECT_EQ(xml.errorString(), SafeXmlReader::attributeDefaultsRefused());
    const auto read = CaptionFileReader::parse(declared, QStringLiteral("ttml"));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, CaptionFileError::Kind::declaresAttributeDefaults);
}

// Read for a job, the one XML reader says how far it got and stops once the job is
// cancelled: every few thousand tokens, whichever reader sits on top of it.
TEST(XmlAttributeBounds, TheXmlReaderReportsProgressAndStopsForItsJob)
{
    const QByteArray many = "<a>" + QByteArray("<b/>").repeated(100'000) + "</a>";
    const auto tokensRead = [&](JobContext* job, float* progress) {
        const ReaderJob reading(job);
        SafeXmlReader xml(many);
        qint64 tokens = 0;
        while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid)
            ++tokens;
        if (progress)
            *progress = job ? job->progress() : 0;
        return std::pair(tokens, xml.hasError() ? xml.errorString() : QString());
    };
    const auto [all, noError] = tokensRead(nullptr, nullptr);
    EXPECT_TRUE(noError.isEmpty()) << noError.toStdString();
    EXPECT_EQ(all, 200'004); // the document's start and end, a's and each b's

    JobContext watched;
    float progress = 0;
    const auto [read, fine] = tokensRead(&watched, &progress);
    EXPECT_EQ(read, all);
    EXPECT_TRUE(fine.isEmpty());
    EXPECT_GT(progress, 0.9f);

    JobContext cancelled;
    cancelled.cancel();
    const auto [stoppedAt, why] = tokensRead(&cancelled, nullptr);
    EXPECT_EQ(stoppedAt, SafeXmlReader::kTokensPerCheck - 1);
    EXPECT_EQ(why, ReaderJob::stoppedText());
    // The captions of a cancelled import: nothing read.
    const ReaderJob reading(&cancelled);
    EXPECT_TRUE(
        CaptionFileParser::parseTTMLCaptions(
            QString::fromUtf8("<tt><body><div>" + QByteArray("<p begin=\"0s\" end=\"1s\">x</p>").repeated(10'000)
                              + "</div></body></tt>"))
            .size()
        < 10'000);
}

/// A document in one encoding, as a hostile or plain writer makes it.
struct XmlEncodingCase {
    const char* name;
    /// The document as bytes, from its text in UTF-8 after the XML declaration.
    std::function<QByteArray(const QByteArray& body)> write;
    /// Decoded and read; refused for its encoding otherwise.
    bool decoded;
};

/// The declaration in ASCII, as Qt reads it before it switches, and the rest in the
/// encoding it names: how a document hides its markup from a count of bytes.
std::function<QByteArray(const QByteArray&)> declaredThen(const char* declared, const char* writtenIn)
{
    return [=](const QByteArray& body) -> QByteArray {
        QStringEncoder encoder(writtenIn);
        EXPECT_TRUE(encoder.isValid()) << writtenIn;
        return "<?xml version=\"1.0\" encoding=\"" + QByteArray(declared) + "\"?>"
            + QByteArray(encoder.encode(QString::fromUtf8(body)));
    };
}

/// The whole document, declaration too, in a Unicode form.
std::function<QByteArray(const QByteArray&)> wholeIn(QStringConverter::Encoding encoding, bool bom,
                                                     const char* declared)
{
    return [=](const QByteArray& body) -> QByteArray {
        QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(
            encoder.encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(QLatin1StringView(declared))
                           + QString::fromUtf8(body)));
    };
}

std::vector<XmlEncodingCase> xmlEncodingCases()
{
    using E = QStringConverter::Encoding;
    const auto utf8 = [](const QByteArray& prefix) {
        return [=](const QByteArray& body) -> QByteArray { return prefix + body; };
    };
    // UTF-7 spells any character in base64 if it likes: "=" and the quote too.
    const auto utf7 = [](const QByteArray& body) -> QByteArray {
        QByteArray out = body;
        out.replace("=", "+AD0-").replace("\"", "+ACI-");
        return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + out;
    };
    return {
        {"no declaration", utf8({}), true},
        {"UTF-8", utf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), true},
        {"utf-8 with a byte order mark", utf8("\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>"), true},
        {"ISO-8859-1", declaredThen("ISO-8859-1", "ISO-8859-1"), true},
        {"latin1", declaredThen("latin1", "ISO-8859-1"), true},
        {"UTF-16 little-endian with its mark", wholeIn(E::Utf16LE, true, "UTF-16"), true},
        {"UTF-16 big-endian with its mark", wholeIn(E::Utf16BE, true, "UTF-16"), true},
        {"UTF-16 without a mark", wholeIn(E::Utf16LE, false, "UTF-16"), true},
        {"UTF-32 with its mark", wholeIn(E::Utf32LE, true, "UTF-32"), true},
        {"EBCDIC IBM037", declaredThen("IBM037", "IBM037"), false},
        {"EBCDIC IBM1047", declaredThen("IBM1047", "IBM1047"), false},
        {"EBCDIC ebcdic-cp-us", declaredThen("ebcdic-cp-us", "IBM037"), false},
        {"UTF-7", utf7, false},
        {"Shift_JIS", declaredThen("Shift_JIS", "Shift_JIS"), false},
        {"ISO-2022-JP", declaredThen("ISO-2022-JP", "ISO-2022-JP"), false},
        {"GB18030", declaredThen("GB18030", "GB18030"), false},
        {"windows-1252", declaredThen("windows-1252", "windows-1252"), false},
        {"the locale's", declaredThen("System", "UTF-8"), false},
        {"UTF-16 named, single bytes written", declaredThen("UTF-16", "UTF-8"), false},
        {"UTF-16 named after ASCII, UTF-16 written", declaredThen("UTF-16LE", "UTF-16LE"), false},
        {"UTF-8 named in UTF-16", wholeIn(E::Utf16LE, true, "UTF-8"), false},
        {"ISO-8859-1 named after a UTF-8 mark", utf8("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
         false},
        {"not UTF-8 at all", utf8("<?xml version=\"1.0\"?>\xFF\xFE"), false},
    };
}

/// What the one XML reader hands out for a document: tokens, elements and
/// attributes, and the first element's attribute values.
struct XmlVisited {
    qint64 tokens = 0;
    qint64 elements = 0;
    qint64 attributes = 0;
    QStringList values;
    QString error;
};

XmlVisited visitXml(SafeXmlReader& xml)
{
    XmlVisited seen;
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::Invalid) {
        ++seen.tokens;
        if (xml.tokenType() != QXmlStreamReader::StartElement)
            continue;
        ++seen.elements;
        const QXmlStreamAttributes attributes = xml.attributes();
        seen.attributes += attributes.size();
        if (seen.elements == 1) {
            for (const QXmlStreamAttribute& a : attributes)
                seen.values.append(a.value().toString());
        }
    }
    seen.error = xml.hasError() ? xml.errorString() : QString();
    return seen;
}

// The count before parsing must see what Qt parses. Qt reads bytes in whatever
// encoding their declaration names, so EBCDIC or UTF-7 hid every attribute from a
// count of the bytes and 0.5 MB took seconds. Each encoding is decoded first, or the
// document is refused for it before Qt reads a token: counted here, not timed.
TEST(XmlAttributeBounds, EveryEncodingIsDecodedBeforeTheCountOrRefused)
{
    // The fault itself: the bytes of EBCDIC show no attribute, Qt reads two.
    {
        const QByteArray ebcdic = declaredThen("IBM037", "IBM037")("<a x=\"1\" y=\"2\"/>");
        EXPECT_EQ(XmlMarkupCount::of(QByteArrayView(ebcdic)).attributes, 0);
        QXmlStreamReader qt(ebcdic);
        qint64 read = 0;
        while (!qt.atEnd())
            if (qt.readNext() == QXmlStreamReader::StartElement)
                read += qt.attributes().size();
        EXPECT_EQ(read, 2) << "Qt no longer reads EBCDIC: the case below still must hold";
    }
    const QByteArray hostile = "<a" + attributes(50'000) + "/>";
    ASSERT_GT(hostile.size(), 512 * 1024);
    for (const XmlEncodingCase& c : xmlEncodingCases()) {
        SCOPED_TRACE(c.name);
        // A plain document: read as written, or refused with nothing read.
        const bool ascii = std::string_view(c.name).starts_with("not") || std::string_view(c.name) == "the locale's";
        const QByteArray plain = c.write(ascii ? "<a x=\"1\" y=\"e\"/>" : "<a x=\"1\" y=\"\xC3\xA9\"/>");
        SafeXmlReader plainXml(plain);
        const XmlVisited read = visitXml(plainXml);
        const auto refused = SafeXmlReader::refusal(plain);
        if (c.decoded) {
            EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
            EXPECT_EQ(read.elements, 1);
            EXPECT_EQ(read.values, (QStringList{QStringLiteral("1"), QStringLiteral("\u00e9")}));
            EXPECT_FALSE(refused) << refused->reason.toStdString();
        } else {
            EXPECT_EQ(read.tokens, 0) << "Qt read part of the document";
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->kind, XmlRefusal::Kind::unreadEncoding);
            EXPECT_EQ(read.error, refused->reason);
            EXPECT_FALSE(SafeXmlReader::decoded(plain));
        }
        // The hostile one: refused at the first token either way, by its count
        // once decoded, for its encoding otherwise.
        const QByteArray document = c.write(hostile);
        SafeXmlReader xml(document);
        const XmlVisited seen = visitXml(xml);
        EXPECT_EQ(seen.tokens, 0);
        EXPECT_EQ(seen.attributes, 0);
        EXPECT_EQ(xml.characterOffset(), 0);
        const auto why = SafeXmlReader::refusal(document);
        ASSERT_TRUE(why);
        EXPECT_EQ(why->kind, c.decoded ? XmlRefusal::Kind::tooManyAttributes : XmlRefusal::Kind::unreadEncoding);
        EXPECT_EQ(seen.error, why->reason);
        // Every reader refuses it; those handed bytes say the door's reason.
        for (const XmlReader& reader : xmlReaders()) {
            SCOPED_TRACE(reader.name.toStdString());
            const auto wrapped = reader.document({});
            const QByteArray start = "<?xml version=\"1.0\"?>";
            ASSERT_TRUE(wrapped.startsWith(start));
            const QByteArray inReader = c.write(reader.document(attributes(50'000)).sliced(start.size()));
            const auto result = reader.read(inReader);
            ASSERT_TRUE(result) << "read";
            const auto door = SafeXmlReader::refusal(inReader);
            ASSERT_TRUE(door);
            if (reader.name == u"interchange") {
                EXPECT_EQ(*result, door->reason);
            }
        }
    }
}

// A declared name is shown only when it is a name an encoding may have.
TEST(XmlAttributeBounds, AnEncodingsNameIsShownOnlyWhenItIsOne)
{
    const auto reason = [](const QByteArray& declared) {
        const auto refused = SafeXmlReader::refusal("<?xml version=\"1.0\" encoding=\"" + declared + "\"?><a/>");
        return refused ? refused->reason : QString();
    };
    EXPECT_EQ(
        reason("IBM037"),
        QStringLiteral("The document is written in the encoding \"IBM037\", which is not read: save it as UTF-8."));
    for (const QByteArray& odd : {QByteArray("x\xE2\x80\xAE"
                                             "8-FTU"),
                                  QByteArray(200, 'a'), QByteArray("a b")}) {
        const QString said = reason(odd);
        EXPECT_TRUE(said.contains(u"not an encoding's")) << said.toStdString();
        EXPECT_FALSE(said.contains(QChar(0x202E)));
    }
}

} // namespace
} // namespace oryn
