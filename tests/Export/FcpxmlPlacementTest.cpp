// Where an interchange document's clips, storylines, markers, transitions and
// captions land on the timelines read from it. Each fixture is written by hand
// in the shape a kind of tool writes, and checked clip by clip.

#include "Export/TimelineXMLImporter.h"

#include <gtest/gtest.h>

#include <optional>

namespace oryn {
namespace {

using TimelineXMLImporter::ImportResult;
using TimelineXMLImporter::importXML;

// Parses one fixture and reports a failed import with its error text. EXPECT rather than ASSERT is
// needed, since gtest's ASSERT macros only work in functions returning void; after a failure the
// caller goes on with an empty ImportResult and its own checks fail as well.
ImportResult imported(const char* xml)
{
    auto result = importXML(QByteArray(xml));
    EXPECT_TRUE(result) << (result ? std::string() : result.error().description().toStdString());
    return result ? *result : ImportResult{};
}

// One row of an expected timeline. Rows are filled by position, so a new field belongs at the end
// with a default, or every table below shifts. Start, duration and sourceIn are whole frames at
// the timeline's rate, with start counted from the timeline's first frame rather than from its
// timecode.
struct ExpectedClip {
    const char* name;
    // Picks the list to search: true for connectedClips, false for primaryStoryline. A clip found
    // only in the other list counts as missing.
    bool connected;
    // Compared with layerIndex, which need not equal the lane attribute in the XML: the caption
    // "Hello there" is written with lane 1 and expected on 3.
    qint64 lane;
    qint64 start;
    qint64 duration;
    qint64 sourceIn;
    NLEClipType type = NLEClipType::video;
    /// The name of the clip it hangs on; "" for none.
    const char* parent = "";
    bool disabled = false;
};

// The frame is a position on the timeline, not within the clip that carries the marker. "Late"
// sits 30 frames into a clip starting at 300, so its row says 330.
struct ExpectedMarker {
    const char* name;
    qint64 frame;
    MarkerKind kind = MarkerKind::standard;
};

// Returns the first match, or nullptr, so names must be unique within a list for a row to check
// the clip it means. The pointer goes into the timeline's own list and is valid only while that
// timeline lives unchanged.
const Clip* clipNamed(const Timeline& timeline, const QString& name, bool connected)
{
    // Both lists have the same type, so the conditional yields a reference to one of them and not
    // a temporary copy. Returned pointers would dangle if it copied.
    for (const Clip& clip : connected ? timeline.connectedClips : timeline.primaryStoryline)
        if (clip.name == name)
            return &clip;
    return nullptr;
}

// Searches both lists, so that a parent id can be resolved without knowing where the parent
// stands. Gives nullptr for an id that belongs to neither.
const Clip* clipWithId(const Timeline& timeline, const QString& id)
{
    for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.id == id)
                return &clip;
    return nullptr;
}

// Checks the timeline both ways: each row must find its clip, and the sizes compared at the end
// expose clips that have no row. Row order is free because lookup goes by name. A failing ASSERT
// leaves only this helper, so the calling test carries on, without the size and order checks.
void expectClips(const Timeline& timeline, const QList<ExpectedClip>& expected)
{
    qsizetype primary = 0;
    for (const ExpectedClip& e : expected) {
        SCOPED_TRACE(e.name);
        // Counts the primary rows on the way; the remaining rows are the connected ones. The first
        // test's twelve rows split into six and six.
        primary += e.connected ? 0 : 1;
        const Clip* clip = clipNamed(timeline, QString::fromUtf8(e.name), e.connected);
        // Has to be an ASSERT, as the lines below dereference the clip.
        ASSERT_NE(clip, nullptr) << (e.connected ? "not among the connected clips" : "not in the primary storyline");
        EXPECT_EQ(clip->layerIndex, e.lane);
        EXPECT_EQ(clip->timelineStartFrame, e.start);
        EXPECT_EQ(clip->durationFrames, e.duration);
        EXPECT_EQ(clip->sourceInFrame, e.sourceIn);
        // The out-point is exclusive and always in-point plus duration: "A" runs from source frame
        // 250 for 100 frames, so its out is 350. Gaps and titles must keep this too.
        EXPECT_EQ(clip->sourceOutFrame, e.sourceIn + e.duration);
        EXPECT_EQ(clip->type, e.type);
        EXPECT_EQ(clip->disabled, e.disabled);
        // An empty parent is itself an expectation: the clip must have no parent id at all, so a
        // primary clip that wrongly gained one fails here.
        if (*e.parent == '\0') {
            EXPECT_EQ(clip->parentClipId, std::nullopt);
        } else {
            ASSERT_TRUE(clip->parentClipId);
            const Clip* parent = clipWithId(timeline, *clip->parentClipId);
            // The id must lead to a clip on this same timeline; an id that resolves to nothing
            // fails before the name is compared.
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->name, QString::fromUtf8(e.parent));
            // The connection point is held in timeline frames and equals the connected clip's own
            // start, not its parent's. "B" hangs on "A", which starts at 0, and connects at 25.
            EXPECT_EQ(clip->connectionFrame, clip->timelineStartFrame);
        }
    }
    EXPECT_EQ(timeline.primaryStoryline.size(), primary);
    EXPECT_EQ(timeline.connectedClips.size(), expected.size() - primary);
    // The storyline must be stored in time order; equal starts pass. Starting at 1 lets empty and
    // one-clip storylines through without reading out of range.
    for (qsizetype i = 1; i < timeline.primaryStoryline.size(); ++i)
        EXPECT_LE(timeline.primaryStoryline[i - 1].timelineStartFrame, timeline.primaryStoryline[i].timelineStartFrame);
}

