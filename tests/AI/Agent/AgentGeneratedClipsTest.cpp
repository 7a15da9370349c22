#include "AgentFixtures.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"

#include <cmath>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const Clip* newConnected(const Timeline& t, const QString& id)
{
    for (const Clip& c : t.connectedClips)
        if (c.id == id)
            return &c;
    return nullptr;
}

class AgentGeneratedClips : public AgentTest { };

TEST_F(AgentGeneratedClips, AMusicBedCarriesItsRequestAndNamesNoMediaYet)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 900)})});
    const Timeline before = current();
    const AIEditResult result = run(AIEditKinds::AddMusicTrack{QStringLiteral("lo fi"), 0.6, 30.5});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Add Music Track"));
    EXPECT_EQ(result.message, QStringLiteral("Added lo fi music track at 60% energy, 30s duration."));
    ASSERT_EQ(result.affectedClipIDs.size(), 1);
    const Timeline after = current();
    const Clip* music = newConnected(after, result.affectedClipIDs.first());
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->id.startsWith(u"music_"));
    EXPECT_EQ(music->id.size(), 14);
    EXPECT_EQ(music->type, NLEClipType::audio);
    EXPECT_EQ(music->assetId, QStringLiteral("royalty_free_lo fi_60"));
    EXPECT_EQ(music->name, QStringLiteral("Music — Lo Fi (60% energy)"));
    EXPECT_EQ(music->timelineStartFrame, 0);
    EXPECT_EQ(music->durationFrames, 915);
    EXPECT_EQ(music->sourceOutFrame, 915);
    EXPECT_EQ(music->layerIndex, -2);
    EXPECT_FALSE(music->parentClipId.has_value());
    EXPECT_FALSE(music->connectionFrame.has_value());
    EXPECT_DOUBLE_EQ(music->details().audio.volume, 0.35);
    EXPECT_EQ(music->details().audio.role, QStringLiteral("music"));
    EXPECT_EQ(music->details().semanticRole, QStringLiteral("background_music"));
    EXPECT_EQ(music->details().aiGenerated, true);
    ASSERT_EQ(music->details().effects.size(), 1);
    const Effect& request = music->details().effects.first();
    EXPECT_EQ(request.type, EffectTypeName::musicGenerator);
    EXPECT_TRUE(request.id.startsWith(u"musicgen_"));
    EXPECT_EQ(request.id.size(), 15);
    EXPECT_EQ(request.parameters.value(QStringLiteral("mood")), CodableValue(QStringLiteral("lo fi")));
    EXPECT_EQ(request.parameters.value(QStringLiteral("energy")), CodableValue(QStringLiteral("0.6")));
    EXPECT_EQ(request.parameters.value(QStringLiteral("license")), CodableValue(QStringLiteral("royalty_free")));
    ASSERT_EQ(store->undoStack().size(), 1);
    expectUndoRedo(before, current());
}

TEST_F(AgentGeneratedClips, HostileMusicNumbersAreRefused)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 900)})});
    const Timeline before = current();
    struct Row {
        double energy;
        double seconds;
        QString message;
    } rows[] = {
        {1e300, 10, QStringLiteral("The music's energy must be a number from 0 to 1.")},
        {kNaN, 10, QStringLiteral("The music's energy must be a number from 0 to 1.")},
        {0.5, 1e300, QStringLiteral("The music track's length must be a number from 0 to 86400.")},
        {0.5, -3, QStringLiteral("The music track's length must be a number from 0 to 86400.")},
        {0.5, 0.01, QStringLiteral("The music track must last at least one frame.")},
    };
    for (const Row& row : rows) {
        const AIEditResult result = run(AIEditKinds::AddMusicTrack{QStringLiteral("calm"), row.energy, row.seconds});
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message, row.message);
    }
    EXPECT_EQ(current(), before);
}

TEST_F(AgentGeneratedClips, AVoiceOverLastsAsLongAsItsScriptReadsAndStartsWithTheStoryline)
{
    struct Row {
        QString script;
        QString message;
        qint64 frames;
    } rows[] = {
        {QStringLiteral("hello  world"), QStringLiteral("Generated voiceover (2 words, ~3s) with voice 'narrator'."),
         90},
        {QStringLiteral("word ").repeated(300),
         QStringLiteral("Generated voiceover (300 words, ~120s) with voice 'narrator'."), 3600},
        // Only spaces separate words.
        {QStringLiteral("one\ttwo\nthree four"),
         QStringLiteral("Generated voiceover (2 words, ~3s) with voice 'narrator'."), 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 12, 100)})});
        const AIEditResult result = run(AIEditKinds::AutoVoiceover{row.script, QStringLiteral("narrator")});
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.appliedCommandName, QStringLiteral("Auto Voiceover"));
        EXPECT_EQ(result.message, row.message);
        const Timeline after = current();
        const Clip* vo = newConnected(after, result.affectedClipIDs.value(0));
        ASSERT_TRUE(vo);
        EXPECT_TRUE(vo->id.startsWith(u"vo_"));
        EXPECT_TRUE(vo->assetId.value_or(QString()).startsWith(u"tts_narrator_"));
        EXPECT_EQ(vo->name, QStringLiteral("Voiceover — narrator"));
        EXPECT_EQ(vo->timelineStartFrame, 12);
        EXPECT_EQ(vo->durationFrames, row.frames);
        EXPECT_EQ(vo->layerIndex, -1);
        EXPECT_EQ(vo->details().semanticRole, QStringLiteral("voiceover"));
        EXPECT_EQ(vo->details().audio.role, QStringLiteral("dialogue"));
        ASSERT_EQ(vo->details().effects.size(), 1);
        EXPECT_EQ(vo->details().effects.first().parameters.value(QStringLiteral("script")), CodableValue(row.script));
        EXPECT_EQ(vo->details().effects.first().parameters.value(QStringLiteral("engine")),
                  CodableValue(QStringLiteral("coqui_xtts_local")));
    }
}

