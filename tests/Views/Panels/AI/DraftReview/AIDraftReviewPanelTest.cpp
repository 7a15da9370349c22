// The draft review card and the consent sheet as a person uses them: rows
// skipped with their own buttons, the decision reported to a real style
// profiler before the host hears it, and the consent sheet's answers going
// through the gate that holds the first AI command.

#include "AI/Controls/AIConsentGate.h"
#include "AI/Provider/AILearningConsentState.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/UserStyleProfiler.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/Consent/ORYNAIConsentSheet.h"
#include "Views/Panels/AI/DraftReview/AIOpRow.h"
#include "Views/Panels/AI/DraftReview/ORYNAIDraftReviewPanel.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "support/TempDefaults.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::renderToGallery;

// Fixture in which the panel works on a real learning store and a real style profiler over
// temporary settings, while the host is replaced by callbacks that record what they receive. A
// test can therefore compare what the profiler learned with what the host was told after the same
// press.
class AIDraftReviewPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        // The profiler takes raw pointers to the learning store and the library, so both have to
        // exist before it is built.
        learning = std::make_unique<LearningModuleStore>(defaults.defaults.get());
        library = std::make_unique<LocalCreatorStyleLibrary>(defaults.defaults.get());
        profiler = std::make_unique<UserStyleProfiler>(defaults.defaults.get(), learning.get(), library.get());
    }

    // Five different kinds of operation with ids 1 to 5 in row order, so row index i holds id i +
    // 1. Tests rely on this to tell which rows survived a skip and which learned values a kind
    // should move.
    static AIEditPlan fiveOperations()
    {
        AIEditPlan plan;
        plan.id = u"draft-1"_s;
        plan.operations = {
            TrimOperation{u"1"_s, u"A"_s, 0, 48},
            BladeOperation{u"2"_s, u"A"_s, 120},
            ColorMatchOperation{u"3"_s, u"A"_s, {u"B"_s}},
            AudioCleanOperation{u"4"_s, u"B"_s, 0.35, std::nullopt},
            AddCaptionOperation{u"5"_s, u"A caption that runs well past the forty characters it may show"_s, 0, 60},
        };
        return plan;
    }

    // The callbacks capture the fixture, so the panel must not outlive the test. learningAllowed
    // reads the flag when it is called, so consent is not frozen at the value it had when the
    // panel was built.
    std::unique_ptr<ORYNAIDraftReviewPanel> panel(AIEditPlan plan, bool withApply = true)
    {
        AIDraftReviewActions actions;
        // With withApply false the apply action stays unset, which is how a test models a host
        // that has no apply step.
        if (withApply)
            actions.onApplyAll = [this](const QList<AIEditOperation>& accepted) { applied.append(accepted); };
        actions.onRejectAll = [this] { ++rejected; };
        actions.onClose = [this] { ++closed; };
        actions.learningAllowed = [this] { return learningAgreed; };
        return std::make_unique<ORYNAIDraftReviewPanel>(std::move(plan), std::move(actions), *learning, *profiler);
    }

    /// Presses row `index`'s Skip / Restore button where a person would.
    static void pressSkip(ORYNAIDraftReviewPanel& p, int index)
    {
        // AIOpRow works out the button's rectangle from the row's rectangle, so the press is a
        // mouse click on the list's viewport at that point and not a click on a button widget.
        const QRect row = p.list()->rowRect(index);
        QTest::mouseClick(p.list()->viewport(), Qt::LeftButton, {}, AIOpRow::buttonRect(row).center());
    }

    // Declared ahead of the three objects that hold a pointer to it, so it is constructed first
    // and destroyed last.
    test::TempDefaults defaults;
    std::unique_ptr<LearningModuleStore> learning;
    std::unique_ptr<LocalCreatorStyleLibrary> library;
    std::unique_ptr<UserStyleProfiler> profiler;
    /// The user agreed to AI learning.
    bool learningAgreed = true;
    // One inner list is added for each call from the panel, so the outer size counts the calls and
    // the inner list is the draft that was handed over.
    QList<QList<AIEditOperation>> applied;
    int rejected = 0;
    int closed = 0;
};

TEST_F(AIDraftReviewPanelTest, TwoSkippedOfFiveApplyThreeAndReportThreeAccepts)
{
    auto p = panel(fiveOperations());
    p->show();
    // The skips below are real mouse clicks on row positions, so the window has to be on screen
    // with its rows in place first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    // Row indexes start at zero: rows 1 and 3 are ids 2 and 4, which leaves ids 1, 3 and 5 to be
    // applied.
    pressSkip(*p, 1);
    pressSkip(*p, 3);
    EXPECT_EQ(p->counter()->text(), u"3 ops accepted"_s);
    EXPECT_EQ(p->applyButton()->text(), u"Apply 3 \u2192"_s);
    renderToGallery(p.get(), u"ai-draft-review-skipped"_s);
    // Read after the skips, so the difference measures the press on Apply alone.
    const qint64 before = profiler->acceptedCount();
    p->applyButton()->click();
    EXPECT_EQ(profiler->acceptedCount() - before, 3);
    ASSERT_EQ(applied.size(), 1);
    QStringList ids;
    for (const AIEditOperation& operation : applied.first())
        ids.append(operation.id());
    EXPECT_EQ(ids, (QStringList{u"1"_s, u"3"_s, u"5"_s}));
    EXPECT_EQ(rejected, 0);
}

