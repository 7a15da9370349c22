#include "Core/Models/Timeline/Timeline.h"

#include "Core/Models/ModelTestSupport.h"

namespace oryn {
namespace {

using test::errorText;

constexpr const char* kMinimal =
    R"({"id":"T","name":"Main","frameRate":25,"durationFrames":500,"primaryStoryline":[{"id":"C1","type":"video","name":"A","timelineStartFrame":0,"durationFrames":900,"sourceInFrame":0,"sourceOutFrame":900,"layerIndex":0}],"connectedClips":[],"markers":[]})";

MulticamAngle angle(const char* id, const char* name)
{
    MulticamAngle a;
    a.id = QString::fromUtf8(id);
    a.name = QString::fromUtf8(name);
    a.cameraLabel = QStringLiteral("CAM");
    return a;
}

Timeline fullTimeline()
{
    auto t = test::decodeText<Timeline>(kMinimal).value();
    Clip connected = t.primaryStoryline.first();
    connected.id = QStringLiteral("C2");
    connected.layerIndex = 1;
    connected.parentClipId = QStringLiteral("C1");
    connected.connectionFrame = 10;
    t.connectedClips = {connected};
    t.markers = {Marker{QStringLiteral("M"), 40, QStringLiteral("C1"), QStringLiteral("m"), QStringLiteral("#dc7a6d"),
                        std::nullopt, MarkerKind::chapter, QStringLiteral("Intro")}};
    t.syncGroups = {
        SyncGroup{QStringLiteral("S"), QStringLiteral("sync"), {QStringLiteral("C1"), QStringLiteral("X")}, true}};
    t.protectedRanges = {ProtectedRange{100, 50, QStringLiteral("legal")}};
    t.transcript = QList<TranscriptWord>{
        TranscriptWord{QStringLiteral("W"), QStringLiteral("hello"), 0, 12, 0.9f, QStringLiteral("Hello"), true}};
    t.auditionGroups = {AuditionGroup{QStringLiteral("AG"),
                                      QStringLiteral("C1"),
                                      {QStringLiteral("A1"), QStringLiteral("A2")},
                                      1,
                                      QStringLiteral("takes")}};
    MulticamAngle a = angle("ANG1", "Wide");
    a.assetID = QStringLiteral("A1");
    a.offsetFrames = -3;
    a.syncMethod = MulticamSyncMethod::timecode;
    a.isActiveVideo = true;
    t.multicamGroups = {MulticamClipGroup{
        QStringLiteral("MG"),
        QStringLiteral("Interview"),
        {a, angle("ANG2", "Close")},
        QStringLiteral("ANG1"),
        29.97,
        1200,
        {MulticamSwitchMarker{QStringLiteral("SW"), 300, QStringLiteral("ANG2"), QStringLiteral("cut")}}}};
    t.bpm = 120.0;
    return t;
}

TEST(Timeline, MinimalObjectReadsWithDefaults)
{
    const auto t = test::decodeText<Timeline>(kMinimal);
    ASSERT_TRUE(t) << errorText(t.error());
    EXPECT_TRUE(t->syncGroups.isEmpty());
    EXPECT_TRUE(t->protectedRanges.isEmpty());
    EXPECT_FALSE(t->transcript);
    EXPECT_TRUE(t->auditionGroups.isEmpty());
    EXPECT_TRUE(t->multicamGroups.isEmpty());
    EXPECT_FALSE(t->bpm);
    // Stored length is taken as is, even when clips reach beyond it.
    EXPECT_EQ(t->durationFrames, 500);
    EXPECT_EQ(t->frameRate, 25.0);
}

TEST(Timeline, StrictKeysFailTheTimeline)
{
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* errorPath;
    };
    const Case cases[] = {
        {"missing markers", [](Json& j) { j.erase("markers"); }, "markers"},
        {"duration as string", [](Json& j) { j["durationFrames"] = "500"; }, "durationFrames"},
        {"frame rate null", [](Json& j) { j["frameRate"] = nullptr; }, "frameRate"},
        {"unreadable clip", [](Json& j) { j["primaryStoryline"][0].erase("layerIndex"); },
         "primaryStoryline[0].layerIndex"},
        {"unreadable connected clip", [](Json& j) { j["connectedClips"] = Json::parse(R"([{"id":"X"}])"); },
         "connectedClips[0].type"},
        {"unreadable marker", [](Json& j) { j["markers"] = Json::parse(R"([{"id":"M","frame":1,"name":"n"}])"); },
         "markers[0].color"},
    };
    for (const auto& c : cases) {
        Json j = Json::parse(kMinimal);
        c.edit(j);
        Timeline t;
        const auto status = fromJson(j, t);
        ASSERT_FALSE(status) << c.what;
        EXPECT_EQ(status.error().path.toStdString(), c.errorPath) << c.what << ": " << errorText(status.error());
    }
}

TEST(Timeline, TolerantKeysFallBackAlone)
{
    const Timeline full = fullTimeline();
    struct Case {
        const char* what;
        const char* key;
        Json value;
        std::function<void(Timeline&)> expect;
    };
    const Case cases[] = {
        {"sync group without locked", "syncGroups",
         Json::parse(R"([{"id":"S","name":"n","clipIDs":[]},{"id":"S2","name":"n","clipIDs":[],"locked":false}])"),
         [](Timeline& t) { t.syncGroups.clear(); }},
        {"sync groups null", "syncGroups", Json(nullptr), [](Timeline& t) { t.syncGroups.clear(); }},
        {"protected ranges as string", "protectedRanges", Json("0-10"), [](Timeline& t) { t.protectedRanges.clear(); }},
        {"protected range with fractional end", "protectedRanges",
         Json::parse(R"([{"startFrame":0,"endFrame":1.5,"reason":""}])"),
         [](Timeline& t) { t.protectedRanges.clear(); }},
        {"bpm null", "bpm", Json(nullptr), [](Timeline& t) { t.bpm.reset(); }},
        {"bpm as string", "bpm", Json("120"), [](Timeline& t) { t.bpm.reset(); }},
        {"transcript word without needsReview", "transcript",
         Json::parse(R"([{"id":"W","word":"a","startFrame":0,"endFrame":1,"confidence":1}])"),
         [](Timeline& t) { t.transcript.reset(); }},
        {"transcript empty", "transcript", Json::array(), [](Timeline& t) { t.transcript = QList<TranscriptWord>(); }},
        {"audition group without activeIndex", "auditionGroups",
         Json::parse(R"([{"id":"A","clipID":"C1","alternateAssetIDs":[],"name":"n"}])"),
         [](Timeline& t) { t.auditionGroups.clear(); }},
        {"multicam angle with unknown sync method", "multicamGroups",
         Json::parse(
             R"([{"id":"G","name":"n","angles":[{"id":"A","name":"n","cameraLabel":"c","syncMethod":"waveform"}],"frameRate":30,"durationFrames":0,"switchMarkers":[]}])"),
         [](Timeline& t) { t.multicamGroups.clear(); }},
        {"multicam group without switch markers", "multicamGroups",
         Json::parse(R"([{"id":"G","name":"n","angles":[],"frameRate":30,"durationFrames":0}])"),
         [](Timeline& t) { t.multicamGroups.clear(); }},
    };
    for (const auto& c : cases) {
        Json j = toJson(full);
        j[c.key] = c.value;
        Timeline read;
        const auto status = fromJson(j, read);
        ASSERT_TRUE(status) << c.what << ": " << errorText(status.error());
        Timeline expected = full;
        c.expect(expected);
        EXPECT_EQ(read, expected) << c.what;
    }
}

TEST(Timeline, MulticamAngleReadsDefaults)
{
    const auto a = test::decodeText<MulticamAngle>(R"({"id":"A","name":"Wide","cameraLabel":"CAM A","assetID":null})");
    ASSERT_TRUE(a) << errorText(a.error());
    EXPECT_EQ(a->assetID, QString());
    EXPECT_EQ(a->offsetFrames, 0);
    EXPECT_EQ(a->syncMethod, MulticamSyncMethod::waveform);
    EXPECT_EQ(a->color, QStringLiteral("#6ba0e0"));
    EXPECT_FALSE(a->isActiveVideo);
    EXPECT_FALSE(a->isActiveAudio);
    EXPECT_EQ(a->thumbnailColor, MulticamAngle::accentThumbnailColor());

    for (const char* bad :
         {R"({"id":"A","name":"Wide"})", R"({"id":"A","name":"Wide","cameraLabel":"c","offsetFrames":"3"})",
          R"({"id":"A","name":"Wide","cameraLabel":"c","syncMethod":"Manual "})"})
        EXPECT_FALSE(test::decodeText<MulticamAngle>(bad)) << bad;
    EXPECT_EQ(toJson(MulticamSyncMethod::manual), "Manual");
    EXPECT_FALSE(toJson(*a).contains("thumbnailColor"));
}

TEST(Timeline, RoundTripKeepsEveryField)
{
    const Timeline full = fullTimeline();
    const auto back = test::roundTrip(full);
    ASSERT_TRUE(back) << errorText(back.error());
    EXPECT_EQ(*back, full);
    // Angles compare by id only, so check their other fields directly.
    const auto& angleBack = back->multicamGroups.first().angles.first();
    const auto& angleFull = full.multicamGroups.first().angles.first();
    EXPECT_EQ(toJson(angleBack), toJson(angleFull));
    EXPECT_EQ(back->transcript->first().confidence, 0.9f);
}

TEST(Timeline, OptionalsWrittenOnlyWhenPresent)
{
    Timeline t = test::decodeText<Timeline>(kMinimal).value();
    EXPECT_EQ(test::writtenKeys(t),
              QStringList({"id", "name", "frameRate", "durationFrames", "primaryStoryline", "connectedClips", "markers",
                           "syncGroups", "protectedRanges", "auditionGroups", "multicamGroups"}));
    t.transcript = QList<TranscriptWord>();
    const Json j = toJson(t);
    ASSERT_TRUE(j.contains("transcript"));
    EXPECT_TRUE(j["transcript"].is_array() && j["transcript"].empty());
    const auto back = test::roundTrip(t);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->transcript);
    EXPECT_TRUE(back->transcript->isEmpty());
}

