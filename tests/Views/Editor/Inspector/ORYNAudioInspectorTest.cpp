// The Audio tab on the offscreen platform inside the real inspector panel: the tab is
// enabled, a clip's analysis arrives from the editor's cache and fills the AI AUDIO
// card and the analysis-only sections, every edit reaches the document as one named
// undo step after its debounce, the role menus follow the clip, and renders of the
// tab without a clip, with a clip and its analysis, and with the equaliser open.

#include "Views/Editor/Inspector/ORYNAudioInspector.h"
#include "Core/Style/ZODColor.h"
#include "Views/Editor/Inspector/EQCurveView.h"
#include "Views/Panels/Audio/EffectChain/ORYNAudioEffectChainPanel.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Inspector/AudioInspectorModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Media/ClipAudioAnalysisCache.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/GalleryRender.h"
#include "support/MediaFixtures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

class AudioInspectorView : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaFixtures fixtures(fixtureCacheDir());
        MediaAsset tone;
        tone.id = QStringLiteral("T");
        tone.filePath = fixtures.aacM4a();
        tone.name = QStringLiteral("tone.m4a");
        tone.type = NLEMediaAssetType::audio;
        Clip v = clip(QStringLiteral("v"), 0, 120);
        v.name = QStringLiteral("Interview");
        Clip a = connected(QStringLiteral("a"), 10, 50, QStringLiteral("v"));
        a.layerIndex = -1;
        a.type = NLEClipType::audio;
        a.name = QStringLiteral("Tone");
        a.assetId = tone.id;
        a.editDetails().semanticRole = QStringLiteral("music");
        a.editDetails().audio.volume = 0.5;
        Timeline t = timeline(QStringLiteral("T1"), {v}, {a});
        Project p = project({t});
        p.mediaAssets = {tone};
        store = makeStore(p);
        store->setScheduler(clock);
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
        panel = std::make_unique<ORYNInspectorPanel>(*store, Binding<ORYNInspectorTab>::to(tab), clock, flags.get());
        panel->resize(300, 1400);
        panel->show();
    }

    void select(QSet<QString> ids)
    {
        store->setSelectedClipIDs(std::move(ids));
        panel->syncNow();
    }

    /// Waits until the clip's analysis (read from its file on a worker) is shown.
    bool analysed(const QString& id)
    {
        return QTest::qWaitFor(
            [&] {
                panel->syncNow();
                return panel->audioAnalysis().analysis(id).has_value() && panel->audioInspector()
                    && panel->audioInspector()->model().autoAudio();
            },
            600'000);
    }

    Clip current(const QString& id) { return *findClip(*store->currentTimeline(), id); }

    FakeScheduler clock;
    ORYNInspectorTab tab = ORYNInspectorTab::audio;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNInspectorPanel> panel;
};

TEST_F(AudioInspectorView, TheTabIsEnabledAndShowsTheClipsAnalysis)
{
    EXPECT_TRUE(panel->tabButton(ORYNInspectorTab::audio)->isEnabled());
    select({QStringLiteral("a")});
    EXPECT_EQ(panel->shownTab(), ORYNInspectorTab::audio);
    ASSERT_NE(panel->audioInspector(), nullptr);
    ORYNAudioInspector* audio = panel->audioInspector();
    EXPECT_DOUBLE_EQ(audio->model().volume(), -50);
    ASSERT_TRUE(analysed(QStringLiteral("a")));
    const ClipAudioAnalysis a = *panel->audioAnalysis().analysis(QStringLiteral("a"));
    EXPECT_FALSE(a.label.isEmpty());
    panel->syncNow();
    QCoreApplication::processEvents();
    QStringList expected{
        "ROLE",          "AI AUDIO",  "VOLUME & PAN",          "DYNAMICS", "AUDIO ENHANCEMENT", "A/V SYNC",
        "AUDIO PRESETS", "EQUALIZER", "CHANNEL CONFIGURATION", "LOUDNESS"};
    QStringList titles = audio->sectionTitles();
    titles.removeAll(QStringLiteral("WAVEFORM")); // shown once the outline has been read
    EXPECT_EQ(titles, expected);
    bool labelShown = false;
    for (QLabel* l : audio->findChildren<QLabel*>())
        labelShown |= l->text() == a.label && l->isVisibleTo(audio);
    EXPECT_TRUE(labelShown);
    EXPECT_TRUE(store->undoStack().isEmpty()) << "showing a clip is not an edit";
}

