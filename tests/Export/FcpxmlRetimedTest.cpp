// Retimed clips of interchange documents ("timeMap"): a clip's own time runs at
// the speed its map gives, and what it contains or has anchored to it lands where
// the retimed clip shows it. Fixtures in the forms of versions 1.8 to 1.11.

#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLImporter.h"

#include <cmath>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using TimelineXMLImporter::ImportResult;

// A failed import is recorded as a test failure with the importer's own error text, and an empty
// result is returned so the caller can go on to its own checks. EXPECT is used because gtest's
// ASSERT macros need a function that returns void.
ImportResult imported(const QByteArray& xml)
{
    auto result = TimelineXMLImporter::importXML(xml);
    EXPECT_TRUE(result) << (result ? std::string() : result.error().description().toStdString());
    return result ? *result : ImportResult{};
}

// Searches the storyline before the connected clips and returns the first match, so a name used in
// both yields the storyline clip. The pointer leads into the timeline passed in: keep that
// ImportResult in a local variable while using it, and check for null, which means no clip has the
// name.
const Clip* clipNamed(const Timeline& timeline, const QString& name)
{
    for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.name == name)
                return &clip;
    return nullptr;
}

/// A 30 fps project of `version` whose spine is `spine`; media "m" has 60 s.
QByteArray document(const char* version, const QByteArray& spine)
{
    // At 1/30 s a frame, a time in seconds times 30 is its frame number, which is how the expected
    // values in the tests come about. The spine goes in as raw XML, so callers must pass
    // well-formed elements. Asset r2 has picture and sound, r3 sound alone.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE fcpxml>\n<fcpxml version=\"") + version
        + "\"><resources><format id=\"r1\" name=\"FFVideoFormat1080p30\" frameDuration=\"1/30s\" width=\"1920\" "
          "height=\"1080\"/><asset id=\"r2\" name=\"m\" start=\"0s\" duration=\"60s\" hasVideo=\"1\" hasAudio=\"1\" "
          "format=\"r1\"><media-rep kind=\"original-media\" src=\"file:///media/m.mov\"/></asset>"
          "<asset id=\"r3\" name=\"vo\" start=\"0s\" duration=\"60s\" hasAudio=\"1\"/></resources><library>"
          "<event name=\"E\"><project name=\"P\"><sequence format=\"r1\" tcStart=\"0s\"><spine>"
        + spine + "</spine></sequence></project></event></library></fcpxml>";
}

// The texts go into the XML as given and in the given order, so a test controls how a time is
// spelt, be it 0.99999999s or a fraction. "time" is a position in the retimed clip and "value" the
// position in what it plays, so speed is the change in value over the change in time.
QByteArray timeMap(std::initializer_list<std::tuple<const char*, const char*, const char*>> points)
{
    QByteArray out = "<timeMap>";
    for (const auto& [time, value, interp] : points)
        out += QByteArray("<timept time=\"") + time + "\" value=\"" + value + "\" interp=\"" + interp + "\"/>";
    return out + "</timeMap>";
}

