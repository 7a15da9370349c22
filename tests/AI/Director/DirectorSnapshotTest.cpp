/*
 * Checks how a timeline becomes a snapshot that can be compared, stored as JSON and read back.
 * Clips from one small helper go into a Timeline, TimelineSnapshot::capture flattens them into a
 * list of clip records and a list of effect records, and the assertions read those lists. Effect
 * parameters travel as text made by EffectSnapshot::parameterText, so the first test pins that
 * format and the later ones expect the same strings. The JSON test finally damages copies of a
 * written snapshot to see that reading refuses them.
 */
#include "AI/Director/TimelineSnapshot.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// The source range starts at 10 rather than 0, so a snapshot that mixed up timeline and source
// frames would show: clipAt("a", 0, 100) lies at 0 to 100 on the timeline and reads 10 to 110 of
// "asset-a".
Clip clipAt(const char* id, qint64 start, qint64 length, qint64 layer = 0)
{
    Clip clip;
    clip.id = QString::fromLatin1(id);
    clip.timelineStartFrame = start;
    clip.durationFrames = length;
    clip.layerIndex = layer;
    clip.sourceInFrame = 10;
    clip.sourceOutFrame = 10 + length;
    clip.assetId = QStringLiteral("asset-") + clip.id;
    return clip;
}

TEST(DirectorSnapshot, ParameterValuesReadAsTheirCaseAndPayload)
{
    struct Row {
        CodableValue value;
        const char* text;
    };
    // The text keeps the type as well as the value: a whole double keeps its ".0", and values
    // nested in an array or object carry a "CodableValue." prefix that top-level ones lack. Object
    // keys come out sorted, so b given before a still reads a first, and an empty object is "[:]".
    const QList<Row> rows{
        {0.25, "double(0.25)"},
        {1.0, "double(1.0)"},
        {0.1, "double(0.1)"},
        {-3.5, "double(-3.5)"},
        {1e21, "double(1e+21)"},
        {std::numeric_limits<double>::quiet_NaN(), "double(nan)"},
        {3, "int(3)"},
        {-7, "int(-7)"},
        {true, "bool(true)"},
        {false, "bool(false)"},
        {QStringLiteral("soft"), "string(\"soft\")"},
        {QStringLiteral("a\"b\\c\nd\te"), "string(\"a\\\"b\\\\c\\nd\\te\")"},
        {QString(QChar(0x01)), "string(\"\\u{1}\")"},
        {QStringLiteral("Grüße"), "string(\"Grüße\")"},
        {CodableValue(), "null"},
        {CodableValue::Array{CodableValue(1), CodableValue(QStringLiteral("x")), CodableValue()},
         "array([CodableValue.int(1), CodableValue.string(\"x\"), CodableValue.null])"},
        {CodableValue::Object{{QStringLiteral("b"), CodableValue(2.0)}, {QStringLiteral("a"), CodableValue(false)}},
         "object([\"a\": CodableValue.bool(false), \"b\": CodableValue.double(2.0)])"},
        {CodableValue::Object{}, "object([:])"},
    };
    // The expected texts are decoded as UTF-8 because of the row with umlauts, which must come
    // through unescaped.
    for (const Row& row : rows)
        EXPECT_EQ(EffectSnapshot::parameterText(row.value), QString::fromUtf8(row.text));
    // The double text reads back to the same double.
    for (double v : {0.1, 1.0 / 3, 123456.789, 5e-324, 1.7976931348623157e308}) {
        const QString text = EffectSnapshot::parameterText(v);
        // "double(" takes 7 characters and the closing bracket 1, so taking size - 8 characters
        // from position 7 leaves the bare number. The comparison is exact, so a text with too few
        // digits fails, also at the smallest and largest double.
        EXPECT_EQ(text.mid(7, text.size() - 8).toDouble(), v) << text.toStdString();
    }
    // An int and a double of equal value must not share a text, or a change of type would go
    // unnoticed when snapshots are compared: "int(1)" against "double(1.0)".
    EXPECT_NE(EffectSnapshot::parameterText(1), EffectSnapshot::parameterText(1.0));
}

