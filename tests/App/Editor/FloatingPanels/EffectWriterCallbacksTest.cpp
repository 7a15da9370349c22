#include "Actions/Apply/PanelApply.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"
#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Core/Store/StoreFixtures.h"
#include "Views/Panels/Audio/DeBreath/DeBreathEffectWriter.h"
#include "Views/Panels/Audio/NoiseReduction/NoiseReductionEffectWriter.h"
#include "Views/Panels/Audio/Normalizer/NormalizerEffectWriter.h"
#include "Views/Panels/Captions/Timecode/TimecodeBurnInEffectWriter.h"
#include "Views/Panels/Captions/TimecodeGenerator/TimecodeGeneratorEffectWriter.h"

#include <nlohmann/json.hpp>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// The typed callbacks of the built panels, each through its writer row.
class EffectWriterCallbacksTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t =
            timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)}, {connected(u"k1"_s, 10, 20, u"c1"_s)});
        t.primaryStoryline[0].assetId = u"A"_s;
        t.primaryStoryline[1].assetId = u"B"_s;
        t.connectedClips[0].assetId = u"A"_s;
        store = makeStore(project({t}));
    }
    PanelApplyContext context(const QString& selected = {})
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone t) {
                                     statuses.append(m);
                                     tones.append(t);
                                 },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    const Clip& clipOf(const QString& id)
    {
        m_kept = *store->currentTimeline();
        return *PanelApply::findClip(std::as_const(m_kept), id);
    }
    const Effect* effectOf(const QString& clipID, const QString& type)
    {
        for (const Effect& e : clipOf(clipID).details().effects)
            if (e.type.name() == type)
                return &e;
        return nullptr;
    }
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    std::unique_ptr<EditorStore> store;
    QStringList statuses;
    QList<WorkspaceActionTone> tones;
    QStringList closed;
    Timeline m_kept;
};

TEST_F(EffectWriterCallbacksTest, NoiseReductionRecordsTheWholeRecordAsOneStep)
{
    NoiseReductionSettings s;
    s.enabled = true;
    s.reduction = 20.7;
    s.highBandEnabled = false;
    NoiseReductionEffectWriter::write(context(u"c2"_s), s);
    const Effect* e = effectOf(u"c2"_s, u"noise_reduction"_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, u"noise_reduction_c2"_s);
    EXPECT_EQ(e->parameters.size(), 11);
    EXPECT_EQ(CodableNumber::of(e->parameters.value(u"reduction"_s)), 20.7);
    EXPECT_EQ(e->parameters.value(u"highBandEnabled"_s), CodableValue(0.0));
    EXPECT_EQ(lastStep(), u"Noise Reduction"_s);
    EXPECT_EQ(statuses.last(), u"Noise Reduction applied (20 dB)."_s);
    EXPECT_EQ(closed, QStringList{u"showNoiseReductionPanel"_s});
    store->undo();
    EXPECT_EQ(effectOf(u"c2"_s, u"noise_reduction"_s), nullptr);

    const qsizetype steps = store->undoStack().size();
    NoiseReductionEffectWriter::write(context({}), s);
    EXPECT_EQ(store->undoStack().size(), steps);
}

