/*
 * Checks how retention risks turn into proposed repairs, and how corpus drop-off curves are looked
 * up and stored. fixFor is tested alone on hand-made risks; it picks an action, a text, a list of
 * edits and a lift that scales with severity. analyzeAndProposeFixes is then run on small shot
 * graphs, where it finds risks, pairs them with fixes, sums the lifts and signals the changes. The
 * corpus tests need no optimizer: they compare short generated curves and pass them through JSON.
 */
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/RetentionCorpusFeatures.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using A = RetentionFixAction;
using R = RetentionRiskReason;
namespace K = AIEditKinds;

// Builds a shot with middling motion and density, so that a test only states what it wants to
// stand out. Positions are frames; what they mean in seconds depends on the frame rate given to
// the analysis.
PerceptionShot shot(qint64 start, qint64 end, double motion = 0.5, double density = 0.5)
{
    PerceptionShot s;
    s.startFrame = start;
    s.endFrame = end;
    s.motionLevel = motion;
    s.subjectDensity = density;
    s.lipSyncFlag = PerceptionLipSyncFlag::audioNoTalker;
    return s;
}

// Takes the list by value and moves it in; everything else in the graph keeps its default.
PerceptionGraph graphOf(QList<PerceptionShot> shots)
{
    PerceptionGraph graph;
    graph.shots = std::move(shots);
    return graph;
}

// The default span of 30 frames is one second at the 30 fps used by most callers here. fixFor gets
// its input from this alone, with no graph behind it.
RetentionRisk risk(R reason, double severity, qint64 start = 0, qint64 end = 30)
{
    return {QStringLiteral("r"), start, end, severity, reason};
}

TEST(RetentionOptimizer, EachRiskKindGetsItsRepairAndEdits)
{
    // One row per risk kind. The lift is severity times factor, so pacingDrop at 0.7 gives 0.7 *
    // 0.08 = 0.056.
    struct Row {
        R reason;
        A action;
        double factor;
        const char* opening;
        QList<qsizetype> editCases;
    };
    // Identifies an edit by which alternative it holds, ignoring its payload. That is why
    // default-built edits are good enough as references below.
    const auto index = [](const AIEditType& e) { return e.caseIndex(); };
    const qsizetype bRoll = index({K::InsertBRoll{}});
    const qsizetype music = index({K::AddMusicTrack{}});
    const qsizetype lowerThirds = index({K::AutoLowerThirds{}});
    const qsizetype title = index({K::AddTitleMotion{}});
    const qsizetype transition = index({K::SetTransition{}});
    // Order inside editCases matters: postHookDrop must propose the transition before the B-roll.
    const QList<Row> rows{
        {R::pacingDrop, A::tightenPacing, 0.08, "Pacing drops significantly — add cuts", {bRoll}},
        {R::silenceGap, A::addAmbient, 0.05, "Extended silence — add ambient sound", {music}},
        {R::noSubject, A::insertBRoll, 0.06, "No clear subject focus — insert B-roll", {bRoll, lowerThirds}},
        {R::staticFrame, A::addMotionGraphic, 0.04, "Low visual change — add a motion graphic", {title}},
        {R::postHookDrop, A::addTransition, 0.1, "Energy drops after the hook — add a transition", {transition, bRoll}},
        {R::longMonologue, A::insertCutaway, 0.07, "Extended talking without visual variety", {bRoll}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rawValue(row.reason).toStdString());
        const RetentionFix fix = PredictiveRetentionOptimizer::fixFor(risk(row.reason, 0.7), 30);
        EXPECT_EQ(fix.action, row.action);
        EXPECT_DOUBLE_EQ(fix.estimatedRetentionLift, 0.7 * row.factor);
        // Only the opening is compared, as the texts run on. It is decoded as UTF-8 because the
        // dashes are not ASCII.
        EXPECT_TRUE(fix.description.startsWith(QString::fromUtf8(row.opening))) << fix.description.toStdString();
        QList<qsizetype> cases;
        for (const AIEditType& edit : fix.intents)
            cases.append(edit.caseIndex());
        EXPECT_EQ(cases, row.editCases);
        // The fix asks for B-roll without choosing footage or clips, so both lists must be empty
        // in whichever rows contain this edit.
        for (const AIEditType& edit : fix.intents)
            if (const auto* b = edit.as<K::InsertBRoll>()) {
                EXPECT_TRUE(b->sourceAssetIDs.isEmpty());
                EXPECT_TRUE(b->overDialogueClipIDs.isEmpty());
            }
    }
    // The one row checked in full, with the transition's values and the complete description.
    const RetentionFix hook = PredictiveRetentionOptimizer::fixFor(risk(R::postHookDrop, 0.7), 30);
    EXPECT_EQ(*hook.intents[0].as<K::SetTransition>(), (K::SetTransition{QString(), QStringLiteral("flash"), 8}));
    EXPECT_EQ(hook.description,
              QStringLiteral("Energy drops after the hook — add a transition bridge to maintain "
                             "momentum into the main content."));
}