// Unlike clips, markers are compared by index, so the expected rows must follow the order in which
// the timeline stores them.
void expectMarkers(const Timeline& timeline, const QList<ExpectedMarker>& expected)
{
    // Stops here on a size mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(timeline.markers.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(timeline.markers[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(timeline.markers[i].frame, expected[i].frame);
        EXPECT_EQ(timeline.markers[i].kind, expected[i].kind);
    }
}

// A 25 fps project as an editor of the Final Cut kind writes it: the timeline
// starts at 01:00:00:00, media with its own timecode, clips anchored to clips,
// gaps and titles, a secondary storyline, transitions, a caption, a compound
// clip, an audition and a synchronised clip.
const char* kFinalCutStyle = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE fcpxml>
<fcpxml version="1.10">
  <resources>
    <format id="r1" name="FFVideoFormat1080p25" frameDuration="100/2500s" width="1920" height="1080"/>
    <asset id="r2" name="Interview" start="0s" duration="60s" hasVideo="1" hasAudio="1" format="r1">
      <media-rep kind="original-media" src="file:///media/interview.mov"/>
    </asset>
    <asset id="r3" name="Cutaway" start="3600s" duration="600s" hasVideo="1" hasAudio="1" format="r1">
      <media-rep kind="original-media" src="file:///media/cutaway.mov"><bookmark>Ym9vaw==</bookmark></media-rep>
    </asset>
    <asset id="r4" name="Boom" start="0s" duration="60s" hasAudio="1" audioSources="1">
      <media-rep kind="original-media" src="file:///media/boom.wav"/>
    </asset>
    <effect id="r6" name="Basic Title" uid=".../Titles.localized/Basic Text.localized/Basic Title.localized/Basic Title.moti"/>
    <media id="r5" name="Opening">
      <sequence format="r1" duration="3s" tcStart="3600s" tcFormat="NDF">
        <spine>
          <asset-clip ref="r2" name="Inner" offset="3600s" start="0s" duration="3s">
            <marker start="1s" duration="100/2500s" value="Inner mark"/>
          </asset-clip>
        </spine>
      </sequence>
    </media>
  </resources>
  <library>
    <event name="Day 1">
      <project name="Main">
        <sequence format="r1" duration="14s" tcStart="3600s" tcFormat="NDF" audioLayout="stereo" audioRate="48k">
          <spine>
            <asset-clip ref="r2" name="A" offset="3600s" start="10s" duration="4s" tcFormat="NDF">
              <filter-video ref="r9" name="Gaussian Blur"><param name="Amount" key="9999/gb/1" value="8"/></filter-video>
              <asset-clip ref="r3" name="B" lane="1" offset="11s" start="3700s" duration="1s"/>
              <spine lane="2" offset="12s">
                <asset-clip ref="r2" name="C" offset="0s" start="0s" duration="1s"/>
                <transition name="Cross Dissolve" offset="24/25s" duration="2/25s">
                  <filter-video ref="r7" name="Cross Dissolve"/>
                </transition>
                <asset-clip ref="r2" name="D" offset="1s" start="5s" duration="1s"/>
              </spine>
              <marker start="11s" duration="100/2500s" value="A mark"/>
              <chapter-marker start="12s" duration="100/2500s" value="Chapter One" posterOffset="0s"/>
            </asset-clip>
            <transition name="Cross Dissolve" offset="7207/2s" duration="1s"/>
            <gap name="Gap" offset="3604s" start="3600s" duration="2s">
              <title ref="r6" name="Lower" lane="1" offset="3601s" start="3600s" duration="1s">
                <text><text-style ref="ts1">Lower third</text-style></text>
                <text-style-def id="ts1"><text-style font="Helvetica" fontSize="63"/></text-style-def>
              </title>
              <caption name="Hello there" lane="1" offset="3600s" duration="1s" role="iTT?captionFormat=ITT.en">
                <text placement="bottom"><text-style ref="ts2">Hello there</text-style></text>
                <text-style-def id="ts2"><text-style font=".SF NS Text"/></text-style-def>
              </caption>
            </gap>
            <title ref="r6" name="Card" offset="3606s" start="3600s" duration="2s" enabled="0">
              <text><text-style ref="ts3">Card text</text-style></text>
              <marker start="3601s" duration="100/2500s" value="Card mark"/>
            </title>
            <ref-clip ref="r5" name="Opening" offset="3608s" start="3601s" duration="2s"/>
            <audition offset="3610s">
              <asset-clip ref="r2" name="F" offset="3610s" start="20s" duration="1s"/>
              <asset-clip ref="r3" name="G" offset="3610s" start="3600s" duration="1s"/>
            </audition>
            <sync-clip name="Synced" offset="3611s" start="100s" duration="2s">
              <asset-clip ref="r2" name="inner video" offset="99s" start="0s" duration="10s"/>
              <asset-clip ref="r4" name="Boom" lane="-1" offset="100s" start="0s" duration="2s" audioRole="dialogue.boom">
                <adjust-volume amount="-6dB"/>
              </asset-clip>
            </sync-clip>
          </spine>
        </sequence>
      </project>
    </event>
  </library>