TEST(Timeline, Equality)
{
    const Timeline full = fullTimeline();
    Timeline noBpm = full;
    noBpm.bpm.reset();
    EXPECT_NE(noBpm, full);

    Timeline renamedAngle = full;
    renamedAngle.multicamGroups[0].angles[0].name = QStringLiteral("Other");
    renamedAngle.multicamGroups[0].angles[0].offsetFrames = 99;
    EXPECT_EQ(renamedAngle, full);
    EXPECT_EQ(qHash(renamedAngle), qHash(full));

    Timeline otherSwitch = full;
    otherSwitch.multicamGroups[0].switchMarkers[0].note.reset();
    EXPECT_NE(otherSwitch, full);

    Timeline selected = full;
    selected.primaryStoryline[0].selected = true;
    EXPECT_NE(selected, full);

    TranscriptWord w0 = full.transcript->first();
    TranscriptWord w1 = w0;
    w0.confidence = 0.0f;
    w1.confidence = -0.0f;
    EXPECT_EQ(w0, w1);
    EXPECT_EQ(qHash(w0), qHash(w1));
}

TEST(Timeline, EmptyIsMadeOnce)
{
    const Timeline& a = Timeline::empty();
    const Timeline& b = Timeline::empty();
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.name, QStringLiteral("Timeline 1"));
    EXPECT_EQ(a.frameRate, 30.0);
    EXPECT_EQ(a.durationFrames, 0);
    EXPECT_TRUE(a.primaryStoryline.isEmpty() && a.connectedClips.isEmpty() && a.markers.isEmpty());
    EXPECT_FALSE(a.transcript);
    EXPECT_FALSE(a.bpm);
}

} // namespace
} // namespace oryn
