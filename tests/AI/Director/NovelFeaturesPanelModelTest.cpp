/*
 * Tests the panel model, which turns the hub's state into texts, colours and rows. The first three
 * tests call its static formatting functions with boundary values. The others use a fixture with a
 * real hub, editor and engines: a run goes from the model to the hub to an engine, and the outcome
 * is read back through the model. Some runs end inside the call, one is held open by a stubbed
 * service, and the ghost simulation has to be waited for.
 */
#include "AI/Director/NovelFeaturesPanelModel.h"
#include "AI/Director/NovelFeatureEngineSet.h"

#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/CollaborativeAIDirectionEngine.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/EditLikeThisVideoServices.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/GhostPersona.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/NovelFeaturesStore.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/RetentionRiskWithFix.h"
#include "AI/Director/VersionArchaeologyEngine.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/CodableValue.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"

#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using F = NovelFeatureID;
using Model = NovelFeaturesPanelModel;

TEST(NovelFeaturesPanelBands, ScoresReadAsTruncatedPercentagesInTheirBand)
{
    struct Case {
        double score;
        const char* text;
        QColor color;
    };
    // The text truncates the percentage while the colour is picked from the raw score. 0.29 times
    // 100 is slightly under 29 in binary floating point and reads 28%; 0.7 and 0.7001 both read
    // 70%, but only the second is above the green bound. Scores that are not finite, or too large
    // once multiplied, read as a dash: -1e17 becomes -1e19, which no 64-bit integer holds. They
    // still get a colour, and NaN ends in red.
    const Case cases[] = {
        {0.7, "70%", ZODColor::orange()},
        {0.4, "40%", ZODColor::red()},
        {0.7001, "70%", ZODColor::green()},
        {0.716, "71%", ZODColor::green()},
        {0.29, "28%", ZODColor::red()},
        {0.57, "56%", ZODColor::orange()},
        {0.0, "0%", ZODColor::red()},
        {1.0, "100%", ZODColor::green()},
        {1.25, "125%", ZODColor::green()},
        {-0.05, "-5%", ZODColor::red()},
        {0.996, "99%", ZODColor::green()},
        {std::numeric_limits<double>::quiet_NaN(), "—", ZODColor::red()},
        {std::numeric_limits<double>::infinity(), "—", ZODColor::green()},
        {1e300, "—", ZODColor::green()},
        {-1e17, "—", ZODColor::red()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(Model::percentText(c.score), QString::fromUtf8(c.text));
        EXPECT_EQ(Model::scoreColor(c.score), c.color);
    }
}

TEST(NovelFeaturesPanelBands, EachDetailsThresholds)
{
    // Each pair sits on a bound and just past it. The bound belongs to the lower side: attention
    // of exactly 0.5 is still red, while a deviation of 0.15 and an allocation of 0.85 are still
    // green.
    EXPECT_EQ(Model::attentionColor(0.5), ZODColor::red());
    EXPECT_EQ(Model::attentionColor(0.51), ZODColor::green());
    EXPECT_EQ(Model::deviationColor(0.15), ZODColor::green());
    EXPECT_EQ(Model::deviationColor(0.1501), ZODColor::red());
    EXPECT_EQ(Model::allocationColor(0.85), ZODColor::green());
    EXPECT_EQ(Model::allocationColor(0.86), ZODColor::orange());

    struct Sigma {
        double sigma;
        QColor icon;
        const char* badge;
    };
    // Both bounds are exclusive: 3.0 is still orange and 2.0 still green without a badge. The
    // decision uses the unrounded value, so 2.04 gets a badge although it prints as 2.0σ. The
    // printed number is capped, which keeps 1e9 at 999.9σ, and NaN counts as no deviation.
    const Sigma sigmas[] = {
        {3.4, ZODColor::red(), "3.4σ"},   {2.5, ZODColor::orange(), "2.5σ"},     {3.0, ZODColor::orange(), "3.0σ"},
        {2.0, ZODColor::green(), ""},     {0.3, ZODColor::green(), ""},          {2.04, ZODColor::orange(), "2.0σ"},
        {1e9, ZODColor::red(), "999.9σ"}, {std::nan(""), ZODColor::green(), ""},
    };
    for (const Sigma& s : sigmas) {
        SCOPED_TRACE(s.sigma);
        EXPECT_EQ(Model::sigmaColor(s.sigma), s.icon);
        EXPECT_EQ(Model::sigmaBadge(s.sigma), QString::fromUtf8(s.badge));
    }

    struct Risk {
        double severity;
        bool applied;
        QColor color;
        const char* text;
    };
    // Severity is rounded, unlike the truncated scores above, so 0.126 reads 13% and not 12%. An
    // applied fix turns the row green whatever its severity: 0.9 would otherwise be past the red
    // bound of 0.75. NaN fails that comparison and stays orange.
    const Risk risks[] = {{0.76, false, ZODColor::red(), "76%"},
                          {0.75, false, ZODColor::orange(), "75%"},
                          {0.126, false, ZODColor::orange(), "13%"},
                          {0.9, true, ZODColor::green(), "90%"},
                          {std::nan(""), false, ZODColor::orange(), "—"}};
    for (const Risk& r : risks) {
        SCOPED_TRACE(r.severity);
        RetentionRiskWithFix entry;
        entry.risk.severity = r.severity;
        entry.isApplied = r.applied;
        EXPECT_EQ(Model::riskColor(entry), r.color);
        EXPECT_EQ(Model::severityText(r.severity), QString::fromUtf8(r.text));
    }

    // The line appears just for a lift above zero, tested on the fraction before formatting. That
    // is why 0.0004, or 0.04%, still gives a line that reads +0.0%.
    EXPECT_EQ(Model::liftLine(0), QString());
    EXPECT_EQ(Model::liftLine(-0.2), QString());
    EXPECT_EQ(Model::liftLine(std::nan("")), QString());
    EXPECT_EQ(Model::liftLine(0.0004), u"Projected lift: +0.0%");
    EXPECT_EQ(Model::liftLine(0.052), u"Projected lift: +5.2%");
}

TEST(NovelFeaturesPanelBands, PersonaColoursAndParameterTexts)
{
    // Surrounding whitespace and repeated hash signs are dropped and letter case does not matter.
    // What is left must be a usable hex colour; "zz" and an eleven-digit string both fall back to
    // black.
    EXPECT_EQ(Model::personaColor(QStringLiteral("#E2A96B")), QColor(0xE2, 0xA9, 0x6B));
    EXPECT_EQ(Model::personaColor(QStringLiteral(" #e2a96b\n")), QColor(0xE2, 0xA9, 0x6B));
    EXPECT_EQ(Model::personaColor(QStringLiteral("##00ff00")), QColor(0, 255, 0));
    for (const char* none : {"", "#", "zz", "#12345678901"})
        EXPECT_EQ(Model::personaColor(QString::fromLatin1(none)), QColor(0, 0, 0)) << none;

    // A whole number keeps its decimal, so 12.0 does not shrink to "12". Booleans print as words
    // and strings pass through unchanged.
    EXPECT_EQ(Model::parameterText(CodableValue(12.0)), u"12.0");
    EXPECT_EQ(Model::parameterText(CodableValue(3.0)), u"3.0");
    EXPECT_EQ(Model::parameterText(CodableValue(0.45)), u"0.45");
    EXPECT_EQ(Model::parameterText(CodableValue(true)), u"true");
    EXPECT_EQ(Model::parameterText(CodableValue(false)), u"false");
    EXPECT_EQ(Model::parameterText(CodableValue(QStringLiteral("warm"))), u"warm");
    EXPECT_EQ(Model::parameterText(CodableValue(std::numeric_limits<double>::infinity())), u"inf");
}

// The engines come in as a base class, so they exist before the hub that is given their addresses
// and are destroyed after it.
class NovelFeaturesPanelModelTest : public test::StoreTest, protected test::NovelFeatureEngineSet {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        hub = std::make_unique<NovelFeaturesStore>(engines());
        editor =
            makeStore(test::project({test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("A"), 0, 600)})}));
        model = std::make_unique<Model>(*hub, editor.get());
    }

    // Declaration order matters here: members are destroyed in reverse, so the model goes first,
    // while the hub and editor it was built on still exist.
    std::unique_ptr<NovelFeaturesStore> hub;
    std::unique_ptr<EditorStore> editor;
    std::unique_ptr<Model> model;
};

