/*
 * Drives the state behind the mix panels without any widgets. The meter and loudness tests feed
 * readings straight into small calculators and compare the resulting levels, fills and tones. The
 * fixture tests build a project in an editor store, edit it through the effect chain functions,
 * the detached audio model or the roles store, and read the result back from the store, so undo
 * steps and view state can be checked. The last test covers mixdown settings, which need no
 * project until an export starts.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"

#include "Core/Engine/Audio/AudioEffectChainCodec.h"
#include "Core/Engine/Audio/AudioMeterTap.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"
#include "Core/Store/Audio/AudioEffectChainEdits.h"
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/Audio/AudioRolesStore.h"
#include "Core/Store/Audio/DetachedAudioModel.h"
#include "Core/Store/Audio/LoudnessMeterScale.h"
#include "Core/Store/Audio/StripMeterBallistics.h"
#include "Core/Store/CustomRoleStore.h"

#include <QSignalSpy>

#include <cmath>

using namespace oryn;
using namespace oryn::test;

namespace {

class MixPanelModels : public StoreTest {
protected:
    // The id doubles as the asset id, so clips with different ids refer to different assets.
    static Clip soundClip(const QString& id, qint64 start, qint64 duration, const QString& role,
                          NLEClipType type = NLEClipType::audio)
    {
        Clip c = clip(id, start, duration, type);
        c.assetId = id;
        c.editDetails().audio.role = role;
        return c;
    }
};

TEST(MixPanels, StripMeterRisesHoldsItsPeakAndFalls)
{
    StripMeterBallistics meter;
    meter.tick(-6.0, false); // 0.9 of the scale
    // One tick covers 85% of the way from 0 to the target: 0.9 * 0.85 = 0.765.
    EXPECT_NEAR(meter.level, 0.9 * 0.85, 1e-9);
    // The bar eases up; the held peak is the measured one at once (a short click counts).
    EXPECT_NEAR(meter.peak, 0.9, 1e-9);
    EXPECT_EQ(meter.holdTicks, StripMeterBallistics::kPeakHoldTicks);
    // The same reading again does not restart the hold. This tick already uses up one of the held
    // ticks, which is why the loop below counts one fewer than kPeakHoldTicks.
    meter.tick(-6.0, false);
    const double top = meter.peak;
    // Silence: the level falls 0.06 a tick while the peak is held for two seconds.
    int held = 0;
    while (meter.holdTicks > 0) {
        meter.tick(std::nullopt, false);
        ++held;
    }
    EXPECT_EQ(held, StripMeterBallistics::kPeakHoldTicks - 1);
    // From at most 0.9, a fall of 0.06 a tick reaches the bottom within 15 ticks, well inside the
    // hold, and the level stops at zero instead of going negative.
    EXPECT_DOUBLE_EQ(meter.level, 0.0);
    EXPECT_DOUBLE_EQ(meter.peak, top);
    // The hold has run out, so the peak starts to sink by 0.03 a tick, half the speed of the
    // level.
    meter.tick(std::nullopt, false);
    EXPECT_NEAR(meter.peak, top - 0.03, 1e-9);

    // Segment colours: a full-scale level lights all twelve; the held peak is the marker.
    StripMeterBallistics loud;
    // Because the level eases, one tick at 0 dB reaches 0.85; the second brings it to 0.9775,
    // close to full scale.
    loud.tick(0.0, false);
    loud.tick(0.0, false);
    using S = StripMeterBallistics::Segment;
    EXPECT_EQ(loud.segment(0, false), S::green);
    EXPECT_EQ(loud.segment(8, false), S::yellow);
    EXPECT_EQ(loud.segment(10, false), S::red);
    // The top segment would be red by its position, but the held peak sits there and the marker
    // takes precedence.
    EXPECT_EQ(loud.segment(11, false), S::peakMarker);
    EXPECT_EQ(loud.segment(0, true), S::off); // muted: dark at once
    // Silence reads dark, even the bottom segment.
    EXPECT_EQ(StripMeterBallistics{}.segment(0, false), S::off);
}

TEST(MixPanels, StripMeterReadsTheLoudestChannelOfATap)
{
    AudioMeterTap tap;
    const auto listener = tap.listen(false);
    // Before anything is written there is no peak at all, which the meter can tell apart from a
    // measured quiet one.
    EXPECT_FALSE(StripMeterBallistics::measuredPeakDB(listener->take()).has_value());
    // Two frames of two channels. The largest magnitude belongs to the negative sample -0.5, so
    // the peak is 20 * log10(0.5), about -6.02 dB: the sign is dropped and the channels are not
    // averaged.
    const float block[] = {0.1f, -0.5f, 0.25f, 0.0f};
    tap.write(block, 2, 2, 48000);
    const std::optional<double> peak = StripMeterBallistics::measuredPeakDB(listener->take());
    ASSERT_TRUE(peak.has_value());
    EXPECT_NEAR(*peak, 20 * std::log10(0.5), 1e-6);
}

TEST(MixPanels, LoudnessBarsFollowTheTarget)
{
    using T = LoudnessMeterScale::Tone;
    // Fill maps -70 to 0 LUFS onto 0 to 1, so -15.9 gives (-15.9 + 70) / 70 = 54.1 / 70, and
    // values outside are clamped, as -80 and 3 show. The tone is on target while the distance is
    // under 2: at a target of -14, both -16.0 and -12.0 are already out. A missing reading counts
    // as under, with an empty bar.
    const struct {
        std::optional<double> lufs;
        double target;
        T tone;
        double fill;
    } cases[] = {
        {-15.9, -14, T::onTarget, 54.1 / 70},
        {-16.0, -14, T::under, 54.0 / 70},
        {-12.1, -14, T::onTarget, 57.9 / 70},
        {-12.0, -14, T::over, 58.0 / 70},
        {std::nullopt, -14, T::under, 0},
        {-80, -16, T::under, 0},
        {3, -16, T::over, 1},
        {-35, -23, T::under, 0.5},
    };
    for (const auto& c : cases) {
        // The -999 is a label for a missing reading in the failure message and takes no part in
        // the comparison.
        EXPECT_EQ(LoudnessMeterScale::tone(c.lufs, c.target), c.tone) << c.lufs.value_or(-999);
        EXPECT_NEAR(LoudnessMeterScale::fill(c.lufs), c.fill, 1e-9) << c.lufs.value_or(-999);
    }
    // The limit itself does not raise the alarm; the true peak has to exceed -1.0.
    EXPECT_FALSE(LoudnessMeterScale::truePeakAlarm(-1.0));
    EXPECT_TRUE(LoudnessMeterScale::truePeakAlarm(-0.9));
    EXPECT_FALSE(LoudnessMeterScale::fromReading(MeterReading{}).has_value());
}

TEST_F(MixPanelModels, EffectChainEditsAreUndoStepsTheMixHears)
{
    Clip voice = soundClip(QStringLiteral("voice"), 0, 60, QStringLiteral("dialogue"));
    // An effect that is not audio is already on the clip, so the test can show that committing a
    // chain keeps it and its place.
    Effect grade;
    grade.id = QStringLiteral("g");
    grade.type = EffectTypeName::colorGrade;
    voice.editDetails().effects = {grade};
    auto store = makeStore(project({timeline(QStringLiteral("T1"), {voice})}));
    const QString id = QStringLiteral("voice");
    namespace E = AudioEffectChainEdits;

    Effect compressor = E::newNode(AudioEffectType::compressor);
    Effect eq = E::newNode(AudioEffectType::eq);
    // Two new nodes of the same type get different ids, so a chain can hold both and still tell
    // them apart.
    EXPECT_NE(compressor.id, E::newNode(AudioEffectType::compressor).id);
    EXPECT_EQ(E::parameter(compressor, QStringLiteral("ratio")), 4.0);
    // commit takes the complete chain, not a change to it, which is why the second call passes the
    // compressor again along with the EQ.
    ASSERT_TRUE(E::commit(*store, id, {compressor}, QStringLiteral("Add Compressor")));
    ASSERT_TRUE(E::commit(*store, id, {compressor, eq}, QStringLiteral("Add EQ")));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Add EQ"));

    // The chain sits after the grade as one effect; the mix hears its entries in order.
    store->setSelectedClipIDs({id});
    const Clip stored = *store->selectedClip();
    // Two stored effects, the grade and one chain holding both nodes. expand unfolds the chain in
    // place, giving three: grade, compressor, EQ.
    ASSERT_EQ(stored.details().effects.size(), 2);
    EXPECT_EQ(stored.details().effects[1].type, EffectTypeName::audioEffectChain);
    const QList<Effect> heard = AudioEffectChainCodec::expand(stored.details().effects);
    ASSERT_EQ(heard.size(), 3);
    EXPECT_EQ(heard[1].type, EffectTypeName::audioCompressor);
    EXPECT_EQ(heard[2].type, EffectTypeName::audioEq);
    EXPECT_EQ(E::nodes(stored), (QList<Effect>{compressor, eq}));

    // A slider drag is one step; writing the same chain again is no step.
    const qsizetype steps = store->undoStack().size();
    // The three commits share the key "drag-1" and so merge into one step. Each copy starts from
    // the original compressor and keeps its id, so the node is changed, not added.
    for (double ratio : {5.0, 6.0, 7.0}) {
        Effect moved = compressor;
        moved.parameters.insert(QStringLiteral("ratio"), CodableValue(ratio));
        E::commit(*store, id, {moved, eq}, QStringLiteral("Change Audio Effect"), QStringLiteral("drag-1"));
    }
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    // Writing back what is already stored returns false.
    EXPECT_FALSE(E::commit(*store, id, E::nodes(*store->selectedClip()), QStringLiteral("Nothing")));
    // A single undo goes from ratio 7 straight back to the original 4, skipping 5 and 6; the next
    // one takes the EQ off again.
    store->undo();
    EXPECT_EQ(E::nodes(*store->selectedClip()), (QList<Effect>{compressor, eq}));
    store->undo();
    EXPECT_EQ(E::nodes(*store->selectedClip()), (QList<Effect>{compressor}));
    // An id that matches no clip is refused.
    EXPECT_FALSE(E::commit(*store, QStringLiteral("nowhere"), {eq}, QStringLiteral("Add EQ")));
}

TEST_F(MixPanelModels, DetachedAudioListFollowsTheTimelineAndEditsAreUndoable)
{
    Clip picture = soundClip(QStringLiteral("v"), 0, 90, QStringLiteral("dialogue"), NLEClipType::video);
    Timeline t = timeline(QStringLiteral("T1"), {picture});
    // Detached before the store is made, so the undo count below starts from zero.
    auto [detached, audio] = TimelineEngine::detachAudio(QStringLiteral("v"), t);
    ASSERT_TRUE(audio.has_value());
    auto store = makeStore(project({detached}));
    DetachedAudioModel model(*store);
    ASSERT_EQ(model.tracks().size(), 1);
    const QString id = model.tracks()[0].id;
    // 90 frames at 30 fps are 3 s, and 30 * 3600 frames are exactly one hour; the label reads
    // hours, minutes, seconds.
    EXPECT_EQ(model.frameLabel(90), QStringLiteral("00:00:03")); // at the timeline's 30 fps
    EXPECT_EQ(model.frameLabel(30 * 3600), QStringLiteral("01:00:00"));

    // No gesture is opened here: the shared key "drag" is enough to merge the three volumes into
    // one undo step.
    for (double db : {-3.0, -6.0, -9.0})
        model.setVolume(id, db, QStringLiteral("drag"));
    EXPECT_DOUBLE_EQ(model.tracks()[0].volume, -9.0);
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Set Audio Volume"));
    model.toggleEnabled(id);
    EXPECT_FALSE(model.tracks()[0].enabled);

    model.setSelected(id);
    model.reattach(id);
    EXPECT_TRUE(model.tracks().isEmpty());
    // The name is taken from the clip that detachAudio returned, because the timeline no longer
    // holds that clip.
    EXPECT_EQ(model.status(), QStringLiteral("Re-attached: ") + audio->name);
    EXPECT_FALSE(model.selected().has_value()); // no selection left on a clip that is gone
    // Undo brings the track back under its old id, and the same model object shows it, so the list
    // follows the store and not just the model's own edits.
    store->undo();
    ASSERT_EQ(model.tracks().size(), 1);
    EXPECT_EQ(model.tracks()[0].id, id);
}

TEST_F(MixPanelModels, RolesListTheProjectsRolesWithExclusiveSoloAndSafeDelete)
{
    auto store = makeStore(project({timeline(QStringLiteral("T1"),
                                             {soundClip(QStringLiteral("a"), 0, 30, QStringLiteral("dialogue")),
                                              soundClip(QStringLiteral("b"), 30, 30, QStringLiteral("ambience"))})}));
    AudioRolesStore roles(*store);
    // Names are trimmed before use. A name that is blank after trimming is refused, and so is
    // "Dialogue", which differs from an existing role in case alone.
    EXPECT_TRUE(roles.addRole(QStringLiteral("  Room Tone ")));
    EXPECT_FALSE(roles.addRole(QStringLiteral("   ")));
    EXPECT_FALSE(roles.addRole(QStringLiteral("Dialogue")));
    QStringList keys;
    for (const AudioRoleRow& row : roles.roles())
        keys << row.key;
    // The order is the built-in roles, listed even when no clip uses them, then the user's own,
    // then roles found just on clips. The key is the lower-cased name; the row keeps the spelling
    // that was typed.
    EXPECT_EQ(keys,
              (QStringList{QStringLiteral("dialogue"), QStringLiteral("music"), QStringLiteral("effects"),
                           QStringLiteral("room tone"), QStringLiteral("ambience")}));
    EXPECT_EQ(roles.roles()[0].clipCount, 1);
    EXPECT_EQ(roles.roles()[3].name, QStringLiteral("Room Tone"));
    // A role's colour is the same in every session: it comes from its name alone.
    EXPECT_EQ(roles.roles()[3].color, QColor(255, 55, 95));

    // Solo is exclusive: soloing effects replaces music in the set instead of joining it, and
    // toggling the soloed role again empties the set.
    roles.toggleSolo(QStringLiteral("music"));
    roles.toggleSolo(QStringLiteral("effects"));
    EXPECT_EQ(store->viewState().audioRoleSoloed(), QSet<QString>{QStringLiteral("effects")});
    roles.toggleSolo(QStringLiteral("effects"));
    EXPECT_TRUE(store->viewState().audioRoleSoloed().isEmpty());
    roles.toggleMute(QStringLiteral("dialogue"));
    EXPECT_TRUE(store->viewState().audioRoleMuted().contains(QStringLiteral("dialogue")));

    // Deleting the selected, soloed role of the user's leaves nothing dangling.
    roles.setSelectedRole(QStringLiteral("room tone"));
    roles.toggleSolo(QStringLiteral("room tone"));
    roles.deleteRole(QStringLiteral("room tone"));
    EXPECT_FALSE(roles.selectedRole().has_value());
    EXPECT_TRUE(store->viewState().audioRoleSoloed().isEmpty());
    // Looked up through the store's defaults, so the check covers the custom role set itself and
    // not just the rows of the panel.
    EXPECT_FALSE(CustomRoleStore::forDefaults(store->defaults())->roles().contains(QStringLiteral("room tone")));
    roles.deleteRole(QStringLiteral("dialogue")); // built in: stays
    EXPECT_EQ(roles.roles()[0].key, QStringLiteral("dialogue"));
}

TEST(Mixdown, PanelSettingsClampAndGateTheExport)
{
    AudioMixdownStore store;
    EXPECT_EQ(store.stems().size(), 7);
    EXPECT_EQ(store.exportTitle(), QStringLiteral("Export Mix"));
    store.setExportStems(true);
    EXPECT_EQ(store.exportTitle(), QStringLiteral("Export Mix + Stems"));
    store.setExportStems(false);
    // Stems are already off, so dropping the full mix leaves nothing to write and the export is
    // blocked.
    store.setExportFullMix(false);
    EXPECT_FALSE(store.canExport());
    store.setExportFullMix(true);
    // A level of 40 is clamped to 6 dB. The NaN that follows is ignored, so the clamped value
    // survives.
    store.setLevel(StemType::music, 40);
    EXPECT_EQ(store.stems()[1].levelDB, 6.0);
    store.setLevel(StemType::music, std::nan(""));
    EXPECT_EQ(store.stems()[1].levelDB, 6.0);
    // A target of -40 is raised to -23, the lowest one accepted.
    store.setTargetLUFS(-40);
    EXPECT_EQ(store.targetLUFS(), -23.0);
    store.toggleSolo(StemType::dialogue);
    // Soloing dialogue silences music without a mute being set on it.
    EXPECT_TRUE(store.isSilenced(StemType::music));
    EXPECT_FALSE(store.isSilenced(StemType::dialogue));
    store.setFormat(AudioStreamEncoder::Format::flac);
    // The extension follows the chosen format.
    EXPECT_EQ(store.suggestedFileName(QStringLiteral("Trip")), QStringLiteral("Trip_Mixdown.flac"));

    // No timeline: the error row says so and nothing runs.
    QSignalSpy exported(&store, &AudioMixdownStore::exported);
    store.startExport(std::nullopt, QStringLiteral("/tmp/x.flac"));
    EXPECT_FALSE(store.isExporting());
    EXPECT_EQ(store.exportError(), QStringLiteral("No active timeline — open a project before exporting."));
    EXPECT_EQ(exported.size(), 0);
}

} // namespace
