#include "Panels/EffectStackHandlers.h"
#include "Core/Store/EffectPresetStore.h"
#include "Panels/HandlerTableFixture.h"

#include <functional>
#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

Effect effect(const QString& id, const QString& type, double amount = 1.0)
{
    Effect e;
    e.id = id;
    e.type = type;
    e.enabled = true;
    e.parameters.insert(u"amount"_s, CodableValue(amount));
    return e;
}

QStringList idsOf(const Clip& clip)
{
    QStringList result;
    for (const Effect& e : clip.details().effects)
        result.append(e.id);
    return result;
}

QStringList typesOf(const Clip& clip)
{
    QStringList result;
    for (const Effect& e : clip.details().effects)
        result.append(e.type);
    return result;
}

class EffectStackHandlers : public HandlerTableTest {
public:
    void SetUp() override
    {
        HandlerTableTest::SetUp();
        reset();
    }
    void reset()
    {
        Clip a = clip(u"a"_s, 0, 60);
        a.editDetails().effects = {effect(u"e1"_s, u"blur"_s), effect(u"e2"_s, u"glow"_s),
                                   effect(u"e3"_s, u"vignette"_s)};
        open(timeline(u"T"_s, {a, clip(u"b"_s, 60, 60)}));
        presets = std::make_unique<EffectPresetStore>(store->defaults());
        statuses.clear();
    }
    std::unique_ptr<EffectPresetStore> presets;
};

TEST_F(EffectStackHandlers, EachHandlerChangesTheStackAsOneNamedStep)
{
    using Run = std::function<void(EffectStackHandlers&, const PanelApplyContext&)>;
    struct Case {
        const char* name;
        QString inspector;
        QSet<QString> selection;
        Run run;
        QString undoName; ///< empty: no step
        std::optional<Status> status;
        QString clipID;
        QStringList typesAfter;
        QStringList idsAfter; ///< checked when not empty; "*" is any new id
    };
    using H = oryn::EffectStackHandlers;
    const Case cases[] = {
        {"transition name",
         u"a"_s,
         {},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Dip To Black"_s); },
         u"Add Effect"_s,
         Status{u"Added Dip To Black."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s, u"Transition: Dip To Black"_s},
         {}},
        {"effect name",
         u"a"_s,
         {},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Sharpen"_s); },
         u"Add Effect"_s,
         Status{u"Applied Sharpen."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s, u"Sharpen"_s},
         {}},
        {"selection wins over the inspector",
         u"a"_s,
         {u"b"_s},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Sharpen"_s); },
         u"Add Effect"_s,
         Status{u"Applied Sharpen."_s, WorkspaceActionTone::success},
         u"b"_s,
         {u"Sharpen"_s},
         {}},
        {"no target",
         {},
         {},
         [](auto& t, auto& c) { H::applyEffect(c, *t.presets, u"Sharpen"_s); },
         {},
         Status{u"Select a clip first."_s, WorkspaceActionTone::blocked},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"clip gone",
         u"gone"_s,
         {},
         [](auto&, auto& c) { H::removeEffect(c, u"e1"_s); },
         {},
         Status{u"That clip is no longer in the timeline."_s, WorkspaceActionTone::blocked},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"remove",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::removeEffect(c, u"e2"_s); },
         u"Remove Effect"_s,
         Status{u"Effect removed."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"vignette"_s},
         {u"e1"_s, u"e3"_s}},
        {"remove unknown id",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::removeEffect(c, u"zz"_s); },
         u"Remove Effect"_s,
         Status{u"Effect removed."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"disable one",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::setEffectEnabled(c, u"e1"_s, false); },
         u"Disable Effect"_s,
         Status{u"Effect disabled."_s, WorkspaceActionTone::success},
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
        {"reverse order",
         u"a"_s,
         {},
         [](auto&, auto& c) {
             H::reorder(c, {u"e3"_s, u"e2"_s, u"e1"_s});
         },
         u"Reorder Effects"_s,
         std::nullopt,
         u"a"_s,
         {u"vignette"_s, u"glow"_s, u"blur"_s},
         {}},
        {"reorder keeps unlisted effects after the listed",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::reorder(c, {u"e3"_s}); },
         u"Reorder Effects"_s,
         std::nullopt,
         u"a"_s,
         {u"vignette"_s, u"blur"_s, u"glow"_s},
         {}},
        {"reorder with repeats and unknown ids",
         u"a"_s,
         {},
         [](auto&, auto& c) {
             H::reorder(c, {u"e2"_s, u"zz"_s, u"e2"_s, u"e1"_s});
         },
         u"Reorder Effects"_s,
         std::nullopt,
         u"a"_s,
         {u"glow"_s, u"blur"_s, u"vignette"_s},
         {u"e2"_s, u"e1"_s, u"e3"_s}},
        {"all off with no effects",
         u"b"_s,
         {},
         [](auto&, auto& c) { H::setAllEnabled(c, false); },
         u"Disable All Effects"_s,
         Status{u"All effects disabled."_s, WorkspaceActionTone::success},
         u"b"_s,
         {},
         {}},
        {"update in place",
         u"a"_s,
         {},
         [](auto&, auto& c) { H::updateEffect(c, effect(u"e2"_s, u"bloom"_s, 3)); },
         u"Update Effect"_s,
         std::nullopt,
         u"a"_s,
         {u"blur"_s, u"bloom"_s, u"vignette"_s},
         {}},
        {"update with NaN refused",
         u"a"_s,
         {},
         [](auto&, auto& c) {
             H::updateEffect(c, effect(u"e2"_s, u"bloom"_s, std::numeric_limits<double>::quiet_NaN()));
         },
         {},
         std::nullopt,
         u"a"_s,
         {u"blur"_s, u"glow"_s, u"vignette"_s},
         {}},
    };
    for (const Case& c : cases) {
        reset();
        store->setSelectedClipIDs(c.selection);
        const Timeline before = now();
        c.run(*this, context(c.inspector));
        EXPECT_EQ(steps(), c.undoName.isEmpty() ? 0 : 1) << c.name;
        if (!c.undoName.isEmpty()) {
            EXPECT_EQ(lastStep(), c.undoName) << c.name;
            EXPECT_FALSE(lastStepIsAI()) << c.name;
        }
        EXPECT_EQ(lastStatus(), c.status) << c.name;
        EXPECT_TRUE(closed.isEmpty()) << c.name;
        const Clip after = clipNow(c.clipID);
        EXPECT_EQ(typesOf(after), c.typesAfter) << c.name;
        if (!c.idsAfter.isEmpty()) {
            EXPECT_EQ(idsOf(after), c.idsAfter) << c.name;
        }
        if (!c.undoName.isEmpty())
            expectRoundTrip(before, c.name);
    }
}

