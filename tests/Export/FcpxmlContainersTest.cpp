// Clips that interchange documents keep inside containers ("clip", "sync-clip"),
// outside any project, or with media named relative to the document: each comes
// in where, and as long as, the document shows it. Fixtures are small documents
// in the forms Final Cut-style editors write (versions 1.8 to 1.11).

#include "Export/TimelineXMLImporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using TimelineXMLImporter::ImportResult;

ImportResult imported(const QByteArray& xml, const QString& folder = {})
{
    auto result = folder.isEmpty() ? TimelineXMLImporter::importXML(xml) : TimelineXMLImporter::importXML(xml, folder);
    EXPECT_TRUE(result) << (result ? std::string() : result.error().description().toStdString());
    return result ? *result : ImportResult{};
}

const Clip* clipNamed(const Timeline& timeline, bool connected, const QString& name)
{
    for (const Clip& clip : connected ? timeline.connectedClips : timeline.primaryStoryline)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

struct Placed {
    const char* name;
    bool connected;
    qint64 lane;
    qint64 start;
    qint64 duration;
    qint64 sourceIn;
    NLEClipType type;
    /// The storyline clip it hangs on; "" for none.
    const char* parent;
    /// Its own sound is another clip's (or none).
    bool soundApart = false;
};

void expectPlaced(const Timeline& timeline, const QList<Placed>& expected)
{
    qsizetype connected = 0;
    for (const Placed& e : expected) {
        SCOPED_TRACE(e.name);
        connected += e.connected ? 1 : 0;
        const Clip* clip = clipNamed(timeline, e.connected, QString::fromUtf8(e.name));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->layerIndex, e.lane);
        EXPECT_EQ(clip->timelineStartFrame, e.start);
        EXPECT_EQ(clip->durationFrames, e.duration);
        EXPECT_EQ(clip->sourceInFrame, e.sourceIn);
        EXPECT_EQ(clip->sourceOutFrame, e.sourceIn + e.duration);
        EXPECT_EQ(clip->type, e.type);
        EXPECT_EQ(clip->details().audioDetached.value_or(false), e.soundApart);
        if (*e.parent == '\0') {
            EXPECT_FALSE(clip->parentClipId.has_value());
        } else {
            const Clip* parent = nullptr;
            for (const Clip& c : timeline.primaryStoryline)
                if (clip->parentClipId && c.id == *clip->parentClipId)
                    parent = &c;
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->name, QString::fromUtf8(e.parent));
        }
    }
    EXPECT_EQ(timeline.connectedClips.size(), connected);
    EXPECT_EQ(timeline.primaryStoryline.size(), expected.size() - connected);
}

// 25 fps. A camera file with timecode from 01:00:00:00 (100 s) and a recorder's
// 10-minute WAV; the project shows 4 s of the camera through a "clip" (its sound
// anchored under its picture, as the whole file), then 6 s of a synchronised clip
// whose recorder sound starts 5 s into the camera's file. The sync-clip keeps its
// camera picture in a nested "clip" of its own name, and switches the camera's
// sound off.
const char* kContainers = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE fcpxml>
<fcpxml version="1.9">
  <resources>
    <format id="r1" name="FFVideoFormat1080p25" frameDuration="100/2500s" width="1920" height="1080"/>
    <asset id="r2" name="A001" start="3600s" duration="100s" hasVideo="1" hasAudio="1" format="r1" audioSources="1" audioChannels="2">
      <media-rep kind="original-media" src="file:///media/A001.mov"/>
    </asset>
    <asset id="r3" name="Zoom01" start="0s" duration="600s" hasAudio="1" audioSources="1" audioChannels="2">
      <media-rep kind="original-media" src="file:///media/Zoom01.wav"/>
    </asset>
  </resources>
  <library>
    <event name="Day 1">
      <project name="Cut">
        <sequence format="r1" duration="10s" tcStart="0s" tcFormat="NDF">
          <spine>
            <clip name="Interview" offset="0s" duration="4s" start="3610s" format="r1" tcFormat="NDF">
              <video ref="r2" offset="3600s" duration="100s" start="3600s">
                <audio lane="-1" ref="r2" offset="3600s" duration="100s" role="dialogue" srcCh="1, 2"/>
              </video>
            </clip>
            <sync-clip name="Scene 3 Take 2" offset="4s" duration="6s" start="3620s" format="r1" tcFormat="NDF">
              <clip name="A001 camera" offset="3600s" duration="100s" start="3600s" format="r1" tcFormat="NDF">
                <video ref="r2" offset="3600s" duration="100s" start="3600s"/>
              </clip>
              <asset-clip ref="r3" lane="-1" offset="3605s" name="Zoom01" start="0s" duration="90s" audioRole="dialogue"/>
              <sync-source sourceID="storyline">
                <audio-role-source role="dialogue.dialogue-1" active="0"/>
              </sync-source>
            </sync-clip>
          </spine>
        </sequence>
      </project>
    </event>
  </library>
