/*
 * Checks the tab model's command history, the commands its controls send, which sections it shows,
 * and the texts and scores it derives from results and graphs. Tests that need state call open()
 * and then change the selection, the graph or the store through the fixture, while the pure rules
 * are called as static functions on tables of cases. Dispatched commands can be seen in two
 * places, the sent list and the history, and several tests compare the two.
 */
#include "AIInspectorTabFixture.h"

#include "Core/Models/AI/AIEditResult.h"
#include "support/StoredEffectType.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::clip;

class AIInspectorTabModelTest : public test::AIInspectorTabTest { };

TEST_F(AIInspectorTabModelTest, TheEleventhDispatchDropsTheOldestAndEveryEntryIsItsOwn)
{
    AIInspectorTabModel& m = open({clip(u"a"_s, 0, 30)});
    // Eleven commands against a limit of ten: cmd 1 falls out and cmd 2 becomes the first entry.
    for (int i = 1; i <= 11; ++i)
        m.dispatch(u"cmd %1"_s.arg(i));
    ASSERT_EQ(m.commandHistory().size(), 10);
    EXPECT_EQ(m.commandHistory().first().command, u"cmd 2"_s);
    EXPECT_EQ(m.commandHistory().last().command, u"cmd 11"_s);
    EXPECT_EQ(m.commandHistory().last().result, u"Running\u2026"_s);
    // The limit holds for the history alone; the sink still received all eleven commands.
    EXPECT_EQ(sent.size(), 11);
    // Two more entries push out cmd 2 and cmd 3. The history now runs from cmd 4 to cmd 11, and
    // the two equal commands sit at indexes 8 and 9. Their ids must differ although their texts do
    // not.
    m.dispatch(u"same"_s);
    m.dispatch(u"same"_s);
    EXPECT_NE(m.commandHistory().at(8).id, m.commandHistory().at(9).id);
    // The strip holds the last three, oldest first; the list is newest first.
    QStringList strip;
    for (const auto& e : m.recentStrip())
        strip.append(e.command);
    EXPECT_EQ(strip, (QStringList{u"cmd 11"_s, u"same"_s, u"same"_s}));
    EXPECT_EQ(m.historyList().first().command, u"same"_s);
    EXPECT_EQ(m.historyList().last().command, u"cmd 4"_s);
    m.clearHistory();
    EXPECT_TRUE(m.recentStrip().isEmpty());
    EXPECT_TRUE(m.historyList().isEmpty());
}

TEST_F(AIInspectorTabModelTest, TheHistoryIsRecordedEvenWithoutASink)
{
    store = makeStore(std::nullopt);
    // The empty braces are an empty command function, so dispatch must not depend on having one to
    // call. This model is a local and is gone before TearDown resets the store it refers to.
    AIInspectorTabModel m(*store, clock, {}, learning.get(), styles.get(), events.get());
    m.dispatch(u"remove silent pauses"_s);
    EXPECT_EQ(m.commandHistory().size(), 1);
    EXPECT_FALSE(m.hasCommandSink());
}

// Every control's exact string and whether it is recorded.
TEST_F(AIInspectorTabModelTest, RouteTable)
{
    Clip v = clip(u"Clip-A"_s, 0, 300);
    // The clip carries an effect and tracker data because the tracker routes below name both the
    // clip and the effect in their commands.
    v.editDetails().effects.append(Effect{u"FX-1"_s, test::storedEffectType(u"Blur"_s)});
    v.editDetails().objectTrackerData = ObjectTrackerData{12, {}};
    AIInspectorTabModel& m = open({v});
    // The selection is handed to the model directly. The clip's id then appears unchanged,
    // capitals included, in the commands that name a clip.
    m.setSelectedClip(v);
    struct Route {
        std::function<void()> press;
        QStringList commands;
        bool recorded;
    };
    const auto& tiles = AIInspectorTabModel::actionTiles();
    // Each row is a press, the commands it must send in order, and whether they enter the history.
    // A legacy bundle sends two commands with one press, so it must add two entries.
    const QList<Route> routes = {
        {[&] { m.send(QString::fromUtf8(AIInspectorTabModel::primaryQuickCommands()[0].command)); },
         {u"remove silent pauses"_s},
         false},
        {[&] { m.runPhase4Feature(u"loudness_normalization_recommendations"_s); },
         {u"phase4 loudness_normalization_recommendations"_s},
         true},
        {[&] { m.runAllPhase4Features(); }, {u"phase4 all features"_s}, true},
        {[&] { m.runLegacyBundle(AIInspectorTabModel::legacyBundles()[0]); },
         {u"tape restore denoise:70 tracking:true chroma:true sharpen:40"_s, u"upscale resolution:1080p aspect:16:9"_s},
         true},
        {[&] { m.pressTile(tiles[0]); }, {u"enhance color clip Clip-A"_s}, false},
        {[&] { m.pressTile(tiles[5]); }, {u"transcribe dialogue"_s}, false},
        {[&] { m.analyzeTracker(); }, {u"analyze object tracker Clip-A"_s}, false},
        {[&] { m.linkTracker(u"FX-1"_s); }, {u"apply_tracker_to_effect Clip-A FX-1"_s}, false},
        {[&] { m.applyDraft(); }, {u"__apply_draft__"_s}, false},
        {[&] { m.insertBRoll(); }, {u"insert b-roll suggestions"_s}, false},
    };
    for (qsizetype i = 0; i < routes.size(); ++i) {
        // Cleared for each row so that the comparison sees the commands of one press alone.
        sent.clear();
        const qsizetype before = m.commandHistory().size();
        routes[i].press();
        EXPECT_EQ(sent, routes[i].commands) << i;
        // The size difference is a true count here because the recorded rows add 1 + 1 + 2 = 4
        // entries in total, which stays below the limit of ten where old entries start to drop
        // out.
        EXPECT_EQ(m.commandHistory().size() - before, routes[i].recorded ? routes[i].commands.size() : 0) << i;
    }
}