TEST_F(AudioInspectorView, EditsAreOneNamedStepAfterTheirDebounce)
{
    select({QStringLiteral("a")});
    ORYNAudioInspector* audio = panel->audioInspector();
    ASSERT_NE(audio, nullptr);
    audio->model().setVolume(-20);
    audio->model().setVolume(-10);
    audio->model().setPan(-50);
    clock.advance(250);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Audio"));
    EXPECT_DOUBLE_EQ(current(QStringLiteral("a")).details().audio.volume, 0.9);
    EXPECT_DOUBLE_EQ(current(QStringLiteral("a")).details().audio.pan, -0.5);

    audio->model().applyPreset(65, 35, true);
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Audio Enhance"));
    audio->model().setShowEQ(true);
    audio->model().setEQ({3, 0, -2, 0, 1});
    clock.advance(250);
    ASSERT_EQ(store->undoStack().size(), 3);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Equalizer"));

    // The role menu sends the chosen role; the clip's new role shows at once.
    QToolButton* role = qobject_cast<QToolButton*>(audio->button(QStringLiteral("Role")));
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->text(), QStringLiteral("Music"));
    for (QAction* act : role->menu()->actions())
        if (act->text() == QStringLiteral("Dialogue"))
            act->trigger();
    panel->syncNow();
    EXPECT_EQ(current(QStringLiteral("a")).details().semanticRole, QStringLiteral("dialogue"));
    audio->syncNow();
    EXPECT_EQ(role->text(), QStringLiteral("Dialogue"));
    QToolButton* sub = qobject_cast<QToolButton*>(audio->button(QStringLiteral("Subrole")));
    for (QAction* act : sub->menu()->actions())
        if (act->text() == QStringLiteral("dialogue.interview"))
            act->trigger();
    EXPECT_EQ(current(QStringLiteral("a")).details().subrole, QStringLiteral("dialogue.interview"));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Assign Subrole"));

    // Undo takes the edits back one by one; the tab shows the level the clip has
    // again, and its next commit does not bring the undone one back.
    while (store->undoStack().size() > 1)
        store->undo();
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Audio"));
    store->undo();
    panel->syncNow();
    EXPECT_DOUBLE_EQ(audio->model().volume(), -50);
    audio->model().setMuted(true);
    clock.advance(250);
    EXPECT_DOUBLE_EQ(current(QStringLiteral("a")).details().audio.volume, 0.5);
    EXPECT_TRUE(current(QStringLiteral("a")).details().audio.muted);

    // Without a command handler the command buttons are disabled.
    EXPECT_FALSE(audio->button(QStringLiteral("Duck Music"))->isEnabled());
}

TEST_F(AudioInspectorView, RendersWithoutAClipWithAnAnalysisAndWithTheEqualiserOpen)
{
    {
        FakeScheduler local;
        ORYNAudioInspector none(std::nullopt, std::nullopt, std::nullopt, false, {}, local, flags.get());
        none.resize(280, 1100);
        none.syncNow();
        EXPECT_FALSE(none.section(QStringLiteral("A/V SYNC"))->isEnabled());
        EXPECT_FALSE(none.section(QStringLiteral("LOUDNESS"))->isVisibleTo(&none));
        renderToGallery(&none, QStringLiteral("audio-inspector-no-clip"));
    }
    select({QStringLiteral("a")});
    ASSERT_TRUE(analysed(QStringLiteral("a")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel->syncNow();
            return panel->audioInspector()->model().loudness().has_value();
        },
        600'000));
    panel->resize(300, 1750);
    clock.advance(1000); // the sliders' value bubbles fade
    panel->syncNow();
    renderToGallery(panel.get(), QStringLiteral("audio-inspector-analysis"));
    panel->audioInspector()->model().setShowEQ(true);
    panel->audioInspector()->model().setEQ({6, 0, -4, 2, 3});
    panel->audioInspector()->model().chooseChannelConfiguration(QStringLiteral("dual_mono"));
    panel->syncNow();
    clock.advance(1000);
    renderToGallery(panel.get(), QStringLiteral("audio-inspector-eq"));
}

// The DYNAMICS section drives the clip's dynamics stage: its switches and values are
// one step on the clip's dynamics record; without a clip the section is disabled
// and says why.
TEST_F(AudioInspectorView, TheDynamicsSectionWritesTheClipsDynamicsStage)
{
    {
        FakeScheduler local;
        ORYNAudioInspector none(std::nullopt, std::nullopt, std::nullopt, false, {}, local, flags.get());
        none.syncNow();
        EXPECT_FALSE(none.section(QStringLiteral("DYNAMICS"))->isEnabled());
        EXPECT_FALSE(none.section(QStringLiteral("DYNAMICS"))->toolTip().isEmpty());
    }
    select({QStringLiteral("a")});
    ORYNAudioInspector* audio = panel->audioInspector();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->section(QStringLiteral("DYNAMICS"))->isEnabled());
    AudioInspectorModel::AudioDynamicsViewState d = audio->model().dynamics();
    d.compressorEnabled = true;
    d.compressorThreshold = -24;
    d.compressorRatio = 6;
    d.limiterEnabled = true;
    d.limiterThreshold = -3;
    audio->model().setDynamics(d);
    clock.advance(250);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Compressor / Dynamics"));
    const Clip after = current(QStringLiteral("a"));
    const auto stored = std::find_if(after.details().effects.begin(), after.details().effects.end(),
                                     [](const Effect& e) { return e.type == EffectTypeName::compressor; });
    ASSERT_NE(stored, after.details().effects.end());
    EXPECT_EQ(stored->parameters.value(QStringLiteral("threshold")), CodableValue(-24.0));
    EXPECT_EQ(stored->parameters.value(QStringLiteral("ratio")), CodableValue(6.0));
    EXPECT_EQ(stored->parameters.value(QStringLiteral("limiterCeiling")), CodableValue(-3.0));
    EXPECT_EQ(stored->parameters.value(QStringLiteral("enableGate")), CodableValue(false));
    panel->resize(300, 1750);
    panel->syncNow();
    clock.advance(1000);
    renderToGallery(panel.get(), QStringLiteral("audio-inspector-dynamics"));
}

