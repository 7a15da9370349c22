#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/AddKeyframeCommand.h"
#include "Core/Engine/Timeline/PasteEffectsCommand.h"
#include "Core/Engine/Timeline/RemoveAllEffectsCommand.h"
#include "Core/Engine/Timeline/RemoveEffectCommand.h"
#include "Core/Engine/Timeline/SetAudioEQCommand.h"
#include "Core/Engine/Timeline/SetAudioEnhanceCommand.h"
#include "Core/Engine/Timeline/SetColorCurveCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/SetEffectEnabledCommand.h"
#include "Core/Engine/Timeline/SetHSLCurveCommand.h"
#include "Core/Engine/Timeline/ToggleAllEffectsCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "support/StoredEffectType.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

Effect effect(const char* id, const char* type, bool enabled = true)
{
    Effect e;
    e.id = QString::fromUtf8(id);
    e.type = test::storedEffectType(QString::fromUtf8(type));
    e.enabled = enabled;
    return e;
}

Timeline withEffects(QList<Effect> effects)
{
    Clip clip = clipAt("c", 0, 50);
    clip.editDetails().effects = std::move(effects);
    return timelineOf({clip}, {}, 50);
}

const QList<Effect>& stack(const Timeline& t)
{
    return clipNamed(t, "c").details().effects;
}

TEST(EffectCommands, ColorGradeCreatesOnceThenUpdatesInPlace)
{
    const Timeline t = withEffects({effect("blur-1", "blur")});
    const SetColorGradeCommand first(t, QStringLiteral("c"), 1, 2, 3, 4, 5, 6, 7);
    expectExecuteUndoRedo(first);
    EXPECT_EQ(first.name(), QStringLiteral("Color Grade"));
    ASSERT_EQ(stack(first.after()).size(), 2);
    const Effect& grade = stack(first.after()).last();
    EXPECT_EQ(grade.id, QStringLiteral("color_grade_c"));
    EXPECT_EQ(grade.type, EffectTypeName::colorGrade);
    EXPECT_TRUE(grade.enabled);
    EXPECT_EQ(grade.parameters.keys(),
              (QStringList{"brightness", "contrast", "exposure", "highlights", "hue", "saturation", "shadows"}));
    EXPECT_EQ(grade.parameters.value(QStringLiteral("exposure")), CodableValue(1.0));

    Timeline disabled = first.after();
    disabled.primaryStoryline[0].editDetails().effects[1].enabled = false;
    const Timeline second = SetColorGradeCommand(disabled, QStringLiteral("c"), 9, 2, 3, 4, 5, 6, 7).after();
    ASSERT_EQ(stack(second).size(), 2);
    EXPECT_EQ(stack(second).last().parameters.value(QStringLiteral("exposure")), CodableValue(9.0));
    EXPECT_FALSE(stack(second).last().enabled) << "a disabled grade stays disabled";
}

TEST(EffectCommands, CurvesShareTheGradeEffectAndListEveryChannel)
{
    const Timeline graded = SetColorGradeCommand(withEffects({}), QStringLiteral("c"), 1, 1, 1, 1, 1, 1, 1).after();
    CurveAdjustment adjustment;
    adjustment.curves.insert(CurveChannel::luma, {CurvePoint{.x = 0, .y = 0.1}, CurvePoint{.x = 1, .y = 0.9}});
    const SetColorCurveCommand curves(graded, QStringLiteral("c"), adjustment);
    EXPECT_EQ(curves.name(), QStringLiteral("Color Curves"));
    ASSERT_EQ(stack(curves.after()).size(), 1);
    const auto& parameters = stack(curves.after()).first().parameters;
    EXPECT_EQ(parameters.value(QStringLiteral("exposure")), CodableValue(1.0));
    const CodableValue curvesValue = parameters.value(QStringLiteral("curves"));
    const CodableValue::Object* object = curvesValue.asObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->keys(), (QStringList{"B", "G", "Luma", "R"}));
    const CodableValue lumaValue = object->value(QStringLiteral("Luma"));
    const CodableValue::Array* luma = lumaValue.asArray();
    ASSERT_NE(luma, nullptr);
    ASSERT_EQ(luma->size(), 2);
    EXPECT_EQ(
        *luma->at(1).asObject(),
        (CodableValue::Object{{QStringLiteral("x"), CodableValue(1.0)}, {QStringLiteral("y"), CodableValue(0.9)}}));
    EXPECT_EQ(object->value(QStringLiteral("R")), CodableValue(CodableValue::Array{}));

    const Timeline hsl = SetHSLCurveCommand(withEffects({}), QStringLiteral("c"), HSLCurveAdjustment{}).after();
    const CodableValue hslValue = stack(hsl).first().parameters.value(QStringLiteral("hsl_curves"));
    const CodableValue::Object* hslObject = hslValue.asObject();
    ASSERT_NE(hslObject, nullptr);
    EXPECT_EQ(hslObject->keys(), (QStringList{"H vs H", "H vs L", "H vs S", "L vs S", "O vs S", "S vs S"}));
    EXPECT_EQ(stack(hsl).first().id, QStringLiteral("color_grade_c"));
}