</fcpxml>
)";

// Two reels as conversion tools write them: 29.97 drop-frame from 01:00:00;00
// with times as large exact fractions, clips as a "clip" around video and audio
// items, then a 23.976 reel.
const char* kConverterStyle = R"(<?xml version="1.0" encoding="UTF-8"?>
<fcpxml version="1.9">
  <resources>
    <format id="f1" frameDuration="1001/30000s" width="1920" height="1080"/>
    <format id="f2" frameDuration="1001/24000s" width="1920" height="1080"/>
    <asset id="a1" name="A001" start="0s" duration="3600s" hasVideo="1" hasAudio="1" src="file:///media/A001.mov"/>
  </resources>
  <library>
    <event name="Conform">
      <project name="Reel 1">
        <sequence format="f1" tcStart="107999892/30000s" tcFormat="DF" duration="600600/30000s">
          <spine>
            <clip name="Shot 1" offset="107999892/30000s" start="0s" duration="300300/30000s" format="f1" tcFormat="DF">
              <video ref="a1" offset="0s" start="3003/30000s" duration="300300/30000s"/>
              <audio ref="a1" lane="-1" offset="0s" start="3003/30000s" duration="300300/30000s" role="dialogue"/>
              <marker start="150150/30000s" value="Half"/>
            </clip>
            <asset-clip ref="a1" name="Shot 2" offset="108300192/30000s" start="30030/30000s" duration="300300/30000s" enabled="0">
              <marker start="60060/30000s" value="Late" completed="0"/>
            </asset-clip>
          </spine>
        </sequence>
      </project>
      <project name="Reel 2">
        <sequence format="f2" tcStart="0s" duration="48048/24000s">
          <spine>
            <asset-clip ref="a1" name="Shot 3" offset="0s" start="24024/24000s" duration="48048/24000s"/>
          </spine>
        </sequence>
      </project>
    </event>
  </library>
