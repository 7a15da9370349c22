#include "Actions/Handlers/EffectSwitchHandlers.h"
#include "Actions/HandlerTableFixture.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Store/EditGestures.h"
#include "Core/Store/EditorStore.h"
#include "support/StoredEffectType.h"

#include <functional>
#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;
using H = oryn::EffectSwitchHandlers;

Effect effect(const QString& id, const QString& type)
{
    Effect e;
    e.id = id;
    e.type = test::storedEffectType(type);
    e.enabled = true;
    return e;
}

class EffectSwitchHandlers : public HandlerTableTest {
public:
    void reset(QList<Effect> effects)
    {
        Clip a = clip(u"a"_s, 0, 60);
        a.editDetails().effects = std::move(effects);
        open(timeline(u"T"_s, {a}));
        statuses.clear();
    }
};

TEST_F(EffectSwitchHandlers, EachReportKeepsAtMostOneEffectOfItsKind)
{
    KeyerParams luma;
    luma.mode = KeyerParams::Mode::luma;
    luma.invertMatte = true;
    struct Case {
        const char* name;
        QList<Effect> stack;
        std::function<void(const PanelApplyContext&)> run;
        QString undoName; ///< empty: no step
        QStringList typesAfter;
        QStringList idsAfter; ///< "*" is a new UUID
        std::optional<Status> status;
    };
    const Case cases[] = {
        {"luma keyer after a chroma key and a blur",
         {effect(u"k"_s, u"chroma_key"_s), effect(u"b"_s, u"blur"_s)},
         [&](auto& c) { H::keyer(c, luma); },
         u"Keyer"_s,
         {u"blur"_s, u"luma_key"_s},
         {u"b"_s, u"*"_s},
         std::nullopt},
        {"keyer off removes both kinds",
         {effect(u"k"_s, u"chroma_key"_s), effect(u"b"_s, u"blur"_s), effect(u"l"_s, u"luma_key"_s)},
         [](auto& c) { H::keyer(c, std::nullopt); },
         u"Keyer"_s,
         {u"blur"_s},
         {u"b"_s},
         std::nullopt},
        {"broadcast safe on twice leaves one at the end",
         {effect(u"broadcast_safe_a"_s, u"broadcast_safe"_s), effect(u"b"_s, u"blur"_s)},
         [](auto& c) { H::broadcastSafe(c, true); },
         u"Enable Broadcast Safe"_s,
         {u"blur"_s, u"broadcast_safe"_s},
         {u"b"_s, u"broadcast_safe_a"_s},
         Status{u"Broadcast Safe enabled."_s, WorkspaceActionTone::success}},
        {"broadcast safe off",
         {effect(u"x"_s, u"broadcast_safe"_s)},
         [](auto& c) { H::broadcastSafe(c, false); },
         u"Disable Broadcast Safe"_s,
         {},
         {},
         Status{u"Broadcast Safe disabled."_s, WorkspaceActionTone::success}},
        {"spatial conform fill",
         {},
         [](auto& c) { H::spatialConform(c, u"fill"_s); },
         u"Spatial Conform: Fill"_s,
         {u"spatial_conform"_s},
         {u"spatial_conform_a"_s},
         std::nullopt},
        {"spatial conform fit removes",
         {effect(u"s"_s, u"spatial_conform"_s)},
         [](auto& c) { H::spatialConform(c, u"fit"_s); },
         u"Spatial Conform: Fit"_s,
         {},
         {},
         std::nullopt},
        {"spatial conform mode in title case",
         {},
         [](auto& c) { H::spatialConform(c, u"sMART fill"_s); },
         u"Spatial Conform: Smart Fill"_s,
         {u"spatial_conform"_s},
         {u"spatial_conform_a"_s},
         std::nullopt},
        {"ken burns replaced with a new id",
         {effect(u"old"_s, u"ken_burns"_s)},
         [](auto& c) { H::kenBurns(c, 1.0, 1.2, 0, 0, 0.1, 0.1); },
         u"Ken Burns"_s,
         {u"ken_burns"_s},
         {u"*"_s},
         std::nullopt},
        {"ken burns without start removes",
         {effect(u"old"_s, u"ken_burns"_s)},
         [](auto& c) { H::kenBurns(c, std::nullopt, 1.2, 0, 0, 0, 0); },
         u"Ken Burns"_s,
         {},
         {},
         std::nullopt},
        {"ken burns NaN refused",
         {effect(u"old"_s, u"ken_burns"_s)},
         [](auto& c) { H::kenBurns(c, std::numeric_limits<double>::quiet_NaN(), 1.2, 0, 0, 0, 0); },
         {},
         {u"ken_burns"_s},
         {u"old"_s},
         std::nullopt},
    };
    for (const Case& c : cases) {
        reset(c.stack);
        const Timeline before = now();
        c.run(context(u"a"_s));
        EXPECT_EQ(steps(), c.undoName.isEmpty() ? 0 : 1) << c.name;
        if (!c.undoName.isEmpty()) {
            EXPECT_EQ(lastStep(), c.undoName) << c.name;
        }
        EXPECT_FALSE(lastStepIsAI()) << c.name;
        EXPECT_EQ(lastStatus(), c.status) << c.name;
        const QList<Effect> after = clipNow(u"a"_s).details().effects;
        ASSERT_EQ(after.size(), c.typesAfter.size()) << c.name;
        for (qsizetype i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].type.name(), c.typesAfter[i]) << c.name;
            if (c.idsAfter[i] == u"*"_s) {
                EXPECT_EQ(after[i].id.size(), 36) << c.name;
                EXPECT_NE(after[i].id, u"old"_s) << c.name;
            } else {
                EXPECT_EQ(after[i].id, c.idsAfter[i]) << c.name;
            }
            EXPECT_TRUE(after[i].enabled) << c.name;
        }
        if (!c.undoName.isEmpty())
            expectRoundTrip(before, c.name);
    }
}

