/*
 * Checks how importXML turns FCPXML text into a timeline, its assets and a list of warnings. Most
 * tests wrap a few spine elements with document(), parse them through imported(), and compare
 * frame numbers worked out from seconds times the frame rate. One test feeds the importer the
 * exporter's own output, so a change to either side can break it. Bad values inside a readable
 * document have to give a fallback and a warning, while documents that cannot be accepted at all
 * have to give error code 1.
 */
#include "Export/TimelineXMLImporter.h"
#include "Core/Models/Media/MediaAsset.h"

#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using TimelineXMLImporter::ImportResult;
using TimelineXMLImporter::importXML;

// For input that has to import. It returns a value, and gtest's ASSERT macros work only in
// functions returning void, so a failure is recorded with EXPECT and an empty result is handed
// back; the calling test then runs on and may report follow-up failures.
ImportResult imported(const QString& xml)
{
    auto result = importXML(xml.toUtf8());
    EXPECT_TRUE(result) << (result ? std::string() : result.error().description().toStdString());
    return result ? *result : ImportResult{};
}

/// A document around a spine's content, at the given frame duration.
QString document(const QString& spine, const QString& frameDuration = QStringLiteral("1/30s"),
                 const QString& resources = QString())
{
    // The sequence points at format r1, so frameDuration sets the rate at which the spine's times
    // become frames. The pieces are joined in as they are: callers pass markup, and text in it
    // must already be escaped.
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fcpxml version=\"1.10\"><resources><format id=\"r1\" "
           u"frameDuration=\""
        + frameDuration + u"\"/>" + resources
        + u"</resources><library><event name=\"E\"><project name=\"P\"><sequence format=\"r1\"><spine>" + spine
        + u"</spine></sequence></project></event></library></fcpxml>";
}

TEST(TimelineXMLImporter, EmptyDocumentsGiveThreeHundredFrames)
{
    const auto bare = imported(QStringLiteral("<fcpxml version=\"1.10\"/>"));
    EXPECT_EQ(bare.timeline.name, QStringLiteral("Imported Timeline"));
    EXPECT_EQ(bare.timeline.frameRate, 30);
    EXPECT_EQ(bare.timeline.durationFrames, 300);
    EXPECT_TRUE(bare.warnings.isEmpty());

    // With no clips to measure, the sequence's own duration counts: 5 s at the default 30 fps is
    // 150 frames. The 300 above applies when that is absent too.
    const auto sequence = imported(QStringLiteral("<fcpxml version=\"1.10\"><sequence duration=\"5s\"/></fcpxml>"));
    EXPECT_EQ(sequence.timeline.durationFrames, 150);
}