</fcpxml>
)";

// Nested offsets count in the parent's local time, which begins at the parent's start. "A" starts
// locally at 10s, so "B" at offset 11s lies 1s in, at frame 25. Its source start of 3700s less the
// asset's 3600s leaves 100s, or 2500 frames. "D" adds two steps: the storyline at 12s gives 50,
// and 1s inside it gives 75. "Synced" opens at local 100s on a video placed at 99s, hence source
// frame 25.
TEST(FcpxmlPlacement, FinalCutStyleDocumentPlacesEveryItem)
{
    const ImportResult result = imported(kFinalCutStyle);
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(u'\n').toStdString();
    // The document holds one project, so nothing may spill over here; the compound's sequence is
    // returned separately in compoundTimelines.
    EXPECT_TRUE(result.furtherTimelines.isEmpty());
    const Timeline& main = result.timeline;
    EXPECT_EQ(main.name, QStringLiteral("Main"));
    EXPECT_EQ(main.frameRate, 25);
    // The sequence's stated 14s at 25 fps. The last clip ends at 325, so this length cannot come
    // from the clips.
    EXPECT_EQ(main.durationFrames, 350);

    // Frames at 25 fps from the timeline's 01:00:00:00.
    expectClips(main,
                {
                    {"A", false, 0, 0, 100, 250},
                    {"B", true, 1, 25, 25, 2500, NLEClipType::video, "A"}, // media timecode starts at 1 h
                    {"C", true, 2, 50, 25, 0, NLEClipType::video, "A"},
                    {"D", true, 2, 75, 25, 125, NLEClipType::video, "A"},
                    {"Gap", false, 0, 100, 50, 0, NLEClipType::gap},
                    {"Lower", true, 1, 125, 25, 0, NLEClipType::title, "Gap"},
                    {"Hello there", true, 3, 100, 25, 0, NLEClipType::title, "Gap"},
                    {"Card", false, 3, 150, 50, 0, NLEClipType::title, "", true},
                    {"Opening", false, 0, 200, 50, 25, NLEClipType::compound},
                    {"F", false, 0, 250, 25, 500},
                    {"Synced", false, 0, 275, 50, 25},
                    {"Boom", true, -1, 275, 50, 0, NLEClipType::audio, "Synced"},
                });
    // Marker starts are in the clip's local time: 11s less A's 10s is 1s, or frame 25. "Card mark"
    // is 3601s less 3600s, again 25 frames, added to Card's 150. "Inner mark" must not appear, as
    // it belongs to the compound's own timeline.
    expectMarkers(main, {{"A mark", 25}, {"Chapter One", 50, MarkerKind::chapter}, {"Card mark", 175}});
    // A chapter marker's value is expected twice, as its name and as its chapter title.
    EXPECT_EQ(main.markers[1].chapterTitle, QStringLiteral("Chapter One"));

    // Titles and captions keep their text; the caption is on the caption lane.
    EXPECT_EQ(clipNamed(main, QStringLiteral("Lower"), true)->details().titleText, QStringLiteral("Lower third"));
    // A caption arrives as a connected clip of type title, so the role checked below is what tells
    // it from an ordinary title.
    const Clip* caption = clipNamed(main, QStringLiteral("Hello there"), true);
    EXPECT_EQ(caption->details().titleText, QStringLiteral("Hello there"));
    EXPECT_EQ(caption->details().semanticRole, QStringLiteral("caption"));
    EXPECT_EQ(clipNamed(main, QStringLiteral("Card"), false)->details().titleText, QStringLiteral("Card text"));

    // Transitions belong to the clip before them, with their length and alignment.
    const auto a = clipNamed(main, QStringLiteral("A"), false)->details().transitionOut;
    // The optional is dereferenced below, so a missing transition has to end the test here.
    ASSERT_TRUE(a);
    // The name is mapped rather than copied: "Cross Dissolve" in the document becomes "crossfade".
    EXPECT_EQ(a->type, QStringLiteral("crossfade"));
    EXPECT_EQ(a->durationFrames, 25);
    // 7207/2s is 3603.5s, so the one-second transition runs to 3604.5s, half on each side of the
    // cut at 3604s.
    EXPECT_EQ(a->alignment, QStringLiteral("centered"));
    const auto c = clipNamed(main, QStringLiteral("C"), true)->details().transitionOut;
    ASSERT_TRUE(c);
    // 2/25s is two frames. This transition sits inside the connected storyline, so the rule of
    // belonging to the preceding clip must hold there as well as in the primary one.
    EXPECT_EQ(c->durationFrames, 2);
    // "D" comes after the transition and must not receive a second copy of it.
    EXPECT_EQ(clipNamed(main, QStringLiteral("D"), true)->details().transitionOut, std::nullopt);

    // The compound clip stays compound, over the timeline built from its media.
    const Clip* opening = clipNamed(main, QStringLiteral("Opening"), false);
    // Guards the dereferences that follow. The id is the key into compoundTimelines, and the
    // timeline stored there must carry that same id, or the link from clip to contents breaks.
    ASSERT_TRUE(opening->details().compoundTimelineId);
    ASSERT_EQ(result.compoundTimelines.size(), 1);
    const Timeline& inner = result.compoundTimelines.value(*opening->details().compoundTimelineId);
    EXPECT_EQ(inner.id, *opening->details().compoundTimelineId);
    EXPECT_EQ(inner.name, QStringLiteral("Opening"));
    // The inner timeline is measured from its own tcStart: 3600s less 3600s is frame 0. The outer
    // clip's trim of one second shows only in that clip's sourceIn of 25 and does not shorten or
    // move the contents, which keep all 75 frames.
    expectClips(inner, {{"Inner", false, 0, 0, 75, 0}});
    expectMarkers(inner, {{"Inner mark", 25}});

    // The audition places its pick and keeps the other take.
    ASSERT_EQ(main.auditionGroups.size(), 1);
    const Clip* pick = clipNamed(main, QStringLiteral("F"), false);
    EXPECT_EQ(main.auditionGroups[0].clipID, pick->id);
    // Despite the field's name, the list includes the asset of the placed take, in document order.
    EXPECT_EQ(main.auditionGroups[0].alternateAssetIDs, (QList<QString>{QStringLiteral("r2"), QStringLiteral("r3")}));
    EXPECT_EQ(pick->details().auditionGroupID, main.auditionGroups[0].id);
    // The unplaced take survives only as an asset id in the group; a clip for it would double the
    // material at frame 250.
    EXPECT_EQ(clipNamed(main, QStringLiteral("G"), false), nullptr);

    // Every media asset a clip uses, with its path.
    ASSERT_EQ(result.assets.size(), 3);
    EXPECT_EQ(result.assets[0].filePath, QStringLiteral("/media/interview.mov"));
    EXPECT_EQ(result.assets[1].filePath, QStringLiteral("/media/cutaway.mov"));
    EXPECT_EQ(result.assets[2].type, NLEMediaAssetType::audio);

    // What was not read is said, once, with counts.
    EXPECT_EQ(result.notRead, QStringLiteral("Not read: 1 adjust-volume, 1 filter-video."));
}

