/*
 * Builds small timelines in memory and compares the FCPXML text that buildXML returns, often
 * character for character, so indentation and attribute order are part of what is checked. Two
 * helpers supply clips and a neutral configuration, and two more cut the resources or the spine
 * out of the document, so a test can look at one section alone. The time and format-name functions
 * are also called directly with tables of rates. Resource ids run through the whole document: r1
 * is the format, and the media that the spine refers to follow from r2.
 */
#include "Export/TimelineXMLExporter.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineXMLHandoffConfig.h"

#include <QXmlStreamReader>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace TimelineXMLExporter;

// The source range ends at the duration, so a clip whose sourceInFrame is left alone uses as much
// media as it occupies on the timeline. Without an asset id the exporter falls back on the clip's
// own id for the media's uid, as the connected clip X shows further down.
Clip makeClip(const QString& id, const QString& name, NLEClipType type, qint64 start, qint64 duration,
              std::optional<QString> assetId = std::nullopt)
{
    Clip clip;
    clip.id = id;
    clip.name = name;
    clip.type = type;
    clip.assetId = std::move(assetId);
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceOutFrame = duration;
    return clip;
}

TimelineXMLHandoffConfig plainConfig()
{
    TimelineXMLHandoffConfig config;
    config.id = QStringLiteral("C");
    config.name = QStringLiteral("N");
    config.resolution = HandoffResolution::hd1080p;
    // Zero is not a rate but leaves the choice to the timeline, so tests set the rate on the
    // timeline alone.
    config.frameRate = 0;
    config.audioSampleRate = 48000;
    config.audioChannels = 2;
    config.eventName = QStringLiteral("E");
    config.libraryName = QStringLiteral("L");
    return config;
}

/// The spine lines of a document, between "<spine>" and "</spine>".
QString spineOf(const QString& xml)
{
    // The 8 is the length of the opening tag with its line break, so the result starts at the
    // indentation of the first child. The end is searched with the closing tag's own indentation,
    // which keeps those spaces out of the result.
    const qsizetype from = xml.indexOf(u"<spine>\n") + 8;
    return xml.mid(from, xml.indexOf(u"          </spine>") - from);
}

QString resourcesOf(const QString& xml)
{
    // This works like spineOf, with 12 characters for the longer tag.
    const qsizetype from = xml.indexOf(u"<resources>\n") + 12;
    return xml.mid(from, xml.indexOf(u"  </resources>") - from);
}

bool isWellFormed(const QString& xml, QString* error = nullptr)
{
    QXmlStreamReader reader(xml);
    // The reader also counts as being at its end after an error, so the loop stops at the first
    // fault and the error text belongs to it.
    while (!reader.atEnd())
        reader.readNext();
    if (error)
        *error = reader.errorString();
    return !reader.hasError();
}

TEST(TimelineXMLExporter, WritesTheVoiceOverExampleByteForByte)
{
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = 90;
    Clip vo = makeClip(QStringLiteral("c1"), QStringLiteral("VO"), NLEClipType::audio, 0, 90, QStringLiteral("a"));
    // The clip uses source frames 15 up to 105, which are 90 frames. The asset is declared from 0
    // to the furthest frame used, hence 105/30s, while the clip and its keyword start at 15/30s
    // because they count in source time.
    vo.sourceInFrame = 15;
    vo.sourceOutFrame = 105;
    vo.editDetails().semanticRole = QStringLiteral("voice");
    timeline.primaryStoryline = {vo};
    auto config = plainConfig();
    // This switch is what brings the keyword line with the semantic role into the expected text;
    // the audioRole attribute carries the same role separately.
    config.includeAIAnnotations = true;

    const char* expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE fcpxml>
<fcpxml version="1.10">
  <resources>
    <format id="r1" name="FFVideoFormat1080p30" frameDuration="1/30s" width="1920" height="1080"/>
    <asset id="r2" name="VO" uid="a" start="0s" duration="105/30s" hasVideo="0" hasAudio="1">
      <media-rep kind="original-media" src=""/>
    </asset>
  </resources>
  <library>
    <event name="E">
      <project name="P">
        <sequence format="r1" duration="90/30s" tcStart="0s" tcFormat="NDF" audioLayout="stereo" audioRate="48k">
          <spine>
            <asset-clip ref="r2" name="VO" offset="0s" duration="90/30s" start="15/30s" audioRole="voice">
              <keyword start="15/30s" duration="90/30s" value="oryn:voice"/>
            </asset-clip>
          </spine>
        </sequence>
      </project>
    </event>
  </library>
</fcpxml>)";
    EXPECT_EQ(buildXML(timeline, config, QStringLiteral("P")).toStdString(), expected);
}

