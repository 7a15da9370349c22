/*
 * Exercises two editing models: a chain of creative effects kept in memory, and a rack panel that
 * loads from a clip and writes back to it. In both, entries are added from a palette and then
 * changed by id. The chain hands on its enabled entries as a list. The rack touches the clip only
 * in apply(), which stores it as one effect record and one undo step, and the tests read that
 * record back through rackOnClip.
 */
#include "Core/Store/StoreFixtures.h"

#include "Core/Engine/Audio/AudioEffectRegistry.h"
#include "Core/Engine/Audio/Effects/EffectsRackProcessor.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Audio/AudioCreativeStore.h"
#include "Core/Store/Audio/AudioEffectsRackModel.h"
#include "Core/Store/Audio/ClipEffectRecordEdits.h"
#include "Core/Store/EditorStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace oryn {
namespace {

using Fx = AudioCreativeEffect;

QList<Fx> typesOf(const QList<AudioCreativeEffectSettings>& chain)
{
    QList<Fx> out;
    for (const auto& s : chain)
        out.append(s.effectType);
    return out;
}

// The match covers the whole string and its case. "All" lifts the filter, while "all" is just an
// unknown category and gives an empty palette, as "Loud" does.
TEST(CreativeAudio, ThePaletteFiltersByExactCategory)
{
    AudioCreativeStore store;
    EXPECT_EQ(store.selectedCategory(), QStringLiteral("All"));
    EXPECT_EQ(store.filteredEffects(), allCases<Fx>());
    const struct {
        const char* category;
        QList<Fx> effects;
    } cases[] = {
        {"Time/Pitch", {Fx::reverse, Fx::stutter, Fx::pitchRamp, Fx::reverseReverb, Fx::vinylScratch}},
        {"Distortion", {Fx::bitCrush}},
        {"Character", {Fx::telephone, Fx::underwater, Fx::radioVoice, Fx::megaphone}},
        {"all", {}},
        {"Loud", {}},
    };
    for (const auto& c : cases) {
        store.setSelectedCategory(QString::fromLatin1(c.category));
        EXPECT_EQ(store.filteredEffects(), c.effects) << c.category;
    }
}

TEST(CreativeAudio, TheChainAddsRemovesMovesAndHandsOnItsEnabledPart)
{
    AudioCreativeStore store;
    QSignalSpy changed(&store, &AudioCreativeStore::changed);
    store.addEffect(Fx::stutter);
    store.addEffect(Fx::stutter);
    store.addEffect(Fx::telephone);
    ASSERT_EQ(store.appliedEffects().size(), 3);
    const auto& first = store.appliedEffects()[0];
    // Two effects of one type need different ids, because setIntensity, setEnabled and remove find
    // their entry by id.
    EXPECT_NE(first.id, store.appliedEffects()[1].id);
    EXPECT_EQ(first.intensity, 0.7);
    EXPECT_EQ(first.rate, 1.0);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.params,
              (QMap<QString, double>{{QStringLiteral("stutterDivision"), 8}, {QStringLiteral("gap"), 0.3}}));
    EXPECT_EQ(changed.size(), 3);

    // Moves count positions in the chain as it was.
    const QString a = store.appliedEffects()[0].id;
    // The target is a gap in the chain before anything is taken out. Call the entries a, b, t:
    // moving 0 to gap 3 gives b, t, a, and moving 2 to gap 0 then restores a, b, t.
    store.move({0}, 3);
    EXPECT_EQ(store.appliedEffects().last().id, a);
    store.move({2}, 0);
    EXPECT_EQ(store.appliedEffects().first().id, a);
    const int before = int(changed.size());
    // Gaps 0 and 1 both border the first entry, so neither move alters the order and no signal
    // goes out.
    store.move({0}, 1);
    store.move({0}, 0);
    EXPECT_EQ(changed.size(), before) << "moving to where it stands changes nothing";

    store.setIntensity(store.appliedEffects()[0].id, 0.25);
    store.setEnabled(store.appliedEffects()[1].id, false);
    // Position 1 is switched off, so the result holds positions 0 and 2, in chain order and with
    // their edited settings.
    const QList<AudioCreativeEffectSettings> handed = store.enabledPart();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed[0].intensity, 0.25);
    EXPECT_EQ(handed[1], store.appliedEffects()[2]);

    store.remove(QStringLiteral("nobody"));
    EXPECT_EQ(store.appliedEffects().size(), 3);
    store.remove(handed[0].id);
    // The entry removed was the first stutter; the one that remains is the one switched off above.
    EXPECT_EQ(typesOf(store.appliedEffects()), (QList<Fx>{Fx::stutter, Fx::telephone}));
    for (const auto& s : store.appliedEffects())
        store.setEnabled(s.id, false);
    EXPECT_TRUE(store.enabledPart().isEmpty());
    store.clear();
    EXPECT_TRUE(store.appliedEffects().isEmpty());
}

class EffectsRackModelTest : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(test::project(
            {test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("v"), 0, 60, NLEClipType::audio)})}));
    }
    std::optional<Effect> rackOnClip() const
    {
        // Kept as a local copy so that the clip pointer found in it stays valid through the loop.
        // The pointer is used directly, so clip "v" must be on the timeline, where SetUp puts it.
        const Timeline timeline = *store->currentTimeline();
        const Clip* c = findClip(timeline, QStringLiteral("v"));
        for (const Effect& e : c->details().effects)
            if (e.type == EffectsRackProcessor::kEffectType)
                return e;
        return std::nullopt;
    }
    std::unique_ptr<EditorStore> store;
};