TEST(FcpxmlRetimed, ConstantSpeedsBecomeTheClipsSpeedOverTheSourceItPlays)
{
    // Positions and lengths are in 30 fps frames. sourceOut is exclusive: sourceOut minus sourceIn
    // equals the duration times the speed, as in 180 - 60 = 60 * 2.
    struct Case {
        const char* what;
        const char* version;
        QByteArray clip;
        qint64 start;
        qint64 duration;
        qint64 sourceIn;
        qint64 sourceOut;
        // An empty optional is an expectation too: the backwards case plays 150 source frames in
        // 150 timeline frames, so speed must stay unset, not become 1.0, and the direction is
        // carried by reversed.
        std::optional<double> speed;
        std::optional<bool> reversed;
    };
    // In the first case the clip shows its local 1 s to 3 s, which the map turns into source 2 s
    // to 6 s, frames 60 to 180. In the second, 4 s of clip play 2 s of source, and smooth2 on both
    // points still makes no ramp. In the third the values fall, yet the source range is kept in
    // ascending order, 0 to 150.
    const Case cases[] = {
        {"twice as fast, the map reaching past the clip", "1.10",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0s\" start=\"1s\" duration=\"2s\">"
             + timeMap({{"0s", "0s", "linear"}, {"10s", "20s", "linear"}}) + "</asset-clip>",
         0, 60, 60, 180, 2.0, std::nullopt},
        {"half speed", "1.8",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0s\" start=\"0s\" duration=\"4s\">"
         "<conform-rate srcFrameRate=\"30\"/>"
             + timeMap({{"0s", "0s", "smooth2"}, {"4s", "2s", "smooth2"}}) + "</asset-clip>",
         0, 120, 0, 60, 0.5, std::nullopt},
        {"backwards", "1.11",
         "<video ref=\"r2\" name=\"c\" offset=\"0s\" start=\"0s\" duration=\"5s\">"
             + timeMap({{"0s", "5s", "linear"}, {"5s", "0s", "linear"}}) + "</video>",
         0, 150, 0, 150, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = imported(document(c.version, c.clip));
        // An empty notRead means the importer reported nothing as left out, so the map was taken
        // in full.
        EXPECT_EQ(result.notRead, QString());
        const Clip* clip = clipNamed(result.timeline, QStringLiteral("c"));
        // ASSERT ends the whole test, later cases included, because the lines after it dereference
        // the pointer.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->timelineStartFrame, c.start);
        EXPECT_EQ(clip->durationFrames, c.duration);
        EXPECT_EQ(clip->sourceInFrame, c.sourceIn);
        EXPECT_EQ(clip->sourceOutFrame, c.sourceOut);
        EXPECT_EQ(clip->details().speed, c.speed);
        EXPECT_EQ(clip->details().reversed, c.reversed);
        // A constant speed belongs in the speed field alone; keyframes here would mean that it was
        // read as a ramp.
        EXPECT_TRUE(clip->details().speedKeyframes.isEmpty());
    }
}

// Times written as rounded decimals, in a time map or anywhere else, stand for the
// frame their writer rounded from: the frame they all but reach, not the one before.
TEST(FcpxmlRetimed, RoundedDecimalTimesLandOnTheFrameTheyStandFor)
{
    // Worked through at 30 fps: 0.99999999 s is frame 29.9999997, so 30; 0.99 s is 29.7, so also
    // 30; 0.98 s is 29.4, so 29. In the rounded map the values land on frames 1 and 61, and 60
    // source frames over 30 timeline frames give a speed of exactly 2, though the slope of the raw
    // decimals falls slightly short of it.
    const struct {
        const char* what;
        QByteArray clip;
        qint64 start;
        qint64 duration;
        qint64 sourceIn;
        qint64 sourceOut;
        std::optional<double> speed;
    } cases[] = {
        {"a map reaching frame 30 as 0.99999999 s, normal speed",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0s\" start=\"0s\" duration=\"1s\">"
             + timeMap({{"0s", "0s", "linear"}, {"1s", "0.99999999s", "linear"}}) + "</asset-clip>",
         0, 30, 0, 30, std::nullopt},
        {"a map of twice the speed written with rounded times",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0s\" start=\"0s\" duration=\"1s\">"
             + timeMap({{"0s", "0.033333333s", "linear"}, {"0.99999999s", "2.0333333s", "linear"}}) + "</asset-clip>",
         0, 30, 1, 61, 2.0},
        {"an offset, start and duration just short of whole frames",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0.99999999s\" start=\"1.9999999s\" duration=\"0.49999999s\"/>", 30,
         15, 60, 75, std::nullopt},
        {"a time a third of a frame short is the nearest frame",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0.99s\" start=\"0s\" duration=\"1s\"/>", 30, 30, 0, 30,
         std::nullopt},
        {"a time more than half a frame short is the frame before",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0.98s\" start=\"0s\" duration=\"1s\"/>", 29, 30, 0, 30,
         std::nullopt},
        {"a map written as fractions of decimals, as one exporter writes them",
         "<asset-clip ref=\"r2\" name=\"c\" offset=\"0s\" start=\"0s\" duration=\"6s\">"
             + timeMap({{"0s", "999999999/1000000000s", "linear"}, {"6s", "6999999999/1000000000s", "linear"}})
             + "</asset-clip>",
         0, 180, 30, 210, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = imported(document("1.10", c.clip));
        EXPECT_EQ(result.notRead, QString());
        const Clip* clip = clipNamed(result.timeline, QStringLiteral("c"));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->timelineStartFrame, c.start);
        EXPECT_EQ(clip->durationFrames, c.duration);
        EXPECT_EQ(clip->sourceInFrame, c.sourceIn);
        EXPECT_EQ(clip->sourceOutFrame, c.sourceOut);
        // This is an exact comparison, so a speed of 1.99999999, or a stored value of nearly 1
        // where none is expected, fails the case.
        EXPECT_EQ(clip->details().speed, c.speed);
    }
}

// The anchored offset counts in retimed time, so 1.5 s is frame 45. Taken through the map it would
// be source 2 s, frame 60, which is the mistake this placement would reveal. The marker sits in
// the normal-speed part, where both readings agree on frame 15.
TEST(FcpxmlRetimed, ARampBecomesSpeedKeyframesAndAnchoredClipsKeepTheirPlace)
{
    // Normal speed for 1 s, then twice as fast for 1 s; a voice-over anchored 1.5 s
    // into the clip's retimed time, and a marker at 0.5 s.
    const QByteArray xml =
        document("1.9",
                 "<asset-clip ref=\"r2\" name=\"ramp\" offset=\"0s\" start=\"0s\" duration=\"2s\">"
                     + timeMap({{"0s", "0s", "linear"}, {"1s", "1s", "smooth2"}, {"2s", "3s", "linear"}})
                     + "<asset-clip ref=\"r3\" name=\"vo\" lane=\"-1\" offset=\"1.5s\" start=\"0s\" duration=\"1s\"/>"
                       "<marker start=\"0.5s\" duration=\"1/30s\" value=\"beat\"/></asset-clip>");
    const ImportResult result = imported(xml);
    EXPECT_EQ(result.notRead, QString());
    const Clip* ramp = clipNamed(result.timeline, QStringLiteral("ramp"));
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->durationFrames, 60);
    EXPECT_EQ(ramp->sourceInFrame, 0);
    // One second at normal speed uses 30 source frames and the next, at double speed, 60, so 60
    // timeline frames play 90 source frames.
    EXPECT_EQ(ramp->sourceOutFrame, 90);
    // Three map points make two keyframes, one for the start of each stretch; the last point
    // merely closes the second. The size is asserted first because the lines below index into the
    // list.
    ASSERT_EQ(ramp->details().speedKeyframes.size(), 2);
    EXPECT_EQ(ramp->details().speedKeyframes[0].timelineOffset, 0);
    EXPECT_DOUBLE_EQ(ramp->details().speedKeyframes[0].velocity, 1.0);
    EXPECT_FALSE(ramp->details().speedKeyframes[0].ease);
    EXPECT_EQ(ramp->details().speedKeyframes[1].timelineOffset, 30);
    EXPECT_DOUBLE_EQ(ramp->details().speedKeyframes[1].velocity, 2.0);
    // The ease comes from the smooth2 on the point at 1 s, where this stretch begins.
    EXPECT_TRUE(ramp->details().speedKeyframes[1].ease);
    const Clip* vo = clipNamed(result.timeline, QStringLiteral("vo"));
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->timelineStartFrame, 45);
    EXPECT_EQ(vo->parentClipId, ramp->id);
    ASSERT_EQ(result.timeline.markers.size(), 1);
    EXPECT_EQ(result.timeline.markers.first().frame, 15);
}