TEST(TimelineXMLExporter, TimeValues)
{
    struct Case {
        qint64 frames;
        double fps;
        const char* text;
    };
    // Times stay fractions, so nothing is rounded: 100 frames at 29.97 are 100 × 1001 = 100100
    // over 30000. For an unlisted rate the fraction is reduced first: 29.99 is 2999/100, so 10
    // frames last 1000/2999 s. Counts are not reduced, as 48/24s shows, and negative ones are
    // written as zero.
    const Case cases[] = {
        {48, 24, "48/24s"},
        {1, 29.97, "1001/30000s"},
        {100, 29.97, "100100/30000s"},
        {1, 23.976, "1001/24000s"},
        {2, 59.94, "2002/60000s"},
        {90, 30, "90/30s"},
        {7, 25, "7/25s"},
        {0, 30, "0s"},
        {-5, 30, "0s"},
        {-5, 29.97, "0s"},
        // A rate the tables do not list counts in its own exact frames, never in
        // those of its whole part.
        {10, 29.99, "1000/2999s"},
        {2, 28.306, "1000/14153s"},
        // Rates made by division count as their conventional value.
        {1, 30000.0 / 1001.0, "1001/30000s"},
        {1, 24000.0 / 1001.0, "1001/24000s"},
        {1, 60000.0 / 1001.0, "1001/60000s"},
        {5, 23.9999999, "5/24s"},
        {5, 59.9999999, "5/60s"},
        // Beyond the range a document keeps: written at the bound.
        {std::numeric_limits<qint64>::max(), 29.97, "1001000000000000/30000s"},
        {std::numeric_limits<qint64>::max(), 30, "1000000000000/30s"},
        // Rates that cannot be a denominator.
        {3, 0.5, "3/1s"},
        {3, std::nan(""), "3/1s"},
        {3, std::numeric_limits<double>::infinity(), "3/1s"},
    };
    // The largest count is cut to 1,000,000,000,000 frames before it is multiplied by 1001, so the
    // product cannot overflow 64 bits.
    for (const auto& c : cases)
        EXPECT_EQ(xmlTime(c.frames, c.fps).toStdString(), c.text) << c.frames << " @ " << c.fps;
}

TEST(TimelineXMLExporter, FrameDurationsAndFormatNames)
{
    struct Case {
        double fps;
        const char* duration;
        // A null suffix stands for a rate without a format name, and the whole name must then be
        // empty, not just lack its ending.
        const char* suffix;
    };
    const Case cases[] = {
        {23.976, "1001/24000s", "2398"},
        {24, "1/24s", "24"},
        {25, "1/25s", "25"},
        {29.97, "1001/30000s", "2997"},
        {30000.0 / 1001.0, "1001/30000s", "2997"},
        {30, "1/30s", "30"},
        {48, "1/48s", "48"},
        {50, "1/50s", "50"},
        {59.94, "1001/60000s", "5994"},
        {60, "1/60s", "60"},
        // An unlisted rate: its exact frame duration, and no name claims a rate.
        {12.5, "2/25s", nullptr},
        {120, "1/120s", "120"},
    };
    for (const auto& c : cases) {
        // The duration is one frame as a reduced fraction: 12.5 fps is 25/2, so a frame lasts 2/25
        // s.
        EXPECT_EQ(xmlFrameDuration(c.fps).toStdString(), c.duration) << c.fps;
        EXPECT_EQ(xmlFormatName(HandoffResolution::hd1080p, c.fps).toStdString(),
                  c.suffix ? std::string("FFVideoFormat1080p") + c.suffix : std::string())
            << c.fps;
    }
    EXPECT_EQ(xmlFormatName(HandoffResolution::uhd4k, 24), QStringLiteral("FFVideoFormat4Kp24"));
    // Vertical and square frames share the 1080p name. Their real dimensions are told only by the
    // width and height attributes of the format line.
    EXPECT_EQ(xmlFormatName(HandoffResolution::vertical, 30), QStringLiteral("FFVideoFormat1080p30"));
    EXPECT_EQ(xmlFormatName(HandoffResolution::square, 25), QStringLiteral("FFVideoFormat1080p25"));
    EXPECT_EQ(xmlFormatName(HandoffResolution::hd720p, 59.94), QStringLiteral("FFVideoFormat720p5994"));
}

