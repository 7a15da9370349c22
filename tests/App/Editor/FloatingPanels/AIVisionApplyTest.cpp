#include "Actions/Handlers/AIVisionCallbacks.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Store/AIVision/ColorHint.h"
#include "Core/Store/AIVision/ColorizationStyle.h"
#include "Core/Store/AIVision/DOFConfig.h"
#include "Core/Store/AIVision/InpaintingMethod.h"
#include "Core/Store/AIVision/LightSource.h"
#include "Core/Store/AIVision/RemovalTarget.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/StoreFixtures.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

RemovalTarget target(const QString& description, QRectF box)
{
    RemovalTarget t;
    t.id = description;
    t.type = RemovalTargetType::logo;
    t.regionDescription = description;
    t.detectionConfidence = 0.9;
    t.box = box;
    return t;
}

using Parameters = QMap<QString, CodableValue>;

double numberOf(const Parameters& p, const QString& key)
{
    const CodableValue v = p.value(key);
    const double* d = v.asDouble();
    return d ? *d : -1;
}

QString textOf(const Parameters& p, const QString& key)
{
    const CodableValue v = p.value(key);
    const QString* t = v.asString();
    return t ? *t : QString();
}

class AIVisionApply : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        seeded = timeline(u"T1"_s, {clip(u"c1"_s, 0, 30), clip(u"c2"_s, 30, 30)});
        store = makeStore(project({seeded}));
    }
    PanelApplyContext context(const QString& selected = u"c2"_s)
    {
        return PanelApplyContext{*store, selected,
                                 [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    QList<Effect> effectsOf(qsizetype index) const
    {
        return store->currentTimeline()->primaryStoryline.at(index).details().effects;
    }

    Timeline seeded;
    std::unique_ptr<EditorStore> store;
    QStringList statuses;
    QStringList closed;
};

struct HandOver {
    const char* name;
    std::function<void(const PanelApplyContext&)> run;
    QString effectType;
    QString undoName;
    QString message;
    QString flag;
    bool appends;
};

QList<HandOver> handOvers()
{
    DOFConfig dof;
    dof.style = DOFStyle::cinematic;
    dof.blurRadius = 33.6;
    LightSource key;
    key.name = u"Key Light"_s;
    key.intensity = 1.25;
    LightSource rim;
    rim.name = u"Rim Light 2"_s;
    rim.isEnabled = false;
    ColorHint sky{u"h1"_s, u"Sky"_s, {0.3, 0.55, 0.9, 1.0}, 0.5};
    return {
        {"object removal",
         [](const PanelApplyContext& c) {
             AIVisionCallbacks::objectRemoval(
                 c, {target(u"Logo / Watermark at 62%x 81%"_s, {0.5, 0.7, 0.25, 0.2}), target(u"B"_s, {0, 0, 1, 1})},
                 InpaintingMethod::diffusion, 14);
         },
         u"ai_object_removal"_s, u"AI Object Removal"_s, u"Object removal applied to 2 regions."_s,
         u"showAIObjectRemoverPanel"_s, true},
        {"portrait blur", [dof](const PanelApplyContext& c) { AIVisionCallbacks::portraitBlur(c, dof); },
         u"ai_portrait_blur"_s, u"AI Portrait Blur"_s, u"Portrait blur applied (radius 33px)."_s,
         u"showAIPortraitBlurPanel"_s, false},
        {"relight",
         [key, rim](const PanelApplyContext& c) {
             AIVisionCallbacks::relight(c, {key, rim}, 0.3, 0.1);
         },
         u"ai_relight"_s, u"AI Relight"_s, u"Relight applied (2 light sources)."_s, u"showAIRelightPanel"_s, false},
        {"colorize",
         [sky](const PanelApplyContext& c) {
             AIVisionCallbacks::colorize(c, {sky}, ColorizationStyle::period1950s, 0.8, 0.1);
         },
         u"ai_colorize"_s, u"AI Colorize: 1950s Kodachrome"_s, u"Colorization '1950s Kodachrome' applied."_s,
         u"showAIColorizePanel"_s, false},
    };
}

TEST_F(AIVisionApply, EachHandOverIsOneNamedAIStepOnTheInspectorClip)
{
    for (const HandOver& h : handOvers()) {
        SCOPED_TRACE(h.name);
        store = makeStore(project({seeded}));
        statuses.clear();
        closed.clear();
        h.run(context());
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->undoStack().last()->name(), h.undoName);
        EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
        EXPECT_EQ(statuses, QStringList{h.message});
        EXPECT_EQ(closed, QStringList{h.flag});
        EXPECT_TRUE(effectsOf(0).isEmpty());
        ASSERT_EQ(effectsOf(1).size(), 1);
        EXPECT_EQ(effectsOf(1)[0].type.name(), h.effectType);
        EXPECT_TRUE(effectsOf(1)[0].enabled);

        // Once more: appended as a second effect, or the first one rewritten whole.
        h.run(context());
        EXPECT_EQ(effectsOf(1).size(), h.appends ? 2 : 1);
        store->undo();
        store->undo();
        EXPECT_EQ(*store->currentTimeline(), seeded) << "two undos restore the clip";
    }
}

TEST_F(AIVisionApply, WithoutAClipNothingChangesAndThePanelStaysOpen)
{
    for (const HandOver& h : handOvers()) {
        SCOPED_TRACE(h.name);
        h.run(context(QString()));
        EXPECT_TRUE(store->undoStack().isEmpty());
        EXPECT_TRUE(closed.isEmpty());
        EXPECT_EQ(*store->currentTimeline(), seeded);
    }
}

TEST_F(AIVisionApply, EffectsKeepWhatTheUserChose)
{
    const auto run = [&](qsizetype i) {
        handOvers()[i].run(context());
        return effectsOf(1).last().parameters;
    };
    const auto removal = run(0);
    EXPECT_EQ(numberOf(removal, u"targetCount"_s), 2.0);
    EXPECT_EQ(textOf(removal, u"targetDescriptions"_s), u"Logo / Watermark at 62%x 81%, B"_s);
    EXPECT_EQ(textOf(removal, u"inpaintMethod"_s), u"AI Diffusion (Best)"_s);
    EXPECT_EQ(numberOf(removal, u"featherRadius"_s), 14.0);
    const Json boxes = toJson(removal.value(u"targetBoxes"_s));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]["x"], 0.5);
    EXPECT_EQ(boxes[0]["height"], 0.2);

    const auto blur = run(1);
    DOFConfig back;
    const auto parsed = parseJson(textOf(blur, u"configJSON"_s).toUtf8());
    ASSERT_TRUE(parsed);
    ASSERT_TRUE(fromJson(*parsed, back));
    EXPECT_EQ(back.style, DOFStyle::cinematic);
    EXPECT_EQ(back.blurRadius, 33.6);
    EXPECT_EQ(textOf(blur, u"style"_s), u"Cinematic (Anamorphic)"_s);

    const auto light = run(2);
    EXPECT_EQ(numberOf(light, u"lightCount"_s), 2.0);
    EXPECT_EQ(textOf(light, u"lights"_s), u"Key Light(1.25),Rim Light 2(0.60)"_s);
    EXPECT_EQ(numberOf(light, u"ambientStrength"_s), 0.1);
    EXPECT_EQ(numberOf(light, u"contrast"_s), 0.3);
    // Each light as the picture draws it: where it is, how it shines, whether it is on.
    const Json sources = toJson(light.value(u"lightSources"_s));
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]["positionX"], 0.5);
    EXPECT_EQ(sources[0]["intensity"], 1.25);
    EXPECT_EQ(sources[0]["temperature"], 5600.0);
    EXPECT_EQ(sources[0]["red"], 1.0);
    EXPECT_EQ(sources[0]["type"], "Point");
    EXPECT_EQ(sources[0]["isEnabled"], 1.0);
    EXPECT_EQ(sources[1]["isEnabled"], 0.0);

    const auto colour = run(3);
    EXPECT_EQ(numberOf(colour, u"hintCount"_s), 1.0);
    EXPECT_EQ(numberOf(colour, u"saturation"_s), 0.8);
    EXPECT_EQ(numberOf(colour, u"contrast"_s), 0.1);
    const Json hints = toJson(colour.value(u"colorHints"_s));
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]["region"], "Sky");
    EXPECT_EQ(hints[0]["b"], 0.9);
    EXPECT_EQ(hints[0]["strength"], 0.5);
}

} // namespace
} // namespace oryn::test