TEST(RetentionOptimizer, EditParametersComeFromTheRiskAtASafeFrameRate)
{
    // The risk spans frames 300 to 390, which is 90 frames. At 30 fps that is 3 seconds; a rate of
    // zero, below zero or NaN is replaced by 1, giving 90 seconds instead of an infinite or
    // negative length.
    struct Row {
        double fps;
        double seconds;
    };
    for (const Row& row : QList<Row>{{30, 3}, {0, 90}, {-5, 90}, {std::numeric_limits<double>::quiet_NaN(), 90}}) {
        const RetentionFix fix = PredictiveRetentionOptimizer::fixFor(risk(R::silenceGap, 0.5, 300, 390), row.fps);
        // The size and the pointer are asserted because the lines after them index the list and
        // dereference the result; as() gives null when the edit holds another alternative.
        ASSERT_EQ(fix.intents.size(), 1);
        const auto* music = fix.intents[0].as<K::AddMusicTrack>();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->mood, QStringLiteral("ambient"));
        EXPECT_DOUBLE_EQ(music->energyLevel, 0.2);
        EXPECT_DOUBLE_EQ(music->durationSeconds, row.seconds) << row.fps;
    }
    const RetentionFix still = PredictiveRetentionOptimizer::fixFor(risk(R::staticFrame, 0.5, 1200, 1400), 30);
    ASSERT_EQ(still.intents.size(), 1);
    const auto* title = still.intents[0].as<K::AddTitleMotion>();
    ASSERT_NE(title, nullptr);
    // The title is placed at the first frame of the risk, not in its middle.
    EXPECT_EQ(title->atFrame, 1200);
    EXPECT_EQ(title->config,
              (QMap<QString, QString>{{QStringLiteral("template"), QStringLiteral("callout")},
                                      {QStringLiteral("text"), QStringLiteral("Key Point")}}));
    // A severity that is not a number promises nothing.
    EXPECT_EQ(PredictiveRetentionOptimizer::fixFor(risk(R::pacingDrop, std::numeric_limits<double>::quiet_NaN()), 30)
                  .estimatedRetentionLift,
              0.0);
}

TEST(RetentionOptimizer, TheProjectedLiftIsThePlainSumOfTheLifts)
{
    // Worked out: 1 * 0.08 + 1 * 0.1 + 0.5 * 0.04 = 0.2. The sum is neither weighted nor capped,
    // and the tolerance is there because these decimals have no exact binary form.
    const double sum = PredictiveRetentionOptimizer::fixFor(risk(R::pacingDrop, 1), 30).estimatedRetentionLift
        + PredictiveRetentionOptimizer::fixFor(risk(R::postHookDrop, 1), 30).estimatedRetentionLift
        + PredictiveRetentionOptimizer::fixFor(risk(R::staticFrame, 0.5), 30).estimatedRetentionLift;
    EXPECT_NEAR(sum, 0.2, 1e-12);
}