TEST_F(NovelFeaturesPanelModelTest, TheFilterShowsItsTierInCatalogueOrder)
{
    struct Case {
        std::optional<int> tier;
        QList<F> features;
    };
    const Case cases[] = {
        {std::nullopt, NovelFeatureCatalogue::all()},
        {1, {F::ghostCursor, F::editLikeThis, F::retentionOptimizer}},
        {2, {F::emotionalArc, F::narrativeIntel, F::creatorFingerprint}},
        {3, {F::energyBudget, F::localization, F::versionArchaeology, F::collaborativeAI}},
    };
    QSignalSpy changed(model.get(), &Model::changed);
    for (const Case& c : cases) {
        model->setFilterTier(c.tier);
        EXPECT_EQ(model->visibleFeatures(), c.features);
    }
    // The loop ended on tier 3, so the count is taken with that tier chosen and the repeated call
    // must not add a signal.
    const int before = changed.count();
    model->setFilterTier(3);
    EXPECT_EQ(changed.count(), before) << "choosing the chosen pill again changes nothing";
    // Opening a feature changes the hub's selection and leaves the model's filter where it was.
    model->open(F::localization);
    EXPECT_EQ(hub->selectedFeature(), F::localization);
    EXPECT_EQ(model->filterTier(), 3);
}