// The map leads from 10 s to 12 s over 4 s, so the contents' frames 300 to 360 fill 120 timeline
// frames from frame 60. The sound begins at 9 s in the picture's time, one second before the shown
// part, so its first 30 source frames must be trimmed for it to start at 300 as well.
TEST(FcpxmlRetimed, ARetimedContainerShowsItsContentsAtItsSpeed)
{
    // A "clip" of 4 s playing 2 s of its contents from 10 s at half speed, after
    // a 2 s clip; its picture and its sound (anchored under the picture) are both
    // cut to the part shown.
    const QByteArray xml =
        document("1.10",
                 "<asset-clip ref=\"r2\" name=\"before\" offset=\"0s\" start=\"0s\" duration=\"2s\"/>"
                 "<clip name=\"Slow\" offset=\"2s\" start=\"0s\" duration=\"4s\">"
                     + timeMap({{"0s", "10s", "linear"}, {"4s", "12s", "linear"}})
                     + "<video ref=\"r2\" offset=\"0s\" start=\"0s\" duration=\"60s\">"
                       "<audio ref=\"r2\" lane=\"-1\" offset=\"9s\" start=\"9s\" duration=\"51s\"/></video></clip>"
                       "<asset-clip ref=\"r2\" name=\"after\" offset=\"6s\" start=\"0s\" duration=\"1s\"/>");
    const ImportResult result = imported(xml);
    EXPECT_EQ(result.notRead, QString());
    // The picture has no name of its own and is found under its container's.
    const Clip* slow = clipNamed(result.timeline, QStringLiteral("Slow"));
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->type, NLEClipType::video);
    EXPECT_EQ(slow->timelineStartFrame, 60);
    EXPECT_EQ(slow->durationFrames, 120);
    EXPECT_EQ(slow->sourceInFrame, 300);
    EXPECT_EQ(slow->sourceOutFrame, 360);
    EXPECT_EQ(slow->details().speed, 0.5);
    // The audio element is unnamed as well, and is found under the name of its asset, "m".
    const Clip* sound = clipNamed(result.timeline, QStringLiteral("m"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->type, NLEClipType::audio);
    EXPECT_EQ(sound->timelineStartFrame, 60);
    EXPECT_EQ(sound->durationFrames, 120);
    EXPECT_EQ(sound->sourceInFrame, 300);
    EXPECT_EQ(sound->sourceOutFrame, 360);
    EXPECT_EQ(sound->details().speed, 0.5);
    // The three are "before", "Slow" and "after"; the sound must not count as a storyline item.
    EXPECT_EQ(result.timeline.primaryStoryline.size(), 3);
    const Clip* after = clipNamed(result.timeline, QStringLiteral("after"));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->timelineStartFrame, 180);
}