TEST_F(EffectStackHandlers, AddingTheSameNameTwiceGivesTwoIds)
{
    oryn::EffectStackHandlers::applyEffect(context(u"b"_s), *presets, u"Sharpen"_s);
    oryn::EffectStackHandlers::applyEffect(context(u"b"_s), *presets, u"Sharpen"_s);
    const QStringList ids = idsOf(clipNow(u"b"_s));
    ASSERT_EQ(ids.size(), 2);
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_EQ(ids[0].size(), 36);
}

TEST_F(EffectStackHandlers, APresetKeepsTheStackAndAppliesCopiesWithNewIds)
{
    oryn::EffectStackHandlers::savePreset(context(), *presets, {});
    EXPECT_EQ(lastStatus(), (Status{u"Select a clip first."_s, WorkspaceActionTone::blocked}));
    oryn::EffectStackHandlers::savePreset(context(u"b"_s), *presets, u"Empty"_s);
    EXPECT_EQ(lastStatus()->tone, WorkspaceActionTone::blocked) << "a clip without effects is refused";
    EXPECT_TRUE(presets->presets().isEmpty());

    oryn::EffectStackHandlers::savePreset(context(u"a"_s), *presets, {});
    oryn::EffectStackHandlers::savePreset(context(u"a"_s), *presets, u"Interview"_s);
    oryn::EffectStackHandlers::savePreset(context(u"a"_s), *presets, {});
    EXPECT_EQ(lastStatus(), (Status{u"Preset saved."_s, WorkspaceActionTone::success}));
    EXPECT_EQ(presets->names(), (QStringList{u"ORYN Preset 3"_s, u"Interview Preset"_s, u"ORYN Preset 1"_s}));
    EXPECT_EQ(steps(), 0) << "saving is not an edit";

    // The list outlives the store object: another one over the same defaults reads it.
    EffectPresetStore reread(store->defaults());
    ASSERT_EQ(reread.presets().size(), 3);
    EXPECT_EQ(reread.presets()[1].effects.size(), 3);

    const Timeline before = now();
    oryn::EffectStackHandlers::applyEffect(context(u"b"_s), *presets, u"Interview Preset"_s);
    EXPECT_EQ(lastStep(), u"Apply Effects Preset"_s);
    EXPECT_EQ(steps(), 1);
    const Clip b = clipNow(u"b"_s);
    EXPECT_EQ(typesOf(b), (QStringList{u"blur"_s, u"glow"_s, u"vignette"_s}));
    for (const QString& id : idsOf(b)) {
        EXPECT_FALSE(idsOf(clipNow(u"a"_s)).contains(id));
        EXPECT_EQ(id.size(), 36);
    }
    EXPECT_EQ(b.details().effects[0].parameters, clipNow(u"a"_s).details().effects[0].parameters);
    expectRoundTrip(before, "preset");
}

} // namespace
} // namespace oryn::test
