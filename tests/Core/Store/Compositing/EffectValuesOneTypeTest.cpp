// One value type per effect parameter: every value an effects browser row writes
// has its parameter's schema type and reads the same in the inspector and in the
// engine that draws or plays it; a value stored in another type reads by the
// schema's rule and is written back in the schema's type.

#include "Core/Engine/Audio/AudioParameterSchemas.h"
#include "Core/Engine/Audio/Repair/EffectParameters.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Timeline/SetAudioEnhanceCommand.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Core/Store/Inspector/AudioInspectorModel.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// Whether a stored value has the type of its schema's kind.
bool hasSchemaType(const EffectParameterSchema& schema, const CodableValue& value)
{
    switch (schema.kind) {
    case EffectParameterSchema::Kind::number: return value.asDouble() || value.asInt();
    case EffectParameterSchema::Kind::flag: return value.asBool() != nullptr;
    case EffectParameterSchema::Kind::choice: return value.asString() && schema.choices.contains(*value.asString());
    case EffectParameterSchema::Kind::text: return value.asString() || value.asArray() || value.asObject();
    }
    return false;
}

Clip clipWith(const Effect& effect)
{
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.name = QStringLiteral("c");
    clip.assetId = QStringLiteral("asset");
    clip.durationFrames = 100;
    clip.sourceOutFrame = 100;
    clip.editDetails().effects = {effect};
    return clip;
}