TEST_F(EffectsRackModelTest, TheCatalogueFiltersByCategoryAndByNameAsTyped)
{
    AudioEffectsRackModel model;
    const auto names = [&] {
        QStringList out;
        for (const AudioEffect& e : model.visibleCatalog())
            out.append(e.name);
        return out;
    };
    EXPECT_EQ(model.visibleCatalog(), AudioEffect::catalogue());
    EXPECT_EQ(model.visibleCatalog().first().id, QStringLiteral("c1"));
    EXPECT_EQ(model.visibleCatalog().last().id, QStringLiteral("c15"));
    // Category and search must both match: utility holds only Gain, so "limiter" finds nothing
    // there. The search ignores case, so DELAY finds two names, but it keeps spaces, so " gain"
    // with its leading space finds none.
    const struct {
        AudioEffectCategory category;
        const char* search;
        QStringList names;
    } cases[] = {
        {AudioEffectCategory::utility, "", {QStringLiteral("Gain")}},
        {AudioEffectCategory::eq, "", {QStringLiteral("Parametric EQ"), QStringLiteral("Channel EQ")}},
        {AudioEffectCategory::all, "eq", {QStringLiteral("Parametric EQ"), QStringLiteral("Channel EQ")}},
        {AudioEffectCategory::all, "DELAY", {QStringLiteral("Multi-Tap Delay"), QStringLiteral("Stereo Delay")}},
        {AudioEffectCategory::all, "default", {}},
        {AudioEffectCategory::all, "dynamics", {}},
        {AudioEffectCategory::all, " gain", {}},
        {AudioEffectCategory::utility, "limiter", {}},
    };
    for (const auto& c : cases) {
        // Both filters are set for every case, because the model carries them over from the case
        // before.
        model.setCategory(c.category);
        model.setSearch(QString::fromLatin1(c.search));
        EXPECT_EQ(names(), c.names) << c.search;
    }
}

TEST_F(EffectsRackModelTest, TheRackAddsTogglesRemovesAndApplyWritesWhatTheMixPlays)
{
    AudioEffectsRackModel model(*store, QStringLiteral("v"));
    const AudioEffect compressor = AudioEffect::catalogue()[1];
    model.addEffect(compressor);
    model.addEffect(compressor);
    ASSERT_EQ(model.rackEffects().size(), 2);
    EXPECT_NE(model.rackEffects()[0].id, model.rackEffects()[1].id);
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(model.rackEffects()[0].id.size(), 36);
    EXPECT_TRUE(model.rackEffects()[1].enabled);
    EXPECT_EQ(model.status(), QStringLiteral("Added: Compressor"));

    const QString first = model.rackEffects()[0].id;
    model.toggleEffect(first);
    model.toggleEffect(first);
    EXPECT_TRUE(model.rackEffects()[0].enabled);
    model.toggleEffect(QStringLiteral("nobody"));
    model.selectEffect(first);
    model.removeEffect(model.rackEffects()[1].id);
    EXPECT_EQ(model.selectedEffect(), first) << "removing another entry keeps the selection";
    model.addEffect(AudioEffect::catalogue()[11]); // Stereo Delay
    // The removal above left one entry, so the delay is at position 1. Switching it off leaves the
    // compressor as the only active entry.
    model.toggleEffect(model.rackEffects()[1].id);
    model.setMasterBypass(true);
    model.setOutputLevel(40.0);
    EXPECT_EQ(model.outputLevel(), 12.0);
    // Counted after the rack edits, so the one new step can only come from apply().
    const qsizetype steps = store->undoStack().size();
    model.apply();
    // The status counts enabled entries, so it reads 1 even though the master bypass is on.
    EXPECT_EQ(model.status(), QStringLiteral("Audio rack applied (1 active)"));
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Audio Effects Rack"));
    const std::optional<Effect> written = rackOnClip();
    ASSERT_TRUE(written);
    // The stored record must be enough for the registry to build a processor from; the panel's own
    // state plays no part here.
    EXPECT_TRUE(AudioEffectRegistry::shared().make(*written).processed);

    // A new panel on the clip opens on what was applied.
    AudioEffectsRackModel reopened(*store, QStringLiteral("v"));
    EXPECT_EQ(reopened.rack(), model.rack());
    // Changes the reopened panel only. It is not applied, so the undo count checked at the end
    // stays the same.
    reopened.removeEffect(first);
    EXPECT_EQ(reopened.selectedEffect(), std::nullopt);

    // Without a clip nothing is written.
    AudioEffectsRackModel loose;
    loose.apply();
    EXPECT_EQ(loose.status(), QStringLiteral("Select a clip to apply the rack to."));
    EXPECT_EQ(store->undoStack().size(), steps + 1);
}

TEST_F(EffectsRackModelTest, AStoredRackThatDoesNotReadIsLeftAsItWas)
{
    // The text is valid JSON, but "effects" is a number where a list belongs, so it parses and
    // then fails to decode.
    ASSERT_TRUE(ClipEffectRecordEdits::write(
        *store, QStringLiteral("v"), EffectsRackProcessor::kEffectType,
        {{QStringLiteral("settingsJSON"), CodableValue(QStringLiteral("{\"effects\":7}"))}}, QStringLiteral("Stored")));
    const std::optional<Effect> stored = rackOnClip();
    // Opening the panel must not write: it shows an empty rack and a status message, while the
    // clip keeps the record copied above.
    AudioEffectsRackModel model(*store, QStringLiteral("v"));
    EXPECT_TRUE(model.rackEffects().isEmpty());
    EXPECT_FALSE(model.status().isEmpty());
    EXPECT_EQ(rackOnClip(), stored);
}

} // namespace
} // namespace oryn
