#include "Core/Engine/Timeline/MulticamEngine.h"
#include "Core/Models/Timecode.h"

#include "Core/Models/ModelTestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

namespace E = MulticamEngine;

MulticamAngle angle(const char* id, const char* label = "CAM", const char* color = "#6ba0e0")
{
    MulticamAngle a;
    a.id = QString::fromUtf8(id);
    a.name = a.id;
    a.cameraLabel = QString::fromUtf8(label);
    a.color = QString::fromUtf8(color);
    return a;
}

MulticamSwitchMarker cut(const char* id, qint64 frame, const char* to)
{
    return {QString::fromUtf8(id), frame, QString::fromUtf8(to), std::nullopt};
}

QStringList describe(const QList<MulticamSegment>& segments)
{
    QStringList out;
    for (const auto& s : segments)
        out << QStringLiteral("%1-%2:%3").arg(s.start).arg(s.end).arg(s.angleID);
    return out;
}

TEST(MulticamEngine, ColourText)
{
    const std::pair<const char*, std::optional<QColor>> cases[] = {
        {" #FFaa00 ", QColor::fromRgbF(1, 170 / 255.f, 0)},
        {"6ba0e0", QColor::fromRgbF(0x6b / 255.f, 0xa0 / 255.f, 0xe0 / 255.f)},
        {"#6ba0e0", QColor::fromRgbF(0x6b / 255.f, 0xa0 / 255.f, 0xe0 / 255.f)},
        {"#fff", std::nullopt},
        {"##6ba0e0", std::nullopt},
        {"#6ba0eg", std::nullopt},
        {"", std::nullopt},
        {"+12345", QColor::fromRgbF(0x01 / 255.f, 0x23 / 255.f, 0x45 / 255.f)},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(E::colorFromHexString(QString::fromUtf8(text)), colour) << text;
}

TEST(MulticamEngine, Segments)
{
    const QList<MulticamAngle> ab{angle("A"), angle("B")};
    struct Case {
        const char* what;
        QList<MulticamSwitchMarker> markers;
        QList<MulticamAngle> angles;
        qint64 total;
        QStringList segments;
    };
    const Case cases[] = {
        {"no cuts", {}, ab, 300, {"0-300:A"}},
        {"no angles", {cut("1", 100, "B")}, {}, 300, {"0-100:", "100-300:B"}},
        {"stored out of order",
         {cut("2", 200, "A"), cut("1", 100, "B")},
         ab,
         300,
         {"0-100:A", "100-200:B", "200-300:A"}},
        {"two on one frame: the later stored wins",
         {cut("1", 100, "B"), cut("2", 100, "A")},
         ab,
         300,
         {"0-100:A", "100-100:B", "100-300:A"}},
        {"a cut on frame 0", {cut("1", 0, "B")}, ab, 300, {"0-0:A", "0-300:B"}},
        {"a cut past the end", {cut("1", 400, "B")}, ab, 300, {"0-400:A", "400-300:B"}},
        {"a cut to a removed angle", {cut("1", 100, "X")}, ab, 300, {"0-100:A", "100-300:X"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(E::segmentedRanges(c.markers, c.angles, c.total)), c.segments) << c.what;
}

TEST(MulticamEngine, ClickAndDragFrames)
{
    struct Case {
        double x;
        double width;
        qint64 total;
        std::optional<qint64> click;
        std::optional<qint64> drag;
    };
    const Case cases[] = {
        {300, 600, 1000, 500, 500},  {600, 600, 1000, 1000, 999}, {-20, 600, 1000, -33, 0},
        {700, 600, 1000, 1166, 999}, {10, 600, 0, 0, 0},          {10, 0, 1000, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(E::clickFrame(c.x, c.width, c.total), c.click) << c.x << "/" << c.width << "/" << c.total;
        EXPECT_EQ(E::dragFrame(c.x, c.width, c.total), c.drag) << c.x << "/" << c.width << "/" << c.total;
    }
}

TEST(MulticamEngine, RemovingAngles)
{
    MulticamClipGroup g;
    g.id = QStringLiteral("G");
    g.angles = {angle("A"), angle("B"), angle("C")};
    g.activeAngleID = QStringLiteral("B");
    g.switchMarkers = {cut("1", 100, "B")};

    const auto other = E::removeAngle(g, QStringLiteral("C"));
    ASSERT_EQ(other.size(), 1) << "removing an inactive angle writes once";
    EXPECT_EQ(other[0].activeAngleID, QStringLiteral("B"));

    const auto active = E::removeAngle(g, QStringLiteral("B"));
    ASSERT_EQ(active.size(), 2);
    EXPECT_EQ(active[0].activeAngleID, QStringLiteral("B")) << "the first write only removes";
    EXPECT_EQ(active[1].activeAngleID, QStringLiteral("A"));
    EXPECT_EQ(active[1].switchMarkers, g.switchMarkers) << "cuts to the removed angle stay";

    MulticamClipGroup last = g;
    last.angles = {angle("B")};
    const auto none = E::removeAngle(last, QStringLiteral("B"));
    ASSERT_EQ(none.size(), 2);
    EXPECT_FALSE(none[1].activeAngleID);

    const auto added = E::addCut(g, 42, QStringLiteral("N"));
    EXPECT_EQ(added.switchMarkers.last(), (MulticamSwitchMarker{"N", 42, "A", QString()}));
    MulticamClipGroup empty = g;
    empty.angles.clear();
    EXPECT_EQ(E::addCut(empty, 42, QStringLiteral("N")), empty);
    EXPECT_EQ(E::moveCut(added, QStringLiteral("N"), 7).switchMarkers.last().frame, 7);
}

TEST(MulticamEngine, Texts)
{
    EXPECT_EQ(E::cutCountText(0), QStringLiteral("0 cuts"));
    EXPECT_EQ(E::cutCountText(1), QStringLiteral("1 cut"));
    EXPECT_EQ(E::cutCountText(2), QStringLiteral("2 cuts"));
    EXPECT_EQ(E::syncOffsetText(0), QStringLiteral("Synced"));
    EXPECT_EQ(E::syncOffsetText(12), QStringLiteral("+12f"));
    EXPECT_EQ(E::syncOffsetText(-4), QStringLiteral("-4f"));
}

TEST(MulticamEngine, FooterShowsTheTimelinesRealRate)
{
    const struct {
        double fps;
        qint64 frames;
        const char* text;
    } rows[] = {
        {23.976, 1440, "FR: 23.976 fps  ·  Duration: 00:01:00:00"},
        {24, 1440, "FR: 24 fps  ·  Duration: 00:01:00:00"},
        {25, 1500, "FR: 25 fps  ·  Duration: 00:01:00:00"},
        {29.97, 1800, "FR: 29.97 fps  ·  Duration: 00:01:00:00"},
        {50, 3000, "FR: 50 fps  ·  Duration: 00:01:00:00"},
        {59.94, 3600, "FR: 59.94 fps  ·  Duration: 00:01:00:00"},
        {60, 3600, "FR: 60 fps  ·  Duration: 00:01:00:00"},
        // A rate the timecode cannot count at is counted at 1 fps, and says so.
        {0.5, 3, "FR: 1 fps  ·  Duration: 00:00:03:00"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(E::footerText(row.fps, row.frames), QString::fromUtf8(row.text)) << row.fps;
        EXPECT_TRUE(E::footerText(row.fps, row.frames)
                        .endsWith(QStringLiteral("Duration: ") + Timecode::readout(row.frames, row.fps)))
            << "the duration is the toolbar's readout at " << row.fps;
    }
}

TEST(MulticamJson, KeyOrderAndTolerantReading)
{
    MulticamClipGroup g;
    g.id = QStringLiteral("G");
    g.name = QStringLiteral("Interview");
    MulticamAngle a = angle("A", "CAM A", "#e0a050");
    a.assetID = QStringLiteral("asset-1");
    a.offsetFrames = -3;
    a.syncMethod = MulticamSyncMethod::timecode;
    a.isActiveAudio = true;
    g.angles = {a};
    g.frameRate = 29.97;
    g.durationFrames = 1800;
    g.switchMarkers = {cut("S1", 300, "A"), MulticamSwitchMarker{"S2", 10, "A", QStringLiteral("wide")}};

    EXPECT_EQ(test::writtenKeys(g),
              QStringList({"id", "name", "angles", "frameRate", "durationFrames", "switchMarkers"}));
    g.activeAngleID = QStringLiteral("A");
    EXPECT_EQ(test::writtenKeys(g),
              QStringList({"id", "name", "angles", "activeAngleID", "frameRate", "durationFrames", "switchMarkers"}));
    EXPECT_EQ(test::writtenKeys(a),
              QStringList({"id", "name", "cameraLabel", "assetID", "offsetFrames", "syncMethod", "color",
                           "isActiveVideo", "isActiveAudio"}));
    EXPECT_EQ(test::writtenKeys(g.switchMarkers[0]), QStringList({"id", "frame", "toAngleID"}));
    EXPECT_EQ(test::writtenKeys(g.switchMarkers[1]), QStringList({"id", "frame", "toAngleID", "note"}));

    const auto back = test::roundTrip(g);
    ASSERT_TRUE(back) << test::errorText(back.error());
    EXPECT_EQ(*back, g);
    EXPECT_EQ(toJson(back->angles[0]), toJson(a)) << "every angle field but the display colour survives";
    EXPECT_EQ(back->angles[0].thumbnailColor, MulticamAngle::accentThumbnailColor());

    // Tolerant angle keys: missing or null fall back; a wrong type fails the angle and its group.
    struct Case {
        const char* what;
        const char* angle;
        bool reads;
    };
    const Case cases[] = {
        {"only the required keys", R"({"id":"A","name":"n","cameraLabel":"c"})", true},
        {"nulls fall back", R"({"id":"A","name":"n","cameraLabel":"c","offsetFrames":null,"color":null})", true},
        {"lower-case method", R"({"id":"A","name":"n","cameraLabel":"c","syncMethod":"waveform"})", false},
        {"offset as text", R"({"id":"A","name":"n","cameraLabel":"c","offsetFrames":"3"})", false},
        {"no camera label", R"({"id":"A","name":"n"})", false},
    };
    for (const Case& c : cases) {
        const std::string group = std::string(R"({"id":"G","name":"n","angles":[)") + c.angle
            + R"(],"frameRate":30,"durationFrames":10,"switchMarkers":[]})";
        const auto read = test::decodeText<MulticamClipGroup>(group.c_str());
        EXPECT_EQ(bool(read), c.reads) << c.what;
        if (read && std::string(c.what) == "only the required keys") {
            const MulticamAngle& r = read->angles[0];
            EXPECT_EQ(r.assetID, QString());
            EXPECT_EQ(r.offsetFrames, 0);
            EXPECT_EQ(r.syncMethod, MulticamSyncMethod::waveform);
            EXPECT_EQ(r.color, QStringLiteral("#6ba0e0"));
            EXPECT_FALSE(r.isActiveVideo || r.isActiveAudio);
            EXPECT_FALSE(read->activeAngleID);
        }
    }
    EXPECT_FALSE(
        test::decodeText<MulticamClipGroup>(R"({"id":"G","name":"n","angles":[],"frameRate":30,"durationFrames":10})"))
        << "a group without switch markers is not read";
    EXPECT_FALSE(test::decodeText<MulticamSwitchMarker>(R"({"id":"S","frame":1})"));
}

} // namespace
} // namespace oryn