TEST(TimelineXMLExporter, FormatLineFollowsResolutionAndEffectiveRate)
{
    struct Case {
        HandoffResolution resolution;
        double configRate;
        double timelineRate;
        const char* line;
    };
    // A configured rate counts only when it is above zero: 0 and -1 take the timeline's rate,
    // while 24 wins over the timeline's 30. A timeline rate of 0.5 or NaN cannot serve as a
    // denominator and is written as 1.
    const Case cases[] = {
        {HandoffResolution::hd1080p, 0, 25,
         R"(<format id="r1" name="FFVideoFormat1080p25" frameDuration="1/25s" width="1920" height="1080"/>)"},
        {HandoffResolution::hd720p, -1, 29.97,
         R"(<format id="r1" name="FFVideoFormat720p2997" frameDuration="1001/30000s" width="1280" height="720"/>)"},
        {HandoffResolution::uhd4k, 24, 30,
         R"(<format id="r1" name="FFVideoFormat4Kp24" frameDuration="1/24s" width="3840" height="2160"/>)"},
        {HandoffResolution::vertical, 0, 0.5,
         R"(<format id="r1" name="FFVideoFormat1080p1" frameDuration="1/1s" width="1080" height="1920"/>)"},
        {HandoffResolution::square, 0, std::nan(""),
         R"(<format id="r1" name="FFVideoFormat1080p1" frameDuration="1/1s" width="1080" height="1080"/>)"},
    };
    for (const auto& c : cases) {
        // With no clips there are no assets, so the resources section consists of the format line
        // alone and can be compared whole.
        Timeline timeline;
        timeline.frameRate = c.timelineRate;
        auto config = plainConfig();
        config.resolution = c.resolution;
        config.frameRate = c.configRate;
        EXPECT_EQ(resourcesOf(buildXML(timeline, config, QStringLiteral("P"))).toStdString(),
                  std::string("    ") + c.line + "\n");
    }
}