// The tab ends with the selected clip's effect chain: the floating panel's editor,
// whose edits are steps on that clip.
TEST_F(AudioInspectorView, TheTabEndsWithTheSelectedClipsEffectChain)
{
    panel = std::make_unique<ORYNInspectorPanel>(*store, Binding<ORYNInspectorTab>::to(tab), clock, flags.get());
    panel->setAudioFoot([this] { return new ORYNAudioEffectChainPanel(*store); });
    panel->resize(300, 1900);
    panel->show();
    select({QStringLiteral("a")});
    ASSERT_NE(panel->audioInspector(), nullptr);
    const auto chains = panel->audioInspector()->findChildren<ORYNAudioEffectChainPanel*>();
    ASSERT_EQ(chains.size(), 1);
    ORYNAudioEffectChainPanel* chain = chains.first();
    const qsizetype steps = store->undoStack().size();
    chain->addNode(0);
    chain->syncNow();
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(chain->chain().size(), 1);
    EXPECT_TRUE(store->undoStack().last()->name().startsWith(QStringLiteral("Add ")));
    store->undo();
    chain->syncNow();
    EXPECT_TRUE(chain->chain().isEmpty());
    chain->addNode(0);
    chain->syncNow();
    clock.advance(1000);
    panel->syncNow();
    renderToGallery(panel.get(), QStringLiteral("audio-inspector-effect-chain"));
    renderToGallery(chain, QStringLiteral("audio-inspector-effect-chain-foot"));
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

// The drawn curve is the sound: "+10 dB Mid" peaks at 1 kHz and lies on the 0 dB
// line at 100 Hz, where its bell passes a sine almost unchanged.
TEST(EqCurveMatchesSoundWidget, TheCurveWidgetDrawsTheHeardResponse)
{
    EQCurveView view;
    view.resize(240, 64);
    view.setGains({0, 0, 10, 0, 0});
    const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Where the stroke crosses a column: the row most like the accent colour.
    const auto strokeRow = [&](int x) {
        const QColor accent = ZODColor::accent();
        int best = 0;
        double bestDistance = 1e9;
        for (int yy = 0; yy < drawn.height(); ++yy) {
            const QColor c = drawn.pixelColor(x, yy);
            const double d = std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green())
                + std::abs(c.blue() - accent.blue());
            if (d < bestDistance) {
                bestDistance = d;
                best = yy;
            }
        }
        return best;
    };
    const double m = 32, a = 29;
    const auto rowOf = [&](double gain) { return m + a * (gain / -12); };
    const int at100 = int(std::lround(0.23299 * 240)), at1k = int(std::lround(0.56632 * 240));
    EXPECT_NEAR(strokeRow(at1k), rowOf(AudioInspectorRules::clampedGain({0, 0, 10, 0, 0}, 1000)), 1.5);
    EXPECT_NEAR(strokeRow(at100), rowOf(AudioInspectorRules::clampedGain({0, 0, 10, 0, 0}, 100)), 1.5);
    EXPECT_NEAR(strokeRow(at100), m, 1.5) << "not the +3.75 dB a Gaussian bell would draw";
    test::renderToGallery(&view, QStringLiteral("eq-curve-mid-plus-10"));
}

} // namespace
} // namespace oryn