TEST(DirectorSnapshot, CapturesEveryClipAndEffectInStoredOrder)
{
    Timeline timeline;
    // A deliberately wrong length: the snapshot's total must come from the clip ends (350 below),
    // not from this field.
    timeline.durationFrames = 99999;
    Clip first = clipAt("a", 0, 100);
    Effect grade{QStringLiteral("e1"),
                 EffectTypeName::colorGrade,
                 true,
                 {{QStringLiteral("amount"), 0.25}, {QStringLiteral("mode"), QStringLiteral("soft")}},
                 {}};
    Effect off{QStringLiteral("e2"), EffectTypeName::lut, false, {}, {}};
    Effect eq{QStringLiteral("e3"), EffectTypeName::audioEq, true, {{QStringLiteral("gain"), 3}}, {}};
    first.editDetails().effects = {grade, off, eq};
    Clip second = clipAt("b", 100, 150);
    // A clip without an asset shows up in the snapshot with an empty asset ID.
    second.assetId.reset();
    second.editDetails().speed = 0.5;
    // Starts at 200, before the second clip ends at 250, and ends last at 200 + 150 = 350, which
    // makes it the clip that sets the total.
    Clip connected = clipAt("c", 200, 150, 1);
    timeline.primaryStoryline.append(first);
    timeline.primaryStoryline.append(second);
    timeline.connectedClips.append(connected);

    const TimelineSnapshot snapshot =
        TimelineSnapshot::capture(timeline, QStringLiteral("Snapshot 1"), 1, QStringLiteral("assembly"));
    // Later checks index into the list, so a wrong size has to stop the test here. Primary clips
    // come first, then connected ones.
    ASSERT_EQ(snapshot.clips.size(), 3);
    EXPECT_EQ(snapshot.clips[2].clipID, QStringLiteral("c"));
    EXPECT_EQ(snapshot.totalDurationFrames, 350);
    // The disabled effect e2 is counted and listed like the enabled ones, hence 3 effects for this
    // clip.
    EXPECT_EQ(snapshot.clips[0],
              (ClipSnapshot{QStringLiteral("a"),
                            QStringLiteral("asset-a"),
                            0,
                            0,
                            100,
                            10,
                            110,
                            1.0,
                            3,
                            {QStringLiteral("e1"), QStringLiteral("e2"), QStringLiteral("e3")}}));
    EXPECT_EQ(snapshot.clips[1].assetID, QString());
    EXPECT_EQ(snapshot.clips[1].speed, 0.5);
    EXPECT_EQ(snapshot.clips[2].layer, 1);
    ASSERT_EQ(snapshot.effects.size(), 3);
    EXPECT_EQ(snapshot.effects[0].parameters,
              (QMap<QString, QString>{{QStringLiteral("amount"), QStringLiteral("double(0.25)")},
                                      {QStringLiteral("mode"), QStringLiteral("string(\"soft\")")}}));
    // Effects sit in one flat list for the whole timeline; clipID is what ties each back to its
    // clip.
    EXPECT_EQ(snapshot.effects[1].clipID, QStringLiteral("a"));
    EXPECT_TRUE(snapshot.effects[1].parameters.isEmpty());
    EXPECT_EQ(snapshot.effects[2].parameters.value(QStringLiteral("gain")), QStringLiteral("int(3)"));
    EXPECT_EQ(snapshot.label, QStringLiteral("Snapshot 1"));
    EXPECT_EQ(snapshot.productionStage, QStringLiteral("assembly"));

    // A second capture of the unchanged timeline gets a new id. Once the id, the time and the
    // values passed by the caller are copied over, equality rests on the clips, effects and total
    // alone.
    TimelineSnapshot again = TimelineSnapshot::capture(timeline, QStringLiteral("other"), 7, std::nullopt);
    EXPECT_NE(again.id, snapshot.id);
    again.id = snapshot.id;
    again.timestamp = snapshot.timestamp;
    again.label = snapshot.label;
    again.versionNumber = snapshot.versionNumber;
    again.productionStage = snapshot.productionStage;
    EXPECT_EQ(again, snapshot);

    const TimelineSnapshot empty = TimelineSnapshot::capture(Timeline{}, QStringLiteral("e"), 1, std::nullopt);
    EXPECT_TRUE(empty.clips.isEmpty());
    EXPECT_TRUE(empty.effects.isEmpty());
    EXPECT_EQ(empty.totalDurationFrames, 0);
}