TEST_F(AIDraftReviewPanelTest, RejectReportsOneRejectionWhateverIsSkipped)
{
    auto p = panel(fiveOperations());
    p->toggleSkip(0);
    const qint64 before = profiler->rejectedCount();
    const qint64 accepts = profiler->acceptedCount();
    p->rejectButton()->click();
    // The whole draft counts as one rejection, although it holds five operations of which one was
    // skipped.
    EXPECT_EQ(profiler->rejectedCount() - before, 1);
    EXPECT_EQ(profiler->acceptedCount(), accepts);
    EXPECT_EQ(rejected, 1);
    EXPECT_TRUE(applied.isEmpty());
}

TEST_F(AIDraftReviewPanelTest, RejectMovesAwayFromTheKindsOfTheDraftAndNothingLearnsWithoutConsent)
{
    for (const bool agreed : {true, false}) {
        SCOPED_TRACE(agreed);
        // The first pass moves the learned thresholds. Clearing the override lets the second pass
        // start without one, which its last check depends on.
        learning->clearThresholdOverride();
        learningAgreed = agreed;
        const LearningThresholds before = learning->resolveThresholds();
        const qint64 rejections = profiler->rejectedCount();
        auto p = panel(fiveOperations());
        p->toggleSkip(2); // skipped or not, the colour match is turned down too
        p->rejectButton()->click();
        // The host hears the rejection with or without consent. The counter runs on across both
        // passes, hence 1 after the first and 2 after the second.
        EXPECT_EQ(rejected, agreed ? 1 : 2);
        const LearningThresholds after = learning->resolveThresholds();
        EXPECT_EQ(profiler->rejectedCount() - rejections, agreed ? 1 : 0);
        if (!agreed) {
            EXPECT_EQ(after, before);
            EXPECT_FALSE(learning->thresholdOverride().has_value());
            continue;
        }
        // Trim and blade slow the pacing, colour match and audio cleanup step back.
        EXPECT_NEAR(after.pacingTargetMultiplier, before.pacingTargetMultiplier - 2 * 0.1 * 0.03, 1e-12);
        // The expected step is 2 * 0.03 = 0.06, against 2 * 0.1 * 0.03 = 0.006 for the pacing
        // above. The 1e-12 tolerance makes these checks of the step size and not just of its
        // direction.
        EXPECT_NEAR(after.saturationBoostMax, before.saturationBoostMax - 2 * 0.03, 1e-12);
        EXPECT_NEAR(after.audioDenoiseFloorDB, before.audioDenoiseFloorDB - 2 * 0.03, 1e-12);
        EXPECT_LT(after.loudnessTargetDB, before.loudnessTargetDB);
        // The hook length must stay exactly as it was, which shows that a rejection does not shift
        // the whole set of thresholds.
        EXPECT_EQ(after.hookDurationSecs, before.hookDurationSecs);
    }
}

TEST_F(AIDraftReviewPanelTest, TwelveTrimsAcceptedInOnePressStillMoveThePacing)
{
    // The tenth accept turns the averages of what was in force into the override:
    // reported with the thresholds of the press alone, the steps before it vanish.
    AIEditPlan plan;
    // Twelve passes the tenth accept inside a single press and leaves two more to be reported
    // after the override has come into being.
    for (int i = 0; i < 12; ++i)
        plan.operations.append(TrimOperation{QString::number(i), u"A"_s, 0, 48});
    const LearningThresholds before = learning->resolveThresholds();
    auto p = panel(plan);
    p->applyButton()->click();
    EXPECT_EQ(profiler->acceptedCount(), 12);
    ASSERT_TRUE(profiler->isReady());
    const LearningThresholds after = learning->resolveThresholds();
    // A lower bound is enough here: if the steps before the tenth accept were lost, the gain would
    // be too small to pass.
    EXPECT_GT(after.pacingTargetMultiplier, before.pacingTargetMultiplier + 0.01);
    EXPECT_GT(after.cutsPerMinute, before.cutsPerMinute + 0.3);
}

TEST_F(AIDraftReviewPanelTest, ApplyWithoutConsentHandsTheDraftOnAndLearnsNothing)
{
    learningAgreed = false;
    const LearningThresholds before = learning->resolveThresholds();
    auto p = panel(fiveOperations());
    p->applyButton()->click();
    ASSERT_EQ(applied.size(), 1);
    // Consent governs learning and not editing, so the host still receives the full draft of five.
    EXPECT_EQ(applied.first().size(), 5);
    EXPECT_EQ(profiler->acceptedCount(), 0);
    EXPECT_EQ(learning->resolveThresholds(), before);
    EXPECT_FALSE(learning->thresholdOverride().has_value());
}

