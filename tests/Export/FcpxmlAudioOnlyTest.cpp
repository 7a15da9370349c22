// Clips that use only the sound (or only the picture) of their media, and
// compound clips: read from other tools' documents as what they are, and kept
// so through our own writer and reader.

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Export/TimelineXMLImporter.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using TimelineXMLImporter::ImportResult;

// A validator that never answers is a fault, not a slow machine.
constexpr int kValidatorBoundMs = 600'000;

ImportResult imported(const QByteArray& xml)
{
    auto result = TimelineXMLImporter::importXML(xml);
    EXPECT_TRUE(result) << (result ? std::string() : result.error().description().toStdString());
    return result ? *result : ImportResult{};
}

const Clip* clipNamed(const Timeline& timeline, const QString& name)
{
    for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.name == name)
                return &clip;
    return nullptr;
}

TimelineXMLHandoffConfig config()
{
    TimelineXMLHandoffConfig c;
    c.frameRate = 0;
    c.audioSampleRate = 48000;
    c.audioChannels = 2;
    c.embedSourcePaths = true;
    c.eventName = QStringLiteral("E");
    c.libraryName = QStringLiteral("L");
    return c;
}

/// Exit status and output of xmllint checking `xml` against the writer's grammar.
std::pair<int, QString> lint(const QString& xml)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.fcpxml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml.toUtf8()) < 0)
        return {-1, QStringLiteral("not written")};
    file.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"),
                   test::buildDir() + QStringLiteral("/fixtures/interchange/fcpxml-1.10-subset.dtd"), path});
    if (!process.waitForFinished(kValidatorBoundMs))
        return {-1, QStringLiteral("did not finish")};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// 30 fps, 1.10: a camera file used three ways on the storyline (whole, sound
// only, picture only) and its sound only under a title.
const char* kSoundOnly = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE fcpxml>
<fcpxml version="1.10">
  <resources>
    <format id="r1" name="FFVideoFormat1080p30" frameDuration="1/30s" width="1920" height="1080"/>
    <asset id="r2" name="Cam" start="0s" duration="60s" hasVideo="1" hasAudio="1" format="r1">
      <media-rep kind="original-media" src="file:///media/cam.mov"/>
    </asset>
    <effect id="r3" name="Basic Title" uid=".../Titles.localized/Basic Title.moti"/>
  </resources>
  <library>
    <event name="E">
      <project name="P">
        <sequence format="r1" duration="6s" tcStart="0s" tcFormat="NDF">
          <spine>
            <asset-clip ref="r2" name="both" offset="0s" start="1s" duration="2s"/>
            <asset-clip ref="r2" name="sound" offset="2s" start="10s" duration="1s" srcEnable="audio" audioRole="music"/>
            <asset-clip ref="r2" name="picture" offset="3s" start="20s" duration="1s" srcEnable="video"/>
            <title ref="r3" name="Card" offset="4s" duration="2s">
              <asset-clip ref="r2" name="under" lane="-1" offset="0s" start="30s" duration="2s" srcEnable="audio"/>
            </title>
          </spine>
        </sequence>
      </project>
    </event>
  </library>
</fcpxml>
)";

TEST(FcpxmlAudioOnly, SourceEnableChoosesSoundOrPicture)
{
    const ImportResult result = imported(kSoundOnly);
    EXPECT_EQ(result.notRead, QString());
    struct Expected {
        const char* name;
        NLEClipType type;
        bool soundApart;
        qint64 start;
        qint64 sourceIn;
        qint64 lane;
    };
    const Expected expected[] = {
        {"both", NLEClipType::video, false, 0, 30, 0},
        {"sound", NLEClipType::audio, false, 60, 300, 0},
        {"picture", NLEClipType::video, true, 90, 600, 0},
        {"under", NLEClipType::audio, false, 120, 900, -1},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const Clip* clip = clipNamed(result.timeline, QString::fromUtf8(e.name));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->type, e.type);
        EXPECT_EQ(clip->assetId, QStringLiteral("r2"));
        EXPECT_EQ(clip->details().audioDetached.value_or(false), e.soundApart);
        EXPECT_EQ(clip->timelineStartFrame, e.start);
        EXPECT_EQ(clip->sourceInFrame, e.sourceIn);
        EXPECT_EQ(clip->layerIndex, e.lane);
    }
    ASSERT_EQ(result.assets.size(), 1);
    EXPECT_EQ(result.assets.first().type, NLEMediaAssetType::video) << "the media keeps its picture";
}