TEST(EffectValuesOneType, EveryBrowserRowWritesItsParametersSchemaTypes)
{
    using Kind = EffectBrowserAction::Kind;
    int checked = 0;
    for (const EffectEntry& row : EffectsBrowserCatalogue::catalog()) {
        const std::optional<EffectBrowserAction> action = EffectsBrowserCatalogue::action(row.id);
        if (!action || (action->kind != Kind::videoEffect && action->kind != Kind::audioEffect))
            continue;
        SCOPED_TRACE(row.id.toStdString());
        Effect effect;
        effect.id = QStringLiteral("e");
        effect.type = action->effectType;
        effect.enabled = true;
        effect.parameters = action->parameters;
        const Clip clip = clipWith(effect);
        if (action->kind == Kind::videoEffect) {
            const EffectNode* node = EffectNodeRegistry::shared().find(action->effectType, EffectNode::Role::effect);
            ASSERT_NE(node, nullptr);
            // The picture and the inspector's rows read the node's schema through `sample`.
            const EffectValues sampled = EffectNodeRegistry::shared().sample(effect, 0);
            for (auto it = action->parameters.cbegin(); it != action->parameters.cend(); ++it) {
                SCOPED_TRACE(it.key().toStdString());
                const EffectParameterSchema* schema = node->parameter(it.key());
                ASSERT_NE(schema, nullptr) << "a written value with no parameter";
                // A picture switch is a Boolean, or the number (1 on, 0 off) the keyer
                // and the panels store it as, which the node reads by its rule.
                const std::optional<double> switched =
                    schema->kind == EffectParameterSchema::Kind::flag ? CodableNumber::of(it.value()) : std::nullopt;
                const bool panelSwitch = switched && (*switched == 0 || *switched == 1);
                EXPECT_TRUE(hasSchemaType(*schema, it.value()) || panelSwitch);
                EXPECT_EQ(sampled.value(it.key()), panelSwitch ? CodableValue(*switched != 0) : it.value())
                    << "the picture reads what was written";
                ++checked;
            }
            // The keyer's inspector section reads its switches as the picture does.
            if (const std::optional<KeyerParams> keyer = KeyerParams::fromEffects(clip.details().effects)) {
                EXPECT_EQ(keyer->invertMatte, *sampled.value(QStringLiteral("invertMatte")).asBool());
                EXPECT_EQ(keyer->showMatte, *sampled.value(QStringLiteral("showMatte")).asBool());
            }
            continue;
        }
        for (auto it = action->parameters.cbegin(); it != action->parameters.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const EffectParameterSchema* schema = AudioParameterSchemas::find(action->effectType, it.key());
            ASSERT_NE(schema, nullptr) << "a written value with no parameter";
            EXPECT_TRUE(hasSchemaType(*schema, it.value()));
            EXPECT_EQ(AudioParameterSchemas::read(*schema, it.value()), it.value()) << "written in range";
            if (schema->kind == EffectParameterSchema::Kind::number) {
                const double value = *CodableNumber::of(it.value());
                // The inspector's reading and the mix's.
                EXPECT_EQ(AudioInspectorRules::effectNumber(clip, action->effectType, it.key()), value);
                EXPECT_EQ(EffectParameters::number(effect, it.key(),
                                                   CodableNumber::of(schema->defaultValue).value_or(0), schema->minimum,
                                                   schema->maximum),
                          value);
                EXPECT_EQ(EffectParameters::flag(effect, it.key(), false), value != 0);
            } else if (schema->kind == EffectParameterSchema::Kind::flag) {
                EXPECT_EQ(EffectParameters::flag(effect, it.key(), !*it.value().asBool()), *it.value().asBool());
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

TEST(EffectValuesOneType, AStoredValueOfAnotherTypeReadsByItsParametersRule)
{
    const EffectParameterSchema* loudness =
        AudioParameterSchemas::find(EffectTypeName::aiAudioEnhance, QStringLiteral("loudness_enhance"));
    const EffectParameterSchema* noise =
        AudioParameterSchemas::find(EffectTypeName::aiAudioEnhance, QStringLiteral("noise_removal"));
    const EffectParameterSchema* enabled =
        AudioParameterSchemas::find(EffectTypeName::compressor, QStringLiteral("enabled"));
    ASSERT_TRUE(loudness && noise && enabled);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const EffectParameterSchema* schema;
        CodableValue stored, read;
    } cases[] = {
        {loudness, CodableValue(true), CodableValue(1.0)},
        {loudness, CodableValue(false), CodableValue(0.0)},
        {loudness, CodableValue(qint64(1)), CodableValue(1.0)},
        {loudness, CodableValue(7.0), CodableValue(1.0)},
        {loudness, CodableValue(QStringLiteral("on")), CodableValue(0.0)},
        {loudness, CodableValue(nan), CodableValue(0.0)},
        {noise, CodableValue(true), CodableValue(100.0)},
        {noise, CodableValue(-5.0), CodableValue(0.0)},
        {enabled, CodableValue(1.0), CodableValue(true)},
        {enabled, CodableValue(0.0), CodableValue(false)},
        {enabled, CodableValue(QStringLiteral("no")), CodableValue(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schema->key.toStdString());
        EXPECT_EQ(AudioParameterSchemas::read(*c.schema, c.stored), c.read);
    }
}

// A project saved while the browser stored the switch as true: the inspector shows
// Loudness on, as the mix plays it, and its next change writes the switch back as
// the number it is.
TEST(EffectValuesOneType, ALoudnessSwitchStoredAsTrueIsOnEverywhereAndRewrittenAsANumber)
{
    Effect effect;
    effect.id = QStringLiteral("e");
    effect.type = EffectTypeName::aiAudioEnhance;
    effect.enabled = true;
    effect.parameters.insert(QStringLiteral("loudness_enhance"), CodableValue(true));
    const Clip clip = clipWith(effect);
    EXPECT_TRUE(EffectParameters::flag(effect, QStringLiteral("loudness_enhance"), false)) << "the mix";
    EXPECT_EQ(
        AudioInspectorRules::effectNumber(clip, EffectTypeName::aiAudioEnhance, QStringLiteral("loudness_enhance")),
        1.0);

    std::optional<bool> sentLoudness;
    AudioInspectorCallbacks callbacks;
    callbacks.onAudioEnhanceChange = [&](double, double, bool on) { sentLoudness = on; };
    FakeScheduler scheduler;
    {
        AudioInspectorModel inspector(clip, std::nullopt, callbacks, scheduler);
        EXPECT_TRUE(inspector.loudnessEnhance()) << "the inspector";
        inspector.setNoiseRemoval(30);
    } // going away sends the waiting change
    ASSERT_TRUE(sentLoudness);
    EXPECT_TRUE(*sentLoudness) << "the noise slider keeps Loudness on";

    Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = 25;
    timeline.primaryStoryline = {clip};
    const SetAudioEnhanceCommand command(timeline, clip.id, 30, 0, *sentLoudness);
    bool found = false;
    for (const Effect& e : command.after().primaryStoryline.first().details().effects) {
        if (e.type != EffectTypeName::aiAudioEnhance)
            continue;
        const CodableValue stored = e.parameters.value(QStringLiteral("loudness_enhance"));
        if (stored == CodableValue(1.0))
            found = true;
        EXPECT_FALSE(stored.asBool()) << "written in the parameter's type";
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace oryn