TEST_F(NovelFeaturesPanelModelTest, StatusCardsAndRunButtonFollowTheRun)
{
    EXPECT_EQ(model->status(), (Model::StatusLook{QString(), ZODColor::textSecond(), false}));
    // No address has been set on the new hub, so this run is refused inside the call.
    model->run(F::editLikeThis);
    EXPECT_EQ(model->status(), (Model::StatusLook{QStringLiteral("Paste a YouTube URL first"), ZODColor::red(), false}))
        << "a refusal reads in red, not in the success colour";
    // The green outline marks the feature last run, and a run refused for a missing address
    // counts. The ghost card was not run and keeps the soft border.
    EXPECT_EQ(model->card(F::editLikeThis).outline, ZODColor::green());
    EXPECT_DOUBLE_EQ(model->card(F::editLikeThis).outlineOpacity, 0.4);
    EXPECT_EQ(model->card(F::ghostCursor).outline, ZODColor::borderSoft());

    // Taking a snapshot finishes inside the call, so the result can be checked at once. The
    // outline then moves here from the edit card.
    model->run(F::versionArchaeology);
    EXPECT_EQ(model->status(), (Model::StatusLook{QStringLiteral("Version Diff complete"), ZODColor::green(), false}));
    EXPECT_EQ(versions.snapshots().size(), 1) << "the run read the session's timeline";
    EXPECT_EQ(model->card(F::editLikeThis).outline, ZODColor::borderSoft());

    // A run that waits on its service: the running feature's button spins, every
    // other feature's is dimmed and disabled.
    EditLikeThisVideoServices::ResolveDone pending;
    EditLikeThisVideoServices services;
    // Keeps the callback without calling it, which holds the run open until the test calls pending
    // itself.
    services.resolveURL = [&pending](const QString&, QObject*, EditLikeThisVideoServices::ResolveDone done) {
        pending = std::move(done);
    };
    // Answers at once with no style, so the run fails as soon as the address is resolved. The text
    // from lastError below then becomes the status "Failed: no style".
    services.analyzeStyleDNA = [](const QString&, QObject*, EditLikeThisVideoServices::StyleDNADone done) {
        done(std::nullopt);
    };
    services.applyStyleDNA = [](const RemoteStyleDNA&) {};
    services.lastError = [] { return std::optional<QString>(QStringLiteral("no style")); };
    services.installPlan = [](const ProductionPlan&, const QString&) {};
    editLike.setServices(std::move(services));
    // A single space counts as an address here, so the run gets past the hub's check and reaches
    // the stub above.
    hub->setEditLikeURL(QStringLiteral(" "));
    model->run(F::editLikeThis);
    ASSERT_TRUE(hub->isProcessing());
    EXPECT_EQ(model->status().color, ZODColor::aiPurple());
    EXPECT_TRUE(model->status().spinner);
    EXPECT_EQ(model->runButton(F::editLikeThis), (Model::RunButtonLook{QStringLiteral("Running"), true, false, 0.5}));
    EXPECT_EQ(model->runButton(F::ghostCursor), (Model::RunButtonLook{QStringLiteral("Run"), false, false, 0.5}));
    EXPECT_EQ(model->editLikeMessageColor(), ZODColor::orange());
    ASSERT_TRUE(pending);
    // Resumes the held run. The analysis stub answers inside this call and the failure travels
    // back to the hub before it returns, so there is nothing to wait for.
    pending(QStringLiteral("UC1"));
    EXPECT_FALSE(hub->isProcessing());
    EXPECT_EQ(model->status().text, u"Failed: no style");
    EXPECT_EQ(model->status().color, ZODColor::red());
    EXPECT_EQ(model->runButton(F::editLikeThis), (Model::RunButtonLook{QStringLiteral("Run"), false, true, 1.0}));
    EXPECT_EQ(model->editLikeMessageColor(), ZODColor::red()) << "the engine's failure line reads in red";
    EXPECT_TRUE(model->styleParameterRows().isEmpty()) << "a failed request shows no style DNA";
}