TEST(TimelineXMLImporter, WriterOutputReadsBack)
{
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = 200;
    Clip video;
    video.id = QStringLiteral("v");
    video.assetId = QStringLiteral("asset-v");
    video.name = QStringLiteral("Interview & B-Roll \"take 2\"");
    video.type = NLEClipType::video;
    video.timelineStartFrame = 0;
    video.durationFrames = 90;
    video.sourceInFrame = 15;
    video.sourceOutFrame = 105;
    video.editDetails().semanticRole = QStringLiteral("broll");
    video.editDetails().titleText = QStringLiteral("Name tag");
    // Music starts as a copy of video, so whatever is not set again below carries over, which is
    // why the title text has to be cleared: a second title would add another marker to the output.
    Clip music = video;
    music.id = QStringLiteral("m");
    music.assetId = QStringLiteral("asset-m");
    music.name = QStringLiteral("Caf\u00e9 Music");
    music.type = NLEClipType::audio;
    music.timelineStartFrame = 90;
    music.durationFrames = 60;
    music.sourceInFrame = 0;
    music.editDetails().semanticRole = QStringLiteral("Score");
    music.editDetails().titleText.reset();
    // Uses the same asset as the first clip, so that three clips must come back with only two
    // assets.
    Clip again = video;
    again.id = QStringLiteral("v2");
    again.timelineStartFrame = 150;
    again.durationFrames = 50;
    again.editDetails().semanticRole.reset();
    again.editDetails().titleText.reset();
    timeline.primaryStoryline = {video, music, again};
    Marker marker;
    marker.frame = 120;
    marker.name = QStringLiteral("Drop");
    timeline.markers = {marker};

    TimelineXMLHandoffConfig config;
    config.resolution = HandoffResolution::hd1080p;
    config.audioSampleRate = 48000;
    config.audioChannels = 2;
    config.embedSourcePaths = true;
    config.includeMarkers = true;
    config.includeAIAnnotations = true;
    config.eventName = QStringLiteral("ORYN Target");
    config.libraryName = QStringLiteral("ORYN");
    QHash<QString, MediaAsset> pool;
    // The pool is keyed by asset id, so the third clip just replaces the first one's entry with
    // equal values.
    for (const Clip& clip : timeline.primaryStoryline) {
        MediaAsset asset;
        asset.id = *clip.assetId;
        asset.name = clip.name;
        // The path takes over the clip's name with its ampersand, quotes, spaces and accented
        // letter, so it has to survive both URL and XML escaping on the way out and back.
        asset.filePath = u"/media/" + clip.name;
        asset.type = clip.type == NLEClipType::audio ? NLEMediaAssetType::audio : NLEMediaAssetType::video;
        pool.insert(asset.id, asset);
    }
    const QString xml = TimelineXMLExporter::buildXML(timeline, config, QStringLiteral("Cut <1>"), pool);

    const auto result = imported(xml);
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(u'\n').toStdString();
    const Timeline& back = result.timeline;
    EXPECT_EQ(back.name, QStringLiteral("Cut <1>"));
    EXPECT_EQ(back.frameRate, 30);
    // The clips lie end to end: 0 to 90, 90 to 150 and 150 to 200.
    EXPECT_EQ(back.durationFrames, 200);
    ASSERT_EQ(back.primaryStoryline.size(), 3);
    EXPECT_TRUE(back.connectedClips.isEmpty());

    const Clip& v = back.primaryStoryline[0];
    EXPECT_EQ(v.name, video.name);
    EXPECT_EQ(v.type, NLEClipType::video);
    // Asset ids come back as the document's resource ids, not as the ids the pool used. Clips
    // still find their asset because the imported asset carries the same id, here r2.
    EXPECT_EQ(v.assetId, QStringLiteral("r2"));
    EXPECT_EQ(v.timelineStartFrame, 0);
    EXPECT_EQ(v.durationFrames, 90);
    EXPECT_EQ(v.sourceInFrame, 15);
    // In-point 15 plus a length of 90 gives 105.
    EXPECT_EQ(v.sourceOutFrame, 105);
    EXPECT_EQ(v.details().semanticRole, QStringLiteral("dialogue")); // no audioRole on a video asset-clip
    // Keywords come back once the reader reads keyword elements: FcpxmlDtd.RoundTripKeepsKeywords.
    EXPECT_EQ(v.details().audio, AudioSettings::neutral());

    const Clip& m = back.primaryStoryline[1];
    EXPECT_EQ(m.name, music.name);
    EXPECT_EQ(m.assetId, QStringLiteral("r3"));
    EXPECT_EQ(m.timelineStartFrame, 90);
    // The role went in as "Score" and comes back under its normalised name, so roles are not
    // preserved letter for letter.
    EXPECT_EQ(m.details().semanticRole, QStringLiteral("music"));
    EXPECT_EQ(back.primaryStoryline[2].assetId, QStringLiteral("r2"));

    ASSERT_EQ(result.assets.size(), 2);
    EXPECT_EQ(result.assets[0].id, QStringLiteral("r2"));
    EXPECT_EQ(result.assets[0].type, NLEMediaAssetType::video);
    EXPECT_EQ(result.assets[0].filePath, u"/media/" + video.name);
    // The width follows from the 1080p resolution in the config; the audio asset below has to stay
    // without one.
    EXPECT_EQ(result.assets[0].width, 1920);
    EXPECT_EQ(result.assets[1].type, NLEMediaAssetType::audio);
    EXPECT_EQ(result.assets[1].filePath, u"/media/" + music.name);
    EXPECT_EQ(result.assets[1].width, std::nullopt);

    // The writer puts the clip's title marker at the clip's in-point, which is the
    // clip's first frame on the timeline; the timeline marker lands at its own frame.
    ASSERT_EQ(back.markers.size(), 2);
    EXPECT_EQ(back.markers[0].frame, 0);
    EXPECT_EQ(back.markers[0].name, QStringLiteral("Name tag"));
    EXPECT_EQ(back.markers[1].frame, 120);
    EXPECT_EQ(back.markers[1].name, QStringLiteral("Drop"));
    EXPECT_EQ(back.markers[1].color, QStringLiteral("#6ba0e0"));
}