TEST(TimelineXMLExporter, OneAssetPerMediaBuiltFromItsFirstClip)
{
    Timeline timeline;
    timeline.frameRate = 24;
    // The storyline ends at frame 82 + 5 = 87. The timeline says 200, so the spine is filled up
    // with a gap of 113 frames.
    timeline.durationFrames = 200;
    timeline.primaryStoryline = {
        makeClip(QStringLiteral("A"), QStringLiteral("first"), NLEClipType::video, 0, 48, QStringLiteral("a1")),
        makeClip(QStringLiteral("B"), QStringLiteral("music"), NLEClipType::audio, 48, 24, QStringLiteral("a2")),
        makeClip(QStringLiteral("C"), QStringLiteral("second"), NLEClipType::audio, 72, 10, QStringLiteral("a1")),
        makeClip(QStringLiteral("D"), QStringLiteral("gap"), NLEClipType::gap, 82, 5),
    };
    // This clip has no asset id and lies outside the storyline. Its media is numbered after that
    // of the storyline, which makes it r4.
    timeline.connectedClips = {makeClip(QStringLiteral("X"), QStringLiteral("hidden"), NLEClipType::video, 0, 5)};
    const QString xml = buildXML(timeline, plainConfig(), QStringLiteral("P"));
    // The asset covers the most source any of its clips uses; the connected clip
    // is anchored to the clip under its start; the sound clip of the picture's
    // media uses only its sound.
    EXPECT_EQ(resourcesOf(xml).toStdString(),
              R"(    <format id="r1" name="FFVideoFormat1080p24" frameDuration="1/24s" width="1920" height="1080"/>
    <asset id="r2" name="first" uid="a1" start="0s" duration="48/24s" hasVideo="1" hasAudio="0">
      <media-rep kind="original-media" src=""/>
    </asset>
    <asset id="r3" name="music" uid="a2" start="0s" duration="24/24s" hasVideo="0" hasAudio="1">
      <media-rep kind="original-media" src=""/>
    </asset>
    <asset id="r4" name="hidden" uid="X" start="0s" duration="5/24s" hasVideo="1" hasAudio="0">
      <media-rep kind="original-media" src=""/>
    </asset>
)");
    // The third clip shares r2 with the first, so it is limited to sound by srcEnable and does not
    // get an asset of its own. Sound clips without a semantic role are given dialogue.
    EXPECT_EQ(spineOf(xml).toStdString(),
              R"(            <asset-clip ref="r2" name="first" offset="0s" duration="48/24s" start="0s">
              <asset-clip ref="r4" lane="1" name="hidden" offset="0s" duration="5/24s" start="0s"/>
            </asset-clip>
            <asset-clip ref="r3" name="music" offset="48/24s" duration="24/24s" start="0s" audioRole="dialogue"/>
            <asset-clip ref="r2" name="second" offset="72/24s" duration="10/24s" start="0s" srcEnable="audio" audioRole="dialogue"/>
            <gap name="gap" offset="82/24s" duration="5/24s"/>
            <gap name="Gap" offset="87/24s" duration="113/24s"/>
)");
}

TEST(TimelineXMLExporter, EmptyStorylineGivesFormatOnlyAndAnEmptySpine)
{
    Timeline timeline;
    timeline.frameRate = 30;
    const QString xml = buildXML(timeline, plainConfig(), QStringLiteral("P"));
    EXPECT_TRUE(xml.contains(u"<spine>\n          </spine>\n"));
    // One line break means one line, the format.
    EXPECT_EQ(resourcesOf(xml).count(u'\n'), 1);
    EXPECT_TRUE(xml.endsWith(u"</fcpxml>"));
    EXPECT_FALSE(xml.contains(u'\r'));
    EXPECT_FALSE(xml.contains(u'\t'));

    // A connected clip alone still has a place: on a gap that runs under it.
    timeline.connectedClips = {makeClip(QStringLiteral("X"), QStringLiteral("alone"), NLEClipType::video, 10, 5)};
    // The gap is 11 frames long, 0 to 10, which is just enough to have the start of the connected
    // clip on it. The clip itself may run on past the end of the gap.
    EXPECT_EQ(spineOf(buildXML(timeline, plainConfig(), QStringLiteral("P"))).toStdString(),
              R"(            <gap name="Gap" offset="0s" duration="11/30s">
              <asset-clip ref="r2" lane="1" name="alone" offset="10/30s" duration="5/30s" start="0s"/>
            </gap>
)");
}