// With frames of 1001/30000s, each numerator over 30000 divides by 1001 without remainder: 300300
// gives 300 frames and 3003 gives 3. "Shot 2" lies at 108300192 less 107999892, which is 300300,
// so frame 300.
TEST(FcpxmlPlacement, ConverterStyleDocumentGivesOneTimelinePerProject)
{
    const ImportResult result = imported(kConverterStyle);
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(u'\n').toStdString();
    EXPECT_EQ(result.notRead, QString());

    const Timeline& reel1 = result.timeline;
    EXPECT_EQ(reel1.name, QStringLiteral("Reel 1"));
    EXPECT_DOUBLE_EQ(reel1.frameRate, 30000.0 / 1001.0);
    EXPECT_EQ(reel1.durationFrames, 600);
    // The wrapping clip and its video become one clip that has the wrapper's name and the video's
    // source in-point. The audio item becomes a connected clip and, having no name of its own,
    // takes the asset's.
    expectClips(reel1,
                {
                    {"Shot 1", false, 0, 0, 300, 3},
                    {"A001", true, -1, 0, 300, 3, NLEClipType::audio, "Shot 1"},
                    {"Shot 2", false, 0, 300, 300, 30, NLEClipType::video, "", true},
                });
    // "Late" is at local frame 60 in a clip whose local time starts at 30, so 30 frames in, plus
    // 300. Its completed="0" is what makes it an open to-do instead of a standard marker.
    expectMarkers(reel1, {{"Half", 150}, {"Late", 330, MarkerKind::todoIncomplete}});

    // The first project fills result.timeline and later ones go to furtherTimelines, so this holds
    // one entry for two projects.
    ASSERT_EQ(result.furtherTimelines.size(), 1);
    const Timeline& reel2 = result.furtherTimelines[0];
    EXPECT_EQ(reel2.name, QStringLiteral("Reel 2"));
    // Each reel takes its rate from its own format. At 24000/1001, 48048/24000s is 48 frames and
    // the source start of 24024/24000s is 24.
    EXPECT_DOUBLE_EQ(reel2.frameRate, 24000.0 / 1001.0);
    EXPECT_EQ(reel2.durationFrames, 48);
    expectClips(reel2, {{"Shot 3", false, 0, 0, 48, 24}});
    // Timelines from one import must be distinguishable by id.
    EXPECT_NE(reel1.id, reel2.id);
    ASSERT_EQ(result.assets.size(), 1); // one asset, shared by both reels
}