TEST(RetentionOptimizer, AnalysisPairsTheLearnersRisksInOrderAndSumsTheirLifts)
{
    // Fast opening shots, then a slow one 40 s in: the learner sees an energy drop
    // after the hook (severity 0.7), and a silent three-second stretch later.
    PerceptionShot silent = shot(1500, 1590);
    silent.audioPresent = true;
    silent.audioRMS = -50;
    // At 30 fps the slow shot starts at 1200 / 30 = 40 seconds. Its motion falls from 0.9 to 0.1,
    // which produces the drop after the hook.
    const PerceptionGraph graph = graphOf({shot(0, 300, 0.9), shot(300, 900, 0.9), shot(1200, 1300, 0.1), silent});
    PredictiveRetentionOptimizer optimizer;
    QStringList order;
    // Connected before the analysis, as signals sent earlier would be missed. Both lambdas write
    // to one list, so it records the order between the two signals.
    QObject::connect(&optimizer, &PredictiveRetentionOptimizer::risksChanged,
                     [&] { order << QStringLiteral("risks"); });
    QObject::connect(&optimizer, &PredictiveRetentionOptimizer::projectedRetentionLiftChanged,
                     [&] { order << QStringLiteral("lift"); });
    optimizer.analyzeAndProposeFixes(graph, 30, std::nullopt);
    // Comparing the whole list also proves that each signal came exactly once. Changing the
    // emission order breaks this.
    EXPECT_EQ(order, (QStringList{QStringLiteral("risks"), QStringLiteral("lift")}));
    ASSERT_EQ(optimizer.risks().size(), 2);
    // hook and gap are read only before the second analysis below, which replaces the risks.
    const RetentionRiskWithFix& hook = optimizer.risks()[0];
    EXPECT_EQ(hook.risk.reason, R::postHookDrop);
    EXPECT_EQ(hook.fix.action, A::addTransition);
    EXPECT_DOUBLE_EQ(hook.fix.estimatedRetentionLift, 0.7 * 0.1);
    EXPECT_EQ(hook.fix.intents.size(), 2);
    // A proposal starts out unapplied and without a result message; analysing does not carry out
    // any edit.
    EXPECT_FALSE(hook.isApplied);
    EXPECT_FALSE(hook.resultMessage.has_value());
    const RetentionRiskWithFix& gap = optimizer.risks()[1];
    EXPECT_EQ(gap.risk.reason, R::silenceGap);
    EXPECT_DOUBLE_EQ(gap.fix.intents[0].as<K::AddMusicTrack>()->durationSeconds, 3);
    // Ids must differ so that one entry can be told from another.
    EXPECT_NE(hook.id, gap.id);
    // The total is 0.7 * 0.1 = 0.07 for the hook plus the lift of the silence.
    EXPECT_DOUBLE_EQ(optimizer.projectedRetentionLift(),
                     hook.fix.estimatedRetentionLift + gap.fix.estimatedRetentionLift);

    // At a frame rate of 0 the same silence lasts 90 seconds.
    optimizer.analyzeAndProposeFixes(graphOf({shot(0, 300), silent, shot(1600, 1610)}), 0, std::nullopt);
    // Other risks may be found at this frame rate, so the gap is searched for by reason and start
    // frame. Without the flag the test would pass even if no gap turned up.
    bool sawGap = false;
    for (const auto& entry : optimizer.risks())
        if (entry.risk.reason == R::silenceGap && entry.risk.startFrame == 1500) {
            sawGap = true;
            EXPECT_DOUBLE_EQ(entry.fix.intents[0].as<K::AddMusicTrack>()->durationSeconds, 90);
        }
    EXPECT_TRUE(sawGap);
}

