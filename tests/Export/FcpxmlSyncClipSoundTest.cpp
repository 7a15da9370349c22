// The sound of synchronised clips: a "sync-source" switches off only the roles it
// names, music in a sync-clip's own storyline plays where the document puts it,
// and what a container holds outside the part it shows is named in "Not read".
// A transition belongs to the storyline item before it, whatever hangs on that
// item (its sound on a lane of its own, connected clips and groups).

#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Export/TimelineXMLImporter.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using TimelineXMLImporter::ImportResult;

/// A 25 fps project whose spine is `spine`: a camera file with sound (r2) and a
/// song (r3).
QByteArray document(const QByteArray& spine)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE fcpxml>
<fcpxml version="1.10">
  <resources>
    <format id="r1" name="FFVideoFormat1080p25" frameDuration="100/2500s" width="1920" height="1080"/>
    <asset id="r2" name="Camera" start="0s" duration="100s" hasVideo="1" hasAudio="1" format="r1"/>
    <asset id="r3" name="Song" start="0s" duration="180s" hasAudio="1"/>
  </resources>
  <library><event name="E"><project name="P">
    <sequence format="r1" tcStart="0s" duration="10s"><spine>
)" + spine
        + R"(
    </spine></sequence></project></event></library>
</fcpxml>
)";
}

ImportResult imported(const QByteArray& xml)
{
    auto result = TimelineXMLImporter::importXML(xml);
    EXPECT_TRUE(result) << (result ? std::string() : result.error().description().toStdString());
    return result ? *result : ImportResult{};
}

const Clip* clipNamed(const ClipList& clips, const QString& name)
{
    for (const Clip& clip : clips)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

// The camera's sound is its storyline's, in the role its clip gives it; the
// sync-source silences it only when that role is one it switches off.
TEST(FcpxmlSyncClipSound, ASyncSourceSilencesOnlyTheRolesItSwitchesOff)
{
    const struct {
        const char* name;
        const char* cameraRole;
        const char* roleSources;
        bool silenced;
    } cases[] = {
        {"music kept, dialogue off", "music.music-1", R"(<audio-role-source role="dialogue.dialogue-1" active="0"/>)",
         false},
        {"dialogue off", "dialogue.dialogue-1", R"(<audio-role-source role="dialogue.dialogue-1" active="0"/>)", true},
        {"music off", "music.music-1", R"(<audio-role-source role="music.music-1" active="0"/>)", true},
        {"music on, effects off", "music.music-1",
         R"(<audio-role-source role="music.music-1" active="1"/><audio-role-source role="effects" active="0"/>)",
         false},
        {"a source naming no role", "music.music-1", R"(<audio-role-source active="0"/>)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult result = imported(document(QByteArray(R"(
      <sync-clip name="Band" offset="0s" duration="10s" start="0s">
        <asset-clip ref="r2" name="Cam" offset="0s" duration="10s" start="0s" audioRole=")")
                                                      + c.cameraRole + R"("/>
        <sync-source sourceID="storyline">)" + c.roleSources
                                                      + R"(</sync-source>
      </sync-clip>)"));
        EXPECT_EQ(result.notRead, QString());
        const Clip* band = clipNamed(result.timeline.primaryStoryline, u"Band"_s);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->details().audioDetached.value_or(false), c.silenced);
    }
}