TEST(TimelineXMLExporter, ChildrenAndTimelineMarkersFollowTheSwitches)
{
    Timeline timeline;
    timeline.frameRate = 25;
    timeline.durationFrames = 100;
    Clip video = makeClip(QStringLiteral("v"), QStringLiteral("V"), NLEClipType::video, 0, 50, QStringLiteral("a"));
    // Children of a clip count in its source time, so its marker and keyword start at 10/25s even
    // though the clip sits at 0 on the timeline.
    video.sourceInFrame = 10;
    video.editDetails().semanticRole = QStringLiteral("broll");
    video.editDetails().titleText = QStringLiteral("Lower third");
    // No title text is set here, so the text element falls back on the clip's name.
    Clip bare = makeClip(QStringLiteral("b"), QStringLiteral("B"), NLEClipType::title, 50, 50);
    timeline.primaryStoryline = {video, bare};
    Marker marker;
    // Frame 75 lies in the second clip, which starts at 50 with source frame 0, so the marker is
    // written at 75 - 50 = 25 frames.
    marker.frame = 75;
    marker.name = QStringLiteral("Beat & drop");
    timeline.markers = {marker};

    auto config = plainConfig();
    config.includeAIAnnotations = true;
    config.includeMarkers = true;
    // Each marker sits in the clip under it, at that clip's local time.
    EXPECT_EQ(spineOf(buildXML(timeline, config, QStringLiteral("P"))).toStdString(),
              R"(            <asset-clip ref="r2" name="V" offset="0s" duration="50/25s" start="10/25s">
              <marker start="10/25s" value="Lower third"/>
              <keyword start="10/25s" duration="50/25s" value="oryn:broll"/>
            </asset-clip>
            <title ref="r3" name="B" offset="50/25s" duration="50/25s" start="0s">
              <text>B</text>
              <marker start="25/25s" value="Beat &amp; drop"/>
            </title>
)");

    // The same timeline still has its role, title text and marker, so their absence now comes from
    // the switches alone.
    config.includeAIAnnotations = false;
    config.includeMarkers = false;
    const QString spine = spineOf(buildXML(timeline, config, QStringLiteral("P")));
    EXPECT_FALSE(spine.contains(u"keyword"));
    EXPECT_FALSE(spine.contains(u"marker"));
}

TEST(TimelineXMLExporter, SequenceAudioLayoutAndColourSpace)
{
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = 30;
    // Zero channels is treated as the ordinary stereo case and not as silence.
    for (const auto& [channels, layout] : {std::pair{1, "mono"}, {0, "stereo"}, {2, "stereo"}, {6, "surround"}}) {
        auto config = plainConfig();
        config.audioChannels = channels;
        config.audioSampleRate = 44100;
        EXPECT_TRUE(buildXML(timeline, config, QStringLiteral("P"))
                        .contains(QStringLiteral("audioLayout=\"%1\" audioRate=\"44.1k\">").arg(QLatin1String(layout))))
            << channels;
    }
    // Rates the format has no name for are left out rather than misnamed.
    for (const auto& [hertz, text] : {std::pair{32000, "32k"}, {48000, "48k"}, {96000, "96k"}, {192000, "192k"}}) {
        auto config = plainConfig();
        config.audioSampleRate = hertz;
        EXPECT_TRUE(buildXML(timeline, config, QStringLiteral("P"))
                        .contains(QStringLiteral("audioRate=\"%1\">").arg(QLatin1String(text))))
            << hertz;
    }
    // A rate must match exactly: 47999 is not rounded up to 48k, and the attribute is dropped
    // entirely.
    for (const qint64 hertz : {0, 22050, 47999}) {
        auto config = plainConfig();
        config.audioSampleRate = hertz;
        EXPECT_FALSE(buildXML(timeline, config, QStringLiteral("P")).contains(u"audioRate")) << hertz;
    }
    auto a = plainConfig();
    auto b = a;
    // The colour space and the configuration's own id and name do not reach the document, so two
    // configurations that differ in these alone must give identical text.
    b.colorSpace = HandoffColorSpace::hdrHLG;
    b.id = QStringLiteral("other");
    b.name = QStringLiteral("other");
    EXPECT_EQ(buildXML(timeline, a, QStringLiteral("P")), buildXML(timeline, b, QStringLiteral("P")));
}