TEST(EffectCommands, AudioDedicatedEffects)
{
    const Timeline eq = SetAudioEQCommand(withEffects({}), QStringLiteral("c"), 1, 2, 3, 4, 5).after();
    EXPECT_EQ(stack(eq).first().id, QStringLiteral("audio_eq_c"));
    EXPECT_EQ(stack(eq).first().parameters.keys(), (QStringList{"high", "high_mid", "low", "low_mid", "mid"}));

    const SetAudioEnhanceCommand enhance(withEffects({}), QStringLiteral("c"), 0.5, 0.25, false);
    EXPECT_EQ(enhance.name(), QStringLiteral("Audio Enhance"));
    const Effect& e = stack(enhance.after()).first();
    EXPECT_EQ(e.type, EffectTypeName::aiAudioEnhance);
    EXPECT_EQ(e.id, QStringLiteral("audio_enhance_c"));
    EXPECT_EQ(e.parameters.value(QStringLiteral("loudness_enhance")), CodableValue(0.0)) << "a number, not a Boolean";
}

TEST(EffectCommands, PasteReplacesColourEffectsAndReidentifiesCopies)
{
    const Timeline t = withEffects({effect("lut-1", "lut"), effect("blur-own", "blur"), effect("ai-1", "ai_color")});
    const PasteEffectsCommand paste(t, {effect("g", "color_grade"), effect("b", "blur")},
                                    {QStringLiteral("c"), QStringLiteral("x"), QStringLiteral("y")});
    expectExecuteUndoRedo(paste);
    EXPECT_EQ(paste.name(), QStringLiteral("Paste Effects to 3 clips"));
    QStringList ids;
    for (const Effect& e : stack(paste.after()))
        ids.append(e.id);
    EXPECT_EQ(ids, (QStringList{"blur-own", "color_grade_c", "blur_c"}));
    EXPECT_EQ(PasteEffectsCommand(t, {}, {QStringLiteral("c")}).name(), QStringLiteral("Paste Effects to 1 clip"));
}

TEST(EffectCommands, StackCommands)
{
    const Timeline t = withEffects({effect("a", "blur"), effect("b", "glow", false), effect("a", "blur")});
    const RemoveEffectCommand remove(t, QStringLiteral("c"), QStringLiteral("a"));
    EXPECT_EQ(stack(remove.after()).size(), 1) << "both copies go";

    const RemoveAllEffectsCommand clear(t, {QStringLiteral("c")});
    EXPECT_EQ(clear.name(), QStringLiteral("Remove All Effects (1 clip)"));
    EXPECT_TRUE(stack(clear.after()).isEmpty());

    const ToggleAllEffectsCommand enable(t, QStringLiteral("c"));
    EXPECT_EQ(enable.name(), QStringLiteral("Enable All Effects"));
    for (const Effect& e : stack(enable.after()))
        EXPECT_TRUE(e.enabled);
    const ToggleAllEffectsCommand disable(enable.after(), QStringLiteral("c"));
    EXPECT_EQ(disable.name(), QStringLiteral("Disable All Effects"));
    for (const Effect& e : stack(disable.after()))
        EXPECT_FALSE(e.enabled);
    const ToggleAllEffectsCommand none(withEffects({}), QStringLiteral("c"));
    EXPECT_EQ(none.name(), QStringLiteral("Disable All Effects"));
    EXPECT_EQ(none.after(), none.before());
    EXPECT_EQ(ToggleAllEffectsCommand(t, QStringLiteral("nope")).name(), QStringLiteral("Enable All Effects"));

    EXPECT_EQ(SetEffectEnabledCommand(t, QStringLiteral("c"), QStringLiteral("b"), true).name(),
              QStringLiteral("Enable Effect"));
}

TEST(EffectCommands, KeyframesStaySortedByFrameAfterExistingOnes)
{
    Effect animated = effect("e", "blur");
    for (const auto& [id, frame] : {std::pair{"k0", 0}, std::pair{"k10", 10}, std::pair{"k20", 20}}) {
        Keyframe k;
        k.id = QString::fromUtf8(id);
        k.frame = frame;
        animated.keyframes.append(k);
    }
    Keyframe added;
    added.id = QStringLiteral("new10");
    added.frame = 10;
    const AddKeyframeCommand command(withEffects({animated}), QStringLiteral("c"), QStringLiteral("e"), added);
    expectExecuteUndoRedo(command);
    QStringList ids;
    for (const Keyframe& k : stack(command.after()).first().keyframes)
        ids.append(k.id);
    EXPECT_EQ(ids, (QStringList{"k0", "k10", "new10", "k20"}));
    EXPECT_EQ(AddKeyframeCommand(withEffects({animated}), QStringLiteral("c"), QStringLiteral("nope"), added).after(),
              withEffects({animated}));
}

} // namespace
} // namespace oryn
