// Each effect parameter is stated once, in its node's schema: every node's schema is
// coherent, and the structs that must keep defaults of their own (the keyer's and
// the chroma key panel's values, below the render engine) hold the schema's.

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/KeyerNodes.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/ChromaKeySettings.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/KeyerParams.h"

#include <gtest/gtest.h>

#include <QSet>

namespace oryn {
namespace {

// A missing parameter is a non-fatal failure and yields -12345, as does a default that does not
// read as a number. The caller's comparison then fails too, with the key in its message, instead
// of a null schema being dereferenced.
double schemaDefault(const EffectNode& node, const char* key)
{
    const EffectParameterSchema* schema = node.parameter(QString::fromLatin1(key));
    EXPECT_TRUE(schema) << key;
    return schema ? CodableNumber::of(schema->defaultValue).value_or(-12345) : -12345;
}

TEST(EffectSchemaStatements, EveryNodeStatesEachParameterOnceAndWithinItsRange)
{
    const EffectNodeRegistry& registry = EffectNodeRegistry::shared();
    const QStringList types = registry.types();
    // Without this an empty registry would pass, since the loops below would check nothing.
    ASSERT_FALSE(types.isEmpty());
    for (const QString& type : types) {
        for (const EffectNode::Role role :
             {EffectNode::Role::effect, EffectNode::Role::transition, EffectNode::Role::generator}) {
            // A type need not have a node in each role, so a null answer here is ordinary and
            // skipped.
            const EffectNode* node = registry.find(type, role);
            if (!node)
                continue;
            SCOPED_TRACE(type.toStdString());
            // The set starts afresh for each node: two nodes may share a key, one node may not
            // state it twice.
            QSet<QString> keys;
            for (const EffectParameterSchema& p : node->parameters) {
                SCOPED_TRACE(p.key.toStdString());
                EXPECT_FALSE(p.key.isEmpty());
                EXPECT_FALSE(keys.contains(p.key)) << "stated twice";
                keys.insert(p.key);
                EXPECT_FALSE(p.label.isEmpty()) << "the inspector's row needs a label";
                switch (p.kind) {
                case EffectParameterSchema::Kind::number: {
                    const std::optional<double> fallback = CodableNumber::finite(p.defaultValue);
                    // Fatal because the optional is dereferenced below; it ends the whole test,
                    // not just this parameter.
                    ASSERT_TRUE(fallback) << "a number's default is a finite number";
                    // Both ends are allowed: with a range of 0 to 1 a default of 1 passes and 1.01
                    // does not.
                    EXPECT_LE(p.minimum, p.maximum);
                    EXPECT_GE(*fallback, p.minimum);
                    EXPECT_LE(*fallback, p.maximum);
                    break;
                }
                case EffectParameterSchema::Kind::choice:
                    ASSERT_FALSE(p.choices.isEmpty());
                    ASSERT_TRUE(p.defaultValue.asString());
                    EXPECT_TRUE(p.choices.contains(*p.defaultValue.asString())) << "a choice's default is a choice";
                    break;
                case EffectParameterSchema::Kind::flag:
                    // This asks whether the default holds a bool at all, not whether it is true,
                    // so a default of false passes.
                    EXPECT_TRUE(p.defaultValue.asBool()) << "a flag's default is a flag";
                    break;
                case EffectParameterSchema::Kind::text: break;
                }
            }
            // The inspector's rows are the schema's, in its order, with nothing restated.
            QList<EffectParameterSchema> shown = node->parameters;
            // Text parameters get no inspector row, so they are dropped from the copy before the
            // comparison. The rest must match one for one, in the same order.
            shown.removeIf([](const EffectParameterSchema& s) { return s.kind == EffectParameterSchema::Kind::text; });
            EXPECT_EQ(EffectNodeRegistry::inspectorRows(*node), shown);
        }
    }
}

TEST(EffectSchemaStatements, TheKeyerValuesDefaultToTheKeyerNode)
{
    const EffectNode node = KeyerNodes::chromaKey();
    const KeyerParams params;
    // Each row pairs a struct field with the schema key that states the same value. A numeric
    // field added to the struct is compared only once it has a row here.
    const struct {
        const char* key;
        double value;
    } fields[] = {{"keyHue", params.keyHue},
                  {"hueRange", params.hueRange},
                  {"satThreshold", params.satThreshold},
                  {"softness", params.softness},
                  {"spillSuppression", params.spillSuppression},
                  {"lumaMidpoint", params.lumaMidpoint},
                  {"lumaRange", params.lumaRange}};
    for (const auto& f : fields)
        EXPECT_DOUBLE_EQ(f.value, schemaDefault(node, f.key)) << f.key;
    // The flags are read directly, so the node must have both keys with boolean defaults;
    // schemaDefault handles numbers only.
    EXPECT_EQ(params.invertMatte, *node.parameter(QStringLiteral("invertMatte"))->defaultValue.asBool());
    EXPECT_EQ(params.showMatte, *node.parameter(QStringLiteral("showMatte"))->defaultValue.asBool());

    // A keyer effect without parameters reads as the same defaults, in both forms.
    for (const EffectType type : {EffectTypeName::chromaKey, EffectTypeName::lumaKey}) {
        Effect bare;
        bare.type = type;
        bare.enabled = true;
        const std::optional<KeyerParams> read = KeyerParams::fromEffects({bare});
        ASSERT_TRUE(read);
        KeyerParams expected;
        // The mode is the one field that depends on the effect's type. A bare luma key must
        // therefore equal the default values with only the mode changed.
        expected.mode = type == EffectTypeName::lumaKey ? KeyerParams::Mode::luma : KeyerParams::Mode::chroma;
        EXPECT_EQ(*read, expected) << type.name().toStdString();
    }
}

TEST(EffectSchemaStatements, TheChromaKeyPanelsValuesDefaultToTheKeyerNode)
{
    const EffectNode node = KeyerNodes::chromaKey();
    const ChromaKeySettings settings;
    // The panel reads other keys of the same node than the keyer does, but spillSuppression is in
    // both tables, so the two structs must agree on it.
    const struct {
        const char* key;
        double value;
    } fields[] = {{"hue", settings.hue},
                  {"hueTolerance", settings.hueTolerance},
                  {"saturationMin", settings.saturationMin},
                  {"lumaTolerance", settings.lumaTolerance},
                  {"edgeSoften", settings.edgeSoften},
                  {"edgeShrink", settings.edgeShrink},
                  {"spillSuppression", settings.spillSuppression}};
    for (const auto& f : fields)
        EXPECT_DOUBLE_EQ(f.value, schemaDefault(node, f.key)) << f.key;
    EXPECT_EQ(settings.despill, *node.parameter(QStringLiteral("despill"))->defaultValue.asBool());
}

} // namespace
} // namespace oryn