TEST_F(EffectSwitchHandlers, ValuesLandAsTheirKinds)
{
    reset({});
    KeyerParams chroma;
    chroma.showMatte = true;
    H::keyer(context(u"a"_s), chroma);
    const Effect key = clipNow(u"a"_s).details().effects.at(0);
    EXPECT_EQ(key.type, EffectTypeName::chromaKey);
    EXPECT_EQ(key.parameters.size(), 9);
    EXPECT_EQ(key.parameters.value(u"showMatte"_s), CodableValue(1.0));
    EXPECT_EQ(key.parameters.value(u"invertMatte"_s), CodableValue(0.0));

    H::broadcastSafe(context(u"a"_s), true);
    EXPECT_EQ(clipNow(u"a"_s).details().effects.at(1).parameters.value(u"reduceWhite"_s), CodableValue(false));
    H::spatialConform(context(u"a"_s), u"FILL"_s);
    EXPECT_EQ(clipNow(u"a"_s).details().effects.at(2).parameters.value(u"mode"_s), CodableValue(u"FILL"_s))
        << "the mode is stored as given";
    H::kenBurns(context(u"a"_s), 1.0, 1.5, 0.1, 0.2, 0.3, 0.4);
    const auto& move = clipNow(u"a"_s).details().effects.at(3).parameters;
    EXPECT_EQ(move.value(u"endScale"_s), CodableValue(1.5));
    EXPECT_EQ(move.value(u"endY"_s), CodableValue(0.4));
}

TEST_F(EffectSwitchHandlers, NoInspectorClipOrAGoneClip)
{
    reset({});
    H::broadcastSafe(context(), true);
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(statuses.isEmpty());
    H::broadcastSafe(context(u"gone"_s), true);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(lastStatus(), (Status{u"That clip is no longer in the timeline."_s, WorkspaceActionTone::blocked}));
}

TEST_F(EffectSwitchHandlers, AKeyerSliderDragIsOneUndoStep)
{
    reset({});
    KeyerParams params;
    EditGestures::shared().begin();
    for (double hue : {100.0, 105.0, 110.0, 118.0}) {
        params.keyHue = hue;
        H::keyer(context(u"a"_s), params);
    }
    EditGestures::shared().end();
    EXPECT_EQ(steps(), 1) << "the drag's ticks fold into one step";
    EXPECT_EQ(lastStep(), u"Keyer"_s);
    ASSERT_TRUE(KeyerParams::fromEffects(clipNow(u"a"_s).details().effects));
    EXPECT_EQ(KeyerParams::fromEffects(clipNow(u"a"_s).details().effects)->keyHue, 118.0);
    store->undo();
    EXPECT_FALSE(KeyerParams::fromEffects(clipNow(u"a"_s).details().effects)) << "one undo takes the whole drag back";

    // Changes outside a held control (a typed value, the switch) are steps of their own.
    reset({});
    params.keyHue = 90;
    H::keyer(context(u"a"_s), params);
    params.keyHue = 95;
    H::keyer(context(u"a"_s), params);
    EXPECT_EQ(steps(), 2);
    // A second drag is a step of its own too.
    EditGestures::shared().begin();
    params.keyHue = 60;
    H::keyer(context(u"a"_s), params);
    params.keyHue = 65;
    H::keyer(context(u"a"_s), params);
    EditGestures::shared().end();
    EXPECT_EQ(steps(), 3);
}

} // namespace
} // namespace oryn::test
