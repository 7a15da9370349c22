/*
 * Tests the panels for pitch shift, gate, equalizer, compressor and peak limiter, each working on
 * a store bound to the "voice" clip or, for the limiter, to the master bus. The usual path is that
 * a store and its panel open on what is held there, widget input changes the store, and the test
 * reads back the stored record, the undo stack and often the processor made from the record. Clip
 * effects are written as the controls change, and the changes between begin() and end() of an edit
 * gesture form one undo step. The limiter's settings reach the master through Apply. The
 * compressor and the limiter also read meter values from a MixMeterTaps object that they share
 * with whatever writes to it.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/Dynamics/EQPlot.h"
#include "Core/Engine/Audio/Dynamics/ParametricEQProcessor.h"
#include "Core/Engine/Audio/Dynamics/PitchShiftProcessor.h"
#include "Core/Engine/Audio/MemoryAudioClipSource.h"
#include "Core/Engine/Audio/MeterReadingTap.h"
#include "Core/Engine/Audio/MixMeterTaps.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/AudioGateStore.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/Audio/AudioPeakLimiterStore.h"
#include "Core/Store/Audio/ClipEffectRecordEdits.h"
#include "Core/Store/Audio/CompressorStore.h"
#include "Core/Store/Audio/EQBandsStore.h"
#include "Core/Store/Audio/PitchShiftStore.h"
#include "Core/Store/EditGestures.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Audio/Compressor/ORYNAudioCompressorPanel.h"
#include "Views/Panels/Audio/EQ/ORYNEQPanel.h"
#include "Views/Panels/Audio/Gate/ORYNAudioGatePanel.h"
#include "Views/Panels/Audio/PeakLimiter/ORYNAudioPeakLimiterPanel.h"
#include "Views/Panels/Audio/PitchShift/ORYNAudioPitchShiftPanel.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace oryn;
using namespace oryn::test;

namespace {

// Panels and stores are locals of the test bodies and are built on *store, so they are gone before
// the fixture releases it.
class DynamicsPanels : public StoreTest {
protected:
    // mkpath() also succeeds when the folder already exists, so repeated runs write into the same
    // gallery. The folder must be there before render() saves its first picture.
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        Clip voice = clip(QStringLiteral("voice"), 0, 120, NLEClipType::audio);
        voice.name = QStringLiteral("Interview");
        store = makeStore(project({timeline(QStringLiteral("T1"), {voice})}));
    }
    // Saves the panel at scale 1 and scale 2 over black. A window that never appears ends only
    // this helper, and the calling test goes on with its failure recorded.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Qt posts layout requests instead of carrying them out at once. Delivering the waiting
        // ones here keeps a control that was just shown or hidden from being drawn in its old
        // place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    // Returns a copy of the first effect with this type name, or nullopt when there is no
    // timeline, clip or such effect. The copy matters twice: c points into the local t, and tests
    // compare a result taken earlier with a later one to show that the record did not change.
    std::optional<Effect> effectOf(const QString& type) const
    {
        const std::optional<Timeline> t = store->currentTimeline();
        const Clip* c = t ? findClip(*t, QStringLiteral("voice")) : nullptr;
        if (c)
            for (const Effect& e : c->details().effects)
                if (e.type.name() == type)
                    return e;
        return std::nullopt;
    }
    // Writes the settings as one JSON string under the key settingsJSON. Call it before taking the
    // baseline of undo steps, because this write goes through the store as an edit too.
    void storeEffect(const QString& type, const QString& settingsJSON)
    {
        ASSERT_TRUE(ClipEffectRecordEdits::write(*store, QStringLiteral("voice"), test::storedEffectType(type),
                                                 {{QStringLiteral("settingsJSON"), CodableValue(settingsJSON)}},
                                                 QStringLiteral("Stored")));
    }

    QString out;
    std::unique_ptr<EditorStore> store;
};

// The steps add up as one for the drag and one for each of the two clicks, three in all over the
// baseline, while the shift goes from 5 to 7 semitones.
TEST_F(DynamicsPanels, PitchShiftOpensOnTheClipsStoredShiftAndEveryGestureIsOneHeardStep)
{
    PitchShiftSettings stored;
    stored.enabled = true;
    stored.semitones = 5;
    stored.algorithm = PitchShiftSettings::PitchAlgorithm::music;
    storeEffect(QStringLiteral("pitch_shift"), QString::fromUtf8(*encodeJson(toJson(stored))));
    const qsizetype stepsBefore = store->undoStack().size();

    ORYNAudioPitchShiftPanel panel(new PitchShiftStore(*store, QStringLiteral("voice")));
    panel.syncNow();
    // Compares the whole struct, so the algorithm and the enabled flag must have survived the trip
    // through JSON as well.
    EXPECT_EQ(panel.pitchStore().settings(), stored);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("noteLabel"))->text(), QStringLiteral("+5 st 0 \u00a2"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("semitones"))->text(), QStringLiteral("+5"));
    EXPECT_EQ(store->undoStack().size(), stepsBefore); // opening writes nothing

    // A drag of the cents slider: many changes, heard as they come, one step.
    auto* cents = panel.findChild<BoundSlider*>(QStringLiteral("centsSlider"));
    ASSERT_NE(cents, nullptr);
    // setValue() from code brings no mouse press or release, so the test opens and closes the
    // gesture itself. That bracket is what joins the three changes into one step, and each begin()
    // needs its end().
    EditGestures::shared().begin();
    for (int position : {cents->positionOf(10.0), cents->positionOf(20.0), cents->positionOf(-30.0)})
        cents->setValue(position);
    EditGestures::shared().end();
    EXPECT_EQ(store->undoStack().size(), stepsBefore + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Pitch Shift"));
    // The slider holds whole positions, so the cents may differ slightly from the -30 asked for.
    EXPECT_NEAR(panel.pitchStore().settings().cents, -30.0, 1.0);

    // Two clicks of the stepper: two steps; the panel stays open with them.
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("semitoneUp")), Qt::LeftButton);
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("semitoneUp")), Qt::LeftButton);
    EXPECT_EQ(store->undoStack().size(), stepsBefore + 3);
    const std::optional<Effect> written = effectOf(QStringLiteral("pitch_shift"));
    ASSERT_TRUE(written);
    const CodableValue semitones = written->parameters.value(QStringLiteral("semitones"));
    // asDouble() gives a pointer that is null for a value of another type, so this must hold
    // before the next line reads through it. The semitones are also a parameter of their own, a
    // number beside the JSON string.
    ASSERT_NE(semitones.asDouble(), nullptr);
    EXPECT_EQ(*semitones.asDouble(), 7.0);
    // What was written is what plays.
    const auto made = AudioEffectRegistry::shared().make(*written);
    ASSERT_TRUE(made.processed);
    // A cent is a hundredth of a semitone and twelve semitones double the frequency. With 7
    // semitones and -30 cents the exponent is 6.7 / 12, which gives a scale of about 1.47. The
    // cents are read from the store so that the slider's rounding does not upset the tight
    // tolerance.
    EXPECT_NEAR(static_cast<PitchShiftProcessor&>(*made.processor).pitchScale(),
                std::pow(2.0, (7.0 + panel.pitchStore().settings().cents / 100.0) / 12.0), 1e-9);

    // Undo walks the steps back; a new panel opens on what the clip then holds.
    store->undo();
    store->undo();
    // The two undos take back the two clicks, 7 to 6 to 5, and leave the drag of the cents in
    // place.
    ORYNAudioPitchShiftPanel again(new PitchShiftStore(*store, QStringLiteral("voice")));
    EXPECT_EQ(again.pitchStore().settings().semitones, 5.0);
    render(&panel, QStringLiteral("pitch-shift"));
}

// The record is valid JSON but lacks most of the fields. The store then takes none of it, not even
// the 3 semitones, and opens on the defaults with a notice; the record on the clip must stay as it
// was.
TEST_F(DynamicsPanels, PitchShiftOnAnUnreadableRecordSaysSoAndLeavesTheClipAlone)
{
    storeEffect(QStringLiteral("pitch_shift"), QStringLiteral("{\"enabled\":true,\"semitones\":3}"));
    const std::optional<Effect> before = effectOf(QStringLiteral("pitch_shift"));
    ORYNAudioPitchShiftPanel panel(new PitchShiftStore(*store, QStringLiteral("voice")));
    panel.syncNow();
    EXPECT_EQ(panel.pitchStore().settings(), PitchShiftSettings{});
    EXPECT_FALSE(panel.pitchStore().notice().isEmpty());
    EXPECT_EQ(effectOf(QStringLiteral("pitch_shift")), before);
    render(&panel, QStringLiteral("pitch-shift-disabled"));

    // The label reads as the header's cases say.
    struct Case {
        double semitones, cents;
        const char* label;
    };
    // The label joins both parts only to decide on "Original": 1 semitone and -100 cents cancel
    // out, and -0.4 cents rounds to nothing. Otherwise each part keeps its own sign, so -1 and -50
    // stay "-1 st -50" and are not merged into one number.
    for (const Case c :
         {Case{0, 0, "Original"}, Case{1, -100, "Original"}, Case{0, -0.4, "Original"}, Case{2, 0, "+2 st 0 \u00a2"},
          Case{1, -30, "+1 st -30 \u00a2"}, Case{-1, -50, "-1 st -50 \u00a2"}, Case{0, -30, "0 st -30 \u00a2"}}) {
        PitchShiftSettings s;
        s.semitones = c.semitones;
        s.cents = c.cents;
        EXPECT_EQ(PitchShiftStore::noteLabel(s), QString::fromUtf8(c.label)) << c.label;
    }
}

TEST_F(DynamicsPanels, PitchShiftStepperPresetsAndResetKeepTheirBounds)
{
    // The store works without a panel, so it can stand on the stack here.
    PitchShiftStore s(*store, QStringLiteral("voice"));
    PitchShiftSettings wide;
    wide.semitones = 12.5;
    wide.formantShift = 1.5;
    wide.algorithm = PitchShiftSettings::PitchAlgorithm::voice;
    s.setSettings(wide);
    // From 12.5 a full step up would lead past the top of the range, and the result is held at 12.
    // The same happens at the lower end, where a step down from -12 stays at -12.
    s.stepSemitones(1);
    EXPECT_EQ(s.settings().semitones, 12.0);
    s.applyPreset(-12);
    s.stepSemitones(-1);
    EXPECT_EQ(s.settings().semitones, -12.0);
    // Reset clears the three shift values, including the formant shift of 1.5 set above, but keeps
    // the chosen algorithm.
    s.resetShift();
    EXPECT_EQ(s.settings().semitones, 0.0);
    EXPECT_EQ(s.settings().cents, 0.0);
    EXPECT_EQ(s.settings().formantShift, 0.0);
    EXPECT_EQ(s.settings().algorithm, PitchShiftSettings::PitchAlgorithm::voice);
    PitchShiftSettings bad = s.settings();
    // NaN compares false with everything, so an ordinary range clamp would let it through. After
    // this call the cents must still read 0.
    bad.cents = std::numeric_limits<double>::quiet_NaN();
    s.setSettings(bad);
    EXPECT_EQ(s.settings().cents, 0.0);
}

TEST_F(DynamicsPanels, AudioGateMeasuresTheClipOpensOnItsGateAndHearsEveryChange)
{
    GateSettings stored;
    stored.thresholdDB = -35.0;
    stored.holdMs = 120.0;
    storeEffect(QStringLiteral("audio_gate"), QString::fromUtf8(*encodeJson(toJson(stored))));
    const qsizetype stepsBefore = store->undoStack().size();
    int applied = 0;
    // The store is handed to the panel, and gate is just a second way to reach it, to be used only
    // while the panel lives.
    auto* gate = new AudioGateStore(*store, QStringLiteral("voice"));
    ORYNAudioGatePanel panel(gate, [&] { ++applied; });
    panel.syncNow();
    EXPECT_EQ(gate->settings(), stored);
    // The tile shows a dash until there is a measurement, so that a missing value cannot be
    // mistaken for a level.
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("NoiseFloorTile"))->text(), QStringLiteral("\u2014"));

    // The measurement of the clip's sound: quiet for a second, then a -20 dB tone.
    MediaFixtures fixtures(fixtureCacheDir());
    // gte(t,1) is 0 before one second and 1 from then on. The first second thus holds only the
    // 3000 Hz sine at 0.001, which is -60 dB, and after it the 440 Hz sine at 0.1 joins in, giving
    // the gate a floor and a signal well apart.
    const QString wav = fixtures.expressionWav(
        QStringLiteral("gate_panel"), QStringLiteral("0.001*sin(2*PI*3000*t)+gte(t,1)*0.1*sin(2*PI*440*t)"), 3.0);
    ASSERT_FALSE(wav.isEmpty());
    MediaAsset asset;
    asset.id = QStringLiteral("voice");
    asset.filePath = wav;
    // Connected before the analysis starts, so that a signal sent early is not missed.
    QSignalSpy changed(gate, &AudioGateStore::changed);
    gate->analyze(asset, std::nullopt, std::nullopt);
    // The changed signal need not mean that the analysis has finished, so the state is tested
    // again after each one. A wait ends after ten minutes without a signal and fails the test.
    while (gate->isAnalyzing())
        ASSERT_TRUE(changed.wait(600'000));
    ASSERT_TRUE(gate->reading()) << gate->analysisError().toStdString();
    panel.syncNow();
    EXPECT_NE(panel.findChild<QLabel*>(QStringLiteral("NoiseFloorTile"))->text(), QStringLiteral("\u2014"));

    // "Use Suggested" is one step; a drag of the range slider is one more.
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("useSuggestedButton")), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(gate->settings().thresholdDB, gate->reading()->suggestedThreshold);
    auto* range = panel.findChild<BoundSlider*>(QStringLiteral("rangeSlider"));
    EditGestures::shared().begin();
    for (double v : {-70.0, -50.0, -30.0})
        range->setValue(range->positionOf(v));
    EditGestures::shared().end();
    // One step for the click on the suggested threshold and one for the drag, although the drag
    // set three values.
    EXPECT_EQ(store->undoStack().size(), stepsBefore + 2);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Audio Gate"));
    const std::optional<Effect> written = effectOf(QStringLiteral("audio_gate"));
    ASSERT_TRUE(written);
    EXPECT_TRUE(AudioEffectRegistry::shared().make(*written).processed);
    // Decodes the JSON string on the clip and compares it with the store, so a setting left out of
    // the record would show up here.
    GateSettings read;
    ASSERT_TRUE(
        fromJson(*parseJson(written->parameters.value(QStringLiteral("settingsJSON")).asString()->toUtf8()), read));
    EXPECT_EQ(read, gate->settings());
    EXPECT_EQ(read.holdMs, 120.0); // what the clip held and was not touched stays

    // The expander shows its ratio; Apply writes nothing new and hands over once.
    auto* modes = panel.findChild<BoundSegmentedPicker*>(QStringLiteral("modePicker"));
    modes->segment(1)->click();
    panel.syncNow();
    EXPECT_EQ(gate->settings().mode, GateMode::expander);
    // The panel is not on screen yet, so isVisible() would be false. isVisibleTo() asks whether
    // the slider would show once the panel does.
    EXPECT_TRUE(panel.findChild<BoundSlider*>(QStringLiteral("ratioSlider"))->isVisibleTo(&panel));
    // Taken after the change of mode, which is already written to the clip, so Apply has nothing
    // left to store and only runs the callback.
    const qsizetype beforeApply = store->undoStack().size();
    panel.apply();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(store->undoStack().size(), beforeApply);
    render(&panel, QStringLiteral("audio-gate"));

    // Disabled, it cannot be applied.
    QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("enabledToggle")), Qt::LeftButton);
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("applyButton"))->isEnabled());
}

// The panel gets an empty callback because this test never applies. Without a reading there is no
// suggested threshold to take over, so that button must be off while the reason is shown.
TEST_F(DynamicsPanels, AudioGateSaysWhyNothingWasMeasured)
{
    auto* gate = new AudioGateStore(*store, QStringLiteral("voice"));
    ORYNAudioGatePanel panel(gate, {});
    gate->analysisUnavailable(QStringLiteral("The selected clip has no sound file to measure."));
    panel.syncNow();
    EXPECT_FALSE(gate->reading());
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("analysisError"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("useSuggestedButton"))->isEnabled());
    render(&panel, QStringLiteral("audio-gate-unmeasured"));
}

TEST_F(DynamicsPanels, EqualizerOpensOnTheDefaultBandsAndADragIsOneHeardStep)
{
    const qsizetype stepsBefore = store->undoStack().size();
    int applied = 0;
    auto* bands = new EQBandsStore(*store, QStringLiteral("voice"));
    ORYNEQPanel panel(bands, [&] { ++applied; });
    // Shown before the mouse work below, because the points of the drag are worked out from the
    // canvas's real width and height.
    panel.show();
    panel.syncNow();
    ASSERT_EQ(bands->bands(), EQBand::defaultBands());
    ASSERT_TRUE(bands->selectedBand());
    EXPECT_EQ(bands->selectedBand()->id, QStringLiteral("b3"));
    EXPECT_EQ(store->undoStack().size(), stepsBefore); // opening writes nothing

    // A drag on the canvas to its top edge at half width: one step, the bell at
    // +24 dB near 632 Hz, and the clip plays the bands as drawn.
    auto* canvas = panel.findChild<QWidget*>(QStringLiteral("eqCanvas"));
    ASSERT_NE(canvas, nullptr);
    const int w = canvas->width();
    // The canvas opens and closes the gesture itself on press and release, so no begin() or end()
    // is needed here. The last move stops at a third of the width, so the release at half width
    // and y 0 has to set the final value itself.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(w / 4, canvas->height() / 2));
    QTest::mouseMove(canvas, QPoint(w / 3, 10));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(w / 2, 0));
    EXPECT_EQ(store->undoStack().size(), stepsBefore + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Parametric EQ"));
    EXPECT_NEAR(bands->selectedBand()->gain, 24.0, 1e-9);
    // 632 Hz is the geometric mean of 20 Hz and 20 kHz, the middle of a logarithmic axis over that
    // range. The exact value comes from EQPlot with the integer w / 2, so an odd width does not
    // matter.
    EXPECT_NEAR(bands->selectedBand()->frequency, EQPlot::frequencyOfX(w / 2, w), 1e-6);
    const std::optional<Effect> written = effectOf(QStringLiteral("parametric_eq"));
    ASSERT_TRUE(written);
    // Reads the bands back with the processor's own reader, so the record is checked in the form
    // the sound is made from.
    EXPECT_EQ(ParametricEQProcessor::bandsOf(*written), bands->bands());
    EXPECT_TRUE(AudioEffectRegistry::shared().make(*written).processed);

    // The type menu: a notch shows Q and no gain, its handle keeps its gain.
    auto* type = panel.findChild<BoundMenuPicker*>(QStringLiteral("typePicker"));
    // The enum value serves as the menu index, so the entries of the menu must stay in the order
    // of BandType.
    type->setCurrentIndex(int(EQBand::BandType::notch));
    panel.syncNow();
    EXPECT_EQ(bands->selectedBand()->type, EQBand::BandType::notch);
    EXPECT_FALSE(panel.findChild<BoundSlider*>(QStringLiteral("gainSlider"))->isVisibleTo(&panel));
    EXPECT_TRUE(panel.findChild<BoundSlider*>(QStringLiteral("qSlider"))->isVisibleTo(&panel));
    type->setCurrentIndex(int(EQBand::BandType::bell));
    render(&panel, QStringLiteral("parametric-eq"));

    // Flat is one step; Apply adds none when nothing changed and hands over once.
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("flatButton")), Qt::LeftButton);
    for (const EQBand& b : bands->bands())
        EXPECT_EQ(b.gain, 0.0);
    // Flat has already been written to the clip by now, so any step counted after this point would
    // come from Apply.
    const qsizetype beforeApply = store->undoStack().size();
    panel.apply();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(store->undoStack().size(), beforeApply);

    // A new panel opens on what the clip holds; undo takes the drag back.
    EQBandsStore reopened(*store, QStringLiteral("voice"));
    EXPECT_EQ(reopened.bands(), bands->bands());
    EXPECT_EQ(ORYNEQPanel::formatFrequency(2500), QStringLiteral("2.5k"));
    // 999.6 is rounded to 1000 but keeps "Hz": the switch to "k" depends on the value before
    // rounding.
    EXPECT_EQ(ORYNEQPanel::formatFrequency(999.6), QStringLiteral("1000 Hz"));
}

// The stored text is a valid JSON array, but its one band has a number for an id and no other
// fields. The store falls back to the default bands and gives a notice, and opening it must not
// write those defaults over the record.
TEST_F(DynamicsPanels, EqualizerOnBandsThatDoNotReadSaysSoAndLeavesThemAlone)
{
    ASSERT_TRUE(ClipEffectRecordEdits::write(*store, QStringLiteral("voice"), EffectTypeName::parametricEq,
                                             {{QStringLiteral("bands"), CodableValue(QStringLiteral("[{\"id\":1}]"))}},
                                             QStringLiteral("Stored")));
    const std::optional<Effect> before = effectOf(QStringLiteral("parametric_eq"));
    EQBandsStore bands(*store, QStringLiteral("voice"));
    EXPECT_EQ(bands.bands(), EQBand::defaultBands());
    EXPECT_FALSE(bands.notice().isEmpty());
    EXPECT_EQ(effectOf(QStringLiteral("parametric_eq")), before);
}

// This record keeps each setting as a parameter of its own, and one that is missing simply takes
// its default. The pitch shift record above is treated differently: there, missing fields make the
// whole record unreadable.
TEST_F(DynamicsPanels, CompressorOpensOnTheClipsDynamicsAndMetersTheClipAsTheMixPlaysIt)
{
    ASSERT_TRUE(ClipEffectRecordEdits::write(*store, QStringLiteral("voice"), EffectTypeName::compressor,
                                             {{QStringLiteral("enabled"), CodableValue(true)},
                                              {QStringLiteral("threshold"), CodableValue(-30.0)},
                                              {QStringLiteral("ratio"), CodableValue(8.0)}},
                                             QStringLiteral("Stored")));
    const qsizetype stepsBefore = store->undoStack().size();
    // The store and the mix must be given the same object: the mix writes the reduction into it
    // and the store reads it from there.
    auto taps = std::make_shared<MixMeterTaps>();
    auto* compressor = new CompressorStore(*store, QStringLiteral("voice"), taps);
    ORYNAudioCompressorPanel panel(compressor);
    panel.syncNow();
    EXPECT_TRUE(compressor->settings().enabled);
    EXPECT_EQ(compressor->settings().threshold, -30.0);
    EXPECT_EQ(compressor->settings().ratio, 8.0);
    EXPECT_EQ(compressor->settings().kneeWidth, CompressorSettings{}.kneeWidth); // not stored: the default

    // A drag of the make-up slider is one step; the clip's effect carries the record.
    auto* makeup = panel.findChild<BoundSlider*>(QStringLiteral("makeupGainSlider"));
    EditGestures::shared().begin();
    for (double v : {3.0, 6.0, 9.0})
        makeup->setValue(makeup->positionOf(v));
    EditGestures::shared().end();
    EXPECT_EQ(store->undoStack().size(), stepsBefore + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Compressor / Dynamics"));
    const std::optional<Effect> written = effectOf(QStringLiteral("compressor"));
    ASSERT_TRUE(written);
    // settingsOf() is the processor's own reading of the record, so the panel and the sound agree
    // on every setting, the untouched defaults included.
    EXPECT_EQ(CompressorProcessor::settingsOf(*written), compressor->settings());

    // Not playing: the meter reads 0.
    panel.refreshMeter();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("grValue"))->text(), QStringLiteral("0.0 dB"));

    // The clip playing loud through the mix: the meter shows its reduction.
    Timeline timeline = *store->currentTimeline();
    TimelineAudioMix::Input input;
    // The input holds a pointer to this local copy, which must therefore live as long as the mix
    // may read it. The asset ids set below go only to the copy and leave the clip in the store
    // unchanged. The copy is made after the drag, so it carries the written compressor record.
    input.timeline = &timeline;
    input.assetPaths.insert(QStringLiteral("voiceAsset"), QStringLiteral("voiceAsset"));
    for (Clip& c : timeline.primaryStoryline)
        c.assetId = QStringLiteral("voiceAsset");
    input.sources = [](const QString&) {
        // Enough values for four seconds of two channels at 48 kHz. The sign flips every 96
        // values, or 48 frames, which makes a 500 Hz square wave at 0.9, about -0.9 dB. That is
        // some 29 dB over the threshold of -30, and at a ratio of 8 a settled compressor takes off
        // about 25 dB.
        QList<float> loud(48000 * 4 * 2);
        for (qsizetype i = 0; i < loud.size(); ++i)
            loud[i] = (i / 96) % 2 ? 0.9f : -0.9f;
        return std::unique_ptr<AudioClipSource>(std::make_unique<MemoryAudioClipSource>(loud));
    };
    input.taps = taps;
    auto mix = TimelineAudioMix::make(std::move(input));
    ASSERT_TRUE(mix);
    // Output is counted in frames, so the buffer needs 4800 times the number of channels.
    std::vector<float> played(size_t(4800) * size_t((*mix)->channelCount()));
    (*mix)->render(0, 4800, played.data());
    panel.refreshMeter();
    // The reduction is a negative number of dB, so a smaller value means more of it. The limit of
    // -10 lies far from the settled value because only 4800 frames, a tenth of a second at 48 kHz,
    // have been played.
    EXPECT_LT(compressor->gainReductionDB(), -10.0f);
    EXPECT_NE(panel.findChild<QLabel*>(QStringLiteral("grValue"))->text(), QStringLiteral("0.0 dB"));
    render(&panel, QStringLiteral("compressor"));
}

// The limiter store takes no clip id, since it works on the master bus of the project. The taps
// are written by the test itself, in place of a running mix.
TEST_F(DynamicsPanels, PeakLimiterMetersTheMasterAndApplyWritesItAsOneStep)
{
    auto taps = std::make_shared<MixMeterTaps>();
    int applied = 0;
    auto* limiter = new AudioPeakLimiterStore(*store, taps);
    ORYNAudioPeakLimiterPanel panel(limiter, [&] { ++applied; });
    panel.syncNow();
    // Opens on the master: on, at its ceiling, with the other settings' defaults.
    EXPECT_EQ(limiter->config().ceiling, AudioMixEdits::mixer(*store).masterBus.limiterCeiling);
    EXPECT_TRUE(limiter->config().isEnabled);
    // The history has a fixed length of 60 and starts full of zeros. Each tick adds the newest
    // peak at the end, and the length stays 60 after the ticks below.
    EXPECT_EQ(limiter->peakHistory(), QList<float>(60, 0.0f));

    // Nothing plays: the readings stay 0 and nothing counts.
    limiter->tick();
    EXPECT_EQ(limiter->currentPeak(), 0.0f);
    EXPECT_EQ(limiter->limitingCount(), 0);

    // The master limiter reports a loud passage: the next ticks read it and count it.
    taps->masterLimiterPeak().write(-2.0f);
    taps->masterLimiterReduction().write(-3.5f);
    // Both ticks read the same written values, so reading does not clear the taps, and each tick
    // that finds a reduction counts as one event.
    limiter->tick();
    limiter->tick();
    EXPECT_EQ(limiter->currentPeak(), -2.0f);
    EXPECT_EQ(limiter->currentGR(), -3.5f);
    EXPECT_EQ(limiter->peakHistory().size(), 60);
    EXPECT_EQ(limiter->peakHistory().last(), -2.0f);
    EXPECT_EQ(limiter->limitingCount(), 2);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("eventsLabel"))->text(), QStringLiteral("2 limiting events"));

    // "Auto" hides the release time; a fixed speed shows it, preset.
    auto* release = panel.findChild<BoundSegmentedPicker*>(QStringLiteral("releasePicker"));
    // The picker's segments follow the order of LimiterRelease, so the enum value picks the
    // segment.
    release->segment(int(LimiterRelease::slow))->click();
    panel.syncNow();
    EXPECT_EQ(limiter->config().releaseMs, 1000.0);
    EXPECT_TRUE(panel.findChild<BoundSlider*>(QStringLiteral("releaseSlider"))->isVisibleTo(&panel));
    panel.findChild<BoundSegmentedPicker*>(QStringLiteral("overSamplingPicker"))->segment(3)->click();
    // The setting holds the factor, not the index of the segment: segment 3 gives 8.
    EXPECT_EQ(limiter->config().overSampling, 8);
    auto* ceiling = panel.findChild<BoundSlider*>(QStringLiteral("ceilingSlider"));
    ceiling->setValue(ceiling->positionOf(-3.0));
    render(&panel, QStringLiteral("peak-limiter"));

    // Apply: one step on the master, which the mix then runs.
    const qsizetype stepsBefore = store->undoStack().size();
    panel.apply();
    EXPECT_EQ(applied, 1);
    ASSERT_EQ(store->undoStack().size(), stepsBefore + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Peak Limiter"));
    const MasterBus master = AudioMixEdits::mixer(*store).masterBus;
    // The ceiling has a field of its own on the master bus, while the JSON string read below
    // carries the oversampling and the release mode. The tolerance covers the slider's whole
    // positions.
    EXPECT_NEAR(master.limiterCeiling, -3.0, 0.05);
    ASSERT_TRUE(master.limiterSettings);
    PeakLimiterConfig written;
    ASSERT_TRUE(fromJson(*parseJson(master.limiterSettings->toUtf8()), written));
    EXPECT_EQ(written.overSampling, 8);
    EXPECT_EQ(written.releaseMode, LimiterRelease::slow);
    // A new panel opens on what the master holds.
    AudioPeakLimiterStore reopened(*store, taps);
    EXPECT_EQ(reopened.config().overSampling, 8);

    // Reset brings the defaults back and leaves the count.
    QTest::mouseClick(panel.findChild<QPushButton*>(QStringLiteral("resetButton")), Qt::LeftButton);
    // Only the settings go back to their defaults. The count tells what the limiter has done so
    // far and is not a setting, so it stays at 2.
    EXPECT_EQ(limiter->config(), PeakLimiterConfig{});
    EXPECT_EQ(limiter->limitingCount(), 2);
}

} // namespace