// Music in the sync-clip's storyline after the picture, and music that is all the
// sound a sync-clip has, on a storyline of its own: each plays from its offset.
TEST(FcpxmlSyncClipSound, MusicInASyncClipsStorylinePlaysAtItsOffset)
{
    const ImportResult result = imported(document(R"(
      <sync-clip name="Scene" offset="0s" duration="10s" start="0s">
        <spine>
          <video ref="r2" name="Cam" offset="0s" duration="6s" start="0s"/>
          <audio ref="r3" name="Score" offset="6s" duration="4s" start="30s" role="music.music-1"/>
        </spine>
        <spine lane="-1" offset="1s">
          <audio ref="r3" name="Sting" offset="0s" duration="2s" start="0s" role="music.music-1"/>
        </spine>
        <sync-source sourceID="storyline"><audio-role-source role="dialogue.dialogue-1" active="0"/></sync-source>
      </sync-clip>)"));
    EXPECT_EQ(result.notRead, QString());
    const Clip* scene = clipNamed(result.timeline.primaryStoryline, u"Scene"_s);
    const Clip* score = clipNamed(result.timeline.primaryStoryline, u"Score"_s);
    const Clip* sting = clipNamed(result.timeline.connectedClips, u"Sting"_s);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(sting, nullptr);
    EXPECT_TRUE(scene->details().audioDetached.value_or(false)) << "the camera's dialogue is off";
    EXPECT_EQ(score->type, NLEClipType::audio);
    EXPECT_EQ(score->timelineStartFrame, 150);
    EXPECT_EQ(score->durationFrames, 100);
    EXPECT_EQ(score->sourceInFrame, 750);
    EXPECT_EQ(sting->type, NLEClipType::audio);
    EXPECT_EQ(sting->timelineStartFrame, 25);
    EXPECT_EQ(sting->durationFrames, 50);
    EXPECT_EQ(sting->parentClipId, scene->id);
}

// What a container holds wholly outside the part of it the timeline shows is not
// placed, and the user is told so, with the container's name.
TEST(FcpxmlSyncClipSound, WhatAContainerHoldsOutsideWhatItShowsIsNamedInNotRead)
{
    const ImportResult result = imported(document(R"(
      <sync-clip name="Band" offset="0s" duration="4s" start="0s">
        <asset-clip ref="r2" name="Cam" offset="0s" duration="10s" start="0s"/>
        <audio ref="r3" name="Late" lane="-1" offset="6s" duration="2s" start="0s" role="music"/>
        <audio ref="r3" name="Early" lane="-1" offset="1s" duration="2s" start="0s" role="music"/>
      </sync-clip>
      <clip name="Wide" offset="4s" duration="2s" start="0s">
        <video ref="r2" offset="0s" duration="10s" start="0s"/>
        <title name="Later" lane="1" offset="5s" duration="1s"/>
      </clip>)"));
    EXPECT_EQ(result.notRead,
              u"Not read: 1 audio outside what \u201cBand\u201d shows, 1 title outside what "
              u"\u201cWide\u201d shows."_s);
    EXPECT_NE(clipNamed(result.timeline.connectedClips, u"Early"_s), nullptr);
    EXPECT_EQ(clipNamed(result.timeline.connectedClips, u"Late"_s), nullptr);
}

// Music hung on a gap that lies outside the part of a sync-clip the timeline
// shows, but that plays on into that part, is kept there, hung on the clip it
// plays over; music wholly outside is named.
TEST(FcpxmlSyncClipSound, MusicOnAGapOutsideTheShownPartPlaysOverIt)
{
    const ImportResult result = imported(document(R"(
      <sync-clip name="Band" offset="0s" duration="4s" start="5s">
        <spine>
          <gap name="Gap" offset="0s" duration="5s" start="0s">
            <audio ref="r3" name="Song" lane="-1" offset="3s" duration="4s" start="10s" role="music.music-1"/>
            <audio ref="r3" name="Intro" lane="-2" offset="1s" duration="2s" start="0s" role="music.music-1"/>
            <marker start="1s" duration="1/25s" value="On the gap"/>
          </gap>
          <asset-clip ref="r2" name="Cam" offset="5s" duration="4s" start="0s"/>
        </spine>
        <clip name="Old take" lane="1" offset="0s" duration="2s" start="0s">
          <video ref="r2" offset="0s" duration="2s" start="0s"/>
          <audio ref="r3" name="Old song" lane="-1" offset="0s" duration="8s" start="0s"/>
        </clip>
      </sync-clip>)"));
    // A group outside the shown part is dropped whole: what hangs on it is named.
    EXPECT_EQ(result.notRead,
              u"Not read: 1 audio hung on a clip outside what \u201cBand\u201d shows, 1 audio outside "
              u"what \u201cBand\u201d shows, 1 clip outside what \u201cBand\u201d shows, 1 marker "
              u"outside what \u201cBand\u201d shows."_s);
    const Clip* band = clipNamed(result.timeline.primaryStoryline, u"Band"_s);
    const Clip* song = clipNamed(result.timeline.connectedClips, u"Song"_s);
    ASSERT_NE(band, nullptr);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(band->timelineStartFrame, 0);
    EXPECT_EQ(band->durationFrames, 100);
    // Local 3 s to 7 s of the sync-clip, of which 5 s to 7 s is shown: timeline 0 to 2 s.
    EXPECT_EQ(song->timelineStartFrame, 0);
    EXPECT_EQ(song->durationFrames, 50);
    EXPECT_EQ(song->sourceInFrame, 300);
    EXPECT_EQ(song->layerIndex, -1);
    EXPECT_EQ(song->parentClipId, band->id);
    EXPECT_EQ(clipNamed(result.timeline.connectedClips, u"Intro"_s), nullptr);
    EXPECT_EQ(clipNamed(result.timeline.primaryStoryline, u"Gap"_s), nullptr);
    EXPECT_TRUE(result.timeline.markers.isEmpty());
}

TimelineXMLHandoffConfig handoffConfig()
{
    TimelineXMLHandoffConfig config;
    config.resolution = HandoffResolution::hd1080p;
    config.embedSourcePaths = true;
    return config;
}

// Each shape of a clip whose sound or connected items ride with it: the dissolve
// after it is the clip's own, ends on the cut, and comes back from a re-export.
TEST(FcpxmlSyncClipSound, ATransitionBelongsToThePrimaryItemBeforeIt)
{
    const struct {
        const char* name;
        const char* first;
    } cases[] = {
        {"sound on a lane of its own in a clip",
         R"(<clip name="A" offset="0s" duration="4s" start="0s">
              <video ref="r2" offset="0s" duration="4s" start="0s"/>
              <audio ref="r2" lane="-1" offset="0s" duration="4s" start="0s"/>
            </clip>)"},
        {"sound in a connected clip on a gap",
         R"(<clip name="A" offset="0s" duration="4s" start="0s">
              <video ref="r2" offset="0s" duration="4s" start="0s"/>
              <clip name="A sound" lane="-1" offset="0s" duration="4s" start="0s">
                <gap offset="0s" duration="4s" start="0s">
                  <audio ref="r2" lane="-1" offset="0s" duration="4s" start="0s"/>
                </gap>
              </clip>
            </clip>)"},
        {"a connected clip read before the picture",
         R"(<clip name="A" offset="0s" duration="4s" start="0s">
              <clip name="A sound" lane="-1" offset="0s" duration="4s" start="0s">
                <gap offset="0s" duration="4s" start="0s"/>
              </clip>
              <video ref="r2" offset="0s" duration="4s" start="0s"/>
            </clip>)"},
        {"a sync-clip with its camera sound apart",
         R"(<sync-clip name="A" offset="0s" duration="4s" start="0s">
              <asset-clip ref="r2" offset="0s" duration="4s" start="0s" srcEnable="video"/>
              <clip name="A sound" lane="-1" offset="0s" duration="4s" start="0s">
                <audio ref="r2" offset="0s" duration="4s" start="0s"/>
              </clip>
              <sync-clip name="A music" lane="-2" offset="1s" duration="2s" start="0s">
                <audio ref="r3" offset="0s" duration="2s" start="0s"/>
              </sync-clip>
            </sync-clip>)"},
        {"an asset-clip with detached sound and a title",
         R"(<asset-clip ref="r2" name="A" offset="0s" duration="4s" start="0s" srcEnable="video">
              <asset-clip ref="r2" lane="-1" offset="0s" duration="4s" start="0s" srcEnable="audio"/>
              <title name="Over" lane="1" offset="1s" duration="2s"/>
            </asset-clip>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult result = imported(document(QByteArray(c.first) + R"(
      <transition name="Cross Dissolve" offset="3s" duration="1s"/>
      <asset-clip ref="r2" name="B" offset="4s" duration="4s" start="20s"/>)"));
        EXPECT_EQ(result.notRead, QString());
        const Clip* a = clipNamed(result.timeline.primaryStoryline, u"A"_s);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->timelineStartFrame, 0);
        ASSERT_TRUE(a->details().transitionOut.has_value()) << "the dissolve plays as a cut";
        EXPECT_EQ(a->details().transitionOut->durationFrames, 25);
        EXPECT_EQ(a->details().transitionOut->alignment, u"end_on_cut"_s);
        for (const Clip& clip : result.timeline.connectedClips)
            EXPECT_FALSE(clip.details().transitionOut.has_value()) << clip.name.toStdString();

        QHash<QString, MediaAsset> assets;
        for (const MediaAsset& asset : result.assets)
            assets.insert(asset.id, asset);
        const QString again = TimelineXMLExporter::buildXML(result.timeline, handoffConfig(), u"P"_s, assets);
        EXPECT_TRUE(again.contains(u"<transition"_s)) << again.toStdString();
        const ImportResult back = imported(again.toUtf8());
        const Clip* backA = clipNamed(back.timeline.primaryStoryline, u"A"_s);
        ASSERT_NE(backA, nullptr);
        ASSERT_TRUE(backA->details().transitionOut.has_value());
        EXPECT_EQ(backA->details().transitionOut->durationFrames, 25);
    }
}

} // namespace
} // namespace oryn