// The time strings go into the XML exactly as written, so a row can try any notation: fractions,
// whole seconds or decimals. The last four fields are the rate and frames expected from them.
struct PlacementRate {
    const char* what;
    // Inserted unescaped inside the format tag, so one string may hold several attributes, as the
    // interlaced row does with fieldOrder.
    const char* format; // the format element's attributes
    const char* tcStart;
    const char* offset;
    const char* start;
    const char* duration;
    double fps;
    qint64 startFrame;
    qint64 sourceIn;
    qint64 durationFrames;
};

// Builds a one-clip document per row and checks rate, position, source in-point and length
// together. Positions are the offset less tcStart: in the drop-frame row 108014907 less 107999892
// is 15015, and over 1001 that is 15 frames.
TEST(FcpxmlPlacement, TimesAndRatesReadExactly)
{
    // The one-hour row catches a rate rounded to 30: 107999892/30000s is 3599.9964s, which times
    // 30 would round to 108000 instead of the exact 107892. Apart from the marked 23.976 duration,
    // the times fall on whole frames.
    const PlacementRate cases[] = {
        {"23.976", "frameDuration=\"1001/24000s\"", "0s", "24024/24000s", "0s", "10s", 24000.0 / 1001, 24, 0,
         240}, // 239.76 frames: the nearest
        {"29.97 drop-frame from 01:00:00;00", "frameDuration=\"1001/30000s\"", "107999892/30000s", "108014907/30000s",
         "1001/30000s", "3003/30000s", 30000.0 / 1001, 15, 1, 3},
        {"29.97 non-drop from 01:00:00:00", "frameDuration=\"1001/30000s\"", "108108000/30000s", "108111003/30000s",
         "0s", "30030/30000s", 30000.0 / 1001, 3, 0, 30},
        {"an hour of 29.97 frames without drift", "frameDuration=\"1001/30000s\"", "0s", "107999892/30000s",
         "107999892/30000s", "1001/30000s", 30000.0 / 1001, 107892, 107892, 1},
        {"25 from one hour, decimal seconds", "frameDuration=\"1/25s\"", "3600s", "3600.4s", "0.04s", "1.2s", 25, 10, 1,
         30},
        {"25 interlaced", "frameDuration=\"200/5000s\" fieldOrder=\"upper first\"", "36000/10s", "3601s", "0s", "2s",
         25, 25, 0, 50},
        {"50", "frameDuration=\"1/50s\"", "0s", "1s", "1/50s", "1s", 50, 50, 1, 50},
        {"59.94", "frameDuration=\"1001/60000s\"", "0s", "1001/60000s", "0s", "60060/60000s", 60000.0 / 1001, 1, 0, 60},
    };
    for (const PlacementRate& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a QByteArray makes each + a concatenation, as two plain C strings cannot
        // be added. The marker reuses the clip's start, so it must land on startFrame whatever the
        // source in-point is.
        const QByteArray xml = QByteArray("<fcpxml version=\"1.10\"><resources><format id=\"r1\" ") + c.format
            + "/><asset id=\"r2\" name=\"m\" start=\"0s\" duration=\"7200s\" hasVideo=\"1\"/></resources>"
              "<library><event name=\"E\"><project name=\"P\"><sequence format=\"r1\" tcStart=\""
            + c.tcStart + "\"><spine><asset-clip ref=\"r2\" name=\"x\" offset=\"" + c.offset + "\" start=\"" + c.start
            + "\" duration=\"" + c.duration + "\"><marker start=\"" + c.start
            + "\" value=\"in\"/></asset-clip></spine></sequence></project></event></library></fcpxml>";
        const ImportResult result = imported(xml.constData());
        EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(result.timeline.frameRate, c.fps);
        expectClips(result.timeline, {{"x", false, 0, c.startFrame, c.durationFrames, c.sourceIn}});
        // A marker at the clip's in-point is on the clip's first frame.
        expectMarkers(result.timeline, {{"in", c.startFrame}});
    }
}

