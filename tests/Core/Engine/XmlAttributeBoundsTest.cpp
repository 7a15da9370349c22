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

} // namespace
} // namespace oryn