TEST_F(EffectWriterCallbacksTest, DeBreathCountsTheTickedBreathsWhateverTheAttenuation)
{
    QList<BreathDetectionResult> breaths(3);
    breaths[0].startFrame = 10;
    breaths[0].durationFrames = 6;
    breaths[1].startFrame = 40;
    breaths[1].durationFrames = 3;
    breaths[2].isEnabled = false;
    DeBreathEffectWriter::write(context(u"c1"_s), breaths, -18.0, 4, false);
    const Effect* e = effectOf(u"c1"_s, u"audio_debreath"_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->parameters.value(u"breathCount"_s), CodableValue(2.0)) << "the unticked breath is not suppressed";
    EXPECT_EQ(e->parameters.value(u"threshold"_s), CodableValue(-18.0));
    EXPECT_EQ(e->parameters.value(u"windowMs"_s), CodableValue(4.0));
    EXPECT_EQ(e->parameters.value(u"attenuationDB"_s), CodableValue(-18.0));
    EXPECT_EQ(e->parameters.value(u"fadeFrames"_s), CodableValue(4.0));
    const auto spans = parseJson(e->parameters.value(u"breathsJSON"_s).asString()->toUtf8());
    ASSERT_TRUE(spans);
    EXPECT_EQ(*spans, Json::parse(R"([{"start":10,"length":6},{"start":40,"length":3}])"));
    EXPECT_EQ(lastStep(), u"Audio De-Breath"_s);
    EXPECT_EQ(statuses.last(), u"2 breaths suppressed."_s);
    EXPECT_EQ(closed, QStringList{u"showAudioDeBreathPanel"_s});

    closed.clear();
    DeBreathEffectWriter::write(context(u"c1"_s), breaths.mid(0, 1), 0.9, 2, true);
    EXPECT_EQ(statuses.last(), u"1 breath suppressed."_s) << "a breath below the attenuation still passes";
    EXPECT_TRUE(closed.isEmpty()) << "room tone fill keeps the panel open";
}