TEST_F(AIInspectorTabModelTest, CommandTablesHoldTheirRowsWithUniqueLabels)
{
    for (const auto table :
         {AIInspectorTabModel::primaryQuickCommands(), AIInspectorTabModel::secondaryQuickCommands()}) {
        // Made anew for each table: a label must be unique within its own table, but the same
        // label may stand in both.
        QSet<QString> labels;
        for (const AIQuickCommand& q : table) {
            EXPECT_FALSE(labels.contains(QString::fromUtf8(q.label))) << q.label;
            labels.insert(QString::fromUtf8(q.label));
        }
    }
    // The counts are fixed here, so adding or removing a row means changing the number as well.
    EXPECT_EQ(AIInspectorTabModel::primaryQuickCommands().size(), 12);
    EXPECT_EQ(AIInspectorTabModel::secondaryQuickCommands().size(), 21);
    EXPECT_EQ(AIInspectorTabModel::phase4Features().size(), 20);
    // The label ends in the single ellipsis character, not in three dots. The index also pins the
    // row's position in the table.
    EXPECT_STREQ(AIInspectorTabModel::secondaryQuickCommands()[17].label, "Edit Like\u2026");
}

TEST_F(AIInspectorTabModelTest, VisibilityTable)
{
    using E = AIInspectorElement;
    Clip v = clip(u"v"_s, 0, 300);
    Clip a = clip(u"a"_s, 300, 30, NLEClipType::audio);
    AIInspectorTabModel& m = open({v, a});
    // Collects the visible elements by running through the enum's numbers. This relies on
    // flexibleSpace being the last value; an element placed after it would not be looked at.
    const auto shown = [&] {
        QSet<E> s;
        for (int e = 0; e <= int(E::flexibleSpace); ++e)
            if (m.isShown(E(e)))
                s.insert(E(e));
        return s;
    };
    // The elements that show without a selection, a graph, a result or a draft. The comparison
    // below is exact, so an element that shows too early fails as much as one that is missing.
    QSet<E> always{E::learningModuleRow, E::commandArea,    E::featureReadiness, E::legacyFootage,
                   E::sceneAnalysis,     E::clipActions,    E::exportReadiness,  E::commandHistory,
                   E::divider,           E::smartFinishing, E::flexibleSpace};
    // Two clips, no graph: no suggestion fires but the creator-style one.
    if (!styles->profiles().isEmpty())
        always.insert(E::proactiveSuggestions);
    EXPECT_EQ(shown(), always);

    // An audio clip does not bring up the tracker section, while a video clip does.
    m.setSelectedClip(a);
    EXPECT_FALSE(m.isShown(E::objectTracker));
    m.setSelectedClip(v);
    EXPECT_TRUE(m.isShown(E::objectTracker));

    // Having a graph is not enough: without tension scores and shots both sections stay hidden.
    PerceptionGraph g = graphWith(0.8, 0.9, 0.9, 0.9, false);
    setGraph(g);
    EXPECT_FALSE(m.isShown(E::pacingAndMood));
    EXPECT_FALSE(m.isShown(E::brollSuggestions));
    g.tensionCurve.scores.append(PerceptionTensionScore{});
    // The shot runs from frame 0 to 90, which is three seconds at the fixture's default of 30
    // frames per second.
    g.shots.append(PerceptionShot{u"s"_s, 0, 90});
    // setGraph() takes its argument by value, so changes to g reach the store only when it is set
    // again.
    setGraph(g);
    EXPECT_TRUE(m.isShown(E::pacingAndMood));
    EXPECT_TRUE(m.isShown(E::brollSuggestions));

    // The last result and the draft come from the store, while the quality and social panels are
    // switched on by flags in the model.
    store->analysis().setLastAIResult(AIEditResult{true, u"Fix"_s, {}, {}, u"ok"_s});
    store->analysis().setPendingAIDraft(AIEditPlan{u"d"_s, u"Draft"_s});
    m.setShowClipQualityPanel(true);
    m.setShowSocialPanel(true);
    for (E e : {E::lastAIResult, E::pendingDraft, E::perClipQuality, E::socialCutdowns})
        EXPECT_TRUE(m.isShown(e)) << int(e);
    EXPECT_EQ(AIInspectorTabModel::sectionTitle(E::pacingAndMood), u"PACING & MOOD"_s);
}