</fcpxml>
)";

TEST(FcpxmlContainers, SoundInsideAContainerIsCutToWhatTheContainerShows)
{
    const ImportResult result = imported(kContainers);
    EXPECT_EQ(result.notRead, QString());
    expectPlaced(result.timeline,
                 {
                     // 01:00:10:00 of the camera for 4 s; its sound the same 4 s, under it.
                     {"Interview", false, 0, 0, 100, 250, NLEClipType::video, "", true},
                     {"A001", true, -1, 0, 100, 250, NLEClipType::audio, "Interview"},
                     // 01:00:20:00 for 6 s; the recorder 15 s into its file, for the same 6 s.
                     {"Scene 3 Take 2", false, 0, 100, 150, 500, NLEClipType::video, "", true},
                     {"Zoom01", true, -1, 100, 150, 375, NLEClipType::audio, "Scene 3 Take 2"},
                 });
}

// 1.8: music as a connected "clip" container under a storyline clip, showing
// 20 s from 30 s into a 3-minute file; and a container on the storyline whose
// picture and sound are both direct children, the sound one lane down.
const char* kConnectedContainer = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE fcpxml>
<fcpxml version="1.8">
  <resources>
    <format id="r1" name="FFVideoFormat1080p25" frameDuration="100/2500s" width="1920" height="1080"/>
    <asset id="r2" name="A001" start="0s" duration="100s" hasVideo="1" hasAudio="1" format="r1"/>
    <asset id="r5" name="Song" start="0s" duration="180s" hasAudio="1"/>
  </resources>
  <library>
    <event name="E">
      <project name="P">
        <sequence format="r1" tcStart="0s">
          <spine>
            <asset-clip ref="r2" name="Wide" offset="0s" start="0s" duration="40s">
              <clip name="Music" lane="-2" offset="5s" start="30s" duration="20s">
                <audio ref="r5" offset="0s" start="0s" duration="180s" role="music.music-1"/>
              </clip>
            </asset-clip>
            <clip name="Close" offset="40s" start="2s" duration="3s">
              <video ref="r2" offset="0s" start="0s" duration="100s"/>
              <audio ref="r2" lane="-1" offset="0s" start="0s" duration="100s" role="dialogue"/>
            </clip>
          </spine>
        </sequence>
      </project>
    </event>
  </library>
</fcpxml>
)";