TEST_F(NovelFeaturesPanelModelTest, RowsBeforeAnyAnalysis)
{
    const QList<Model::ChannelRow> channels = model->channelRows();
    // Stops the test on a wrong count, since first() and last() below need a filled list.
    ASSERT_EQ(channels.size(), 6);
    EXPECT_EQ(channels.first().label, u"Curiosity");
    EXPECT_EQ(channels.last().label, u"Empathy");
    for (const Model::ChannelRow& row : channels) {
        EXPECT_DOUBLE_EQ(row.current, 0.5);
        EXPECT_EQ(row.percent, u"50%");
        // The bar colour depends on the distance to the channel's target, not on the current value
        // alone. All channels start at 0.5, yet their colours may differ.
        EXPECT_EQ(row.barColor, Model::deviationColor(std::abs(0.5 - row.target)));
    }

    const QList<Model::PersonaRow> personas = model->personaRows();
    ASSERT_EQ(personas.size(), GhostPersona::builtInPersonas().size());
    EXPECT_EQ(personas.first().name, u"Speed Watcher");
    EXPECT_EQ(personas.first().icon, u"hare");
    EXPECT_EQ(personas.first().color, QColor(0xE2, 0xA9, 0x6B));
    for (const Model::PersonaRow& row : personas) {
        // An absent value, not zero, stands for "not analysed yet", so the panel can tell it from
        // a persona who has lost interest.
        EXPECT_FALSE(row.attention.has_value()) << "no canned attention before an analysis";
        EXPECT_TRUE(row.dropText.isEmpty());
    }

    struct Allocation {
        const char* range;
        const char* percent;
        QColor color;
    };
    // The six ranges join up from 0% to 100%. Only 90% and 95% exceed the 0.85 bound of
    // allocationColor, so just those two bars are orange.
    const Allocation allocations[] = {{"0%–10%", "90%", ZODColor::orange()},  {"10%–25%", "50%", ZODColor::green()},
                                      {"25%–50%", "60%", ZODColor::green()},  {"50%–70%", "75%", ZODColor::green()},
                                      {"70%–85%", "95%", ZODColor::orange()}, {"85%–100%", "40%", ZODColor::green()}};
    const QList<Model::AllocationRow> rows = model->allocationRows();
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i].range, QString::fromUtf8(allocations[i].range));
        EXPECT_EQ(rows[i].percent, QString::fromUtf8(allocations[i].percent));
        EXPECT_EQ(rows[i].barColor, allocations[i].color);
    }
    EXPECT_DOUBLE_EQ(model->energyCompliance(), 0.85);
    EXPECT_EQ(model->fixedCountText(), u"0/0 fixed");
    EXPECT_TRUE(model->liftText().isEmpty());
    EXPECT_TRUE(model->deviationRows().isEmpty());
    EXPECT_TRUE(model->styleParameterRows().isEmpty());
}

