/*
 * Checks what applying a channel style does, either as learning thresholds alone or as a whole
 * edit of the current timeline. The fixture installs a learning store and an activity log as the
 * shared instances, because InspiredEdit is not handed either of them, and the tests read
 * thresholds and entries back from there. open() builds a store around one timeline, generate()
 * runs its steps on it, and the tests compare the returned count, the undo stack, the clips and
 * the log. Steps run in a fixed order: ducking, normalising, grading, transitions, chapters. A
 * step that changes nothing leaves no undo step.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/InspiredEdit.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/JsonCodec.h"
#include "StoreFixtures.h"

#include <cmath>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");
const QString C = QStringLiteral("C");
const QString G = QStringLiteral("G");
const QString M = QStringLiteral("M");
const QString V = QStringLiteral("V");

// The measures are picked so that their effect is easy to follow: warmth 0.5 is described as Warm
// and becomes exposure 1.5, saturation 8 becomes 2 and contrast 0.8 becomes 3. The cut length of 5
// is short enough for the chapter step, which then depends only on the clips and scenes a test
// supplies.
ChannelStyleProfile style(const QString& transition = QStringLiteral("crossfade"))
{
    ChannelStyleProfile p;
    p.id = QStringLiteral("curated_test");
    p.channelName = QStringLiteral("Test Channel");
    p.pacingMultiplier = 1.2;
    p.avgCutLengthSecs = 5;
    p.preferredTransition = transition;
    p.loudnessTargetDB = -18; // unity: levels already at 1.0 stay as they are
    p.colorWarmth = 0.5;
    p.saturationBoost = 8;
    p.contrastLevel = 0.8;
    p.musicPresence = 0.5;
    return p;
}

// The semantic role is what marks the clip as music, so that the ducking step lowers it where it
// lies under dialogue.
Clip music(const QString& id, qint64 start, qint64 duration)
{
    Clip c = clip(id, start, duration, NLEClipType::audio);
    c.editDetails().semanticRole = QStringLiteral("music");
    return c;
}

// The result points into the clip's own effect list, so it is valid only as long as that clip is.
// When there are several effects of the type, the first in list order is returned; when there is
// none, null.
const Effect* effectOfType(const Clip& clip, const char* type)
{
    for (const Effect& e : clip.details().effects)
        if (e.type.name() == QLatin1String(type))
            return &e;
    return nullptr;
}

// A missing or non-numeric parameter gives NaN instead of 0. NaN compares unequal to everything,
// so the caller's expectation fails rather than passing by chance where 0 would fit.
double number(const Effect& effect, const char* key)
{
    const CodableValue value = effect.parameters.value(QString::fromLatin1(key));
    return value.asDouble() ? *value.asDouble() : std::numeric_limits<double>::quiet_NaN();
}

class CreatorStyleTest : public StoreTest {
protected:
    void SetUp() override
    {
        // m_defaults belongs to StoreTest, so the base set-up runs before the learning store is
        // built on it.
        StoreTest::SetUp();
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
        LearningModuleStore::setShared(learning.get());
        ActivityCenter::setShared(&activity);
    }
    void TearDown() override
    {
        // The fixture's members are destroyed after TearDown(), so the shared pointers are cleared
        // while their targets still exist. Left set, they would dangle into the next test.
        LearningModuleStore::setShared(nullptr);
        ActivityCenter::setShared(nullptr);
        StoreTest::TearDown();
    }
    // Replaces the store, and with it the undo stack and the analysis results, but not the
    // learning store or the activity log, which carry over when a test calls this in a loop.
    // Position mode keeps clips at the frames given here; constrained mode would pack them.
    void open(QList<Clip> storyline, QList<Clip> connectedClips = {})
    {
        store = makeStore(project({timeline(QStringLiteral("T1"), std::move(storyline), std::move(connectedClips))}));
        store->viewState().setEditMode(TimelineEditMode::position);
    }
    // The returned reference points into m_now, which the next call overwrites. Finish with one
    // clip, and with any effect pointer taken from it, before looking up another.
    const Clip& find(const QString& id)
    {
        m_now = *store->currentTimeline();
        for (const auto* list : {&m_now.primaryStoryline, &m_now.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return c;
        static Clip none;
        ADD_FAILURE() << "no clip " << id.toStdString();
        return none;
    }
    // Oldest step first, so a comparison with a list also checks the order in which the steps ran.
    QStringList stepNames() const
    {
        QStringList names;
        for (const auto& step : store->undoStack())
            names.append(step->name());
        return names;
    }
    // The activity log keeps its newest entry first, so first() is the latest one.
    QString lastDetail() const { return activity.entries().isEmpty() ? QString() : activity.entries().first().detail; }
    /// Scenes long enough to become chapters (5 s at 30 fps).
    void giveTwoScenes()
    {
        // Each scene lasts 200 frames, 200 / 30 = 6.7 s, which is over the limit. The graph is
        // stored in the current store's analysis results, so this has to come after open().
        PerceptionGraph graph;
        graph.scenes = {{{}, 0, 200, QStringLiteral("Intro")}, {{}, 200, 400, QStringLiteral("Middle")}};
        store->analysis().setPerceptionGraph(graph);
    }

    std::unique_ptr<LearningModuleStore> learning;
    ActivityCenter activity;
    std::unique_ptr<EditorStore> store;

private:
    Timeline m_now;
};

} // namespace

TEST_F(CreatorStyleTest, ApplyingAStyleInstallsItsThresholdsAndLogsWithoutTouchingTheTimeline)
{
    open({clip(A, 0, 100), clip(B, 100, 100)});
    const Timeline before = *store->currentTimeline();
    // Only the style is passed: the thresholds and the log entry go through the shared instances,
    // and the timeline is never reached.
    InspiredEdit::applyCreatorStyle(style());

    EXPECT_EQ(learning->thresholdOverride(), style().asLearningThresholds());
    EXPECT_EQ(learning->thresholdOverrideLabel(), QStringLiteral("Test Channel"));
    EXPECT_EQ(*store->currentTimeline(), before);
    EXPECT_EQ(store->mutationCount(), 0);
    EXPECT_TRUE(store->undoStack().isEmpty());

    ASSERT_EQ(activity.entries().size(), 1);
    const ActivityEntry& entry = activity.entries().first();
    EXPECT_EQ(entry.kind, ActivityEntry::Kind::aiAction);
    EXPECT_EQ(entry.title, QStringLiteral("Style applied: Test Channel"));
    // The text is compared as UTF-8 bytes. The space after each hex escape matters: an escape
    // takes in every hex digit that follows, so a "c" directly behind it would become part of the
    // number.
    EXPECT_EQ(entry.detail.toUtf8(), QByteArray("Pacing 1.20\xC3\x97 \xC2\xB7 crossfade cuts \xC2\xB7 Warm color"));
}

TEST_F(CreatorStyleTest, ApplyingAStyleNeedsNoProject)
{
    store = makeStore(std::nullopt);
    ChannelStyleProfile p = style(QStringLiteral("cut"));
    p.pacingMultiplier = 1;
    // Just past the neutral band: -0.31 is reported as Cool, while 0.3 in the zero-ops test is
    // still Neutral.
    p.colorWarmth = -0.31;
    InspiredEdit::applyCreatorStyle(p);
    EXPECT_EQ(lastDetail().toUtf8(), QByteArray("Pacing 1.00\xC3\x97 \xC2\xB7 cut cuts \xC2\xB7 Cool color"));
    EXPECT_TRUE(learning->thresholdOverride().has_value());
}

TEST_F(CreatorStyleTest, InspiredEditWithoutATimelineChangesNothing)
{
    store = makeStore(std::nullopt);
    // Without a timeline the run stops before the style is applied, so neither thresholds nor a
    // log entry are left behind. A timeline with nothing to edit is different: it gets both.
    EXPECT_EQ(InspiredEdit::generate(*store, style()), 0);
    EXPECT_FALSE(learning->thresholdOverride().has_value());
    EXPECT_TRUE(learning->thresholdOverrideLabel().isEmpty());
    EXPECT_TRUE(activity.entries().isEmpty());
}

TEST_F(CreatorStyleTest, InspiredEditRunsEveryStepAsItsOwnAIMarkedUndoStep)
{
    // Three video clips, a gap and an audio clip on the storyline; music under the
    // (dialogue) video.
    const QString D = QStringLiteral("D");
    open({clip(A, 0, 200), clip(B, 200, 200), clip(C, 400, 100), clip(G, 500, 30, NLEClipType::gap),
          clip(D, 530, 70, NLEClipType::audio)},
         {music(M, 0, 300)});
    giveTwoScenes();
    learning->setActive(QStringLiteral("wedding"));
    const Timeline original = *store->currentTimeline();
    ChannelStyleProfile p = style(QStringLiteral("dip"));
    // Six below the unity level of -18, which gives a volume of 10^(-6/20) = 0.5012. Clips at 1.0
    // therefore all need a change; at -18 the normalising step would have skipped them.
    p.loudnessTargetDB = -24;
    const qint64 total = InspiredEdit::generate(*store, p);

    // 1 ducked + 5 normalised (A, B, C, D and the music) + 3 graded + 2 transitions + 2 chapters.
    EXPECT_EQ(total, 13);
    EXPECT_EQ(stepNames(),
              (QStringList{"Duck Music Under Dialogue", "Normalize Audio", "Creator Style Grade",
                           "Style Transitions (dip)", "Auto Chapter Markers"}));
    for (const auto& step : store->undoStack())
        EXPECT_TRUE(step->isAIGenerated()) << step->name().toStdString();
    // Mutations are counted per step, not per changed item: 13 operations, 5 mutations.
    EXPECT_EQ(store->mutationCount(), 5);

    EXPECT_NEAR(find(M).details().audio.volume, 0.5012, 1e-4); // ducked to 0.25, then normalised without ducking
    // The fade comes from the ducking step and survives normalising, which overwrites the volume
    // only.
    EXPECT_EQ(find(M).details().audio.fadeInFrames, 6);
    EXPECT_EQ(store->currentTimeline()->markers.size(), 2);

    // The style's thresholds are laid over the active learning module; the module itself stays
    // selected.
    EXPECT_EQ(learning->activeModuleKey(), QStringLiteral("wedding"));
    EXPECT_EQ(learning->thresholdOverride(), p.asLearningThresholds());
    ASSERT_EQ(activity.entries().size(), 2);
    // Newest first: the style entry is logged at the start of the run and the summary at its end.
    EXPECT_EQ(activity.entries()[1].title, QStringLiteral("Style applied: Test Channel"));
    EXPECT_EQ(activity.entries()[0].title, QStringLiteral("Inspired edit: Test Channel"));
    EXPECT_EQ(lastDetail().toUtf8(), QByteArray("13 ops \xC2\xB7 Warm \xC2\xB7 dip cuts \xC2\xB7 approve or reject"));

    for (int i = 0; i < 5; ++i)
        store->undo();
    EXPECT_EQ(*store->currentTimeline(), original);
}

TEST_F(CreatorStyleTest, GradeAndTransitionsAreWrittenToStorylineVideoClipsOnly)
{
    // An audio clip sits between the two video clips, so B has no video clip directly before it.
    // It still gets a transition, because it is the second video clip on the storyline.
    Clip audio = clip(V, 100, 100, NLEClipType::audio);
    open({clip(A, 0, 100), audio, clip(B, 200, 100)}, {connected(C, 0, 50, A)});
    InspiredEdit::generate(*store, style(QStringLiteral("flash")));

    const Effect* grade = effectOfType(find(A), "color_grade");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->id, QStringLiteral("cg_A"));
    EXPECT_TRUE(grade->enabled);
    EXPECT_TRUE(grade->keyframes.isEmpty());
    EXPECT_EQ(grade->parameters.size(), 3);
    EXPECT_DOUBLE_EQ(number(*grade, "saturation"), 2);
    // 0.8 has no exact binary form, so the result may miss 3 by a rounding error.
    EXPECT_NEAR(number(*grade, "contrast"), 3, 1e-12);
    EXPECT_DOUBLE_EQ(number(*grade, "exposure"), 1.5);

    EXPECT_EQ(effectOfType(find(A), "transition"), nullptr); // the first video clip never gets one
    const Effect* transition = effectOfType(find(B), "transition");
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->id, QStringLiteral("trans_B"));
    EXPECT_EQ(transition->parameters.value(QStringLiteral("style")), CodableValue(QStringLiteral("flash")));
    EXPECT_EQ(transition->parameters.value(QStringLiteral("duration_frames")), CodableValue(6.0));
    EXPECT_TRUE(find(V).details().effects.isEmpty());
    EXPECT_TRUE(find(C).details().effects.isEmpty()); // connected clips are not graded
    EXPECT_TRUE(stepNames().contains(QStringLiteral("Style Transitions (flash)")));
}

TEST_F(CreatorStyleTest, RunningAgainRewritesTheGradeAndAddsNoSecondTransition)
{
    Clip graded = clip(B, 100, 100);
    Effect existing;
    // B starts with a grade under a foreign id, holding one value the style does not write (lut)
    // and one it does (exposure). This tells an update in place from a replacement or a second
    // grade.
    existing.id = QStringLiteral("mine");
    existing.type = EffectTypeName::colorGrade;
    existing.parameters.insert(QStringLiteral("lut"), CodableValue(QStringLiteral("film")));
    existing.parameters.insert(QStringLiteral("exposure"), CodableValue(9.0));
    graded.editDetails().effects.append(existing);
    open({clip(A, 0, 100), graded});

    ChannelStyleProfile first = style();
    EXPECT_EQ(InspiredEdit::generate(*store, first), 2 + 1); // 2 graded, 1 transition
    ChannelStyleProfile second = style();
    second.colorWarmth = -1;
    const auto steps = store->undoStack().size();
    // Only the two grades are counted. B already has a transition, so that step finds nothing to
    // do and the stack grows by one.
    EXPECT_EQ(InspiredEdit::generate(*store, second), 2);
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Creator Style Grade"));
    EXPECT_EQ(lastDetail().toUtf8(),
              QByteArray("2 ops \xC2\xB7 Cool \xC2\xB7 crossfade cuts \xC2\xB7 approve or reject"));

    const Clip& b = find(B);
    ASSERT_EQ(b.details().effects.size(), 2); // its own grade, updated in place, and one transition
    EXPECT_EQ(b.details().effects[0].id, QStringLiteral("mine"));
    EXPECT_EQ(b.details().effects[0].parameters.value(QStringLiteral("lut")), CodableValue(QStringLiteral("film")));
    // Warmth -1 becomes exposure -3, at the same factor of 3 that turns 0.5 into 1.5. The earlier
    // 9 is overwritten, not added to.
    EXPECT_DOUBLE_EQ(number(b.details().effects[0], "exposure"), -3);
    EXPECT_EQ(find(A).details().effects.size(), 1);
}

TEST_F(CreatorStyleTest, TransitionStepDependsOnThePreferredTransition)
{
    const struct {
        const char* transition;
        qsizetype added;
    } cases[] = {{"cut", 0}, {"wipe", 0}, {"crossfade", 2}, {"dip", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transition);
        open({clip(A, 0, 100), clip(B, 100, 100), clip(C, 200, 100)});
        activity.clear();
        const QString name = QString::fromLatin1(c.transition);
        // The 3 are the graded clips. A cut needs no effect and "wipe" adds none either; the other
        // two styles give a transition to each video clip but the first, so 2 of 3.
        EXPECT_EQ(InspiredEdit::generate(*store, style(name)), 3 + c.added);
        qsizetype transitions = 0;
        for (const QString& id : {A, B, C})
            transitions += effectOfType(find(id), "transition") ? 1 : 0;
        EXPECT_EQ(transitions, c.added);
        EXPECT_EQ(stepNames().contains(QStringLiteral("Style Transitions (") + name + QStringLiteral(")")),
                  c.added > 0);
    }
}

TEST_F(CreatorStyleTest, OneVideoClipIsGradedButGetsNoTransitionAndCountsAsOneOp)
{
    open({clip(A, 0, 100)});
    EXPECT_EQ(InspiredEdit::generate(*store, style()), 1);
    EXPECT_EQ(stepNames(), QStringList{QStringLiteral("Creator Style Grade")});
    EXPECT_EQ(lastDetail().toUtf8(),
              QByteArray("1 op \xC2\xB7 Warm \xC2\xB7 crossfade cuts \xC2\xB7 approve or reject"));
}

TEST_F(CreatorStyleTest, NothingToDoStillLogsZeroOps)
{
    open({clip(G, 0, 100, NLEClipType::gap)});
    ChannelStyleProfile p = style(QStringLiteral("cut"));
    // 0.3 is the edge of the neutral band and still inside it.
    p.colorWarmth = 0.3;
    EXPECT_EQ(InspiredEdit::generate(*store, p), 0);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(lastDetail().toUtf8(), QByteArray("0 ops \xC2\xB7 Neutral \xC2\xB7 cut cuts \xC2\xB7 approve or reject"));
    EXPECT_EQ(learning->thresholdOverrideLabel(), QStringLiteral("Test Channel"));
}

TEST_F(CreatorStyleTest, ChaptersNeedFourNonGapClipsAndShortCuts)
{
    const struct {
        const char* label;
        bool fourthIsGap;
        double cutLength;
        // Both limits are tested from each side: the cut length must be below 10, so 10 itself
        // fails, and at least four clips must not be gaps. An audio clip counts towards the four.
        bool chapters;
    } cases[] = {{"four clips, 9.99 s", false, 9.99, true},
                 {"four clips, 10 s", false, 10, false},
                 {"three clips and a gap", true, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        open({clip(A, 0, 100), clip(B, 100, 100), clip(C, 200, 100),
              clip(V, 300, 100, c.fourthIsGap ? NLEClipType::gap : NLEClipType::audio)});
        giveTwoScenes();
        ChannelStyleProfile p = style(QStringLiteral("cut"));
        p.avgCutLengthSecs = c.cutLength;
        InspiredEdit::generate(*store, p);
        EXPECT_EQ(store->currentTimeline()->markers.size(), c.chapters ? 2 : 0);
        EXPECT_EQ(stepNames().contains(QStringLiteral("Auto Chapter Markers")), c.chapters);
    }
}

TEST_F(CreatorStyleTest, OneTransactionAroundTheEditMakesItOneUndoStep)
{
    open({clip(A, 0, 100), clip(B, 100, 100)}, {music(M, 0, 100)});
    const Timeline original = *store->currentTimeline();
    store->beginTransaction();
    // The steps keep their own transactions or commands, but inside an open transaction they are
    // folded into the outer one, whose name and AI mark are the only ones recorded.
    EXPECT_GT(InspiredEdit::generate(*store, style()), 0);
    store->commitTransaction(QStringLiteral("Inspired Edit"), true);
    EXPECT_EQ(stepNames(), QStringList{QStringLiteral("Inspired Edit")});
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), original);
}

// A style with non-finite measures (a broken analysis) must not leave NaN in
// the project: a NaN effect parameter or volume would make it unsavable.
TEST_F(CreatorStyleTest, NonFiniteMeasuresWriteNoNonFiniteValues)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* label;
        double warmth;
        double saturation;
        double contrast;
        double loudness;
    } cases[] = {{"NaN warmth and loudness", nan, 8, 0.8, nan},
                 {"infinite saturation", 0.5, inf, 0.8, -24},
                 {"infinite contrast", 0.5, 8, -inf, inf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        open({clip(A, 0, 100), clip(B, 100, 100)}, {music(M, 0, 100)});
        ChannelStyleProfile p = style();
        p.colorWarmth = c.warmth;
        p.saturationBoost = c.saturation;
        p.contrastLevel = c.contrast;
        p.loudnessTargetDB = c.loudness;
        p.pacingMultiplier = nan;
        InspiredEdit::generate(*store, p);
        // Each case spoils just one of the three grade measures, and that is enough to drop the
        // whole grade step; no partial grade is written.
        EXPECT_FALSE(stepNames().contains(QStringLiteral("Creator Style Grade")));
        for (const QString& id : {A, B, M})
            EXPECT_TRUE(std::isfinite(find(id).details().audio.volume));
        // JSON has no notation for NaN or infinity, so encoding the whole project also covers
        // values that the volume check does not look at.
        EXPECT_TRUE(encodeJson(toJson(*store->project())).has_value());
    }
}