TEST(TimelineXMLImporter, ExactFrameBoundariesSurviveNTSCRates)
{
    const auto result =
        imported(document(QStringLiteral("<asset-clip offset=\"15015/30000s\" duration=\"300300/30000s\" "
                                         "start=\"1001/30000s\"/>"),
                          QStringLiteral("1001/30000s")));
    // Each time is a whole number of 1001/30000 s frames: 15015 / 1001 = 15, 300300 / 1001 = 300
    // and 1001 / 1001 = 1. Working in rounded seconds could land just below such a boundary and
    // lose a frame.
    ASSERT_EQ(result.timeline.primaryStoryline.size(), 1);
    const Clip& clip = result.timeline.primaryStoryline[0];
    EXPECT_EQ(clip.timelineStartFrame, 15);
    EXPECT_EQ(clip.durationFrames, 300);
    EXPECT_EQ(clip.sourceInFrame, 1);
    EXPECT_DOUBLE_EQ(result.timeline.frameRate, 30000.0 / 1001.0);

    // And a 29.97 timeline written by the writer reads back frame for frame
    // when the document names its format.
    const auto viaWriter =
        imported(document(QStringLiteral("<asset-clip offset=\"") + TimelineXMLExporter::xmlTime(1000, 30000.0 / 1001.0)
                              + u"\" duration=\"" + TimelineXMLExporter::xmlTime(999, 29.97) + u"\"/>",
                          TimelineXMLExporter::xmlFrameDuration(29.97)));
    // The offset was written with the rate 30000/1001 and the duration with 29.97, so both
    // spellings have to mean the same rate. Taken literally they differ: 1000 frames last 33.3667
    // s, and that times 29.97 is about 999.999, which truncation would turn into 999.
    EXPECT_EQ(viaWriter.timeline.primaryStoryline[0].timelineStartFrame, 1000);
    EXPECT_EQ(viaWriter.timeline.primaryStoryline[0].durationFrames, 999);
}

