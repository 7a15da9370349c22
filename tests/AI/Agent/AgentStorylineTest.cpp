#include "AgentFixtures.h"
#include "Core/Engine/Timeline/TimelineEngine.h"

#include <QHash>

#include <algorithm>

using namespace oryn;
using namespace oryn::test;

namespace {

Clip gap(const QString& id, qint64 start, qint64 duration)
{
    return clip(id, start, duration, NLEClipType::gap);
}

const Clip* storylineClip(const Timeline& t, const QString& id)
{
    for (const Clip& c : t.primaryStoryline)
        if (c.id == id)
            return &c;
    return nullptr;
}

class AgentGapFill : public AgentTest {
protected:
    AIEditResult fill(AIIntentGapFillMode mode, bool respect = false)
    {
        return run(AIEditKinds::FillGaps{mode}, respect);
    }
};

TEST_F(AgentGapFill, AStorylineWithoutGapsChangesNothing)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 30), clip(QStringLiteral("B"), 30, 30)})});
    const AIEditResult result = fill(AIIntentGapFillMode::black);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Fill Gaps"));
    EXPECT_EQ(result.message, QStringLiteral("No gaps found in timeline; nothing was changed."));
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(AgentGapFill, EachModeRequestsItsGeneratorAndCountsWhatItFilled)
{
    Clip a = clip(QStringLiteral("A"), 10, 30);
    a.sourceInFrame = 270;
    a.sourceOutFrame = 300;
    const QList<Clip> storyline{gap(QStringLiteral("G0"), 0, 10), a, gap(QStringLiteral("G1"), 40, 20),
                                clip(QStringLiteral("B"), 60, 30), gap(QStringLiteral("G2"), 90, 5)};
    struct Row {
        AIIntentGapFillMode mode;
        QString generator;
        QList<QString> filled;
        QString effectType;
        QString message;
    } rows[] = {
        {AIIntentGapFillMode::black,
         QStringLiteral("black"),
         {QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2")},
         {},
         QStringLiteral("Filled 3 gaps with black.")},
        {AIIntentGapFillMode::slug,
         QStringLiteral("slug"),
         {QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2")},
         {},
         QStringLiteral("Filled 3 gaps with slug.")},
        {AIIntentGapFillMode::customColor,
         QStringLiteral("custom_color"),
         {QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2")},
         QStringLiteral("color_fill"),
         QStringLiteral("Filled 3 gaps with customColor.")},
        // Nothing comes before the opening gap to hold, so it stays a gap and is not counted.
        {AIIntentGapFillMode::freezeFrame,
         QStringLiteral("freeze"),
         {QStringLiteral("G1"), QStringLiteral("G2")},
         QStringLiteral("freeze_frame"),
         QStringLiteral("Filled 2 gaps with freezeFrame.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        open({timeline(QStringLiteral("T"), storyline)});
        const Timeline before = current();
        const AIEditResult result = fill(row.mode);
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(result.affectedClipIDs, row.filled);
        const Timeline after = current();
        for (const QString& id : {QStringLiteral("G0"), QStringLiteral("G1"), QStringLiteral("G2")}) {
            const Clip* c = storylineClip(after, id);
            ASSERT_TRUE(c);
            const bool filled = row.filled.contains(id);
            EXPECT_EQ(c->type, filled ? NLEClipType::generator : NLEClipType::gap) << id.toStdString();
            if (!filled)
                continue;
            EXPECT_EQ(c->name, row.generator);
            ASSERT_EQ(c->details().effects.size(), row.effectType.isEmpty() ? 0 : 1);
            if (row.effectType.isEmpty())
                continue;
            const Effect& e = c->details().effects.first();
            EXPECT_EQ(e.type.name(), row.effectType);
            EXPECT_TRUE(e.enabled);
            EXPECT_FALSE(e.id.isEmpty());
            EXPECT_EQ(e.parameters.value(QStringLiteral("_category")), CodableValue(QStringLiteral("AI")));
        }
        if (row.mode == AIIntentGapFillMode::freezeFrame) {
            const Effect& e = storylineClip(after, QStringLiteral("G1"))->details().effects.first();
            EXPECT_EQ(e.parameters.value(QStringLiteral("sourceClipID")), CodableValue(QStringLiteral("A")));
            EXPECT_EQ(e.parameters.value(QStringLiteral("sourceFrame")), CodableValue(qint64(299)));
            const Effect& late = storylineClip(after, QStringLiteral("G2"))->details().effects.first();
            EXPECT_EQ(late.parameters.value(QStringLiteral("sourceClipID")), CodableValue(QStringLiteral("B")));
        }
        if (row.mode == AIIntentGapFillMode::customColor) {
            EXPECT_EQ(storylineClip(after, QStringLiteral("G1"))
                          ->details()
                          .effects.first()
                          .parameters.value(QStringLiteral("color")),
                      CodableValue(QStringLiteral("#1c1c1e")));
        }
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Fill Gaps"));
        expectUndoRedo(before, after);
    }
}

TEST_F(AgentGapFill, AProtectedGapStaysAGapWhenProtectionIsRespected)
{
    open({timeline(QStringLiteral("T"),
                   {clip(QStringLiteral("A"), 0, 30), protectedClip(gap(QStringLiteral("G"), 30, 10)),
                    clip(QStringLiteral("B"), 40, 30), gap(QStringLiteral("H"), 70, 10)})});
    AIEditResult result = fill(AIIntentGapFillMode::black, true);
    EXPECT_EQ(result.message, QStringLiteral("Filled 1 gap with black."));
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("H")});
    EXPECT_EQ(storylineClip(current(), QStringLiteral("G"))->type, NLEClipType::gap);
    store->undo();
    result = fill(AIIntentGapFillMode::black, false);
    EXPECT_EQ(result.message, QStringLiteral("Filled 2 gaps with black."));
}

class AgentBeatGridCuts : public AgentTest {
protected:
    /// Publishes a graph of `shots` one-second shots as the store's current one.
    void publishShots(int shots)
    {
        PerceptionGraph graph;
        graph.timelineID = current().id;
        for (int k = 0; k < shots; ++k) {
            PerceptionShot s;
            s.id = QStringLiteral("shot-%1").arg(k);
            s.startFrame = k * 30;
            s.endFrame = k * 30 + 30;
            graph.shots.append(s);
        }
        store->analysis().setPerceptionGraph(graph, store->mutationCount());
    }
    AIEditResult cut(BeatSubdivision subdivision, bool respect = false)
    {
        return run(AIEditKinds::BeatSyncCuts{0, subdivision}, respect);
    }
    QList<qint64> storylineStarts() const
    {
        QList<qint64> out;
        for (const Clip& c : current().primaryStoryline)
            out.append(c.timelineStartFrame);
        return out;
    }
};

TEST_F(AgentBeatGridCuts, EveryCountedCutIsOneTheStoreMadeOnTheLiveStoryline)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 300)})});
    publishShots(1);
    const Timeline before = current();
    const AIEditResult result = cut(BeatSubdivision::quarter);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.appliedCommandName, QStringLiteral("Beat Sync Cuts"));
    // Frame 0 cuts nothing; 15, 30, … 285 each cut the piece the cut before left.
    EXPECT_EQ(result.message, QStringLiteral("Created 19 beat-synced cuts at 120 BPM (quarter)."));
    QList<qint64> expected;
    for (qint64 f = 0; f < 300; f += 15)
        expected.append(f);
    EXPECT_EQ(storylineStarts(), expected);
    ASSERT_EQ(result.affectedClipIDs.size(), 19);
    EXPECT_EQ(result.affectedClipIDs.first(), QStringLiteral("A"));
    // Every affected id names a clip of the cut storyline.
    for (const QString& id : result.affectedClipIDs)
        EXPECT_TRUE(storylineClip(current(), id)) << id.toStdString();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Beat Sync Cuts"));
    expectUndoRedo(before, current());
}