TEST_F(AgentGeneratedClips, RequestClipsWithoutMediaPlayAsSilence)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 300)})});
    ASSERT_TRUE(run(AIEditKinds::AddMusicTrack{QStringLiteral("calm"), 0.5, 10}).success);
    ASSERT_TRUE(run(AIEditKinds::AutoVoiceover{QStringLiteral("hello there"), QStringLiteral("narrator")}).success);
    const Timeline t = current();
    ASSERT_EQ(t.connectedClips.size(), 2);

    // Their asset ids name no media of the project: the mix hears nothing of them.
    TimelineAudioMix::Input input;
    input.timeline = &t;
    auto mix = TimelineAudioMix::make(input);
    ASSERT_TRUE(mix.has_value());
    EXPECT_EQ((*mix)->report().voiceCount, 0);
    QList<float> block(qsizetype(4800) * (*mix)->channelCount(), 1.0f);
    (*mix)->render(0, 4800, block.data());
    EXPECT_TRUE(std::all_of(block.cbegin(), block.cend(), [](float v) { return v == 0.0f; }));

    // The picture side builds and finds no file for them.
    const RenderGraph graph = RenderGraphBuilder::build(t, {}, {});
    for (const Clip& c : t.connectedClips) {
        EXPECT_TRUE(graph.clips.value(c.id).filePath.isEmpty()) << c.id.toStdString();
    }
}

class AgentPlatformOptimise : public AgentTest { };

TEST_F(AgentPlatformOptimise, EachPlatformChecksLengthAndAspect)
{
    struct Row {
        QString platform;
        qint64 clipFrames;
        int clips;
        QString name;
        QString message;
        bool reframed;
    } rows[] = {
        {QStringLiteral("Shorts"), 900, 2, QStringLiteral("Optimize for YouTube"),
         QStringLiteral("No platform-specific changes needed; nothing was changed."), false},
        {QStringLiteral("x"), 2250, 2, QStringLiteral("Optimize for X / Twitter"),
         QStringLiteral("Duration 150s exceeds X / Twitter max of 140s — flagged for trim; nothing was changed."),
         false},
        {QStringLiteral("linkedin"), 0, 0, QStringLiteral("Optimize for LinkedIn"),
         QStringLiteral("Professional format: clean lower thirds, moderate pacing; nothing was changed."), false},
        {QStringLiteral("shorts"), 1350, 2, QStringLiteral("Optimize for YouTube Shorts"),
         QStringLiteral("Duration 90s exceeds YouTube Shorts max of 60s — flagged for trim. Applied 9:16 reframe to 2 "
                        "clips. Short-form optimization: hook must be in first 2s, cut frequency ≥ 30/min"),
         true},
        {QStringLiteral("linkedin"), 300, 1, QStringLiteral("Optimize for LinkedIn"),
         QStringLiteral("Applied 1:1 crop to 1 clip. Professional format: clean lower thirds, moderate pacing"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        QList<Clip> storyline;
        for (int k = 0; k < row.clips; ++k)
            storyline.append(clip(QStringLiteral("C%1").arg(k), k * row.clipFrames, row.clipFrames));
        Clip overlay = connected(QStringLiteral("O"), 0, 30, QStringLiteral("C0"));
        open({timeline(QStringLiteral("T"), storyline, {overlay})});
        const Timeline before = current();
        const AIEditResult result = run(AIEditKinds::OptimizeForPlatform{row.platform});
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.appliedCommandName, row.name);
        EXPECT_EQ(result.message, row.message);
        // Only clips that received a record are named.
        EXPECT_EQ(result.affectedClipIDs, row.reframed ? ids(storyline) : QList<QString>{});
        EXPECT_TRUE(current().connectedClips.first().details().effects.isEmpty());
        if (!row.reframed) {
            EXPECT_EQ(current(), before);
            continue;
        }
        for (const Clip& c : current().primaryStoryline) {
            ASSERT_EQ(c.details().effects.size(), 1);
            const Effect& e = c.details().effects.first();
            EXPECT_EQ(e.type, EffectTypeName::platformReframe);
            EXPECT_TRUE(e.id.startsWith(QStringLiteral("reframe_") + c.id + u'_'));
            EXPECT_EQ(e.parameters.value(QStringLiteral("platform")), CodableValue(row.platform));
            const bool vertical = row.platform == u"shorts";
            EXPECT_EQ(e.parameters.value(QStringLiteral("targetAspect")),
                      CodableValue(vertical ? QStringLiteral("9:16") : QStringLiteral("1:1")));
            EXPECT_EQ(e.parameters.contains(QStringLiteral("subjectTracking")), vertical);
            if (vertical) {
                EXPECT_EQ(e.parameters.value(QStringLiteral("subjectTracking")), CodableValue(QStringLiteral("true")));
            }
        }
        expectUndoRedo(before, current());
    }
}

} // namespace