TEST(FcpxmlAudioOnly, OurWriterKeepsSoundOnlyPictureOnlyAndCompoundClips)
{
    const ImportResult first = imported(kSoundOnly);
    QHash<QString, MediaAsset> pool;
    for (const MediaAsset& asset : first.assets)
        pool.insert(asset.id, asset);

    // A compound clip of the same media, inside another compound clip.
    Timeline inner;
    inner.id = QStringLiteral("inner");
    inner.name = QStringLiteral("Inner");
    inner.frameRate = 30;
    inner.durationFrames = 90;
    Clip innerClip;
    innerClip.id = QStringLiteral("i1");
    innerClip.name = QStringLiteral("inner sound");
    innerClip.type = NLEClipType::audio;
    innerClip.assetId = QStringLiteral("r2");
    innerClip.durationFrames = 90;
    innerClip.sourceInFrame = 150;
    innerClip.sourceOutFrame = 240;
    inner.primaryStoryline = {innerClip};
    Timeline outer = inner;
    outer.id = QStringLiteral("outer");
    outer.name = QStringLiteral("Outer");
    Clip nested;
    nested.id = QStringLiteral("n1");
    nested.name = QStringLiteral("nested");
    nested.type = NLEClipType::compound;
    nested.editDetails().compoundTimelineId = QStringLiteral("inner");
    nested.durationFrames = 60;
    nested.sourceInFrame = 30;
    nested.sourceOutFrame = 90;
    outer.primaryStoryline = {nested};
    // A compound that contains itself can only be written as a plain clip.
    Timeline loop = inner;
    loop.id = QStringLiteral("loop");
    Clip self = nested;
    self.id = QStringLiteral("s1");
    self.name = QStringLiteral("self");
    self.editDetails().compoundTimelineId = QStringLiteral("loop");
    loop.primaryStoryline = {self};
    const QMap<QString, Timeline> compounds{{inner.id, inner}, {outer.id, outer}, {loop.id, loop}};

    Timeline timeline = first.timeline;
    Clip compound = nested;
    compound.id = QStringLiteral("c1");
    compound.name = QStringLiteral("compound");
    compound.editDetails().compoundTimelineId = QStringLiteral("outer");
    compound.timelineStartFrame = 180;
    compound.durationFrames = 30;
    compound.sourceInFrame = 15;
    compound.sourceOutFrame = 45;
    Clip looping = self;
    looping.timelineStartFrame = 210;
    looping.durationFrames = 30;
    looping.sourceInFrame = 0;
    looping.sourceOutFrame = 30;
    timeline.primaryStoryline.append(compound);
    timeline.primaryStoryline.append(looping);
    timeline.durationFrames = 240;

    const QString xml =
        TimelineXMLExporter::buildXML(timeline, config(), QStringLiteral("P"), pool, QSize(), compounds);
    const auto [status, output] = lint(xml);
    EXPECT_EQ(status, 0) << output.toStdString() << xml.toStdString();

    const ImportResult again = imported(xml.toUtf8());
    EXPECT_EQ(again.notRead, QString());
    for (const char* name : {"both", "sound", "picture", "under"}) {
        SCOPED_TRACE(name);
        const Clip* before = clipNamed(first.timeline, QString::fromUtf8(name));
        const Clip* after = clipNamed(again.timeline, QString::fromUtf8(name));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->type, before->type);
        EXPECT_EQ(after->details().audioDetached, before->details().audioDetached);
        EXPECT_EQ(after->timelineStartFrame, before->timelineStartFrame);
        EXPECT_EQ(after->sourceInFrame, before->sourceInFrame);
        EXPECT_EQ(after->layerIndex, before->layerIndex);
    }

    // The compound comes back a compound, its timeline holding the inner compound
    // and that one the sound clip, each over the same source range.
    const Clip* back = clipNamed(again.timeline, QStringLiteral("compound"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, NLEClipType::compound);
    EXPECT_EQ(back->timelineStartFrame, 180);
    EXPECT_EQ(back->sourceInFrame, 15);
    ASSERT_TRUE(back->details().compoundTimelineId);
    const auto outerBack = again.compoundTimelines.constFind(*back->details().compoundTimelineId);
    ASSERT_NE(outerBack, again.compoundTimelines.cend());
    EXPECT_EQ(outerBack->name, QStringLiteral("Outer"));
    const Clip* nestedBack = clipNamed(*outerBack, QStringLiteral("nested"));
    ASSERT_NE(nestedBack, nullptr);
    EXPECT_EQ(nestedBack->type, NLEClipType::compound);
    EXPECT_EQ(nestedBack->sourceInFrame, 30);
    ASSERT_TRUE(nestedBack->details().compoundTimelineId);
    const auto innerBack = again.compoundTimelines.constFind(*nestedBack->details().compoundTimelineId);
    ASSERT_NE(innerBack, again.compoundTimelines.cend());
    const Clip* soundBack = clipNamed(*innerBack, QStringLiteral("inner sound"));
    ASSERT_NE(soundBack, nullptr);
    EXPECT_EQ(soundBack->type, NLEClipType::audio);
    EXPECT_EQ(soundBack->sourceInFrame, 150);
    EXPECT_EQ(soundBack->durationFrames, 90);

    // The self-containing one is there, as a clip of its own.
    const Clip* selfBack = clipNamed(again.timeline, QStringLiteral("self"));
    ASSERT_NE(selfBack, nullptr);
    EXPECT_EQ(selfBack->timelineStartFrame, 210);
}

} // namespace
} // namespace oryn