TEST(TimelineXMLImporter, ClipKindsDefaultsAndOrdering)
{
    const auto result =
        imported(document(QStringLiteral("<asset-clip name=\"late\" offset=\"60s\" duration=\"0s\"/>"
                                         "<audio name=\"a\" offset=\"10s\" duration=\"1s\" role=\"Voice Music\"/>"
                                         "<video offset=\"10s\" duration=\"1s\" ref=\"missing\"/>"
                                         "<title offset=\"20s\" duration=\"2s\" start=\"5s\"><text>Hello<!-- split --> "
                                         "World<text-style>deep</text-style>"
                                         "</text></title>"
                                         "<gap offset=\"30s\" duration=\"3s\"/>"
                                         "<mc-clip offset=\"40s\" duration=\"1s\" audioRole=\"B-Roll\"/>")));
    const auto& clips = result.timeline.primaryStoryline;
    // The gap counts as a clip of its own, so all six elements arrive. They are sorted by start,
    // which moves "late" from first in the document to last in the list.
    ASSERT_EQ(clips.size(), 6);
    EXPECT_EQ(clips[0].name, QStringLiteral("a"));
    EXPECT_EQ(clips[0].type, NLEClipType::audio);
    // "Voice Music" names two roles, and the voice part wins over music.
    EXPECT_EQ(clips[0].details().semanticRole, QStringLiteral("dialogue"));
    EXPECT_EQ(clips[1].name, QStringLiteral("Clip")); // equal starts keep document order
    // A reference to a resource that does not exist is kept on the clip as its asset id, although
    // no asset is made for it.
    EXPECT_EQ(clips[1].assetId, QStringLiteral("missing"));
    EXPECT_EQ(clips[2].type, NLEClipType::title);
    EXPECT_EQ(clips[2].name, QStringLiteral("Title"));
    // Only text directly inside the text element is taken: the comment splits it into two pieces
    // that are joined without the blank between them, and the nested text-style is left out.
    EXPECT_EQ(clips[2].details().titleText, QStringLiteral("HelloWorld"));
    // The title has start="5s", which would be frame 150, but titles begin at source frame 0
    // whatever their start says.
    EXPECT_EQ(clips[2].sourceInFrame, 0);
    EXPECT_EQ(clips[2].layerIndex, 3);
    EXPECT_EQ(clips[3].type, NLEClipType::gap);
    EXPECT_EQ(clips[3].name, QStringLiteral("Gap"));
    EXPECT_EQ(clips[3].details().semanticRole, std::nullopt);
    EXPECT_EQ(clips[4].details().semanticRole, QStringLiteral("broll"));
    EXPECT_EQ(clips[5].name, QStringLiteral("late"));
    // A zero duration is raised to one frame, so the clip still occupies some time. It starts at
    // 60 s, frame 1800, and therefore the timeline ends at 1801.
    EXPECT_EQ(clips[5].durationFrames, 1);
    EXPECT_EQ(clips[5].sourceOutFrame, 1);
    EXPECT_EQ(result.timeline.durationFrames, 1801);
    EXPECT_TRUE(result.assets.isEmpty()); // "missing" names no resource
}

TEST(TimelineXMLImporter, RolesNormalise)
{
    // Letter case does not matter, and related words fold into one name, as BGM becomes music and
    // AMBIENCE becomes sfx. "Voice Music" and "Music.Effects" contain two candidates each and pin
    // which of them is chosen.
    const std::pair<const char*, const char*> cases[] = {
        {"Voice Music", "dialogue"}, {"Music.Effects", "music"}, {"Dialogue", "dialogue"}, {"B-Roll", "broll"},
        {"Narration", "narration"},  {"AMBIENCE", "sfx"},        {"Titles", "title"},      {"BGM", "music"}};
    for (const auto& [role, expected] : cases) {
        const auto result = imported(document(u"<asset-clip role=\"" + QString::fromUtf8(role) + u"\"/>"));
        EXPECT_EQ(result.timeline.primaryStoryline[0].details().semanticRole, QString::fromUtf8(expected)) << role;
    }
}

