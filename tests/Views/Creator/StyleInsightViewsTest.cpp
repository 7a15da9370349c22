/*
 * Renders the Style DNA view and the Creator Insight panel to the gallery and checks the state
 * behind the pictures. ViewsRig supplies the stores both widgets read: learning modules, style
 * library, profiler and, on request, an editor with a timeline. The tests put those stores into a
 * known state, build the widget, then click its buttons and read the result back from the stores.
 * Compute counts taken around extra renders show that painting again does not repeat the analysis.
 */
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Creator/CreatorInsightModel.h"
#include "Creator/StyleDNAViewModel.h"
#include "Creator/UserStyleProfiler.h"
#include "Theme/OrynIcons.h"
#include "Views/Creator/StyleInsight/CreatorInsightPanel.h"
#include "Views/Creator/StyleInsight/StyleDNAView.h"
#include "Views/GalleryRender.h"
#include "support/TempDefaults.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Declaration order matters: the stores take the raw defaults pointer, and the profiler also takes
// the addresses of learning and library, so these must be built first and destroyed last.
struct ViewsRig {
    test::TempDefaults defaults;
    LearningModuleStore learning{defaults.defaults.get()};
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    UserStyleProfiler profiler{defaults.defaults.get(), &learning, &library};
    // Null until loadTimeline() runs; tests that need no timeline pass nullptr to the view
    // instead.
    std::unique_ptr<EditorStore> editor;

    ViewsRig() { OrynSymbols::installTheme(); }

    /// A 24 fps cut of varied clip lengths: a real spread of cut rates.
    void loadTimeline()
    {
        QList<Clip> clips;
        qint64 at = 0;
        // Fifteen clips laid end to end, 972 frames in all, or 40.5 seconds at 24 fps. They run
        // from half a second (12 frames) to ten seconds (240 frames). The start frame names the
        // clip (c0, c24, c60), which is unique because no length is zero.
        for (const qint64 frames : {24, 36, 48, 48, 60, 72, 96, 120, 12, 30, 30, 240, 18, 48, 90}) {
            clips.append(test::clip(QStringLiteral("c%1").arg(at), at, frames));
            at += frames;
        }
        Timeline t = test::timeline(QStringLiteral("T"), clips);
        t.frameRate = 24;
        editor = std::make_unique<EditorStore>(test::project({t}), defaults.defaults.get());
    }
};

TEST(StyleDNAView, RendersWithoutATimeline)
{
    ViewsRig rig;
    StyleDNAView view(nullptr, &rig.learning);
    view.resize(280, view.sizeHint().height());
    test::renderToGallery(&view, QStringLiteral("style-dna-no-timeline"));
    EXPECT_FALSE(view.model().drawing().targetLabel.isEmpty());
}

TEST(StyleDNAView, RendersWithAnOverrideLabel)
{
    ViewsRig rig;
    rig.loadTimeline();
    // Starting from the resolved thresholds keeps every value other than the two changed below as
    // it was.
    LearningThresholds fast = rig.learning.resolveThresholds();
    fast.cutsPerMinute = 80;
    fast.loudnessTargetDB = -12;
    rig.learning.setThresholdOverride(fast);
    // The label is stored apart from the thresholds, and it is the text the view must show as its
    // target.
    rig.learning.setThresholdOverrideLabel(QStringLiteral("Fast Comedy Vlog"));
    StyleDNAView view(rig.editor.get(), &rig.learning);
    view.resize(280, view.sizeHint().height());
    test::renderToGallery(&view, QStringLiteral("style-dna-override"));
    EXPECT_EQ(view.model().drawing().targetLabel, QStringLiteral("Fast Comedy Vlog"));
}

