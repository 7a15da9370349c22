// The voice clone panel over a real editor store: the consent asked before any
// capture (and again in a new panel), a profile captured from stepped-level
// media, and "Synthesize" putting a clip of the written file on the timeline
// with the file's length, removed again by one undo.

#include "AI/VoiceClone/VoiceCloneStore.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/VoiceClone/ORYNAIVoiceClonePanel.h"
#include "Views/Panels/AI/VoiceClone/ORYNVoiceBiometricConsentSheet.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace test;

// Builds the panel through the registry, by its action name, and records what it reports back:
// status messages and requests to close. The context's callbacks capture the fixture, so the
// fixture has to outlive each panel.
class AIVoiceClonePanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaFixtures fixtures(fixtureCacheDir());
        Project p = project({timeline(QStringLiteral("T"), {clip(QStringLiteral("v"), 0, 900)})});
        // Two audio assets share one generated file; each becomes a voice sample, hence the two
        // samples expected after capture.
        for (const char* name : {"Interview A", "Interview B"}) {
            MediaAsset a;
            a.id = QString::fromLatin1(name);
            a.name = a.id;
            a.type = NLEMediaAssetType::audio;
            // A 180 Hz tone at amplitude 0.7 between 1 and 2.5 seconds and at 0.05 outside, so
            // loud and quiet stretches are clearly apart.
            a.filePath = fixtures.expressionWav(QStringLiteral("voice_panel_steps"),
                                                QStringLiteral("if(between(t,1,2.5),0.7,0.05)*sin(2*PI*180*t)"), 4);
            p.mediaAssets.append(a);
        }
        store = makeStore(p);
        store->setScheduler(clock);
        // The synthesised clip is placed at the playhead, so this is the start frame expected of
        // it later.
        store->seek(120);
        panel = build();
    }
    // Gives a fresh panel over the same store. The test calls it again to check that consent does
    // not carry over.
    std::unique_ptr<ORYNAIVoiceClonePanel> build()
    {
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(QStringLiteral("showAIVoiceClonePanel")));
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showAIVoiceClonePanel"),
                                   [] {},
                                   [this] {
                                       // A new apply context is made on each call, but its
                                       // callbacks write to the same statuses and closed counter.
                                       return PanelApplyContext{
                                           *store,
                                           {},
                                           [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                           [this](const QString&) { ++closed; }};
                                   },
                                   nullptr};
        auto* made = qobject_cast<ORYNAIVoiceClonePanel*>(registry.build(context));
        EXPECT_NE(made, nullptr);
        made->resize(420, 540);
        // The registry returns a bare pointer; from here the caller owns the panel.
        return std::unique_ptr<ORYNAIVoiceClonePanel>(made);
    }
    // Searches the current panel, so after panel is replaced it finds the new one's widgets; it
    // returns null when nothing matches.
    template <class T>
    T* child(const char* name)
    {
        return panel->findChild<T*>(QString::fromLatin1(name));
    }

    FakeScheduler clock;
    JobRegistry jobs{1};
    QStringList statuses;
    int closed = 0;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNAIVoiceClonePanel> panel;
};