TEST(DirectorSnapshot, ExtentsOfClipsBeforeZeroAndHugeClipsStayInRange)
{
    Timeline timeline;
    timeline.primaryStoryline.append(clipAt("neg", -500, 100));
    // The end of a clip before zero is -500 + 100 = -400, and the total keeps that negative value
    // instead of being raised to 0.
    EXPECT_EQ(TimelineSnapshot::capture(timeline, {}, 1, std::nullopt).totalDurationFrames, -400);
    // Start plus length would pass the largest qint64 by 345, and signed overflow is undefined in
    // C++, so the end has to stop at the maximum. Both the total and the clip's own end frame are
    // checked for it.
    timeline.connectedClips.append(clipAt("huge", std::numeric_limits<qint64>::max() - 5, 350, 2));
    const TimelineSnapshot snapshot = TimelineSnapshot::capture(timeline, {}, 1, std::nullopt);
    EXPECT_EQ(snapshot.totalDurationFrames, std::numeric_limits<qint64>::max());
    EXPECT_EQ(snapshot.clips[1].endFrame, std::numeric_limits<qint64>::max());
}

TEST(DirectorSnapshot, JsonKeepsEveryFieldAndLeavesOutAnAbsentStage)
{
    Timeline timeline;
    Clip clip = clipAt("a", 0, 350);
    clip.editDetails().effects = {
        Effect{QStringLiteral("e1"), EffectTypeName::lut, true, {{QStringLiteral("file"), QStringLiteral("x")}}, {}}};
    timeline.primaryStoryline.append(clip);
    const TimelineSnapshot snapshot = TimelineSnapshot::capture(timeline, QStringLiteral("S"), 4, std::nullopt);
    const Json written = toJson(snapshot);
    // An absent stage leaves its key out altogether rather than writing null, and reading a
    // missing key gives nullopt again.
    EXPECT_FALSE(written.contains("productionStage"));
    for (const char* key : {"id", "timestamp", "label", "clips", "effects", "totalDurationFrames", "versionNumber"})
        EXPECT_TRUE(written.contains(key)) << key;
    for (const char* key : {"clipID", "assetID", "layer", "startFrame", "endFrame", "inPoint", "outPoint", "speed",
                            "effectCount", "effectIDs"})
        EXPECT_TRUE(written["clips"][0].contains(key)) << key;
    EXPECT_EQ(written["effects"][0]["parameters"]["file"], "string(\"x\")");
    TimelineSnapshot back;
    ASSERT_TRUE(fromJson(written, back));
    EXPECT_EQ(back.productionStage, std::nullopt);
    EXPECT_EQ(back.clips, snapshot.clips);
    EXPECT_EQ(back.effects, snapshot.effects);
    // Times are compared in whole milliseconds, not as QDateTime values.
    EXPECT_EQ(back.timestamp.toMSecsSinceEpoch(), snapshot.timestamp.toMSecsSinceEpoch());

    // Unlike the stage, these keys are required. Each pass erases one from a fresh copy, so a
    // refusal can be put down to that key alone.
    for (const char* key : {"label", "clips", "versionNumber"}) {
        Json missing = written;
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
    // A fault inside one nested clip fails the whole read; the clip is not skipped or given a
    // default speed.
    Json badClip = written;
    badClip["clips"][0].erase("speed");
    EXPECT_FALSE(fromJson(badClip, back));
    Json badEffect = written;
    // Parameters are stored as their text, so a JSON number is refused even where the parameter
    // itself was numeric.
    badEffect["effects"][0]["parameters"]["file"] = 3;
    EXPECT_FALSE(fromJson(badEffect, back));
}

} // namespace
} // namespace oryn