TEST_F(AIInspectorTabModelTest, CheckLinesStatusAndNames)
{
    struct Case {
        const char* name;
        int affected, skipped;
        QStringList lines;
    };
    // The command's name picks the wording and the clip counts fill it in. With one affected and
    // one skipped clip, the name that mentions both loudness and white balance gives two lines,
    // each counting 1 + 1 = 2 clips.
    const Case cases[] = {
        {"Fix Audio Levels", 0, 3, {u"3 clips inspected for audio presence + level"_s}},
        {"Color Relayer", 0, 2, {u"2 clips inspected for color cast"_s, u"2 clips already on their semantic lane"_s}},
        {"Loudness and White Balance",
         1,
         1,
         {u"2 clips inspected for audio presence + level"_s, u"2 clips inspected for color cast"_s}},
        // Clips that were only skipped are said to be skipped, not inspected.
        {"Trim Silences", 0, 2, {u"2 clips skipped"_s}},
        {"Trim Silences", 2, 0, {u"2 clips inspected; none flagged"_s}},
    };
    for (const Case& c : cases) {
        AIEditResult r;
        r.appliedCommandName = QString::fromUtf8(c.name);
        for (int i = 0; i < c.affected; ++i)
            r.affectedClipIDs.append(u"a%1"_s.arg(i));
        for (int i = 0; i < c.skipped; ++i)
            r.skippedClipIDs.append(u"s%1"_s.arg(i));
        EXPECT_EQ(AIInspectorTabModel::passChecklist(r), c.lines) << c.name;
    }
    // The first value says whether the edit succeeded and the third lists the affected clips.
    // Success without such a clip is nothingAffected, and a failure stays failed even when a clip
    // is listed.
    EXPECT_EQ(AIInspectorTabModel::resultStatus({true, {}, {u"a"_s}, {}, {}}), AIResultStatus::applied);
    EXPECT_EQ(AIInspectorTabModel::resultStatus({true, {}, {}, {}, {}}), AIResultStatus::nothingAffected);
    EXPECT_EQ(AIInspectorTabModel::resultStatus({false, {}, {u"a"_s}, {}, {}}), AIResultStatus::failed);
    EXPECT_EQ(AIInspectorTabModel::opName(AIEditOperation(ExportCheckOperation{})), u"Export Check"_s);
    EXPECT_EQ(AIInspectorTabModel::opName(AIEditOperation(BladeOperation{})), u"Blade"_s);
    // Hour, minute and second are single digits so that the padding with zeros shows.
    const QDateTime t(QDate(2026, 1, 2), QTime(7, 5, 9));
    EXPECT_EQ(AIInspectorTabModel::formatTimestamp(t), u"07:05:09"_s);
}