TEST(TimelineXMLImporter, MarkersAndKeywords)
{
    const auto result = imported(document(QStringLiteral(
        "<marker start=\"1s\" completed=\"0\"/>"
        "<marker start=\"2s\" completed=\"1\" value=\"done\"/>"
        "<marker start=\"3s\" note=\"Chapter 2\"/>"
        "<keyword-range value=\"oryn:stray\"/>"
        "<asset-clip offset=\"10s\" start=\"4s\" duration=\"5s\">"
        "<keyword-range value=\"oryn:\"/><keyword-range value=\"oryn:music\"/><marker start=\"6s\" value=\"in clip\"/>"
        "</asset-clip>")));
    const auto& markers = result.timeline.markers;
    // Three markers stand directly in the spine and one inside the clip, and all four end up in
    // the one list on the timeline.
    ASSERT_EQ(markers.size(), 4);
    // The completed attribute alone makes a marker a to-do: "0" is an open one and "1" a finished
    // one. The first has neither value nor note, so its name falls back to "Marker".
    EXPECT_EQ(markers[0].kind, MarkerKind::todoIncomplete);
    EXPECT_EQ(markers[0].color, QStringLiteral("#dc7a6d"));
    EXPECT_EQ(markers[0].name, QStringLiteral("Marker"));
    EXPECT_EQ(markers[1].kind, MarkerKind::todoCompleted);
    EXPECT_EQ(markers[1].color, QStringLiteral("#7dc998"));
    // This marker has only a note, so the note decides that it is a chapter and also supplies its
    // name.
    EXPECT_EQ(markers[2].kind, MarkerKind::chapter);
    EXPECT_EQ(markers[2].color, QStringLiteral("#d6c071"));
    EXPECT_EQ(markers[2].name, QStringLiteral("Chapter 2"));
    EXPECT_EQ(markers[2].note, QStringLiteral("Chapter 2"));
    EXPECT_EQ(markers[3].frame, 360); // in the clip's own time: 10s + (6s - 4s)
    // Being written inside a clip affects the marker's frame only; it is not tied to that clip.
    EXPECT_EQ(markers[3].targetClipId, std::nullopt);
    // The "oryn:" prefix is removed and a keyword with nothing after it is dropped. The stray
    // keyword outside the clip must not reach it either.
    EXPECT_EQ(result.timeline.primaryStoryline[0].details().keywords, (QList<QString>{QStringLiteral("music")}));
}

TEST(TimelineXMLImporter, NestedClipsKeepTheirParent)
{
    const auto result =
        imported(document(QStringLiteral("<asset-clip name=\"parent\" offset=\"10s\" start=\"100s\" duration=\"20s\">"
                                         "<asset-clip name=\"child\" lane=\"1\" offset=\"105s\" duration=\"2s\"/>"
                                         "<title name=\"caption\" lane=\"2\" offset=\"101s\" duration=\"1s\"/>"
                                         "</asset-clip>"
                                         "<asset-clip name=\"next\" offset=\"30s\" duration=\"1s\"/>")));
    const auto& primary = result.timeline.primaryStoryline;
    ASSERT_EQ(primary.size(), 2);
    EXPECT_EQ(primary[0].name, QStringLiteral("parent"));
    EXPECT_EQ(primary[0].timelineStartFrame, 300);
    EXPECT_EQ(primary[0].durationFrames, 600);
    EXPECT_EQ(primary[1].name, QStringLiteral("next"));

    const auto& connected = result.timeline.connectedClips;
    ASSERT_EQ(connected.size(), 2);
    EXPECT_EQ(connected[0].name, QStringLiteral("child"));
    EXPECT_EQ(connected[0].timelineStartFrame, 450); // parent at 10s plays source 100s; 105s is 5s later
    EXPECT_EQ(connected[0].layerIndex, 1);
    // The elements carry no ids of their own, so the link is checked against the id the imported
    // parent was given.
    EXPECT_EQ(connected[0].parentClipId, primary[0].id);
    EXPECT_EQ(connected[0].connectionFrame, 450);
    EXPECT_EQ(connected[1].name, QStringLiteral("caption"));
    // Offsets of nested clips are in the parent's source time, which starts at 100 s: 10 s + (101
    // s - 100 s) = 11 s, frame 330.
    EXPECT_EQ(connected[1].timelineStartFrame, 330);
    // The last primary clip ends at 31 s, which is frame 930.
    EXPECT_EQ(result.timeline.durationFrames, 930);
}