TEST(FcpxmlRetimed, WhatCannotBeRetimedIsNamedWithItsClip)
{
    struct Case {
        const char* what;
        QByteArray spine;
        const char* notRead;
        /// Where the container's picture lands and how long it is.
        qint64 start;
        qint64 duration;
        // Shows which start was used. Zero is the container's own start: the reversed map would
        // begin at source 10 s or 12 s and the single point at 3 s, frame 90, so neither value may
        // leak into the result.
        qint64 sourceIn;
    };
    const QByteArray video = "<video ref=\"r2\" offset=\"0s\" start=\"0s\" duration=\"60s\"/>";
    const Case cases[] = {
        {"a container played backwards: its contents forwards",
         "<clip name=\"Back\" offset=\"0s\" start=\"0s\" duration=\"2s\">"
             + timeMap({{"0s", "12s", "linear"}, {"2s", "10s", "linear"}}) + video + "</clip>",
         "Not read: 1 reversed or held timeMap of 'Back'.", 0, 60, 0},
        {"a ramp inside a container: its average speed",
         "<clip name=\"Ramp\" offset=\"0s\" start=\"0s\" duration=\"2s\">"
             + timeMap({{"0s", "0s", "linear"}, {"1s", "1s", "linear"}, {"2s", "4s", "linear"}}) + video + "</clip>",
         "Not read: 1 speed ramp of 'Ramp' (read at its average speed).", 0, 60, 0},
        {"a map of one point",
         "<clip name=\"One\" offset=\"0s\" start=\"0s\" duration=\"2s\"><timeMap><timept time=\"0s\" value=\"3s\"/>"
         "</timeMap>"
             + video + "</clip>",
         "Not read: 1 timeMap without two points.", 0, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = imported(document("1.10", c.spine));
        // The whole text is compared, so a change to the importer's wording, counts or quoting has
        // to be made here too.
        EXPECT_EQ(result.notRead, QString::fromUtf8(c.notRead));
        ASSERT_EQ(result.timeline.primaryStoryline.size(), 1) << "never dropped";
        const Clip& clip = result.timeline.primaryStoryline.first();
        EXPECT_EQ(clip.timelineStartFrame, c.start);
        EXPECT_EQ(clip.durationFrames, c.duration);
        EXPECT_EQ(clip.sourceInFrame, c.sourceIn);
    }
}

// At 30 fps, 999999999999999999 s is about 3e19 frames, beyond the range of a signed 64-bit
// integer. The repeated time of 2 s gives a zero time difference and the held map a zero slope,
// either of which could yield an infinite or zero speed if simply divided.
TEST(FcpxmlRetimed, HostileMapsAreReadWithoutHarm)
{
    // Times at the edge of what is kept exactly, points out of order or repeated,
    // a map that holds still, and one of unreadable points: each document still
    // reads, its clip stays, and its frames stay inside the model's bounds.
    const char* maps[] = {
        "<timept time=\"0s\" value=\"999999999999999999/1s\"/><timept time=\"1/999999999999999999s\" value=\"0s\"/>",
        "<timept time=\"2s\" value=\"4s\"/><timept time=\"0s\" value=\"0s\"/><timept time=\"2s\" value=\"1s\"/>",
        "<timept time=\"0s\" value=\"5s\"/><timept time=\"3s\" value=\"5s\"/>",
        "<timept time=\"x\" value=\"1s\"/><timept time=\"1s\" value=\"NaN\"/>",
        "<timept time=\"-5s\" value=\"-999999999999999999s\"/><timept time=\"999999999999999999s\" value=\"1s\"/>",
    };
    for (const char* map : maps) {
        SCOPED_TRACE(map);
        // Each map is tried on a clip that plays media itself and on a container, since both can
        // carry a timeMap.
        for (const char* container : {"asset-clip ref=\"r2\"", "clip"}) {
            SCOPED_TRACE(container);
            // A "clip" refers to no media of its own, so it gets a picture inside; the asset-clip
            // already has its ref.
            const QByteArray inner = QByteArray(container) == "clip"
                ? QByteArray("<video ref=\"r2\" offset=\"0s\" duration=\"60s\"/>")
                : QByteArray();
            // The closing tag takes the element name without attributes: "asset-clip ref=..." is
            // cut at the first space to "asset-clip".
            const QByteArray tag = QByteArray(container).split(' ').first();
            const QByteArray xml = document("1.10",
                                            QByteArray("<") + container
                                                + " name=\"c\" offset=\"0s\" start=\"1s\" duration=\"2s\">"
                                                  "<timeMap>"
                                                + map + "</timeMap>" + inner + "</" + tag + ">");
            // Calls the importer directly, so that a failed read stops the test here and does not
            // go on with an empty result.
            const auto result = TimelineXMLImporter::importXML(xml);
            ASSERT_TRUE(result);
            ASSERT_EQ(result->timeline.primaryStoryline.size(), 1);
            const Clip& clip = result->timeline.primaryStoryline.first();
            // However odd the map, the clip must keep at least one frame.
            EXPECT_GE(clip.durationFrames, 1);
            EXPECT_LE(std::abs(clip.sourceInFrame), kMaxInterchangeFrames);
            EXPECT_LE(std::abs(clip.sourceOutFrame), kMaxInterchangeFrames);
            for (const SpeedKeyframe& keyframe : clip.details().speedKeyframes)
                EXPECT_TRUE(std::isfinite(keyframe.velocity));
            // Speed may be left unset, as for a map that could not be used; when it is set, it
            // must be finite and above zero.
            if (clip.details().speed) {
                EXPECT_TRUE(std::isfinite(*clip.details().speed) && *clip.details().speed > 0);
            }
        }
    }
}

} // namespace
} // namespace oryn
