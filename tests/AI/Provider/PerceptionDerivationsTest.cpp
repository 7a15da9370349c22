#include "AI/Provider/PerceptionGraphBuilder.h"
#include "Core/Models/Timeline/Timeline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace PerceptionGraphBuilder;

Clip storyClip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = id;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceOutFrame = duration;
    c.type = type;
    return c;
}

PerceptionShot shot(qint64 start, qint64 end, QList<QString> tags = {})
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.tags = std::move(tags);
    return s;
}

TranscriptWord word(qint64 start, qint64 end)
{
    TranscriptWord w;
    w.word = QStringLiteral("w");
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

PerceptionSubject subject(const QString& id, qint64 start, double x, double y, double confidence = 0.8)
{
    PerceptionSubject s;
    s.id = id;
    s.label = QStringLiteral("Person");
    s.startFrame = start;
    s.endFrame = start + 30;
    s.confidence = confidence;
    s.normalizedCenterX = x;
    s.normalizedCenterY = y;
    return s;
}

TEST(PerceptionGraph, PacingScoresTheSpreadOfClipLengths)
{
    struct Case {
        const char* name;
        QList<qint64> durations;
        double expected;
    } cases[] = {
        {"five equal clips", {30, 30, 30, 30, 30}, 1.0},
        {"10 and 90 frames (cv 0.8)", {10, 90}, 1.0 - 0.5 / 1.2},
        {"one clip", {100}, 1.0},
        {"zero lengths", {0, 0}, 0.5},
        {"cv of 1.5 or more", {1, 1, 1, 1, 1, 1, 1, 1, 1, 200}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Timeline t;
        qint64 at = 0;
        for (qint64 d : c.durations) {
            t.primaryStoryline.append(storyClip(QStringLiteral("c%1").arg(at), at, d));
            at += d;
        }
        t.primaryStoryline.append(storyClip(QStringLiteral("gap"), at, 500, NLEClipType::gap));
        EXPECT_NEAR(scorePacing(t), c.expected, 1e-9);
    }
}

TEST(PerceptionGraph, ScenesSplitAtHardCutsAndGapsOfMoreThanThirtyFrames)
{
    const QList<PerceptionShot> cut{shot(0, 30), shot(30, 60, {QStringLiteral("hard_cut")}), shot(60, 90)};
    const QList<PerceptionScene> scenes = groupScenes(cut, {});
    ASSERT_EQ(scenes.size(), 2);
    EXPECT_EQ(scenes[0].id, QStringLiteral("scene_0"));
    EXPECT_EQ(scenes[1].id, QStringLiteral("scene_1"));
    EXPECT_EQ(scenes[0].endFrame, 30);
    EXPECT_EQ(scenes[1].startFrame, 30);
    EXPECT_EQ(scenes[1].endFrame, 90);
    EXPECT_EQ(scenes[0].mood, QStringLiteral("calm")); // still, silent, mid-grey

    EXPECT_EQ(groupScenes({shot(0, 30), shot(60, 90)}, {}).size(), 1);
    EXPECT_EQ(groupScenes({shot(0, 30), shot(61, 90)}, {}).size(), 2);
    EXPECT_EQ(groupScenes({shot(0, 30, {QStringLiteral("hard_cut")})}, {}).size(), 1);
    EXPECT_TRUE(groupScenes({}, {}).isEmpty());
}

TEST(PerceptionGraph, SceneSummariesNameLightToneSubjectsMotionAndSound)
{
    PerceptionShot dark = shot(0, 30);
    dark.luminanceBand = LuminanceBand::dark;
    // Warmth 0 is neutral: no tone phrase.
    EXPECT_EQ(sceneSummary({dark, dark}, 0, SceneMood::melancholic), QStringLiteral("Melancholic — Low-light, static"));

    PerceptionShot bright = shot(0, 30);
    bright.luminanceBand = LuminanceBand::bright;
    bright.dominantWarmth = 0.7;
    bright.subjectDensity = 0.3;
    bright.motionLevel = 0.6;
    bright.audioPresent = true;
    bright.audioRMS = -12;
    EXPECT_EQ(sceneSummary({bright}, 3, SceneMood::neutral),
              QStringLiteral("Bright, warm tones, close subjects, high motion, dialogue"));

    struct Case {
        const char* name;
        double warmth;
        double density;
        double motion;
        bool audio;
        double level;
        SceneMood mood;
        const char* expected;
    } cases[] = {
        {"neutral footage is not cool", 0.0, 0, 0.3, false, -60, SceneMood::calm, "Mixed lighting"},
        {"cool footage", -0.5, 0, 0.3, false, -60, SceneMood::neutral, "Mixed lighting, cool tones"},
        {"subjects in frame", 0.0, 0.1, 0.3, false, -60, SceneMood::tense, "Tense — Mixed lighting, subjects in frame"},
        {"ambient audio", 0.0, 0, 0.05, true, -30, SceneMood::energetic,
         "Energetic scene — Mixed lighting, static, ambient audio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PerceptionShot s = shot(0, 30);
        s.dominantWarmth = c.warmth;
        s.subjectDensity = c.density;
        s.motionLevel = c.motion;
        s.audioPresent = c.audio;
        s.audioRMS = c.level;
        EXPECT_EQ(sceneSummary({s}, 0, c.mood), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(sceneSummary({}, 4, SceneMood::neutral), QStringLiteral("Scene 5"));
}

TEST(PerceptionGraph, BeatsComeFromCutsMidpointsAndMarkersInFrameOrder)
{
    Timeline t;
    t.primaryStoryline.append(storyClip(QStringLiteral("a"), 0, 91));
    t.primaryStoryline.append(storyClip(QStringLiteral("g"), 91, 10, NLEClipType::gap));
    t.primaryStoryline.append(storyClip(QStringLiteral("b"), 101, 90));
    Marker m;
    m.id = QStringLiteral("m1");
    m.frame = 101;
    t.markers.append(m);
    const QList<PerceptionBeat> beats = extractBeats(t, 30);
    ASSERT_EQ(beats.size(), 4);
    EXPECT_EQ(beats[0].id, QStringLiteral("beat_cut_0"));
    EXPECT_EQ(beats[1].id, QStringLiteral("beat_mid_0"));
    EXPECT_EQ(beats[1].frame, 45);
    EXPECT_EQ(beats[1].strength, 0.5);
    EXPECT_EQ(beats[2].id, QStringLiteral("beat_cut_1"));
    EXPECT_EQ(beats[3].id, QStringLiteral("beat_marker_m1"));
    EXPECT_EQ(beats[3].kind, QStringLiteral("marker"));

    Timeline shortOne;
    shortOne.primaryStoryline.append(storyClip(QStringLiteral("a"), 0, 60));
    EXPECT_EQ(extractBeats(shortOne, 30).size(), 1);
}

TEST(PerceptionGraph, SpeakersAreDealtTurnsSplitAtPauses)
{
    // At 25 fps the pause is 30 frames; at 24 it is 28.
    EXPECT_EQ(deriveSpeakers({word(0, 10), word(40, 50)}, {}, 25)[0].segments.size(), 1);
    EXPECT_EQ(deriveSpeakers({word(0, 10), word(41, 50)}, {}, 25)[0].segments.size(), 2);
    EXPECT_EQ(deriveSpeakers({word(0, 10), word(38, 50)}, {}, 24)[0].segments.size(), 1);
    EXPECT_EQ(deriveSpeakers({word(0, 10), word(39, 50)}, {}, 24)[0].segments.size(), 2);

    auto turns = [](int count) {
        QList<TranscriptWord> words;
        for (int i = 0; i < count; ++i)
            words.append(word(i * 100, i * 100 + 10));
        return words;
    };
    const QList<PerceptionSpeaker> one = deriveSpeakers(turns(4), {}, 30);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].id, QStringLiteral("speaker-a"));
    EXPECT_EQ(one[0].label, QStringLiteral("Speaker A"));
    EXPECT_EQ(one[0].segments.size(), 4);
    const QList<PerceptionSpeaker> two = deriveSpeakers(turns(5), {}, 30);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].segments.size(), 3);
    EXPECT_EQ(two[0].segments[1].id, QStringLiteral("seg-2"));
    EXPECT_EQ(two[1].segments[0].id, QStringLiteral("seg-1"));
    EXPECT_EQ(deriveSpeakers(turns(9), {}, 30).size(), 3);
    EXPECT_TRUE(deriveSpeakers({}, {}, 30).isEmpty());

    // A turn in a gap between clips names no clip.
    const QList<Clip> clips{storyClip(QStringLiteral("a"), 0, 50), storyClip(QStringLiteral("b"), 200, 50)};
    const QList<PerceptionSpeaker> placed = deriveSpeakers({word(10, 20), word(120, 130), word(210, 220)}, clips, 30);
    ASSERT_EQ(placed[0].segments.size(), 3);
    EXPECT_EQ(placed[0].segments[0].clipID, QStringLiteral("a"));
    EXPECT_EQ(placed[0].segments[1].clipID, std::nullopt);
    EXPECT_EQ(placed[0].segments[2].clipID, QStringLiteral("b"));
}

TEST(PerceptionGraph, SubjectTracksLinkNearbySubjectsOfOneKind)
{
    const auto [subjects, tracks] = buildSubjectTracks({
        subject(QStringLiteral("face_1_0"), 30, 0.5, 0.5),
        subject(QStringLiteral("face_0_0"), 0, 0.4, 0.5),
        subject(QStringLiteral("human_2_0"), 60, 0.5, 0.5),
        subject(QStringLiteral("face_3_0"), 90, 0.9, 0.9),
    });
    ASSERT_EQ(subjects.size(), 4);
    EXPECT_EQ(subjects[0].id, QStringLiteral("face_0_0"));
    ASSERT_EQ(tracks.size(), 3);
    EXPECT_EQ(tracks[0].id, QStringLiteral("track-000"));
    EXPECT_EQ(tracks[0].label, QStringLiteral("Person 1"));
    EXPECT_EQ(tracks[0].subjectIDs, (QList<QString>{QStringLiteral("face_0_0"), QStringLiteral("face_1_0")}));
    EXPECT_EQ(tracks[0].lastSeenFrame, 60);
    // A face and a person at the same place never share a track.
    EXPECT_EQ(tracks[1].label, QStringLiteral("Subject 2"));
    EXPECT_EQ(tracks[1].kind, PerceptionTrackKind::body);
    EXPECT_EQ(tracks[2].kind, PerceptionTrackKind::face);
    EXPECT_EQ(tracks[2].subjectIDs, (QList<QString>{QStringLiteral("face_3_0")}));
    EXPECT_EQ(tracks[2].label, QStringLiteral("Person 3"));
    for (const PerceptionSubject& s : subjects)
        EXPECT_TRUE(s.trackID.has_value());

    QList<PerceptionSubject> many;
    for (int i = 0; i < 12; ++i)
        many.append(subject(QStringLiteral("face_%1_0").arg(i), i, (i % 2) * 0.9, (i / 2) * 0.19));
    EXPECT_EQ(buildSubjectTracks(many).second.last().id, QStringLiteral("track-011"));
}

TEST(PerceptionGraph, LipSyncVerdictsFollowSoundAndTalkers)
{
    struct Case {
        const char* name;
        bool audio;
        double level;
        double density;
        PerceptionLipSyncFlag flag;
        double confidence;
    } cases[] = {
        {"talking without sound", false, -60, 0.09, PerceptionLipSyncFlag::talkingNoAudio, 0.75},
        {"small face without sound", false, -60, 0.05, PerceptionLipSyncFlag::ok, 0.9},
        {"loud sound, nobody", true, -20, 0.0, PerceptionLipSyncFlag::audioNoTalker, 0.6},
        {"talker, quiet sound", true, -40, 0.2, PerceptionLipSyncFlag::lowConfidenceSync, 0.55},
        {"talker, unreadable sound", true, -60, 0.2, PerceptionLipSyncFlag::lowConfidenceSync, 0.55},
        {"talker at -30", true, -30, 0.2, PerceptionLipSyncFlag::ok, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [flag, confidence] = lipSyncVerdict(c.audio, c.level, c.density);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(confidence, c.confidence);
    }
}

TEST(PerceptionGraph, FramingIsTheShareOfClipsWithSomeoneInThem)
{
    const QList<PerceptionSubject> subjects{
        subject(QStringLiteral("face_0_0"), 0, 0, 0), subject(QStringLiteral("face_0_1"), 0, 0, 0),
        subject(QStringLiteral("human_2_0"), 0, 0, 0), subject(QStringLiteral("odd"), 0, 0, 0)};
    EXPECT_DOUBLE_EQ(framingScore(subjects, 4), 0.5);
    EXPECT_DOUBLE_EQ(framingScore({}, 0), 1.0);
}

TEST(PerceptionGraph, ColourMeasuresMatchHandComputedValues)
{
    struct Case {
        const char* name;
        double r, g, b;
        double L, a, bb;
    } cases[] = {
        {"white", 1, 1, 1, 100.0, 0.0, 0.0},
        {"black", 0, 0, 0, 0.0, 0.0, 0.0},
        {"red", 1, 0, 0, 53.24, 80.09, 67.20},
        {"grey 128", 128 / 255.0, 128 / 255.0, 128 / 255.0, 53.585, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lab lab = srgbToLab(c.r, c.g, c.b);
        EXPECT_NEAR(lab.L, c.L, 0.05);
        EXPECT_NEAR(lab.a, c.a, 0.05);
        EXPECT_NEAR(lab.b, c.bb, 0.05);
    }
    EXPECT_DOUBLE_EQ(colorConsistency({}), 1.0);
    EXPECT_DOUBLE_EQ(colorConsistency({srgbToLab(1, 0, 0), srgbToLab(1, 0, 0)}), 1.0);
    EXPECT_DOUBLE_EQ(colorConsistency({srgbToLab(1, 1, 1), srgbToLab(0, 0, 0)}), 0.0);
    EXPECT_DOUBLE_EQ(audioAggregate({}), 0.5);
    // Levels in dBFS: −54 and below none, −24 and above full, linear between.
    const auto linear = [](double db) { return std::pow(10.0, db / 20.0); };
    EXPECT_DOUBLE_EQ(audioAggregate({0.0}), 0.0);
    EXPECT_NEAR(audioAggregate({linear(-60)}), 0.0, 1e-12);
    EXPECT_NEAR(audioAggregate({linear(-39)}), 0.5, 1e-12);
    EXPECT_NEAR(audioAggregate({linear(-20)}), 1.0, 1e-12) << "a sine at a usual level";
    EXPECT_NEAR(audioAggregate({0.35}), 1.0, 1e-12);
}

} // namespace
} // namespace oryn