TEST(TimelineXMLImporter, NestedSpinesGiveConnectedClips)
{
    const auto result = imported(document(QStringLiteral(
        "<asset-clip name=\"outer\" offset=\"0s\" duration=\"1s\"/><spine><video name=\"inner\" offset=\"2s\" "
        "duration=\"1s\"/></spine>")));
    ASSERT_EQ(result.timeline.primaryStoryline.size(), 1);
    EXPECT_EQ(result.timeline.primaryStoryline[0].layerIndex, 0);
    ASSERT_EQ(result.timeline.connectedClips.size(), 1);
    // No lane is given, so a clip from an inner spine gets layer 1, above the primary storyline's
    // 0.
    EXPECT_EQ(result.timeline.connectedClips[0].layerIndex, 1);
    // The inner spine follows the outer clip instead of sitting inside it, so there is no parent
    // to name.
    EXPECT_EQ(result.timeline.connectedClips[0].parentClipId, std::nullopt);
    // The inner clip runs to 3 s, frame 90, yet the length stays at the 30 frames of the primary
    // storyline: this connected clip does not extend the timeline.
    EXPECT_EQ(result.timeline.durationFrames, 30);
}

TEST(TimelineXMLImporter, SourcesAreReadFromAssetsAndMediaRepresentations)
{
    const QString resources = QStringLiteral(
        "<format id=\"r9\" frameDuration=\"1/25s\" width=\"3840\" height=\"2160\"/>"
        "<asset id=\"a\" name=\"A\" src=\"file:///Users/a/My%20Clip.mov\" hasVideo=\"1\" duration=\"2s\"/>"
        "<asset id=\"b\" name=\"B\" hasVideo=\"1\"><media-rep kind=\"proxy-media\" src=\"file:///proxy.mov\"/>"
        "<media-rep kind=\"original-media\" src=\"file://localhost/media/B.mov\"/></asset>"
        "<asset id=\"c\" name=\"C\" hasAudio=\"1\"><media-rep kind=\"proxy-media\" "
        "src=\"file:///only-proxy.mov\"/></asset>"
        "<asset id=\"d\" name=\"D\" src=\"http://example.com/d.mov\"/>"
        "<asset id=\"e\" name=\"E\" src=\"concat:/a.mov|/etc/passwd\"/>"
        "<asset id=\"f\" name=\"F\" src=\"clips/relative.mov\"/>");
    const auto result =
        imported(document(QStringLiteral("<asset-clip ref=\"a\"/><asset-clip ref=\"b\"/><asset-clip ref=\"c\"/>"
                                         "<asset-clip ref=\"d\"/><asset-clip ref=\"e\"/>"
                                         "<asset-clip ref=\"f\"/><asset-clip ref=\"a\"/>"),
                          QStringLiteral("1/30s"), resources));
    // Seven clips refer to six assets; the second use of "a" must not add it again.
    ASSERT_EQ(result.assets.size(), 6);
    // The file URL becomes a plain path, with %20 decoded to a space.
    EXPECT_EQ(result.assets[0].filePath, QStringLiteral("/Users/a/My Clip.mov"));
    // Format r9 is declared but not referred to by asset "a", so its 25 fps and its width of 3840
    // must not be used: 2 s counts at the sequence's 30 fps, giving 60 frames.
    EXPECT_EQ(result.assets[0].durationFrames, 60);
    EXPECT_EQ(result.assets[0].frameRate, 30);
    EXPECT_EQ(result.assets[0].width, 1920);
    EXPECT_EQ(result.assets[0].assetRating, AssetRangeRating::unrated);
    // The original is chosen although the proxy is listed first, and the "localhost" part of the
    // URL does not end up in the path.
    EXPECT_EQ(result.assets[1].filePath, QStringLiteral("/media/B.mov"));
    // A proxy is no substitute for the original, so an asset that has only a proxy keeps an empty
    // path.
    EXPECT_EQ(result.assets[2].filePath, QString());
    EXPECT_EQ(result.assets[2].type, NLEMediaAssetType::audio);
    // A web address, a source with another scheme and a relative path all leave the path empty;
    // the assets themselves are still listed.
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(result.assets[i].filePath, QString()) << i;
    EXPECT_EQ(result.warnings.size(), 3);
    EXPECT_TRUE(result.warnings[0].contains(u"not a local file")) << result.warnings[0].toStdString();
}