TEST_F(AgentBeatGridCuts, TempoSubdivisionAndMarginsDecideTheCuts)
{
    struct Row {
        const char* name;
        QList<Clip> storyline;
        int shots;
        double cutsPerMinute;
        BeatSubdivision subdivision;
        bool respect;
        QString message;
        QList<qint64> starts;
    } rows[] = {
        {"eighths fall 7.5 frames apart, truncated, and need ten frames of room",
         {clip(QStringLiteral("A"), 0, 300)},
         1,
         30,
         BeatSubdivision::eighth,
         false,
         QStringLiteral("Created 19 beat-synced cuts at 120 BPM (eighth)."),
         {}},
        {"a cut exactly ten frames after a start or before an end is not made",
         {clip(QStringLiteral("A"), 0, 5), clip(QStringLiteral("B"), 5, 290)},
         1,
         30,
         BeatSubdivision::quarter,
         false,
         QStringLiteral("Created 17 beat-synced cuts at 120 BPM (quarter)."),
         {}},
        {"without shots 24 cuts a minute give 48 BPM",
         {clip(QStringLiteral("A"), 0, 300)},
         0,
         24,
         BeatSubdivision::quarter,
         false,
         QStringLiteral("Created 7 beat-synced cuts at 48 BPM (quarter)."),
         {0, 37, 75, 112, 150, 187, 225, 262}},
        {"with shots the thresholds do not count",
         {clip(QStringLiteral("A"), 0, 100)},
         2,
         24,
         BeatSubdivision::sixteenth,
         false,
         QStringLiteral("Created 7 beat-synced cuts at 120 BPM (sixteenth)."),
         {0, 11, 22, 33, 45, 56, 67, 78}},
        {"a tempo under 1 BPM counts as 1",
         {clip(QStringLiteral("A"), 0, 3000)},
         0,
         0.2,
         BeatSubdivision::quarter,
         false,
         QStringLiteral("Created 1 beat-synced cut at 1 BPM (quarter)."),
         {0, 1800}},
        {"triplets at 90 BPM",
         {clip(QStringLiteral("A"), 0, 60)},
         0,
         45,
         BeatSubdivision::triplet,
         false,
         QStringLiteral("Created 3 beat-synced cuts at 90 BPM (triplet)."),
         {}},
        {"a protected clip is not cut when protection is respected",
         {protectedClip(clip(QStringLiteral("A"), 0, 150)), clip(QStringLiteral("B"), 150, 150)},
         1,
         30,
         BeatSubdivision::quarter,
         true,
         QStringLiteral("Created 9 beat-synced cuts at 120 BPM (quarter)."),
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open({timeline(QStringLiteral("T"), row.storyline)});
        setThresholds([&](LearningThresholds& t) { t.cutsPerMinute = row.cutsPerMinute; });
        publishShots(row.shots);
        const qsizetype before = current().primaryStoryline.size();
        const AIEditResult result = cut(row.subdivision, row.respect);
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(current().primaryStoryline.size(), before + result.affectedClipIDs.size());
        if (!row.starts.isEmpty()) {
            EXPECT_EQ(storylineStarts(), row.starts);
        }
    }
}

// The cuts are made in one pass over the storyline; made one at a time, each on the
// storyline the one before left, they give the same clips (the new parts' ids aside),
// the same children on the same parts and the same counted cuts.
TEST_F(AgentBeatGridCuts, CutsInOnePassMatchCutsMadeOneAtATime)
{
    Clip faded = clip(QStringLiteral("F"), 90, 120);
    TransitionEffect fade;
    fade.type = QStringLiteral("crossfade");
    fade.durationFrames = 10;
    faded.editDetails().transitionOut = fade;
    const auto child = [](const QString& id, const QString& parent, qint64 at) {
        Clip c = clip(id, at, 20, NLEClipType::title);
        c.layerIndex = 1;
        c.parentClipId = parent;
        c.connectionFrame = at;
        return c;
    };
    struct Row {
        const char* name;
        QList<Clip> storyline;
        QList<Clip> connected;
        bool respect;
    } rows[] = {
        {"clips, gaps and a transition out",
         {clip(QStringLiteral("A"), 0, 60), gap(QStringLiteral("G"), 60, 30), faded, clip(QStringLiteral("B"), 210, 9)},
         {},
         false},
        {"children go with the part they sit on",
         {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100)},
         {child(QStringLiteral("c0"), QStringLiteral("A"), 3), child(QStringLiteral("c1"), QStringLiteral("A"), 45),
          child(QStringLiteral("c2"), QStringLiteral("A"), 60), child(QStringLiteral("c3"), QStringLiteral("B"), 190)},
         false},
        {"a protected clip keeps its cuts when protection is respected",
         {clip(QStringLiteral("A"), 0, 100), protectedClip(clip(QStringLiteral("P"), 100, 100)),
          clip(QStringLiteral("B"), 200, 100)},
         {},
         true},
        {"overlapping clips take the cut one at a time",
         {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 50, 100)},
         {},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Timeline t = timeline(QStringLiteral("T"), row.storyline);
        t.connectedClips = row.connected;
        // One at a time, as the grid of 120 BPM in quarters (a cut every 15 frames) asks.
        open({t});
        QList<QString> oneByOne;
        for (qint64 frame = 0; frame < TimelineEngine::timelineDurationFrames(t); frame += 15) {
            const Timeline now = current();
            const auto holder =
                std::find_if(now.primaryStoryline.cbegin(), now.primaryStoryline.cend(), [&](const Clip& c) {
                    return c.type != NLEClipType::gap && c.timelineStartFrame + 10 < frame
                        && frame < c.timelineStartFrame + c.durationFrames - 10;
                });
            if (holder == now.primaryStoryline.cend() || (row.respect && holder->details().constraints))
                continue;
            oneByOne.append(holder->id);
            store->splitClip(holder->id, frame);
        }
        const Timeline expected = current();

        open({t});
        publishShots(1);
        const Timeline before = current();
        const AIEditResult result = cut(BeatSubdivision::quarter, row.respect);
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.affectedClipIDs.size(), oneByOne.size());
        const Timeline made = current();
        ASSERT_EQ(made.primaryStoryline.size(), expected.primaryStoryline.size());
        ASSERT_EQ(made.connectedClips.size(), expected.connectedClips.size());
        // The parts' new ids, matched by place, name the same clips.
        QHash<QString, QString> same;
        for (qsizetype i = 0; i < made.primaryStoryline.size(); ++i)
            same.insert(made.primaryStoryline.at(i).id, expected.primaryStoryline.at(i).id);
        for (qsizetype i = 0; i < made.primaryStoryline.size(); ++i) {
            Clip part = made.primaryStoryline.at(i);
            part.id = same.value(part.id);
            EXPECT_EQ(part, expected.primaryStoryline.at(i)) << "storyline clip " << i;
        }
        for (qsizetype i = 0; i < made.connectedClips.size(); ++i) {
            Clip c = made.connectedClips.at(i);
            c.parentClipId = same.value(c.parentClipId.value_or(QString()));
            EXPECT_EQ(c, expected.connectedClips.at(i)) << "connected clip " << i;
        }
        for (qsizetype i = 0; i < result.affectedClipIDs.size() && i < oneByOne.size(); ++i)
            EXPECT_EQ(same.value(result.affectedClipIDs.at(i), result.affectedClipIDs.at(i)), oneByOne.at(i));
        ASSERT_EQ(store->undoStack().size(), 1);
        expectUndoRedo(before, made);
    }
}

TEST_F(AgentBeatGridCuts, AGridOfTooManyCutsIsRefusedAndChangesNothing)
{
    Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 30 * 60 * 60 * 10)});
    open({t});
    publishShots(1);
    const Timeline before = current();
    const AIEditResult result = cut(BeatSubdivision::sixteenth);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message,
              QStringLiteral("The beat grid would make more than 20000 cuts; choose a longer subdivision."));
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(store->undoStack().isEmpty());
}

} // namespace