/// A 30 fps document around a spine's content.
QByteArray spineDocument(const QByteArray& spine)
{
    // The sequence has no tcStart, so offsets count from zero and a time in seconds times 30 gives
    // the frame. The spine content is inserted as it is and must be well-formed XML.
    return "<fcpxml version=\"1.10\"><resources><format id=\"r1\" frameDuration=\"1/30s\"/>"
           "<asset id=\"r2\" name=\"m\" start=\"0s\" duration=\"60s\" hasVideo=\"1\" hasAudio=\"1\"/></resources>"
           "<library><event name=\"E\"><project name=\"P\"><sequence format=\"r1\"><spine>"
        + spine + "</spine></sequence></project></event></library></fcpxml>";
}

TEST(FcpxmlPlacement, TransitionsKeepTheirAlignmentToTheCut)
{
    struct Case {
        const char* offset;
        const char* alignment;
    };
    // The cut is at 2s, where "out" ends and "in" begins, and the transition lasts 1s. From 2s it
    // covers 2s to 3s and starts on the cut; from 1s it ends there; from 1.5s it has half a second
    // on each side.
    const Case cases[] = {{"2s", "start_on_cut"}, {"1s", "end_on_cut"}, {"1.5s", "centered"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const QByteArray xml =
            spineDocument(QByteArray("<asset-clip ref=\"r2\" name=\"out\" offset=\"0s\" duration=\"2s\"/>"
                                     "<transition name=\"Wipe\" duration=\"1s\" offset=\"")
                          + c.offset + "\"/><asset-clip ref=\"r2\" name=\"in\" offset=\"2s\" duration=\"2s\"/>");
        const ImportResult result = imported(xml.constData());
        const auto transition = clipNamed(result.timeline, QStringLiteral("out"), false)->details().transitionOut;
        ASSERT_TRUE(transition);
        EXPECT_EQ(transition->type, QStringLiteral("wipe"));
        EXPECT_EQ(transition->durationFrames, 30);
        EXPECT_EQ(transition->alignment, QString::fromUtf8(c.alignment));
        // Even when the transition lies wholly over the incoming clip, as with offset 2s, it stays
        // with the outgoing one.
        EXPECT_EQ(clipNamed(result.timeline, QStringLiteral("in"), false)->details().transitionOut, std::nullopt);
        // A transition that was placed must not also be reported as unread.
        EXPECT_TRUE(result.notRead.isEmpty()) << result.notRead.toStdString();
    }
}

TEST(FcpxmlPlacement, AGroupPassesItsPlaceAndStateToItsContents)
{
    // A disabled clip group at 10s showing 2s of its contents from its local 5s: the
    // video inside starts earlier and is cut to what the group shows; the group's
    // secondary storyline hangs on what stands in for it.
    const ImportResult result = imported(spineDocument(
        "<clip name=\"Group\" offset=\"10s\" start=\"5s\" duration=\"2s\" enabled=\"0\">"
        "<spine><video ref=\"r2\" name=\"v\" offset=\"4s\" start=\"20s\" duration=\"10s\"/></spine>"
        "<spine lane=\"1\" offset=\"6s\"><video ref=\"r2\" name=\"over\" offset=\"0s\" start=\"1s\" duration=\"1s\"/>"
        "</spine></clip>"
        "<asset-clip ref=\"r2\" name=\"after\" offset=\"12s\" duration=\"1s\"/>"));
    // At local 5s the inner video, placed at 4s from source 20s, is at 21s, hence source frame
    // 630; its 10s are cut to the group's 60 frames. "over" is 1s past the group's local start, so
    // 300 plus 30. It inherits the disabled state, while "after", a sibling, stays enabled.
    expectClips(result.timeline,
                {
                    {"Group", false, 0, 300, 60, 630, NLEClipType::video, "", true},
                    {"over", true, 1, 330, 30, 30, NLEClipType::video, "Group"},
                    {"after", false, 0, 360, 30, 0},
                });
}

// Each row is a document that still imports successfully but leaves something out. The full
// message is compared, along with the number of primary clips that remain.
TEST(FcpxmlPlacement, WhatIsNotReadIsNamedInOneMessage)
{
    struct Case {
        const char* what;
        QByteArray xml;
        const char* notRead;
        qsizetype primaryClips;
    };
    // Fourteen different unknown elements, x-a to x-n. The message names twelve kinds and folds
    // the last two into "2 other elements", so a larger count here changes only that tail.
    QByteArray many;
    for (char c = 'a'; c < 'a' + 14; ++c)
        many += QByteArray("<x-") + c + "/>";
    // In the retiming row the first timeMap has two points and goes unmentioned; only the empty
    // one is reported, and both clips stay. A ref-clip without its media is dropped, leaving no
    // primary clip, whereas the unplaced transition leaves its neighbour in place.
    const Case cases[] = {
        {"a transition with no clip before it",
         spineDocument("<transition name=\"Fade\" offset=\"0s\" duration=\"1s\"/>"
                       "<asset-clip ref=\"r2\" offset=\"0s\" duration=\"2s\"/>"),
         "Not read: 1 transition without a clip before it.", 1},
        {"a compound clip whose media is missing",
         spineDocument("<ref-clip ref=\"nowhere\" offset=\"0s\" duration=\"1s\"/>"),
         "Not read: 1 ref-clip without its compound.", 0},
        {"retiming, counted once per element",
         spineDocument("<asset-clip ref=\"r2\" offset=\"0s\" duration=\"1s\"><conform-rate srcFrameRate=\"25\"/>"
                       "<timeMap><timept time=\"0s\" value=\"0s\"/><timept time=\"1s\" value=\"2s\"/></timeMap>"
                       "</asset-clip><asset-clip ref=\"r2\" offset=\"1s\" duration=\"1s\"><timeMap/></asset-clip>"),
         "Not read: 1 conform-rate, 1 timeMap without two points.", 2},
        {"clips kept in an event, not on a timeline",
         "<fcpxml version=\"1.10\"><resources><asset id=\"r2\" name=\"m\" hasVideo=\"1\"/></resources>"
         "<library><event name=\"E\"><asset-clip ref=\"r2\" duration=\"1s\"/><project name=\"P\"><sequence>"
         "<spine><asset-clip ref=\"r2\" offset=\"0s\" duration=\"1s\"/></spine></sequence></project></event>"
         "</library></fcpxml>",
         "Not read: 1 event clip outside any project.", 1},
        {"many kinds", spineDocument(many),
         "Not read: 1 x-a, 1 x-b, 1 x-c, 1 x-d, 1 x-e, 1 x-f, 1 x-g, 1 x-h, 1 x-i, 1 x-j, 1 x-k, 1 x-l, "
         "2 other elements.",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = imported(c.xml.constData());
        EXPECT_EQ(result.notRead, QString::fromUtf8(c.notRead));
        EXPECT_EQ(result.timeline.primaryStoryline.size(), c.primaryClips);
        // Material that is left out, such as the event's loose clip, must not turn into a timeline
        // of its own.
        EXPECT_TRUE(result.furtherTimelines.isEmpty());
    }
}

} // namespace
} // namespace oryn