TEST_F(EffectWriterCallbacksTest, TimecodeOverlayStoresThePlainValueFormOnTheInspectorClip)
{
    TimecodeOverlayConfig config;
    config.customText = u"DRAFT"_s;
    config.dropFrame = true;
    TimecodeGeneratorEffectWriter::write(context(u"c2"_s), config);
    const QList<Effect> effects = clipOf(u"c2"_s).details().effects;
    ASSERT_EQ(effects.size(), 1);
    const PanelApply::Parameters& p = effects.first().parameters;
    EXPECT_EQ(effects.first().type, EffectTypeName::timecodeOverlay);
    EXPECT_EQ(p.value(u"customText"_s), CodableValue(u"DRAFT"_s));
    EXPECT_EQ(p.value(u"dropFrame"_s), CodableValue(1.0)) << "flags are stored as 1 and 0";
    EXPECT_EQ(p.value(u"fontSize"_s), CodableValue(32.0));
    EXPECT_FALSE(p.contains(u"secondaryMode"_s)) << "an absent optional writes no key";
    EXPECT_EQ(lastStep(), u"Timecode Generator Overlay"_s);
    EXPECT_EQ(closed, QStringList{u"showTimecodeGenPanel"_s});

    // Nothing selected: said, not recorded as an empty step; the panel stays open.
    statuses.clear();
    closed.clear();
    TimecodeGeneratorEffectWriter::write(context(), config);
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(statuses, QStringList{u"Select a clip first."_s});
    EXPECT_EQ(tones.last(), WorkspaceActionTone::blocked);
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(EffectWriterCallbacksTest, BurnInReplacesTheWholeEffectOnTheInspectorClip)
{
    Timeline t = *store->currentTimeline();
    Effect old;
    old.id = u"keep-id"_s;
    old.type = EffectTypeName::timecodeBurnIn;
    old.enabled = false;
    old.parameters = {{u"legacy"_s, CodableValue(1.0)}};
    t.primaryStoryline[1].editDetails().effects.append(old);
    store->replaceTimeline(t);

    TimecodeBurnInSettings settings;
    settings.startOffset = 10;
    settings.showOnFinalExport = true;
    TimecodeBurnInEffectWriter::write(context(u"c1"_s), settings);
    TimecodeBurnInEffectWriter::write(context(u"c2"_s), settings);

    const Effect& fresh = clipOf(u"c1"_s).details().effects.first();
    EXPECT_EQ(fresh.id, u"timecode_burnin_c1"_s);
    EXPECT_EQ(fresh.parameters.value(u"startOffset"_s), CodableValue(10.0));
    EXPECT_EQ(fresh.parameters.value(u"showOnFinalExport"_s), CodableValue(1.0));
    EXPECT_EQ(fresh.parameters.value(u"format"_s), CodableValue(u"HH:MM:SS:FF"_s));
    EXPECT_EQ(fresh.parameters.size(), 10);
    const Effect rewritten = clipOf(u"c2"_s).details().effects.first();
    EXPECT_EQ(rewritten.id, u"keep-id"_s);
    EXPECT_FALSE(rewritten.enabled) << "a disabled effect stays disabled";
    EXPECT_FALSE(rewritten.parameters.contains(u"legacy"_s)) << "whole parameters replaced";
    EXPECT_EQ(lastStep(), u"Timecode Burn-In"_s);
    EXPECT_EQ(statuses.last(), u"Timecode burn-in applied."_s);
    EXPECT_EQ(closed, (QStringList{u"showTimecodePanel"_s, u"showTimecodePanel"_s}));

    const qsizetype steps = store->undoStack().size();
    closed.clear();
    TimecodeBurnInEffectWriter::write(context(), settings);
    EXPECT_EQ(store->undoStack().size(), steps) << "no inspector clip: silent stop";
    EXPECT_EQ(closed, QStringList{u"showTimecodePanel"_s}) << "its panel closes whatever happened";
}

TEST_F(EffectWriterCallbacksTest, NormalisationSetsTheGainOnEveryClipOfTheAsset)
{
    Timeline t = *store->currentTimeline();
    Effect gain;
    gain.id = u"g"_s;
    gain.type = EffectTypeName::audioGain;
    gain.parameters = {{u"gainDB"_s, CodableValue(2)}, {u"other"_s, CodableValue(u"x"_s)}};
    t.primaryStoryline[1].editDetails().effects.append(gain);
    store->replaceTimeline(t);
    const auto row = [](const QString& asset, double db, bool ticked) {
        ClipLoudnessResult r;
        r.assetId = asset;
        r.clipName = asset + u".wav"_s;
        r.requiredGainAdjustmentDB = db;
        r.selected = ticked;
        return r;
    };
    const qsizetype steps = store->undoStack().size();
    NormalizerEffectWriter::write(context(), {row(u"A"_s, 3.0, false), row(u"B"_s, 0.05, true)});
    EXPECT_EQ(statuses.last(), u"No gain adjustments needed."_s);
    EXPECT_EQ(store->undoStack().size(), steps);

    const QList<ClipLoudnessResult> rows{row(u"A"_s, -0.06, true), row(u"B"_s, 1.5, true)};
    NormalizerEffectWriter::write(context(), rows);
    EXPECT_EQ(statuses.last(), u"Normalized 2 clips."_s);
    EXPECT_EQ(lastStep(), u"Normalize Audio"_s);
    EXPECT_EQ(effectOf(u"c1"_s, u"audio_gain"_s)->id, u"audio_gain_c1"_s);
    EXPECT_EQ(effectOf(u"c1"_s, u"audio_gain"_s)->parameters.value(u"gainDB"_s), CodableValue(-0.06));
    EXPECT_EQ(effectOf(u"k1"_s, u"audio_gain"_s)->parameters.value(u"gainDB"_s), CodableValue(-0.06))
        << "every clip cut from the asset";
    EXPECT_EQ(effectOf(u"c2"_s, u"audio_gain"_s)->parameters.value(u"gainDB"_s), CodableValue(1.5))
        << "set, not added to the stored 2";
    EXPECT_EQ(effectOf(u"c2"_s, u"audio_gain"_s)->parameters.value(u"other"_s), CodableValue(u"x"_s));

    const Timeline once = *store->currentTimeline();
    NormalizerEffectWriter::write(context(), rows);
    EXPECT_EQ(*store->currentTimeline(), once) << "a second apply changes nothing";
}

TEST_F(EffectWriterCallbacksTest, WithoutATimelineNothingHappensAndThePanelStaysOpen)
{
    store = makeStore(std::nullopt);
    TimecodeGeneratorEffectWriter::write(context(u"c1"_s), TimecodeOverlayConfig{});
    DeBreathEffectWriter::write(context(u"c1"_s), {}, -12.0, 2, false);
    NormalizerEffectWriter::write(context(), {});
    EXPECT_TRUE(statuses.isEmpty());
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(store->undoStack().isEmpty());
}

} // namespace
} // namespace oryn::test