TEST(FcpxmlContainers, ConnectedContainersAndSiblingSoundAreCutToo)
{
    const ImportResult result = imported(kConnectedContainer);
    EXPECT_EQ(result.notRead, QString());
    expectPlaced(result.timeline,
                 {
                     {"Wide", false, 0, 0, 1000, 0, NLEClipType::video, ""},
                     {"Music", true, -2, 125, 500, 750, NLEClipType::audio, "Wide"},
                     {"Close", false, 0, 1000, 75, 50, NLEClipType::video, "", true},
                     {"A001", true, -1, 1000, 75, 50, NLEClipType::audio, "Close"},
                 });
    const Clip* music = clipNamed(result.timeline, true, QStringLiteral("Music"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->details().semanticRole, QStringLiteral("music"));
}

TEST(FcpxmlContainers, ClipsOutsideAnyProjectAreLaidEndToEndAndSaySo)
{
    struct Case {
        const char* what;
        QByteArray xml;
        QList<Placed> placed;
        const char* note;
        const char* notRead;
        const char* timelineName;
    };
    const QByteArray resources = "<resources><format id=\"r1\" frameDuration=\"1/30s\" width=\"1280\" height=\"720\"/>"
                                 "<asset id=\"r2\" name=\"m\" start=\"0s\" duration=\"60s\" hasVideo=\"1\" "
                                 "hasAudio=\"1\" format=\"r1\"/></resources>";
    const Case cases[] = {
        {"at the document's top level (1.10)",
         "<fcpxml version=\"1.10\">" + resources
             + "<asset-clip ref=\"r2\" name=\"one\" offset=\"0s\" start=\"2s\" duration=\"1s\" format=\"r1\"/>"
               "<clip name=\"two\" offset=\"0s\" start=\"10s\" duration=\"2s\" format=\"r1\">"
               "<video ref=\"r2\" offset=\"0s\" start=\"0s\" duration=\"60s\"/></clip></fcpxml>",
         {{"one", false, 0, 0, 30, 60, NLEClipType::video, ""}, {"two", false, 0, 30, 60, 300, NLEClipType::video, ""}},
         "The document has no project: its 2 clips were laid end to end on one timeline.",
         "",
         "Imported Timeline"},
        {"in a library's event with no project (1.8)",
         "<fcpxml version=\"1.8\">" + resources
             + "<library><event name=\"Selects\"><asset-clip ref=\"r2\" name=\"only\" start=\"5s\" duration=\"3s\" "
               "format=\"r1\"><marker start=\"6s\" duration=\"1/30s\" value=\"here\"/></asset-clip></event></library>"
               "</fcpxml>",
         {{"only", false, 0, 0, 90, 150, NLEClipType::video, ""}},
         "The document has no project: its 1 clip was laid end to end on one timeline.",
         "",
         "Selects"},
        {"beside a project (1.11): the project is the timeline",
         "<fcpxml version=\"1.11\">" + resources
             + "<library><event name=\"E\"><asset-clip ref=\"r2\" name=\"kept\" duration=\"1s\"/>"
               "<project name=\"P\"><sequence format=\"r1\"><spine><asset-clip ref=\"r2\" name=\"cut\" offset=\"0s\" "
               "start=\"1s\" duration=\"2s\"/></spine></sequence></project></event></library></fcpxml>",
         {{"cut", false, 0, 0, 60, 30, NLEClipType::video, ""}},
         "",
         "Not read: 1 event clip outside any project.",
         "P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = imported(c.xml);
        expectPlaced(result.timeline, c.placed);
        EXPECT_EQ(result.note, QString::fromUtf8(c.note));
        EXPECT_EQ(result.notRead, QString::fromUtf8(c.notRead));
        EXPECT_EQ(result.timeline.name, QString::fromUtf8(c.timelineName));
        EXPECT_DOUBLE_EQ(result.timeline.frameRate, 30);
        EXPECT_TRUE(result.furtherTimelines.isEmpty());
        ASSERT_EQ(result.assets.size(), 1);
    }
    // The marker of the event's clip stays on its frame: 1 s into the clip.
    const ImportResult selects = imported(cases[1].xml);
    ASSERT_EQ(selects.timeline.markers.size(), 1);
    EXPECT_EQ(selects.timeline.markers.first().frame, 30);
}

TEST(FcpxmlContainers, RelativeSourcesAreFoundBesideTheDocumentAndNeverAbove)
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    const QString dir = QDir(folder.path()).canonicalPath();
    // Links beside the document: one to a file beside it, one out of its folder.
    QFile beside(dir + "/real.mov");
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    QFile outside(elsewhere.filePath("secret.mov"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ASSERT_TRUE(QFile::link(dir + "/real.mov", dir + "/alias.mov"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("secret.mov"), dir + "/escape.mov"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir + "/Outside"));
    struct Case {
        const char* src;
        /// The media file the asset gets; "" for none (and a warning).
        QString path;
    };
    const Case cases[] = {
        {"2997fps.mov", dir + "/2997fps.mov"},
        {"./Media/Day%201/a.mov", QString()},
        {"Media/Day%201/a.mov", dir + "/Media/Day 1/a.mov"},
        {"../secret.mov", QString()},
        {"Media/../../secret.mov", QString()},
        {"/media/abs.mov", "/media/abs.mov"},
        {"file:///media/url.mov", "/media/url.mov"},
        {"http://example.com/a.mov", QString()},
        {"concat:a.mov|b.mov", QString()},
        {"Media//a.mov", QString()},
        {"alias.mov", dir + "/alias.mov"},
        {"escape.mov", QString()},
        {"Outside/secret.mov", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        const QByteArray xml =
            QByteArray("<fcpxml version=\"1.10\"><resources><format id=\"r1\" frameDuration=\"1/30s\"/>"
                       "<asset id=\"r2\" name=\"m\" duration=\"10s\" hasVideo=\"1\">"
                       "<media-rep kind=\"original-media\" src=\"")
            + c.src
            + "\"/></asset></resources><library><event name=\"E\"><project name=\"P\"><sequence format=\"r1\">"
              "<spine><asset-clip ref=\"r2\" offset=\"0s\" duration=\"1s\"/></spine></sequence></project></event>"
              "</library></fcpxml>";
        const ImportResult result = imported(xml, dir);
        ASSERT_EQ(result.assets.size(), 1);
        EXPECT_EQ(result.assets.first().filePath, c.path);
        EXPECT_EQ(result.warnings.isEmpty(), !c.path.isEmpty());
    }
    // Read from a file, or from a bundle folder, the document's own folder is the one.
    const QByteArray plain = "<fcpxml version=\"1.10\"><resources><asset id=\"r2\" name=\"m\" src=\"2997fps.mov\" "
                             "hasVideo=\"1\"/></resources><library><event><project name=\"P\"><sequence><spine>"
                             "<asset-clip ref=\"r2\" offset=\"0s\" duration=\"1s\"/></spine></sequence></project>"
                             "</event></library></fcpxml>";
    ASSERT_TRUE(QDir(dir).mkpath("Cut.fcpxmld"));
    for (const QString& document : QStringList{dir + "/Cut.fcpxml", dir + "/Cut.fcpxmld/Info.fcpxml"}) {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plain);
    }
    const QList<std::pair<QString, QString>> documents{{dir + "/Cut.fcpxml", dir + "/2997fps.mov"},
                                                       {dir + "/Cut.fcpxmld", dir + "/Cut.fcpxmld/2997fps.mov"}};
    for (const auto& [path, media] : documents) {
        SCOPED_TRACE(path.toStdString());
        const auto fromFile = TimelineXMLImporter::importFile(path);
        ASSERT_TRUE(fromFile);
        ASSERT_EQ(fromFile->assets.size(), 1);
        EXPECT_EQ(fromFile->assets.first().filePath, media);
    }
    EXPECT_FALSE(TimelineXMLImporter::importFile(dir + "/none.fcpxml"));

    // Without the document's folder a relative source names nothing.
    const QByteArray bare = "<fcpxml version=\"1.10\"><resources><asset id=\"r2\" name=\"m\" src=\"2997fps.mov\" "
                            "hasVideo=\"1\"/></resources><library><event><project name=\"P\"><sequence><spine>"
                            "<asset-clip ref=\"r2\" offset=\"0s\" duration=\"1s\"/></spine></sequence></project>"
                            "</event></library></fcpxml>";
    const ImportResult alone = imported(bare);
    ASSERT_EQ(alone.assets.size(), 1);
    EXPECT_EQ(alone.assets.first().filePath, QString());
}

} // namespace
} // namespace oryn