TEST_F(AIVoiceClonePanel, ConsentComesFirstAndTheSynthesisBecomesAClipOfTheFile)
{
    renderToGallery(panel.get(), QStringLiteral("ai-voice-clone-capture"));
    // This reference belongs to the first panel and must not be used once panel is replaced at the
    // end of the test.
    ORYNVoiceBiometricConsentSheet& sheet = panel->consentSheet();
    child<QPushButton>("buildVoiceProfile")->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_FALSE(panel->voiceStore().isCapturing());
    EXPECT_FALSE(sheet.consentButton()->isEnabled());
    renderToGallery(panel.get(), QStringLiteral("ai-voice-clone-consent"));
    // Cancelling closes the sheet without granting anything, so the next press has to ask again.
    panel->findChild<QPushButton*>(QStringLiteral("voiceConsentCancel"))->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_FALSE(panel->biometricConsentGranted());
    child<QPushButton>("buildVoiceProfile")->click();
    ASSERT_TRUE(sheet.isVisible());
    // The consent button stays disabled until the agreement is ticked.
    sheet.agreement()->setChecked(true);
    ASSERT_TRUE(sheet.consentButton()->isEnabled());
    sheet.consentButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_TRUE(panel->biometricConsentGranted());
    // Consent starts the capture that was asked for; the build button is not pressed a second
    // time.
    EXPECT_TRUE(panel->voiceStore().isCapturing());
    // Capture finishes later, so the wait keeps events running; ten minutes is only the upper
    // limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->voiceStore().isCapturing(); }, 600'000));
    panel->syncNow();
    ASSERT_EQ(panel->voiceStore().samples().size(), 2);
    EXPECT_EQ(child<QLabel>("voiceSamplesTitle")->text(), QStringLiteral("Voice Samples (2)"));

    // Pitch +2, rate 1.5, energy −35 %: the shown values.
    panel->voiceStore().setConfig([&] {
        VoiceCloneConfig c = panel->voiceStore().config();
        c.pitchAdjust = 2;
        c.rateAdjust = 1.5;
        c.energyAdjust = -0.35;
        return c;
    }());
    // The double space adds no empty word. "the" and "workshop." are separated only by the line
    // break and count as one, which gives four.
    child<QPlainTextEdit>("voiceScript")->setPlainText(QStringLiteral("Welcome  back to the\nworkshop."));
    panel->syncNow();
    EXPECT_EQ(child<QLabel>("voicePitchValue")->text(), QStringLiteral("+2 st"));
    EXPECT_EQ(child<QLabel>("voiceRateValue")->text(), QStringLiteral("1.5x"));
    EXPECT_EQ(child<QLabel>("voiceEnergyValue")->text(), QStringLiteral("-35%"));
    EXPECT_EQ(child<QLabel>("voiceWordCount")->text(), QStringLiteral("4 words")); // a line break joins two
    renderToGallery(panel.get(), QStringLiteral("ai-voice-clone-synthesis"));

    const qsizetype steps = store->undoStack().size();
    child<QPushButton>("synthesizeVoice")->click();
    // The panel asks to be closed when the clip is in place, so the close count marks the end of
    // the synthesis.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed == 1; }, 600'000));
    // A copy of the timeline, so voice below stays valid when the store is edited or undone.
    const Timeline placed = *store->currentTimeline();
    ASSERT_EQ(placed.connectedClips.size(), 1);
    const Clip& voice = placed.connectedClips[0];
    EXPECT_EQ(voice.name, QStringLiteral("AI Voice"));
    EXPECT_EQ(voice.timelineStartFrame, 120);
    const std::optional<MediaAsset> asset = [&]() -> std::optional<MediaAsset> {
        for (const MediaAsset& a : store->mediaAssets())
            if (a.id == voice.assetId)
                return a;
        return std::nullopt;
    }();
    ASSERT_TRUE(asset);
    EXPECT_EQ(QFileInfo(asset->filePath).fileName(), QStringLiteral("AI Voice 1.wav"));
    // The length is measured from the written file itself, independently of what the panel
    // believes.
    const double seconds = MediaFixtures::ffprobe(asset->filePath, QStringLiteral("format=duration")).toDouble();
    EXPECT_GT(seconds, 0.3);
    // At 30 frames per second, a file of 1.5 seconds would have to give a clip of 45 frames.
    EXPECT_EQ(voice.durationFrames, std::llround(seconds * 30));
    // The whole insertion is a single undo step, which is why one undo removes the clip.
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("AI Voice Clone"));
    EXPECT_EQ(statuses, QStringList{QStringLiteral("AI voice clone inserted.")});
    store->undo();
    EXPECT_TRUE(store->currentTimeline()->connectedClips.isEmpty());

    // A new panel asks for consent again.
    panel = build();
    panel->findChild<QPushButton*>(QStringLiteral("buildVoiceProfile"))->click();
    // isHidden() looks at the sheet's own state. isVisible() would also need the panel to be on
    // screen, and this one has not been rendered.
    EXPECT_FALSE(panel->consentSheet().isHidden());
    EXPECT_FALSE(panel->voiceStore().isCapturing());
}

} // namespace
} // namespace oryn