TEST_F(NovelFeaturesPanelModelTest, GhostAttentionIsTheSimulatedValueAtThePlayhead)
{
    PerceptionGraph graph;
    // Ten lively seconds, then ten dull minutes.
    for (int i = 0; i < 11; ++i) {
        PerceptionShot shot;
        shot.startFrame = i * 30;
        // The first ten shots cover frames 0 to 300 in steps of 30. The eleventh starts at 300 and
        // runs to frame 18000 with no motion or subject, long enough for the drop expected at the
        // end of the test.
        shot.endFrame = i < 10 ? i * 30 + 30 : 30 * 600;
        shot.motionLevel = i < 10 ? 0.8 : 0.0;
        shot.subjectDensity = i < 10 ? 0.7 : 0.0;
        graph.shots << shot;
    }
    // The graph must be in the session before the run starts, as the hub refuses this feature
    // without one.
    editor->analysis().setPerceptionGraph(graph);
    model->run(F::ghostCursor);
    // The signal can come before the run is over, so each wake-up checks isProcessing again. The
    // limit of 600000 ms, ten minutes, applies to each wait and not to the run as a whole.
    QSignalSpy changed(hub.get(), &NovelFeaturesStore::changed);
    while (hub->isProcessing())
        ASSERT_TRUE(changed.wait(600'000));
    ASSERT_EQ(hub->statusMessage(), u"Audience Ghosts complete");
    const QString first = GhostPersona::builtInPersonas().first().id;
    const auto& samples = ghosts.ghostStates().value(first);
    ASSERT_GE(samples.size(), 2);

    // The playhead is put on frames that were sampled, the first and the last, so the expected
    // value is a stored one and needs no interpolation.
    for (const qint64 frame : {samples.first().frame, samples.last().frame}) {
        editor->seek(frame);
        // Rows are built for the playhead's current position, so they have to be fetched again
        // after each seek.
        const Model::PersonaRow row = model->personaRows().first();
        ASSERT_TRUE(row.attention.has_value());
        // The frame was taken from this same list, so the search finds an entry and the iterator
        // can be dereferenced without a check.
        const auto it =
            std::find_if(samples.cbegin(), samples.cend(), [frame](const auto& s) { return s.frame == frame; });
        // The model limits attention to 0 to 1, so the engine's raw value is clamped the same way
        // before comparing.
        EXPECT_DOUBLE_EQ(*row.attention, std::clamp(it->attention, 0.0, 1.0)) << frame;
        EXPECT_EQ(row.barColor, Model::attentionColor(*row.attention));
    }
    // The loop would also pass if no persona had a drop, with every text empty. This flag makes
    // sure at least one real drop text was compared.
    bool anyDrop = false;
    for (const Model::PersonaRow& row : model->personaRows()) {
        const auto drop = hub->predictedDropFrame(row.id);
        EXPECT_EQ(row.dropText, drop ? QStringLiteral("@%1f").arg(*drop) : QString());
        anyDrop = anyDrop || drop.has_value();
    }
    EXPECT_TRUE(anyDrop) << "a cut that goes static loses some viewers";
}

} // namespace
} // namespace oryn
