// Caption and other XML files built to exhaust the reader: each must be refused or
// read with work linear in the file and memory bounded by it, never end the process.

#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Export/TimelineXMLImporter.h"
#include "Platform/Foundation/SafeXmlReader.h"
#include "Platform/Media/LutTransform.h"

#include "support/AddressSanitizer.h"
#include "support/BoundedChild.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <memory>
#include <vector>

namespace oryn {
namespace {

using Kind = CaptionFileError::Kind;
using test::currentAddressSpace;
using test::exitOfBoundedChild;
using test::kUnderAddressSanitizer;

/// One internal entity of `entityChars` characters referred to `uses` times inside
/// a caption paragraph: a few megabytes that expand to gigabytes.
QByteArray entityBomb(qsizetype entityChars, qsizetype uses)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE tt [<!ENTITY e \"" + QByteArray(entityChars, 'a')
        + "\">]>\n<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"0s\" end=\"1s\">"
        + QByteArray("&e;").repeated(uses) + "</p></div></body></tt>\n";
}

// What was reported: a six-megabyte TTML file using one entity two million times.
TEST(CaptionBombs, AnEntityBombIsRefusedWithinBoundedMemory)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "an address-space limit cannot hold under the address sanitizer";
    if (currentAddressSpace() <= 0)
        GTEST_SKIP() << "no /proc/self/status here";
    const QByteArray bomb = entityBomb(3000, 2'000'000);
    ASSERT_LT(bomb.size(), CaptionFileReader::kMaxBytes);
    const int status = exitOfBoundedChild(512, [&bomb] {
        const auto read = CaptionFileReader::parse(bomb, QStringLiteral("dfxp"));
        return !read && read.error().kind == Kind::declaresEntities ? 0 : 3;
    });
    EXPECT_EQ(status, 0) << "3: not refused as declaring entities";
}

TEST(CaptionBombs, EveryXmlCaptionKindRefusesDeclaredEntities)
{
    const QByteArray small = entityBomb(4000, 20'000); // 80 M characters if expanded
    const QByteArray parameter = "<?xml version=\"1.0\"?><!DOCTYPE tt [<!ENTITY % p \"x\">]>"
                                 "<tt><body><p begin=\"0s\" end=\"1s\">Hi</p></body></tt>";
    for (const QByteArray& bytes : {small, parameter}) {
        for (const char* extension : {"ttml", "dfxp", "itt", "xml"}) {
            const auto read = CaptionFileReader::parse(bytes, QString::fromLatin1(extension));
            ASSERT_FALSE(read) << extension;
            EXPECT_EQ(read.error().kind, Kind::declaresEntities) << extension;
            EXPECT_EQ(
                read.error().description(),
                QStringLiteral("Caption file refused: it declares XML entities, which caption files have no use for."));
        }
        // The parser on its own expands nothing either.
        EXPECT_TRUE(CaptionFileParser::parseTTMLCaptions(QString::fromUtf8(bytes)).isEmpty());
    }
    // A type declaration without entities, and the entities XML itself defines, read.
    const QByteArray plain = "<?xml version=\"1.0\"?><!DOCTYPE tt><tt><body>"
                             "<p begin=\"0s\" end=\"1s\">Fish &amp; chips &#233;</p></body></tt>";
    const auto read = CaptionFileReader::parse(plain, QStringLiteral("ttml"));
    ASSERT_TRUE(read) << int(read.error().kind);
    ASSERT_EQ(read->size(), 1);
    EXPECT_EQ(read->at(0).text, QStringLiteral("Fish & chips é"));
}

// The same guard stands before the interchange and LUT readers.
TEST(CaptionBombs, InterchangeAndLutReadersRefuseDeclaredEntities)
{
    const QByteArray fcpxml = "<?xml version=\"1.0\"?><!DOCTYPE fcpxml [<!ENTITY e \"" + QByteArray(4000, 'a')
        + "\">]><fcpxml version=\"1.10\"><resources><format id=\"r1\" frameDuration=\"1/30s\"/></resources>"
          "<library><event name=\"E\"><project name=\"P\"><sequence format=\"r1\"><spine>"
          "<title offset=\"0s\" duration=\"1s\" name=\""
        + QByteArray("&e;").repeated(20'000) + "\"/></spine></sequence></project></event></library></fcpxml>";
    const auto imported = TimelineXMLImporter::importXML(fcpxml);
    ASSERT_FALSE(imported);
    EXPECT_TRUE(imported.error().description().contains(QStringLiteral("entities")))
        << imported.error().description().toStdString();

    const auto dir = test::makeTempDir();
    const QString clf = dir->path() + QStringLiteral("/bomb.clf");
    {
        QFile file(clf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"?><!DOCTYPE ProcessList [<!ENTITY e \"" + QByteArray(4000, 'a')
                   + "\">]><ProcessList id=\"x\" compCLFversion=\"3.0\"><Description>"
                   + QByteArray("&e;").repeated(20'000) + "</Description></ProcessList>\n");
    }
    EXPECT_FALSE(LutTransform::open(clf));

    // What the guard itself says, and what it lets through: the declaration, for a
    // reader to refuse in its own words, and then nothing.
    SafeXmlReader refused(QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"));
    QList<QXmlStreamReader::TokenType> tokens;
    while (!refused.atEnd())
        tokens.append(refused.readNext());
    EXPECT_EQ(tokens,
              (QList<QXmlStreamReader::TokenType>{QXmlStreamReader::StartDocument, QXmlStreamReader::DTD,
                                                  QXmlStreamReader::Invalid}));
    EXPECT_TRUE(refused.hasError());
    EXPECT_EQ(refused.errorString(), SafeXmlReader::entitiesRefused());
    SafeXmlReader plain(QByteArray("<!DOCTYPE a><a>x &lt; y</a>"));
    QString text;
    while (!plain.atEnd())
        if (plain.readNext() == QXmlStreamReader::Characters)
            text += plain.text();
    EXPECT_FALSE(plain.hasError()) << plain.errorString().toStdString();
    EXPECT_EQ(text, QStringLiteral("x < y"));
}

// Lines whose shape once made a reader scan them again for each character: a few
// megabytes of them, which a quadratic reader would take hours over.
TEST(CaptionBombs, PathologicalLinesReadInLinearWork)
{
    constexpr qsizetype kLine = 4 * 1024 * 1024;
    const QByteArray assHead = "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                               "Text\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* extension;
        qsizetype cues;
    };
    const Case cases[] = {
        {"unclosed braces", assHead + QByteArray(kLine, '{') + "\n", "ass", 1},
        {"braces closed at the end", assHead + QByteArray(kLine, '{') + "}x\n", "ass", 1},
        {"arrows", "00:00:01,000 --> 00:00:02,000\n" + QByteArray("-->").repeated(kLine / 3) + "\n", "srt", 0},
        {"vtt arrows", "WEBVTT\n\n" + QByteArray("00:01.000 --> ").repeated(kLine / 14) + "\n", "vtt", 0},
        {"tags", "1\n00:00:01,000 --> 00:00:02,000\n" + QByteArray("<").repeated(kLine) + "\n", "srt", 1},
        {"scc pairs",
         "Scenarist_SCC V1.0\n\n00:00:01:00\t9420 " + QByteArray("c1c1 ").repeated(kLine / 5) + "\n00:00:02:00\t942f\n",
         "scc", 1},
    };
    for (const Case& c : cases) {
        const auto read = CaptionFileReader::parse(c.bytes, QString::fromLatin1(c.extension));
        ASSERT_TRUE(read) << c.name << ": " << int(read.error().kind);
        EXPECT_EQ(read->size(), c.cues) << c.name;
    }
    const auto braces = CaptionFileReader::parse(cases[0].bytes, QStringLiteral("ass"));
    ASSERT_TRUE(braces);
    EXPECT_EQ(braces->value(0).text, QString(kLine, u'{')) << "an unclosed brace is text";
    const auto closed = CaptionFileReader::parse(cases[1].bytes, QStringLiteral("ass"));
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->value(0).text, QStringLiteral("x")) << "one override block to the closing brace";
}

// A file that asks for more memory than there is becomes the reader's error.
TEST(CaptionBombs, RunningOutOfMemoryIsTheReadersError)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "an address-space limit cannot hold under the address sanitizer";
    if (currentAddressSpace() <= 0)
        GTEST_SKIP() << "no /proc/self/status here";
    QByteArray srt;
    for (qsizetype i = 0; srt.size() < CaptionFileReader::kMaxBytes - 64; ++i)
        srt += "00:00:01,000 --> 00:00:02,000\nA caption of some length, " + QByteArray::number(i) + "\n\n";
    // Memory freed by earlier tests may still lie in the heap, inside the bound: the
    // child takes all there is in pieces of a megabyte and gives back four, room
    // for little beside the bytes, not for the text decoded from them.
    const int status = exitOfBoundedChild(64, [&srt] {
        std::vector<std::unique_ptr<char[]>> held;
        test::leaveOnly(4, held);
        try {
            const auto read = CaptionFileReader::parse(srt, QStringLiteral("srt"));
            if (read)
                return 5;
            return read.error().kind == Kind::outOfMemory ? 0 : 3;
        } catch (...) {
            return 4;
        }
    });
    EXPECT_EQ(status, 0) << "3: another error, 4: the failure escaped the reader, 5: read whole";
}

} // namespace
} // namespace oryn
