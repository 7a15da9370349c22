#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"

#include <QSet>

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

} // namespace
} // namespace oryn