// The readiness examples: all scores 1 with lists, all 0.5 without and with lists,
// and scores out of range.
TEST_F(AIInspectorTabModelTest, ReadinessWorkedValues)
{
    using L = AIPhase4ReadinessLevel;
    struct Case {
        PerceptionGraph graph;
        const char* key;
        double score;
        L level;
        const char* percent;
    };
    // Pacing lies above 1 and audio below 0, and the beats are emptied while the transcript word
    // and the shot stay.
    PerceptionGraph odd = graphWith(1.3, -0.2, 0.9, 0.2, true);
    odd.beats.clear();
    // The rows also bracket the levels: 0.46 is low and 0.485 is check, 0.66 is check and 0.784 is
    // ready. A key that no feature has still gets a score, 0.5 here, instead of an error.
    const Case cases[] = {
        {graphWith(1, 1, 1, 1, true), "smart_shot_scene_segmentation", 0.784, L::ready, "78%"},
        {graphWith(1, 1, 1, 1, true), "auto_broll_insertion_suggestions", 0.79, L::ready, "79%"},
        {graphWith(1, 1, 1, 1, true), "export_readiness_deep_checks", 0.93, L::ready, "93%"},
        {graphWith(1, 1, 1, 1, true), "auto_white_balance_suggestions", 1.0, L::ready, "100%"},
        {graphWith(0.5, 0.5, 0.5, 0.5, false), "audio_cleanup_chain_recommendations", 0.485, L::check, "48%"},
        {graphWith(0.5, 0.5, 0.5, 0.5, false), "smart_shot_scene_segmentation", 0.35, L::low, "35%"},
        {graphWith(0.5, 0.5, 0.5, 0.5, false), "auto_white_balance_suggestions", 0.5, L::check, "50%"},
        {graphWith(0.5, 0.5, 0.5, 0.5, false), "low_quality_clip_warnings", 0.5, L::check, "50%"},
        {graphWith(0.5, 0.5, 0.5, 0.5, false), "no_such_feature", 0.5, L::check, "50%"},
        {graphWith(0.5, 0.5, 0.5, 0.5, true), "auto_title_card_suggestions", 0.66, L::check, "66%"},
        {graphWith(0.5, 0.5, 0.5, 0.5, true), "beat_synced_cut_suggestions", 0.46, L::low, "46%"},
        {odd, "loudness_normalization_recommendations", 0.0175, L::low, "1%"},
        {odd, "cross_shot_color_match_suggestions", 0.882, L::ready, "88%"},
    };
    for (const Case& c : cases) {
        const AIPhase4Readiness r = AIInspectorTabModel::phase4Readiness(c.graph, QString::fromUtf8(c.key));
        // The scores are computed in floating point, so they are compared with a small tolerance.
        EXPECT_NEAR(r.score, c.score, 1e-9) << c.key;
        EXPECT_EQ(r.level, c.level) << c.key;
        // The percentage is cut, not rounded: 0.0175 gives 1%, where rounding would give 2%.
        EXPECT_EQ(AIInspectorTabModel::percentText(r.score), QString::fromUtf8(c.percent)) << c.key;
    }
    // Every feature is ready with perfect scores, and low with no graph at all.
    for (const AIPhase4Feature& f : AIInspectorTabModel::phase4Features()) {
        EXPECT_EQ(AIInspectorTabModel::phase4Readiness(graphWith(1, 1, 1, 1, true), QString::fromUtf8(f.key)).level,
                  L::ready)
            << f.key;
        const AIPhase4Readiness none = AIInspectorTabModel::phase4Readiness(std::nullopt, QString::fromUtf8(f.key));
        EXPECT_EQ(none.level, L::low);
        EXPECT_EQ(none.score, 0);
    }
    // Scores that are not numbers are held to the range, never outside it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const AIPhase4Feature& f : AIInspectorTabModel::phase4Features()) {
        const double s =
            AIInspectorTabModel::phase4Readiness(graphWith(nan, nan, -5, 1e300, false), QString::fromUtf8(f.key)).score;
        // Both comparisons are false for NaN, so a NaN that came through would fail here too.
        EXPECT_TRUE(s >= 0 && s <= 1) << f.key;
    }
}

TEST_F(AIInspectorTabModelTest, LegacyBundlesNeedAClipUnlessThereIsNoTimeline)
{
    Clip gap = clip(u"g"_s, 0, 30, NLEClipType::gap);
    // A gap does not count as a clip, so a storyline that holds nothing else leaves the bundles
    // disabled.
    EXPECT_FALSE(open({gap}).legacyBundlesEnabled());
    // The list type is spelled out to choose the overload that builds a timeline without clips;
    // std::nullopt below chooses the one with no project at all.
    EXPECT_FALSE(open(QList<Clip>{}).legacyBundlesEnabled());
    // The selection is set on the store of the last open(), whose storyline is empty. A selected
    // id is enough to enable the bundles there.
    store->setSelectedClipIDs({u"g"_s});
    EXPECT_TRUE(model->legacyBundlesEnabled());
    EXPECT_TRUE(open(std::nullopt).legacyBundlesEnabled());
    EXPECT_TRUE(open({clip(u"a"_s, 0, 30)}).legacyBundlesEnabled());
}

} // namespace
} // namespace oryn