TEST(RetentionOptimizer, TooFewOrOddShotsGiveNoRisksAndAZeroLift)
{
    // The first analysis must find something; otherwise the empty lists below would only show the
    // initial state and not that old risks are cleared.
    PredictiveRetentionOptimizer optimizer;
    PerceptionShot silent = shot(1500, 1590);
    silent.audioPresent = true;
    silent.audioRMS = -50;
    optimizer.analyzeAndProposeFixes(graphOf({shot(0, 300), silent, shot(1600, 1610)}), 30, std::nullopt);
    ASSERT_FALSE(optimizer.risks().isEmpty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ends before it starts and has NaN for motion and density, and for loudness on the next line,
    // so no comparison against a threshold can hold.
    PerceptionShot odd = shot(900, 100, nan, nan);
    odd.audioRMS = nan;
    // No shots, too few shots, and three unusable ones. The pair contains the same silent shot
    // that gave a risk among three above.
    for (const PerceptionGraph& graph : {graphOf({}), graphOf({shot(0, 30), silent}), graphOf({odd, odd, odd})}) {
        // A new spy per graph starts counting at zero. No fix was applied, so the count stays 0
        // and its signal must stay quiet.
        QSignalSpy fixes(&optimizer, &PredictiveRetentionOptimizer::fixesAppliedChanged);
        optimizer.analyzeAndProposeFixes(graph, nan, std::nullopt);
        EXPECT_TRUE(optimizer.risks().isEmpty());
        EXPECT_EQ(optimizer.projectedRetentionLift(), 0.0);
        EXPECT_EQ(optimizer.fixesApplied(), 0);
        EXPECT_FALSE(optimizer.isOptimizing());
        EXPECT_EQ(fixes.count(), 0);
    }
}

TEST(RetentionOptimizer, FixActionsAreListedInDeclarationOrder)
{
    // Pins both the order of the enum and its raw texts, so reordering or renaming a case shows up
    // here.
    QStringList names;
    for (const auto& c : EnumTraits<A>::cases)
        names << rawValue(c.value);
    EXPECT_EQ(names,
              (QStringList{"Add Cut", "Insert B-Roll", "Add Ambient Audio", "Insert Cutaway", "Add Transition",
                           "Tighten Pacing", "Add Motion Graphic", "Boost Audio"}));
}

// Makes n values rising by 0.01, so curve(10, 0.5) runs from 0.50 to 0.59. The same arguments give
// bit-identical doubles, which lets the tests compare lists exactly.
QList<double> curve(int n, double first)
{
    QList<double> values;
    for (int i = 0; i < n; ++i)
        values.append(first + i * 0.01);
    return values;
}

TEST(RetentionCorpus, CurvesAreLookedUpByLowerCaseNicheWithTheirFallbacks)
{
    // The start values tell the curves apart: 0.5 is the global one, 0.1 gaming. Cooking has 9
    // points, one short of the ten a decile curve needs.
    RetentionCorpusFeatures corpus{QStringLiteral("1"), QStringLiteral("2026-12-01T00:00:00Z"), 40, curve(10, 0.5),
                                   QMap<QString, QList<double>>{{QStringLiteral("gaming"), curve(10, 0.1)},
                                                                {QStringLiteral("cooking"), curve(9, 0.2)}}};
    struct Row {
        std::optional<QString> niche;
        std::optional<QList<double>> expected;
    };
    // The fallback depends on whether the niche is present, not on whether it is usable. Travel
    // has no entry and gets the global curve; cooking has a malformed one and gets nothing.
    const QList<Row> rows{
        {QStringLiteral("GaMing"), curve(10, 0.1)},
        {QStringLiteral("cooking"), std::nullopt},
        {QStringLiteral("travel"), curve(10, 0.5)},
        {QString(), curve(10, 0.5)},
        {std::nullopt, curve(10, 0.5)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(corpus.dropOffCurve(row.niche), row.expected) << row.niche.value_or("(none)").toStdString();
    // The global curve is held to ten points too: with 11, travel has no curve left to fall back
    // on.
    corpus.globalDropOffByDecile = curve(11, 0.5);
    EXPECT_EQ(corpus.dropOffCurve(QStringLiteral("travel")), std::nullopt);
    // Without the niche map gaming goes to the global curve, which still has 11 points, so the
    // answer is again none.
    corpus.perNicheDropOffByDecile.reset();
    EXPECT_EQ(corpus.dropOffCurve(QStringLiteral("gaming")), std::nullopt);
}

TEST(RetentionCorpus, AbsentCurvesAreLeftOutAndTheRestIsRequired)
{
    const RetentionCorpusFeatures bare{QStringLiteral("1"), QStringLiteral("2026-12-01T00:00:00Z"), 3, {}, {}};
    // An absent curve leaves its key out instead of writing null or an empty list, and reading
    // must accept that.
    const Json written = toJson(bare);
    EXPECT_FALSE(written.contains("globalDropOffByDecile"));
    EXPECT_FALSE(written.contains("perNicheDropOffByDecile"));
    RetentionCorpusFeatures back;
    ASSERT_TRUE(fromJson(written, back));
    EXPECT_EQ(back, bare);

    const RetentionCorpusFeatures full{QStringLiteral("1"), QStringLiteral("x"), 3, curve(10, 0.3),
                                       QMap<QString, QList<double>>{{QStringLiteral("gaming"), curve(10, 0.1)}}};
    ASSERT_TRUE(fromJson(toJson(full), back));
    EXPECT_EQ(back, full);
    // Equal values must hash alike, or a QHash or QSet would fail to find them.
    EXPECT_EQ(qHash(back), qHash(full));
    for (const char* key : {"schemaVersion", "analyzedAtISO", "sampleVideoCount"}) {
        // Starts again from the full record for each key, so a refusal can only come from the one
        // key removed.
        Json missing = toJson(full);
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }
}

} // namespace
} // namespace oryn