TEST(TimelineXMLImporter, UnusableValuesAreWarnedAboutNotFatal)
{
    const auto bigClip = imported(
        document(QStringLiteral("<asset-clip offset=\"99999999999999999999999999s\" duration=\"nan\" start=\"0x10s\"/>"
                                "<asset-clip offset=\"-5s\" duration=\"inf\"/><marker start=\"-1s\"/>")));
    const auto& clips = bigClip.timeline.primaryStoryline;
    ASSERT_EQ(clips.size(), 2);
    // This is the document's second clip: its offset of -5 s is raised to 0, which sorts it ahead
    // of the first one.
    EXPECT_EQ(clips[0].timelineStartFrame, 0);
    // An offset too large for a frame number is held at the upper limit instead of overflowing.
    EXPECT_EQ(clips[1].timelineStartFrame, kMaxInterchangeFrames);
    EXPECT_EQ(clips[1].durationFrames, 1);
    EXPECT_EQ(bigClip.timeline.markers[0].frame, 0);
    // Matches the six bad values: three on the first clip, two on the second and one on the
    // marker.
    EXPECT_EQ(bigClip.warnings.size(), 6) << bigClip.warnings.join(u'\n').toStdString();

    // Covers a zero denominator, a negative and a zero duration, exponent notation, a rate of
    // 100000 fps and plain non-numbers. Each has to fall back to 30 fps, so the 2 s clip is 60
    // frames long, with a single warning.
    for (const char* rate : {"1/0s", "1/-25s", "nan", "0/1s", "1/1e3s", "1/100000s", "x"}) {
        const auto result =
            imported(document(QStringLiteral("<asset-clip duration=\"2s\"/>"), QString::fromUtf8(rate)));
        EXPECT_EQ(result.timeline.frameRate, 30) << rate;
        EXPECT_EQ(result.timeline.primaryStoryline[0].durationFrames, 60) << rate;
        ASSERT_EQ(result.warnings.size(), 1) << rate;
        EXPECT_TRUE(result.warnings[0].contains(u"30 fps")) << rate;
    }
}

TEST(TimelineXMLImporter, VersionsOtherThanOneAreWarnedAbout)
{
    // Comparing the whole list shows that the version is the only complaint and that the import
    // still succeeds. A missing version is reported as '?'.
    EXPECT_EQ(imported(QStringLiteral("<fcpxml version=\"2.0\"/>")).warnings,
              QStringList{QStringLiteral("Unexpected ORYNXML version '2.0'; attempting import anyway.")});
    EXPECT_EQ(imported(QStringLiteral("<fcpxml/>")).warnings,
              QStringList{QStringLiteral("Unexpected ORYNXML version '?'; attempting import anyway.")});
}

TEST(TimelineXMLImporter, WarningsAreCapped)
{
    QString spine;
    // Each clip has one unreadable offset and so gives one warning, 150 in all.
    for (int i = 0; i < 150; ++i)
        spine += QStringLiteral("<asset-clip offset=\"bad\"/>");
    const auto result = imported(document(spine));
    // The extra entry is the summary line. With 50 of the 150 left unlisted, the cap itself works
    // out at 100.
    ASSERT_EQ(result.warnings.size(), TimelineXMLImporter::kMaxWarnings + 1);
    EXPECT_EQ(result.warnings.last(), QStringLiteral("50 more warnings were not listed."));
}