TEST(StyleDNAView, SwitchButtonFollowsTheSuggestionAndRepaintsAreFree)
{
    ViewsRig rig;
    StyleDNAView view(nullptr, &rig.learning);
    // The view has no editor, so the test ranks the modules against the metrics of an empty clip
    // list to learn which one should be suggested.
    const StyleDNAMetrics empty = StyleDNAMetrics::from(ClipList(), 30);
    const auto ranked = rig.learning.rankModules(empty.pacing, empty.loudness, empty.bRoll, empty.colorWarmth);
    ASSERT_GT(ranked.constFirst().matchScore, 0.7);
    // Activating the lowest ranked module leaves a clearly better one to suggest.
    rig.learning.setActive(ranked.last().module.key);
    view.resize(280, view.sizeHint().height());
    test::renderToGallery(&view, QStringLiteral("style-dna-suggestion"));
    ASSERT_TRUE(view.model().drawing().suggestion.has_value());
    EXPECT_TRUE(view.switchButton()->isVisible());
    // Renders at two scales must leave this count unchanged, which shows that painting uses the
    // result already computed.
    const int computed = view.model().computeCount();
    (void)WidgetSnapshot::render(&view, 1.0);
    (void)WidgetSnapshot::render(&view, 2.0);
    EXPECT_EQ(view.model().computeCount(), computed);

    QTest::mouseClick(view.switchButton(), Qt::LeftButton);
    // The click activates the best match, so nothing is left to suggest and the button hides.
    EXPECT_EQ(rig.learning.activeModuleKey(), ranked.constFirst().module.key);
    EXPECT_FALSE(view.switchButton()->isVisible());
}

TEST(CreatorInsight, RendersCollapsedAndExpanded)
{
    ViewsRig rig;
    rig.loadTimeline();
    CreatorInsightPanel panel({rig.editor.get(), &rig.learning, &rig.library, &rig.profiler});
    panel.resize(300, panel.sizeHint().height());
    test::renderToGallery(&panel, QStringLiteral("creator-insight-expanded"));
    EXPECT_TRUE(panel.isExpanded());
    // The profiler has recorded no accepted edits in this rig, so there is no personal style to
    // apply yet.
    EXPECT_FALSE(panel.applyButton()->isVisible());
    const int computed = panel.model().computeCount();
    (void)WidgetSnapshot::render(&panel, 2.0);
    EXPECT_EQ(panel.model().computeCount(), computed);

    QTest::mouseClick(panel.headerButton(), Qt::LeftButton);
    EXPECT_FALSE(panel.isExpanded());
    // The size hint is read again because collapsing changes it; the panel must then ask for less
    // than 40 pixels.
    panel.resize(300, panel.sizeHint().height());
    test::renderToGallery(&panel, QStringLiteral("creator-insight-collapsed"));
    EXPECT_LT(panel.sizeHint().height(), 40);
}

TEST(CreatorInsight, RendersYourStyleAndAppliesIt)
{
    ViewsRig rig;
    rig.loadTimeline();
    const QString mine =
        rig.library.addChannel(QStringLiteral("Studio Nine"), QStringLiteral("@nine"), ChannelNiche::vlog);
    ASSERT_FALSE(mine.isEmpty());
    // Gives the override a label other than Your Style, so that the check after the click proves a
    // change.
    rig.learning.setThresholdOverrideLabel(QStringLiteral("Studio Nine"));
    LearningThresholds accepted = rig.learning.resolveThresholds();
    accepted.pacingTargetMultiplier = 1.2;
    // Twelve accepts of the same thresholds are enough for the profiler to report that it is
    // ready, which the rest of the test depends on.
    for (int i = 0; i < 12; ++i)
        rig.profiler.recordAccept(accepted, QStringLiteral("pacing"));
    ASSERT_TRUE(rig.profiler.isReady());
    CreatorInsightPanel panel({rig.editor.get(), &rig.learning, &rig.library, &rig.profiler});
    panel.resize(300, panel.sizeHint().height());
    test::renderToGallery(&panel, QStringLiteral("creator-insight-your-style"));
    ASSERT_TRUE(panel.applyButton()->isVisible());
    QTest::mouseClick(panel.applyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(), QStringLiteral("Your Style"));
    // The whole set of thresholds must match the profile, not just the pacing value that was
    // changed.
    EXPECT_EQ(rig.learning.thresholdOverride(), rig.profiler.profile()->asLearningThresholds());
}

} // namespace
} // namespace oryn