TEST_F(AIDraftReviewPanelTest, SkippingEverythingTurnsApplyOffAndRestoringOneTurnsItOn)
{
    auto p = panel(fiveOperations());
    for (int i = 0; i < 5; ++i)
        p->toggleSkip(i);
    EXPECT_FALSE(p->applyButton()->isEnabled());
    EXPECT_EQ(p->counter()->text(), u"0 ops accepted"_s);
    // toggleSkip flips the row's state, so a second call on row 2 restores it and one operation is
    // accepted again.
    p->toggleSkip(2);
    EXPECT_TRUE(p->applyButton()->isEnabled());
    EXPECT_EQ(p->applyButton()->text(), u"Apply 1 \u2192"_s);
    // Comparing is a view switch: two presses bring the first label back, and the accepted count
    // stays at 1.
    p->compareButton()->click();
    EXPECT_EQ(p->compareButton()->text(), u"Hide Compare"_s);
    p->compareButton()->click();
    EXPECT_EQ(p->compareButton()->text(), u"Compare A / B"_s);
    EXPECT_EQ(p->model().acceptedCount(), 1);
}

TEST_F(AIDraftReviewPanelTest, AnEmptyPlanStillRejectsAndEscapeClosesWithoutADecision)
{
    auto p = panel(AIEditPlan{});
    EXPECT_FALSE(p->applyButton()->isEnabled());
    EXPECT_EQ(p->applyButton()->text(), u"Apply 0 \u2192"_s);
    // Escape reaches onClose alone, so closing the card is not taken as a rejection. The panel
    // object lives on, which is why Reject can still be pressed below.
    QTest::keyClick(p.get(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rejected, 0);
    p->rejectButton()->click();
    EXPECT_EQ(rejected, 1);
}

TEST_F(AIDraftReviewPanelTest, WithoutAnApplyStepTheApplyButtonIsOffAndSaysWhy)
{
    auto p = panel(fiveOperations(), false);
    EXPECT_FALSE(p->applyButton()->isEnabled());
    EXPECT_FALSE(p->applyButton()->toolTip().isEmpty());
}

TEST_F(AIDraftReviewPanelTest, APlanOfTenThousandOperationsOpens)
{
    AIEditPlan plan;
    // QString shares its data between copies, so the operations can refer to one text. Separate
    // copies would need about 200 KB each, or some 2 GB for 10,000 operations.
    const QString longText(100 * 1024, u'x');
    for (int i = 0; i < 10'000; ++i)
        plan.operations.append(AddTitleOperation{QString::number(i), longText, i, 30, {}});
    auto p = panel(std::move(plan));
    p->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    EXPECT_EQ(p->list()->rowCount(), 10'000);
    EXPECT_EQ(p->applyButton()->text(), u"Apply 10000 \u2192"_s);
}

TEST_F(AIDraftReviewPanelTest, TheConsentSheetsAnswersGoThroughTheGate)
{
    QStringList ran;
    // Declared before it is filled because the command runner below refers to the gate by
    // reference and asks it again on each run.
    std::unique_ptr<AIConsentGate> gate;
    gate = std::make_unique<AIConsentGate>(
        [&](const QString& c) {
            // The runner puts the command to the gate once more. While consent is open the gate
            // holds it and nothing runs; after agree() the hold is refused and the command is
            // recorded.
            if (!gate->hold(c))
                ran.append(c);
        },
        defaults.defaults.get());
    // With no answer stored yet, the first command is held and waits for the sheet.
    ASSERT_TRUE(gate->hold(u"Find Highlights"_s));
    int agreed = 0;
    ORYNAIConsentSheet sheet(
        [&] {
            ++agreed;
            gate->agree();
        },
        [&] { gate->decline(); });
    EXPECT_EQ(sheet.width(), ORYNAIConsentSheet::kWidth);
    renderToGallery(&sheet, u"ai-consent-sheet"_s);
    // Checked again after rendering, since laying out the sheet must not change its fixed width.
    EXPECT_EQ(sheet.width(), ORYNAIConsentSheet::kWidth);
    // Agree must not be the default button, so that pressing Enter does not give consent by
    // accident.
    EXPECT_FALSE(sheet.agreeButton()->isDefault());
    sheet.agreeButton()->click();
    EXPECT_EQ(agreed, 1);
    // The answer is read back from the settings the gate was given, which shows it was stored and
    // not just kept in memory.
    EXPECT_EQ(AILearningConsentStore::load(*defaults), AILearningConsentState::agreed);
    EXPECT_EQ(ran, QStringList{u"Find Highlights"_s});
    EXPECT_FALSE(gate->showAIConsentSheet());
}

} // namespace
} // namespace oryn