TEST(TimelineXMLImporter, HostileDocumentsFailWithCodeOne)
{
    // Each entity stands for ten of the one before it, so lol9 would expand to a billion copies of
    // "lol", about 3 GB, from a document of about a kilobyte.
    const QString billionLaughs =
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                       "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                       "<!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">"
                       "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">"
                       "<!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">"
                       "<!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">"
                       "<!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">"
                       "<!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">"
                       "<!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">"
                       "<!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">]>"
                       "<fcpxml version=\"1.10\"><project name=\"&lol9;\"/></fcpxml>");
    // Here entity b is declared only through the expansion of the parameter entity a, one step
    // removed from a direct declaration.
    const QString parameterEntities =
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY % a \"<!ENTITY b 'bbbbbbbb'>\"> %a; ]>"
                       "<fcpxml version=\"1.10\"><project name=\"&b;\"/></fcpxml>");
    const QString externalEntity =
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>"
                       "<fcpxml version=\"1.10\"><project name=\"&secret;\"/></fcpxml>");
    const QString externalSubset =
        QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE fcpxml SYSTEM \"http://example.com/evil.dtd\">"
                       "<fcpxml version=\"1.10\"><project name=\"&remote;\"/></fcpxml>");
    // One level deeper than allowed but otherwise well formed, so the depth limit is the only
    // reason to refuse it.
    const QString deep = QString(QStringLiteral("<a>")).repeated(TimelineXMLImporter::kMaxElementDepth + 1)
        + QString(QStringLiteral("</a>")).repeated(TimelineXMLImporter::kMaxElementDepth + 1);
    const QString malformed = QStringLiteral("<fcpxml version=\"1.10\"><spine></fcpxml>");
    const QString duplicateAttribute = QStringLiteral("<fcpxml version=\"1.10\" version=\"1.9\"/>");

    for (const QString& xml :
         {billionLaughs, parameterEntities, externalEntity, deep, malformed, duplicateAttribute, QString()}) {
        // Calls importXML directly, because imported() would record the expected error as a test
        // failure. The empty QString at the end of the list checks that a document without any
        // content is an error too.
        const auto result = importXML(xml.toUtf8());
        ASSERT_FALSE(result) << xml.left(80).toStdString();
        EXPECT_EQ(result.error().code, 1);
        EXPECT_EQ(result.error().domain(), QStringLiteral("TimelineXMLImporter"));
        EXPECT_FALSE(result.error().description().isEmpty());
    }

    // An external DTD is never fetched: its entities stay unresolved and are reported.
    const auto external = importXML(externalSubset.toUtf8());
    ASSERT_TRUE(external);
    EXPECT_EQ(external->timeline.name, QStringLiteral("&remote;")); // kept as written, never expanded
    const auto externalText = importXML(QByteArrayLiteral("<?xml version=\"1.0\"?><!DOCTYPE fcpxml SYSTEM \"evil.dtd\">"
                                                          "<fcpxml version=\"1.10\"><spine><title><text>&remote;</text>"
                                                          "</title></spine></fcpxml>"));
    ASSERT_TRUE(externalText);
    // In element text the unresolved entity is left out, unlike in the attribute above, where it
    // stays as written. Nothing remains of the title's text, so it is unset rather than empty, and
    // one warning is given.
    EXPECT_EQ(externalText->timeline.primaryStoryline[0].details().titleText, std::nullopt);
    EXPECT_EQ(externalText->warnings.size(), 1);

    // Just within the depth limit is fine.
    const QString deepEnough = QString(QStringLiteral("<a>")).repeated(TimelineXMLImporter::kMaxElementDepth)
        + QString(QStringLiteral("</a>")).repeated(TimelineXMLImporter::kMaxElementDepth);
    // The root element here is not fcpxml, and the import succeeds all the same: nesting is what
    // this checks, and an unknown root is no error.
    EXPECT_TRUE(importXML(deepEnough.toUtf8()));

    // Refused by its size before any parsing.
    const auto large = importXML(QByteArray(TimelineXMLImporter::kMaxDocumentBytes + 1, ' '));
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error().code, 1);
}

TEST(TimelineXMLImporter, ADoctypeWithoutEntitiesIsAccepted)
{
    // A DOCTYPE alone is no reason to refuse a document; the refused ones above declare entities
    // inside theirs.
    const auto result = importXML("<?xml version=\"1.0\"?>\n<!DOCTYPE fcpxml>\n<fcpxml version=\"1.10\"/>");
    EXPECT_TRUE(result);
}

} // namespace
} // namespace oryn