TEST(TimelineXMLExporter, NamesAreEscapedAndTheDocumentStaysWellFormed)
{
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.durationFrames = 30;
    // The first part holds characters that XML can carry once escaped. The appended ones, among
    // them a null, control codes and half of a surrogate pair, may not appear in XML 1.0 even as
    // references. They are added as QChar values because a lone surrogate cannot be written in the
    // literal.
    const QString hostile = QStringLiteral("Tom & \"Jerry\" <b>'s</b>\ttab\rcr\nlf") + QChar(u'\0') + QChar(0x01)
        + QChar(0x1B) + QChar(0xFFFE) + QChar(0xD800) + u"end";
    Clip clip = makeClip(QStringLiteral("c"), hostile, NLEClipType::audio, 0, 30, QStringLiteral("a"));
    clip.editDetails().semanticRole = hostile;
    clip.editDetails().titleText = hostile;
    timeline.primaryStoryline = {clip};
    auto config = plainConfig();
    config.includeAIAnnotations = true;
    config.includeMarkers = true;
    config.embedSourcePaths = true;
    // The same text goes into every free field at once, so a place that forgets to escape breaks
    // the document as a whole.
    config.eventName = hostile;
    config.libraryName = hostile;
    const QString xml = buildXML(timeline, config, hostile);

    // Tab and carriage return become references, since a parser would otherwise turn them into a
    // space and a line feed. The apostrophe can stay because attributes are written in double
    // quotes. The forbidden characters vanish without a substitute, which joins "lf" and "end".
    const QString written = QStringLiteral("Tom &amp; &quot;Jerry&quot; &lt;b&gt;'s&lt;/b&gt;&#9;tab&#13;cr\nlfend");
    EXPECT_TRUE(xml.contains(u"<asset id=\"r2\" name=\"" + written + u"\""));
    EXPECT_TRUE(xml.contains(u"<asset-clip ref=\"r2\" name=\"" + written + u"\""));
    EXPECT_TRUE(xml.contains(u"audioRole=\"" + written + u"\""));
    EXPECT_TRUE(xml.contains(u"<event name=\"" + written + u"\">"));
    EXPECT_FALSE(xml.contains(u'\t'));
    EXPECT_FALSE(xml.contains(u'\r'));
    QString error;
    // A real parser has the last word, which also covers places the searches above do not name.
    EXPECT_TRUE(isWellFormed(xml, &error)) << error.toStdString();
}

TEST(TimelineXMLExporter, SourcesAreTheMediaFilesAsEncodedURLs)
{
    struct Case {
        const char* path;
        const char* src;
    };
    // Two layers of escaping are at work. URL encoding comes first, so a # or ? in a file name is
    // not read as the start of a fragment or query and a literal % becomes %25. XML escaping
    // follows: & is legal in a URL path and turns into &amp; only here.
    const Case cases[] = {
        {"/media/My Clip.mov", "file:///media/My%20Clip.mov"},
        {"/media/a&b.mov", "file:///media/a&amp;b.mov"},
        {"/media/caf\xc3\xa9 #1?.mov", "file:///media/caf%C3%A9%20%231%3F.mov"},
        {"/media/100%.mov", "file:///media/100%25.mov"},
        {"/media/./x/../y.mov", "file:///media/y.mov"},
        // A path that is not absolute names no file the receiver could find.
        {"media/y.mov", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        Timeline timeline;
        timeline.frameRate = 30;
        timeline.primaryStoryline = {
            makeClip(QStringLiteral("c"), QStringLiteral("Clip name"), NLEClipType::video, 0, 1, QStringLiteral("a"))};
        MediaAsset asset;
        asset.id = QStringLiteral("a");
        // The paths are UTF-8 bytes, and é is expected as its two bytes, %C3%A9.
        asset.filePath = QString::fromUtf8(c.path);
        auto config = plainConfig();
        config.embedSourcePaths = true;
        // The pool is keyed by asset id, and the clip finds its file through the matching id "a".
        const QString xml = buildXML(timeline, config, QStringLiteral("P"), {{asset.id, asset}});
        EXPECT_TRUE(xml.contains(u"<media-rep kind=\"original-media\" src=\"" + QString::fromUtf8(c.src) + u"\"/>"))
            << c.path << "\n"
            << xml.toStdString();
    }
    // Media missing from the pool is written offline, never under the clip's name.
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {
        makeClip(QStringLiteral("c"), QStringLiteral("Clip name"), NLEClipType::video, 0, 1, QStringLiteral("gone"))};
    auto config = plainConfig();
    // Paths are switched on, so the empty src can only come from the media that was not found.
    config.embedSourcePaths = true;
    EXPECT_TRUE(buildXML(timeline, config, QStringLiteral("P")).contains(u"src=\"\"/>"));
}

} // namespace
} // namespace oryn
